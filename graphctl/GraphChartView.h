#pragma once
// The view of the graph control's time-series chart: drag with the left button to zoom into an
// area; every press and release is passed to the control, which turns a click into "show the full
// extent". The key "z" shows the full extent as well.
#include <QChartView>

namespace plotmere {

class SGraphCtl;

class GraphChartView : public QChartView {
    Q_OBJECT

public:
    GraphChartView(QChart* chart, SGraphCtl* owner);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    SGraphCtl* owner_;
};

} // namespace plotmere
