#pragma once
// The desktop program's main window: the wizard. A banner, the list of steps on the left (each a
// link), the visible page, the side panel, the toolbar (Home, New, Open, Save, Print) and Back and
// Next. Pages change only through ShowTab, which runs the checks of the page being left; every page
// is a class of its own (WizardPage) that the window only creates, initialises, refreshes and asks
// to finish.
#include "core/project/ProjectChanges.h"
#include "core/run/EngineLibrary.h"
#include "core/startup/DesktopLinks.h"
#include "desktop/common/FileChooser.h"
#include "desktop/common/MessageBoxSink.h"
#include "desktop/run/EngineProgressDialog.h"
#include "desktop/wizard/WizardHost.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace plotmere {
class SGraphCtl;
}

namespace tarnsize {

class DesignSummaryPage;
class HelpWindow;
class ReportProgressWindow;
class SidePanelWidget;
class StartupSession;
class WizardPage;
struct Project;

struct MainWindowOptions {
    QString engineFolder;            // where libsedsim is loaded from; empty: the program's folder
    MessageSink* messages = nullptr; // null: message boxes
    FileChooser* files = nullptr;    // null: the common file dialogs
    UrlOpener opener;                // empty: the desktop's handler
};

class MainWindow final : public QMainWindow, public WizardHost {
    Q_OBJECT
public:
    // `session` and `project` belong to the caller and outlive the window. The session has started
    // (StartupSession::Start); the window runs InitForm as at start-up and shows the home page.
    MainWindow(StartupSession& session, Project& project, MainWindowOptions options = {}, QWidget* parent = nullptr);
    MainWindow(StartupSession& session, Project& project, const QString& engineFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Opens a project file (the command line's argument, tests); a problem is shown and the open
    // project stays as it was. Page 1 is shown after the read, also after a failed one.
    bool openProjectFile(const QString& path);

    // Next and Back with the skip rules of the current distributor.
    void next();
    void back();

    // What the window shows, for tests.
    WizardPage* page(int step) const { return pages_[static_cast<size_t>(step)]; }
    QLabel* stepLabel(int step) const { return stepLabels_[static_cast<size_t>(step)]; }
    QString pageTitle() const;
    QPushButton* backButton() const { return backButton_; }
    QPushButton* nextButton() const { return nextButton_; }
    int bannerIndex() const { return bannerIndex_; }
    DesignSummaryPage* designSummaryPage() const;
    HelpWindow* helpWindow() const { return help_; }
    ReportProgressWindow* reportProgressWindow() const { return reportProgress_; }
    SidePanelWidget* sidePanel() const { return sidePanel_; }
    // The file the run's cumulative runoff graph is saved to (the session's run graph file:
    // "temp.svg" beside the working files).
    QString runGraphFile() const;
    const QTableWidget* mainTable() const;
    const plotmere::SGraphCtl* graph() const;

    // WizardHost
    QWidget* window() override { return this; }
    Project& project() override { return project_; }
    StartupSession& session() override { return session_; }
    MessageSink& messages() override { return *messages_; }
    FileChooser& files() override { return *files_; }
    ProgressSink& reportProgress() override;
    EngineLibrary& engine() override { return engine_; }
    EngineProgressDialog& engineProgress() override { return progress_; }
    bool showTab(int index) override;
    int currentStep() const override { return currentStep_; }
    int stepNumber(int index) const override;
    void refreshCurrentPage() override;
    void newProject() override;
    void openProject() override;
    bool saveProject() override;
    void runSimulation() override;
    void clearResults() override;
    void showHelpTopic(int topic) override;
    void openDocument(const QString& path) override;
    void openWebPage(const QString& address) override;
    QString workFolder() const override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    QWidget* buildStepList();
    // InitForm: the start-up state of the frame and every page.
    void initForm(bool startingUp);
    bool finishStep(int index);
    void refreshTab(int index);
    // The toolbar's "Print" (the brief report) is enabled while the results of a run are shown.
    void refreshPrint();
    void refreshCaption();
    void advanceBanner();
    void showBanner();
    void runSimulationUnguarded();
    // Whether the project holds changes since it was started, opened or saved (the visible page's
    // pending edits included).
    bool projectChanged() const;
    // Before a command drops the project: with changes that were not saved, asks "Save", "Discard" or
    // "Cancel" (`before` ends the question: "before closing"). True when the command may go on: nothing
    // changed, the changes were saved, or the user discarded them.
    bool keepOrDropChanges(const QString& before);
    // Runs a command of the window's own controls; an exception is shown as a message (nothing
    // escapes into the event loop).
    void guarded(const std::function<void()>& command);

    StartupSession& session_;
    Project& project_;
    MessageBoxSink boxSink_;
    MessageSink* messages_;
    std::unique_ptr<FileChooser> ownFiles_;
    FileChooser* files_;
    UrlOpener opener_;
    EngineLibrary engine_;
    EngineProgressDialog progress_;
    ReportProgressWindow* reportProgress_ = nullptr;
    HelpWindow* help_ = nullptr;

    ProjectChanges changes_;
    int currentStep_ = kHomeStep;
    bool startingUp_ = true;
    bool step7Offered_ = true;
    bool closeAfterCall_ = false; // closing was asked for during an engine call, which is stopping
    int bannerIndex_ = 0;
    std::array<WizardPage*, kStepCount> pages_{};
    std::array<QLabel*, kStepCount> stepLabels_{};
    QLabel* banner_ = nullptr;
    QAction* print_ = nullptr;
    QLabel* title_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    SidePanelWidget* sidePanel_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
};

} // namespace tarnsize
