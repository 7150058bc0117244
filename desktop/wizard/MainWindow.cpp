#include "desktop/wizard/MainWindow.h"

#include "core/project/Project.h"
#include "core/project/ProjectChanges.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectOperations.h"
#include "core/run/SimulationRun.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/ProjectCommands.h"
#include "core/startup/ProjectFolder.h"
#include "core/startup/StartupSession.h"
#include "core/startup/WorkFolder.h"
#include "core/startup/WorkingFiles.h"
#include "desktop/common/ScreenFit.h"
#include "desktop/psd/ParticleSizePage.h"
#include "desktop/reports/ReportCommandsWidget.h"
#include "desktop/stations/RainfallStationPage.h"
#include "desktop/wizard/DesignSummaryPage.h"
#include "desktop/wizard/HelpWindow.h"
#include "desktop/wizard/HomePage.h"
#include "desktop/wizard/ProjectDetailsPage.h"
#include "desktop/wizard/ReportProgressWindow.h"
#include "desktop/wizard/RoadSandingPage.h"
#include "desktop/wizard/SidePanelWidget.h"
#include "desktop/wizard/SimulatePage.h"
#include "desktop/wizard/SiteDetailsPage.h"
#include "desktop/wizard/TssLoadingPage.h"
#include "desktop/wizard/UpstreamStoragePage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <exception>

namespace tarnsize {

namespace {

// "Project Files (*.bzp)|*.bzp|All Files (*.*)|*.*" in the dialogs' notation ("*" is every file here).
const QString kProjectFilter = QStringLiteral("Project Files (*.bzp);;All Files (*)");
const QString kOpenTitle = QStringLiteral("Open Existing Project File");
const QString kSaveTitle = QStringLiteral("Save Project");
constexpr int kWindowWidthPx = 14880 / 15; // 14880 twips
constexpr int kWindowHeightPx = 9300 / 15; // 9300 twips
constexpr int kBannerCount = 3;
constexpr int kBannerHeightPx = 64;

// The banner at its own proportions: as high as the band, cut at the right where the window is
// narrower than the picture and carried on by its last column where it is wider (never stretched).
class BannerLabel final : public QLabel {
public:
    QSize minimumSizeHint() const override { return {0, kBannerHeightPx}; }
    QSize sizeHint() const override { return {kWindowWidthPx, kBannerHeightPx}; }

protected:
    void paintEvent(QPaintEvent*) override {
        const QPixmap picture = pixmap();
        if (picture.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF source = picture.deviceIndependentSize();
        const double width = source.width() * height() / source.height();
        painter.drawPixmap(QRectF(0, 0, width, height()), picture, QRectF(QPointF(0, 0), picture.size()));
        if (width < this->width()) {
            const QRectF lastColumn(picture.width() - 1, 0, 1, picture.height());
            painter.drawPixmap(QRectF(width, 0, this->width() - width, height()), picture, lastColumn);
        }
    }
};

// A page in the window: scrolled where the window is smaller than the page, so that the window fits
// a small screen and never grows by itself.
QScrollArea* Scrolled(QWidget* content, Qt::ScrollBarPolicy horizontal) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(horizontal);
    scroll->setWidget(content);
    return scroll;
}

// The common file dialogs.
class QtFileChooser final : public FileChooser {
public:
    QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    }
    QString saveFileName(QWidget* parent, const QString& title, const QString& fileOrFolder,
                         const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, title, fileOrFolder, filter);
    }
};

// Left-panel label and page title of each step; the second title is the "Dostra" one.
struct StepTexts {
    const char* label;
    const char* dostraLabel;
    const char* title;
    const char* dostraTitle;
};

const std::array<StepTexts, kStepCount> kSteps{{
    {"", "", "Home", "Home"},
    {"Project details", "Project details", "Step 1 - Project Details", "Step 1 - Project Details"},
    {"Site details", "Site details", "Step 2 - Site Details", "Step 2 - Site Details"},
    {"Attenuation", "Upstream OSD", "Step 3 - Upstream attenuation (storage)",
     "Step 3 - Upstream Onsite Detention (OSD)"},
    {"Rainfall", "Rainfall", "Step 4 - Rainfall", "Step 4 - Rainfall"},
    {"Particle size", "Particle size", "Step 5 - Particle Size Distribution", "Step 5 - Particle Size Distribution"},
    {"TSS loading", "TSS loading", "Step 6 - TSS Loading", "Step 6 - TSS Loading"},
    {"Road sanding", "Road sanding", "Step 7 - Road Sanding", "Step 7 - Road Sanding"},
    {"Simulate", "Simulate", "Step 8 - Simulate", "Step 7 - Simulate"},
    {"Design summary", "Design summary", "Step 9 - Design Summary", "Step 8 - Design Summary"},
}};

} // namespace

