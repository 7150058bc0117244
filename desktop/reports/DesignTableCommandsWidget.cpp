#include "desktop/reports/DesignTableCommandsWidget.h"

#include "core/project/Project.h"
#include "core/reports/DesignTableDocuments.h"
#include "core/run/EngineHost.h"
#include "core/run/EngineLibrary.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/StartupSession.h"
#include "core/startup/WorkFolder.h"
#include "desktop/run/EngineProgressDialog.h"
#include "desktop/wizard/WizardHost.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace tarnsize {

namespace {

Message CouldNotGenerate() {
    return Message{QString(), QStringLiteral("Could not generate the report."), MessageIcon::None};
}

// Years of the chosen station's record; 0 when none is chosen.
int RecordYears(const Project& project) {
    if (project.RainfallFilePath.isEmpty() || project.StartYear <= 0 || project.EndYear < project.StartYear) return 0;
    return project.EndYear - project.StartYear + 1;
}

} // namespace

DesignTableCommandsWidget::DesignTableCommandsWidget(WizardHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    tableButton_ = new QPushButton(QStringLiteral("Design Table"), this);
    tableButton_->setObjectName(QStringLiteral("cmdSizingSimple"));
    detailedButton_ = new QPushButton(QStringLiteral("Detailed Design Table"), this);
    detailedButton_->setObjectName(QStringLiteral("cmdSizingDetailed"));
    intro_ = new QLabel(this);
    intro_->setObjectName(QStringLiteral("lblDesignTable"));
    intro_->setWordWrap(true);
    detailed_ = new QLabel(this);
    detailed_->setObjectName(QStringLiteral("lblDetailedDesignTable"));
    detailed_->setWordWrap(true);
    for (QPushButton* button : {tableButton_, detailedButton_}) button->setMinimumWidth(170);
    layout->addWidget(tableButton_, 0, 0, Qt::AlignTop);
    layout->addWidget(intro_, 0, 1);
    layout->addWidget(detailedButton_, 1, 0, Qt::AlignTop);
    layout->addWidget(detailed_, 1, 1);
    layout->setColumnStretch(1, 1);
    connect(tableButton_, &QPushButton::clicked, this, [this] { makeDesignTable(DesignTableKind::Summary); });
    connect(detailedButton_, &QPushButton::clicked, this, [this] { makeDesignTable(DesignTableKind::Detailed); });
    refresh();
}

void DesignTableCommandsWidget::initForm(bool) { refresh(); }

void DesignTableCommandsWidget::refresh() {
    intro_->setText(DesignTableIntroText(RecordYears(host_.project())));
    detailed_->setText(DetailedDesignTableText(host_.project().Units));
}

QString DesignTableCommandsWidget::makeDesignTable(DesignTableKind kind) {
    try {
        return makeDesignTableUnguarded(kind);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        host_.engineProgress().setCancellable(false);
        host_.engineProgress().progressClose();
        host_.messages().show(
            Message{QStringLiteral("Design Table"), QString::fromLocal8Bit(e.what()), MessageIcon::Critical});
        return {};
    }
}

QString DesignTableCommandsWidget::makeDesignTableUnguarded(DesignTableKind kind) {
    Project& project = host_.project();
    StartupSession& session = host_.session();
    const QString install = session.installFolder().path();

    EngineProgressDialog& progress = host_.engineProgress();
    const EngineProgressDialog::Call call(progress);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The table goes beside the shipped ones when the installation can be written, else into the
    // user's work folder with the working files (the shipped tables stay as they are).
    DesignTableRun run(host_.engine(), RunFolders{install, host_.workFolder()}, &progress,
                       IsWritableFolder(install) ? QString() : host_.workFolder());
    progress.setCancellable(true); // the table's passes stop at Cancel
    const DesignTableOutcome outcome = run.run(project);
    progress.setCancellable(false);
    progress.progressClose();
    // Past the station checks the engine ran: the last run's results and working files are gone.
    if (outcome.status != DesignTableOutcome::Status::Stopped) host_.clearResults();
    if (!outcome.completed()) {
        QApplication::restoreOverrideCursor();
        // The user who cancelled knows: no message then.
        if (outcome.message && outcome.status != DesignTableOutcome::Status::Cancelled)
            host_.messages().show(*outcome.message);
        host_.refreshCurrentPage();
        return {};
    }

    DesignTableDocumentSettings settings;
    settings.installFolder = install;
    settings.userDataFolder = session.userDataFolder();
    settings.tablePath = outcome.tablePath;
    settings.contactBlock = session.edition().ContactBlock;
    settings.contactLine = session.edition().ContactLine;
    settings.affiliateLogoFile = session.edition().AffiliateLogoFile;
    const QString templatePath = QDir(install).filePath(DesignTableTemplateName(kind));
    const DocumentOutcome document = kind == DesignTableKind::Summary
                                         ? BuildDesignTableReport(project, settings, templatePath)
                                         : BuildDetailedDesignTableReport(project, settings, templatePath);
    QApplication::restoreOverrideCursor();
    host_.refreshCurrentPage();
    if (!document.ok()) {
        host_.messages().show(CouldNotGenerate());
        return {};
    }
    QApplication::processEvents();
    host_.openDocument(document.path);
    return document.path;
}

} // namespace tarnsize
