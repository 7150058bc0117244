#include "desktop/graphs/GraphCommandsWidget.h"

#include "core/graphs/ResultGraphTitles.h"
#include "core/project/Project.h"
#include "core/startup/StartupSession.h"
#include "desktop/graphs/GraphResultsWindow.h"
#include "desktop/wizard/WizardHost.h"
#include "graphctl/SGraphCtl.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

namespace tarnsize {

GraphCommandsWidget::GraphCommandsWidget(WizardHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(QStringLiteral("Graphs"));
    // Two rows (the cumulative graph's long caption on the second), so that the design summary fits
    // a window 1024 pixels wide.
    auto* grid = new QGridLayout(box);
    for (int series = 1; series <= 3; ++series) {
        auto* button = new QPushButton(ResultGraphCaption(series));
        button->setObjectName(QStringLiteral("viewGraph%1").arg(series));
        connect(button, &QPushButton::clicked, this, [this, series] { showGraph(series); });
        buttons_[static_cast<size_t>(series - 1)] = button;
        if (series < 3) {
            grid->addWidget(button, 0, series - 1);
        } else {
            grid->addWidget(button, 1, 0, 1, 2);
        }
    }
    layout->addWidget(box);
}

GraphCommandsWidget::~GraphCommandsWidget() = default;

void GraphCommandsWidget::initForm(bool) { refresh(); }

void GraphCommandsWidget::refresh() {
    const bool results =
        host_.project().ResultsAvailable && QFileInfo::exists(host_.workFolder() + QStringLiteral("/temp.tsf"));
    for (QPushButton* button : buttons_) button->setEnabled(results);
}

void GraphCommandsWidget::showGraph(int series) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!window_) window_ = new GraphResultsWindow(&host_.messages(), host_.window());
    const Project& project = host_.project();
    try {
        window_->graph()->DisplayTimeseries(host_.workFolder() + QStringLiteral("/temp.tsf"), series);
        const GraphTitles titles = ResultGraphTitles(project, project.BrandName, series);
        window_->graph()->SetTitle(titles.mainTitle, titles.subTitle);
    } catch (const plotmere::GraphError&) {
        // Errors of the control other than read failures end the command.
        QApplication::restoreOverrideCursor();
        return;
    }
    QApplication::processEvents();
    QApplication::restoreOverrideCursor();
    used_ = true;
    window_->setTag(QString());
    window_->exec();
}

void GraphCommandsWidget::closeGraphWindow() {
    if (!window_ || !used_) return;
    window_->setTag(QStringLiteral("Unload"));
    window_->close();
    delete window_;
    window_ = nullptr;
    used_ = false;
}

} // namespace tarnsize