MainWindow::MainWindow(StartupSession& session, Project& project, const QString& engineFolder, QWidget* parent)
    : MainWindow(session, project, MainWindowOptions{engineFolder, nullptr, nullptr, {}}, parent) {}

MainWindow::MainWindow(StartupSession& session, Project& project, MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent), session_(session), project_(project), boxSink_(this),
      messages_(options.messages ? options.messages : &boxSink_),
      ownFiles_(options.files ? nullptr : std::make_unique<QtFileChooser>()),
      files_(options.files ? options.files : ownFiles_.get()),
      opener_(options.opener ? options.opener : DesktopOpener()),
      engine_(options.engineFolder.isEmpty() ? QCoreApplication::applicationDirPath() : options.engineFolder),
      progress_(this) {
    reportProgress_ = new ReportProgressWindow(this);
    help_ = new HelpWindow(*messages_, this);
    buildToolbar();

    auto* central = new QWidget;
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 0, 6, 6);
    banner_ = new BannerLabel;
    banner_->setObjectName(QStringLiteral("banner"));
    banner_->setFixedHeight(kBannerHeightPx);
    outer->addWidget(banner_);

    auto* body = new QHBoxLayout;
    body->addWidget(buildStepList());

    auto* pageColumn = new QVBoxLayout;
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("pageTitle"));
    QFont titleFont = title_->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    pageColumn->addWidget(title_);
    stack_ = new QStackedWidget;
    pages_ = {new HomePage(*this),
              new ProjectDetailsPage(*this),
              new SiteDetailsPage(*this),
              new UpstreamStoragePage(*this),
              new RainfallStationPage(*this),
              new ParticleSizePage(*this),
              new TssLoadingPage(*this),
              new RoadSandingPage(*this),
              new SimulatePage(*this),
              new DesignSummaryPage(*this)};
    for (WizardPage* page : pages_) stack_->addWidget(Scrolled(page, Qt::ScrollBarAsNeeded));
    designSummaryPage()->setRunGraphFile(runGraphFile());
    pageColumn->addWidget(stack_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    backButton_ = new QPushButton(QStringLiteral("< Back"));
    backButton_->setObjectName(QStringLiteral("back"));
    nextButton_ = new QPushButton(QStringLiteral("Next >"));
    nextButton_->setObjectName(QStringLiteral("next"));
    connect(backButton_, &QPushButton::clicked, this, [this] { guarded([this] { back(); }); });
    connect(nextButton_, &QPushButton::clicked, this, [this] { guarded([this] { next(); }); });
    buttons->addWidget(backButton_);
    buttons->addWidget(nextButton_);
    pageColumn->addLayout(buttons);
    body->addLayout(pageColumn, 1);

    sidePanel_ = new SidePanelWidget(*this);
    QScrollArea* sideScroll = Scrolled(sidePanel_, Qt::ScrollBarAlwaysOff);
    sideScroll->setFixedWidth(sidePanel_->width() + sideScroll->verticalScrollBar()->sizeHint().width());
    body->addWidget(sideScroll);
    outer->addLayout(body, 1);
    setCentralWidget(central);

    // The window's own size, within the screen it opens on.
    resize(FitOnScreen(QSize(kWindowWidthPx, kWindowHeightPx), *screen()));
    initForm(true);
    showBanner();
    // The home page at start-up (the home page has no checks).
    currentStep_ = kHomeStep;
    showTab(kHomeStep);
    startingUp_ = false;
    changes_.markSaved(project_);
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolbar() {
    QToolBar* toolbar = addToolBar(QStringLiteral("Project"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* home =
        toolbar->addAction(QStringLiteral("Home"), this, [this] { guarded([this] { showTab(kHomeStep); }); });
    home->setObjectName(QStringLiteral("home"));
    QAction* fresh = toolbar->addAction(QStringLiteral("New"), this, [this] { guarded([this] { newProject(); }); });
    fresh->setObjectName(QStringLiteral("new"));
    fresh->setShortcut(QKeySequence::New);
    QAction* open = toolbar->addAction(QStringLiteral("Open"), this, [this] { guarded([this] { openProject(); }); });
    open->setObjectName(QStringLiteral("open"));
    open->setShortcut(QKeySequence::Open);
    QAction* save = toolbar->addAction(QStringLiteral("Save"), this, [this] { guarded([this] { saveProject(); }); });
    save->setObjectName(QStringLiteral("save"));
    save->setShortcut(QKeySequence::Save);
    // "Print" makes the brief report of the last run, as step 9's "Brief Report" does.
    print_ = toolbar->addAction(QStringLiteral("Print"), this, [this] {
        guarded([this] {
            if (designSummaryPage()->resultsShown()) designSummaryPage()->reportCommands()->briefReport();
        });
    });
    print_->setObjectName(QStringLiteral("print"));
    print_->setToolTip(QStringLiteral("Print"));
    print_->setShortcut(QKeySequence::Print);
    print_->setEnabled(false);
}

QWidget* MainWindow::buildStepList() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("stepList"));
    panel->setFixedWidth(150);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 8, 4, 4);
    for (int step = 1; step < kStepCount; ++step) {
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("step%1").arg(step));
        label->setTextFormat(Qt::RichText);
        label->setContentsMargins(6, 4, 6, 4);
        connect(label, &QLabel::linkActivated, this,
                [this, step](const QString&) { guarded([this, step] { showTab(step); }); });
        stepLabels_[static_cast<size_t>(step)] = label;
        layout->addWidget(label);
    }
    layout->addStretch(1);
    return panel;
}

