#include "desktop/reports/ReportCommandsWidget.h"

#include "core/project/Project.h"
#include "core/reports/ReportBuilder.h"
#include "core/startup/StartupSession.h"
#include "desktop/wizard/WizardHost.h"
#include "render/ReportGraphRenderer.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

const QString kReportCommandsDostra = QStringLiteral("Dostra");

} // namespace

ReportCommandsWidget::ReportCommandsWidget(WizardHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(QStringLiteral("Reports"));
    auto* row = new QHBoxLayout;
    brief_ = new QPushButton(QStringLiteral("Brief Report"));
    brief_->setObjectName(QStringLiteral("briefReport"));
    detailed_ = new QPushButton(QStringLiteral("Detailed Report"));
    detailed_->setObjectName(QStringLiteral("detailedReport"));
    detailedSecond_ = new QPushButton(QStringLiteral("Detailed Report"));
    detailedSecond_->setObjectName(QStringLiteral("detailedReport2"));
    old_ = new QPushButton(QStringLiteral("Old Report"));
    old_->setObjectName(QStringLiteral("oldReport"));
    // Two rows, so that the design summary fits a window 1024 pixels wide.
    auto* rows = new QVBoxLayout;
    for (QPushButton* button : {brief_, detailed_, detailedSecond_}) row->addWidget(button);
    auto* second = new QHBoxLayout;
    second->addWidget(old_);
    second->addStretch(1);
    rows->addLayout(row);
    rows->addLayout(second);
    box->setLayout(rows);
    layout->addWidget(box);
    // Exceptions never leave a slot: a failure is the report's failure message.
    auto guarded = [this](QString (ReportCommandsWidget::*command)()) {
        return [this, command] {
            try {
                (this->*command)();
            } catch (...) {
                QApplication::restoreOverrideCursor();
                host_.messages().show(ReportFailed());
            }
        };
    };
    connect(brief_, &QPushButton::clicked, this, guarded(&ReportCommandsWidget::briefReport));
    connect(detailed_, &QPushButton::clicked, this, guarded(&ReportCommandsWidget::detailedReport));
    connect(detailedSecond_, &QPushButton::clicked, this, guarded(&ReportCommandsWidget::detailedReport));
    connect(old_, &QPushButton::clicked, this, guarded(&ReportCommandsWidget::oldReport));
}

QPushButton* ReportCommandsWidget::button(int index) const {
    switch (index) {
    case 0:
        return brief_;
    case 1:
        return detailed_;
    case 2:
        return old_;
    default:
        return detailedSecond_;
    }
}

void ReportCommandsWidget::initForm(bool) { refresh(); }

void ReportCommandsWidget::refresh() {
    const bool dostra = host_.project().Distributor == kReportCommandsDostra;
    // One "Detailed Report" is shown: the second one in the "Dostra" edition.
    detailed_->setVisible(!dostra);
    detailedSecond_->setVisible(dostra);
    const bool results =
        host_.project().ResultsAvailable && QFileInfo::exists(host_.workFolder() + QStringLiteral("/temp.out"));
    for (QPushButton* button : {brief_, detailed_, old_}) button->setEnabled(results);
    detailedSecond_->setEnabled(results && dostra);
}

QString ReportCommandsWidget::briefReport() { return buildReport(false); }

QString ReportCommandsWidget::detailedReport() { return buildReport(true); }

QString ReportCommandsWidget::buildReport(bool detailed) {
    StartupSession& session = host_.session();
    const QString install = session.installFolder().path();
    QString opened;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReportGraphRenderer graphs;
    const ReportContext context{host_.project(),          session.edition(),       install, host_.workFolder(),
                                session.userDataFolder(), &host_.reportProgress(), &graphs, QString()};
    LaunchReport(
        [&] {
            const ReportResult result =
                detailed ? BuildDetailedReport(context, install + QStringLiteral("/") + kDetailedTemplateName)
                         : BuildBriefReport(context, install + QStringLiteral("/") + kBriefTemplateName);
            QApplication::restoreOverrideCursor();
            return result.pdfPath;
        },
        ReportFailed(), host_.messages(),
        [&](const QString& path) {
            QApplication::processEvents();
            host_.openDocument(path);
            opened = path;
        });
    return opened;
}

QString ReportCommandsWidget::oldReport() {
    const QString report = host_.workFolder() + QStringLiteral("/temp.out");
    if (!QFileInfo::exists(report)) {
        host_.messages().show(ReportFileMissing());
        return QString();
    }
    const auto copy = CopyOldReport(report, host_.session().userDataFolder());
    if (!copy) {
        host_.messages().show(ReportFailed());
        return QString();
    }
    host_.openDocument(*copy);
    return *copy;
}

} // namespace tarnsize
