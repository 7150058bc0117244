#pragma once
// What a page, a command panel or a window of the wizard may ask of the main window. Pages and the
// windows of every subsystem talk to the main window only through this interface, so that each can
// be built and tested on its own (tests drive the real main window, which implements it).
#include <QString>

class QWidget;

namespace tarnsize {

class EngineLibrary;
class EngineProgressDialog;
class FileChooser;
class MessageSink;
class ProgressSink;
class StartupSession;
struct Project;

// The wizard's pages by index (`CurrentStep`).
enum WizardStep : int {
    kHomeStep = 0,
    kProjectDetailsStep = 1,
    kSiteDetailsStep = 2,
    kStorageStep = 3,
    kRainfallStep = 4,
    kParticleSizeStep = 5,
    kTssLoadingStep = 6,
    kRoadSandingStep = 7,
    kSimulateStep = 8,
    kDesignSummaryStep = 9,
    kStepCount = 10,
};

class WizardHost {
public:
    virtual ~WizardHost() = default;

    // The main window: the parent of dialogs and message boxes.
    virtual QWidget* window() = 0;
    virtual Project& project() = 0;
    virtual StartupSession& session() = 0;
    // Where messages go (message boxes in the program, a recorder in tests).
    virtual MessageSink& messages() = 0;
    // The common file dialogs.
    virtual FileChooser& files() = 0;
    // The report progress window (ShowProgress, StepProgress, HideProgress).
    virtual ProgressSink& reportProgress() = 0;
    // The engine library (bound at first use) and the engine's progress window (with the Cancel of
    // a design table).
    virtual EngineLibrary& engine() = 0;
    virtual EngineProgressDialog& engineProgress() = 0;

    // ShowTab: runs the current page's checks, then shows page `index`. False when a check failed.
    virtual bool showTab(int index) = 0;
    virtual int currentStep() const = 0;
    // The number the step list gives page `index` in this edition (a hidden step moves the later
    // ones up: "7. Simulate" where the road sanding step is not offered).
    virtual int stepNumber(int index) const = 0;
    // RefreshTab of the visible page (after the project changed under it).
    virtual void refreshCurrentPage() = 0;
    // The project commands (toolbar, home page, step 9): "New", "Open" (the file dialog), "Save"
    // (the save dialog). New and Open show page 1 (Save: stays); before New and Open drop changes
    // that were not saved, the user is asked whether to save them. Save returns whether the project
    // was written (false: the dialog was cancelled or the file could not be written).
    virtual void newProject() = 0;
    virtual void openProject() = 0;
    virtual bool saveProject() = 0;
    // "Run Simulation": the run, then the design summary (page 9) when it completed.
    virtual void runSimulation() = 0;
    // The results of the last run are no longer valid (an input changed).
    virtual void clearResults() = 0;
    // The help window at topic `topic` of the edition's help file.
    virtual void showHelpTopic(int topic) = 0;
    // OpenDocument / OpenWebPage with the failure warnings of the side panel.
    virtual void openDocument(const QString& path) = 0;
    virtual void openWebPage(const QString& address) = 0;
    // The folder working files go to (the installation's "Rainfall" folder, or the user's own
    // folder where the installation cannot be written).
    virtual QString workFolder() const = 0;
};

} // namespace tarnsize