void MainWindow::initForm(bool startingUp) {
    const bool dostra = project_.Distributor == QStringLiteral("Dostra");
    if (startingUp) step7Offered_ = !dostra;
    // The panel's numbering: without step 7, steps 8 and 9 move up one place.
    for (int step = 1; step < kStepCount; ++step) {
        QLabel* label = stepLabels_[static_cast<size_t>(step)];
        if (step == kRoadSandingStep) label->setVisible(step7Offered_);
        const int number = stepNumber(step);
        const StepTexts& texts = kSteps[static_cast<size_t>(step)];
        label->setProperty("stepText", QStringLiteral("%1. %2").arg(number).arg(
                                           QLatin1String(step7Offered_ ? texts.label : texts.dostraLabel)));
    }
    for (WizardPage* page : pages_) page->initForm(startingUp);
    sidePanel_->initForm(startingUp);
    refreshCaption();
}

int MainWindow::stepNumber(int index) const { return (!step7Offered_ && index > kRoadSandingStep) ? index - 1 : index; }

QString MainWindow::pageTitle() const { return title_->text(); }

DesignSummaryPage* MainWindow::designSummaryPage() const {
    return static_cast<DesignSummaryPage*>(pages_[kDesignSummaryStep]);
}

const QTableWidget* MainWindow::mainTable() const { return designSummaryPage()->mainTable(); }

const plotmere::SGraphCtl* MainWindow::graph() const { return designSummaryPage()->graph(); }

ProgressSink& MainWindow::reportProgress() { return *reportProgress_; }

bool MainWindow::finishStep(int index) {
    bool passed = true;
    try {
        passed = pages_[static_cast<size_t>(index)]->finish();
    } catch (const std::exception& e) {
        messages_->show(Message{windowTitle(), QString::fromLocal8Bit(e.what()), MessageIcon::Critical});
        passed = false;
    }
    if (passed && index != kHomeStep) advanceBanner();
    return passed;
}

bool MainWindow::showTab(int index) {
    if (index < 0 || index >= kStepCount) return false;
    if (!finishStep(currentStep_)) return false;
    stack_->setCurrentIndex(index); // the pages' scroll areas, in step order
    for (int step = 1; step < kStepCount; ++step) {
        QLabel* label = stepLabels_[static_cast<size_t>(step)];
        const QString text = label->property("stepText").toString().toHtmlEscaped();
        if (step == index) {
            // The current step: no underline, in a rounded frame.
            label->setText(
                QStringLiteral("<a href=\"step:%1\" style=\"text-decoration:none\">%2</a>").arg(step).arg(text));
            label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid #0f508b; border-radius: 6px; }"));
        } else {
            label->setText(QStringLiteral("<a href=\"step:%1\">%2</a>").arg(step).arg(text));
            label->setStyleSheet(QString());
        }
    }
    const StepTexts& texts = kSteps[static_cast<size_t>(index)];
    title_->setText(QLatin1String(step7Offered_ ? texts.title : texts.dostraTitle));
    title_->setVisible(index != kHomeStep);
    refreshTab(index);
    currentStep_ = index;
    backButton_->setVisible(index != kHomeStep && index != kProjectDetailsStep);
    nextButton_->setVisible(index != kHomeStep && index != kDesignSummaryStep);
    return true;
}

void MainWindow::refreshPrint() {
    if (print_ && designSummaryPage()) print_->setEnabled(designSummaryPage()->resultsShown());
}

