#include "graphctl/GraphChartView.h"

#include "graphctl/SGraphCtl.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace plotmere {

GraphChartView::GraphChartView(QChart* chart, SGraphCtl* owner) : QChartView(chart), owner_(owner) {
    setRubberBand(QChartView::RectangleRubberBand);
    setFocusPolicy(Qt::StrongFocus);
}

void GraphChartView::mousePressEvent(QMouseEvent* event) {
    owner_->mousePressed(qRound(event->position().x()));
    QChartView::mousePressEvent(event);
}

void GraphChartView::mouseReleaseEvent(QMouseEvent* event) {
    QChartView::mouseReleaseEvent(event);
    owner_->mouseReleased(qRound(event->position().x()));
}

void GraphChartView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Z && chart() != nullptr) {
        chart()->zoomReset();
        event->accept();
        return;
    }
    QChartView::keyPressEvent(event);
}

} // namespace plotmere