void MainWindow::refreshTab(int index) {
    try {
        pages_[static_cast<size_t>(index)]->refresh();
    } catch (const std::exception& e) {
        messages_->show(Message{windowTitle(), QString::fromLocal8Bit(e.what()), MessageIcon::Critical});
    }
    refreshPrint();
}

void MainWindow::guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        messages_->show(Message{windowTitle(), QString::fromLocal8Bit(e.what()), MessageIcon::Critical});
    }
}

void MainWindow::refreshCurrentPage() { refreshTab(currentStep_); }

void MainWindow::next() {
    const bool cd = project_.Edition == QStringLiteral("CD");
    const bool dostra = project_.Distributor == QStringLiteral("Dostra");
    int target = currentStep_ + 1;
    if (cd && dostra && currentStep_ == kTssLoadingStep) target = kSimulateStep;
    if (cd && !dostra && currentStep_ == kParticleSizeStep) target = kSimulateStep;
    if (target < kStepCount) showTab(target);
}

void MainWindow::back() {
    const bool cd = project_.Edition == QStringLiteral("CD");
    const bool dostra = project_.Distributor == QStringLiteral("Dostra");
    int target = currentStep_ - 1;
    if (cd && currentStep_ == kSimulateStep) target = dostra ? kTssLoadingStep : kParticleSizeStep;
    if (target >= kProjectDetailsStep) showTab(target);
}

void MainWindow::advanceBanner() {
    bannerIndex_ = (bannerIndex_ + 1) % kBannerCount;
    showBanner();
}

void MainWindow::showBanner() {
    const QString file =
        session_.installFolder().path() + QStringLiteral("/Pictures/banner%1.svg").arg(bannerIndex_ + 1);
    // Drawn for the screen's pixels (sharp at a scale factor), at the band's height.
    QImageReader reader(file);
    const qreal ratio = devicePixelRatioF();
    const QSize natural = reader.size();
    if (natural.height() > 0) {
        const int pixelHeight = qRound(kBannerHeightPx * ratio);
        reader.setScaledSize(QSize(natural.width() * pixelHeight / natural.height(), pixelHeight));
    }
    QPixmap picture = QPixmap::fromImageReader(&reader);
    picture.setDevicePixelRatio(ratio);
    if (picture.isNull()) {
        // No picture installed: a plain band in the brand colour.
        picture = QPixmap(kWindowWidthPx, kBannerHeightPx);
        picture.fill(QColor(15, 80, 139));
    }
    banner_->setPixmap(picture);
}

void MainWindow::refreshCaption() { setWindowTitle(AppTitle(project_.BrandName)); }

bool MainWindow::projectChanged() const {
    return changes_.changed(project_) || pages_[static_cast<size_t>(currentStep_)]->holdsPendingEdits();
}

bool MainWindow::keepOrDropChanges(const QString& before) {
    if (!projectChanged()) return true;
    const MessageAnswer answer = messages_->show(Message{
        windowTitle(),
        QStringLiteral("The project has changes that have not been saved. Save them ") + before + QStringLiteral("?"),
        MessageIcon::Question, MessageButtons::SaveDiscardCancel});
    if (answer == MessageAnswer::Save) return saveProject();
    return answer == MessageAnswer::Discard;
}

void MainWindow::newProject() {
    if (!keepOrDropChanges(QStringLiteral("before starting a new project"))) return;
    NewProject(project_, session_.edition().DefaultUnits);
    project_.InstallFolder = session_.installFolder().path();
    initForm(false);
    showTab(kProjectDetailsStep);
    changes_.markSaved(project_);
}

bool MainWindow::openProjectFile(const QString& path) {
    initForm(false);
    bool read = true;
    if (auto problem = OpenProjectFile(project_, path, session_.projectFileHooks())) {
        messages_->show(*problem);
        read = false;
    }
    project_.InstallFolder = session_.installFolder().path();
    initForm(false);
    refreshCaption();
    showTab(kProjectDetailsStep);
    if (read) changes_.markSaved(project_);
    return read;
}

void MainWindow::openProject() {
    if (!keepOrDropChanges(QStringLiteral("before opening another project"))) return;
    const QString chosen =
        files_->openFileName(this, kOpenTitle, ProjectFolder(session_.installFolder().path()), kProjectFilter);
    if (chosen.isEmpty()) {
        showTab(kProjectDetailsStep);
        return;
    }
    // The working files of the last run and of the reports go before another project is read.
    DeleteRunWorkingFiles(session_.installFolder().path());
    if (!session_.userDataFolder().isEmpty()) {
        WorkingFiles::DeleteMatching(session_.userDataFolder(),
                                     {QStringLiteral("temp0*.doc"), QStringLiteral("temp*.pdf")});
    }
    openProjectFile(ProjectSaveName(chosen));
}

bool MainWindow::saveProject() {
    // Edits the visible page holds until it is left (the storage table's cells) go into the project
    // first, through the page's checks.
    WizardPage* page = pages_[static_cast<size_t>(currentStep_)];
    if (page->holdsPendingEdits() && !page->finish()) return false;
    const QString chosen =
        files_->saveFileName(this, kSaveTitle, ProjectFolder(session_.installFolder().path()), kProjectFilter);
    if (chosen.isEmpty()) return false;
    if (auto problem = WriteProjectFile(project_, ProjectSaveName(chosen))) {
        messages_->show(*problem);
        return false;
    }
    changes_.markSaved(project_);
    return true;
}

QString MainWindow::runGraphFile() const { return session_.runGraphFilePath(); }

void MainWindow::clearResults() {
    ClearResults(project_);
    if (workFolder() != session_.installFolder().rainfallFolder()) DeleteWorkFolderFiles(workFolder());
    refreshPrint();
}

QString MainWindow::workFolder() const {
    return session_.workFolder().isEmpty() ? session_.installFolder().rainfallFolder() : session_.workFolder();
}

void MainWindow::runSimulation() {
    try {
        runSimulationUnguarded();
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        messages_->show(
            Message{QStringLiteral("Simulation Error"), QString::fromLocal8Bit(e.what()), MessageIcon::Critical});
    }
}

void MainWindow::runSimulationUnguarded() {
    const QString mainLineCode =
        session_.edition().MainLineCode.isEmpty() ? QStringLiteral("BRX") : session_.edition().MainLineCode;
    const RunFolders folders{session_.installFolder().path(), workFolder()};
    EngineProgressDialog::Call call(progress_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SimulationRun run(engine_, folders, &progress_);
    const RunOutcome outcome = run.run(project_, session_.edition().ShowOilLine, mainLineCode);
    progress_.progressClose();
    QApplication::restoreOverrideCursor();
    if (!outcome.completed()) {
        // A run stopped because the program is closing says nothing.
        if (outcome.message && outcome.status != RunOutcome::Status::Cancelled) messages_->show(*outcome.message);
        refreshCurrentPage();
        return;
    }
    if (!outcome.derivedSeriesProblem.isEmpty()) messages_->show(outcome.derivedSeriesProblem);
    designSummaryPage()->setRunGraphFile(runGraphFile());
    designSummaryPage()->showRunGraph(folders.timeseriesFilePath());
    showTab(kDesignSummaryStep);
}

void MainWindow::showHelpTopic(int topic) { help_->showTopic(session_.edition().HelpFile, topic); }

void MainWindow::openDocument(const QString& path) {
    // The desktop's opener reports success for a file that is not there; a missing file is the
    // same failure as one that no application opens.
    const UrlOpener opener = QFileInfo(path).isFile() ? opener_ : UrlOpener([](const QUrl&) { return false; });
    if (auto problem = OpenDocument(path, opener)) messages_->show(*problem);
}

void MainWindow::openWebPage(const QString& address) {
    if (auto problem = OpenWebPage(address, opener_)) messages_->show(*problem);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // During a run or a design table (the engine's thread is pumping this event): ask, stop the
    // engine, and close once its call has returned; nothing of the stopped call is kept.
    if (progress_.inCall()) {
        event->ignore();
        if (closeAfterCall_) return; // asked already; the engine is stopping
        bool stop = false;
        guarded([&] {
            const bool table = progress_.cancellable();
            stop = messages_->show(Message{windowTitle(),
                                           table ? QStringLiteral("A design table is being made. Stop it and close?")
                                                 : QStringLiteral("A simulation is running. Stop it and close?"),
                                           MessageIcon::Question, MessageButtons::YesNo}) == MessageAnswer::Yes;
        });
        if (!stop || !progress_.inCall()) return;
        closeAfterCall_ = true;
        progress_.requestCancel();
        progress_.afterCall([this] {
            closeAfterCall_ = false;
            close();
        });
        return;
    }
    // Changes that were not saved are asked about first: "Cancel" keeps the program open.
    bool keep = false;
    guarded([&] { keep = !keepOrDropChanges(QStringLiteral("before closing")); });
    if (keep) {
        event->ignore();
        return;
    }
    // The results graph window goes first, then the other windows of the program; the working files
    // and the database are the session's clean-up after the window has gone.
    designSummaryPage()->closeGraphWindow();
    reportProgress_->hideProgress();
    help_->close();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible()) child->close();
    }
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    event->accept();
}

} // namespace tarnsize
