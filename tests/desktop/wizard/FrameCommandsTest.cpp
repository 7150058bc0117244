// The frame's commands as a user meets them: the side panel's links, the home page, and the project
// commands New, Open and Save with their dialogs.
#include "core/project/Project.h"
#include "desktop/reports/DimensionsWindow.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/StartupSession.h"
#include "support/WizardFixture.h"
#include "desktop/wizard/HelpWindow.h"
#include "desktop/wizard/SidePanelWidget.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextStream>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tarnsize;
using tarnsize::testing::WizardFixture;

namespace {

// Path of the bundled sample project, which the helpers below read and rewrite with changed lines.
const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR) + QStringLiteral("/install/Samples/Sample.bzp");

// True only when the file opened for writing and every byte was written; an existing file is
// overwritten.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The sample project with line `line` (1-based) replaced by `text`, written to `path`.
bool WriteSampleWithLines(const QString& path, const QList<QPair<int, QString>>& replacements) {
    // Fails without writing anything when the sample cannot be read.
    QFile in(kSample);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // Splitting on '\n' leaves a '\r' at the end of each line, so each replacement gets "\r" added
    // back and the CRLF line ends are kept.
    QList<QByteArray> lines = in.readAll().split('\n');
    // Replacement text is converted to Latin-1, so it should hold only characters Latin-1 can
    // represent.
    for (const auto& [line, text] : replacements) lines[line - 1] = text.toLatin1() + "\r";
    return WriteFile(path, lines.join('\n'));
}
// A single replacement, passed on as a one-entry list.
bool WriteSampleWithLine(const QString& path, int line, const QString& text) {
    return WriteSampleWithLines(path, {{line, text}});
}
// The sample as a project of the distributor "Brennex" in Canada.
bool WriteBrennexProject(const QString& path) {
    return WriteSampleWithLines(path, {{3, QStringLiteral("Brennex")}, {6, QStringLiteral("Canada")}});
}

// A help file with the topics 0 to 3.
QByteArray HelpFile() {
    // Each topic gets an anchor named "topic-N", the fragment the help window is checked to show
    // for topic N.
    QByteArray html = "<html><head><title>Help</title></head><body>";
    for (int topic = 0; topic < 4; ++topic)
        html += "<h1><a name=\"topic-" + QByteArray::number(topic) + "\"></a>T</h1>";
    return html + "</body></html>";
}

} // namespace

// Side panel links are found by caption and pressed the way a user would press them.
class SidePanel : public WizardFixture {
protected:
    // Fails this helper, not the whole test, when the link is missing or hidden, so the caller's
    // later checks still run.
    void click(const QString& caption) {
        QPushButton* link = window->sidePanel()->link(caption);
        ASSERT_NE(link, nullptr) << caption.toStdString();
        ASSERT_TRUE(link->isVisibleTo(window.get())) << caption.toStdString();
        QTest::mouseClick(link, Qt::LeftButton);
    }
};

// Each link of the side panel either shows a help topic or hands one file or URL to the desktop.
TEST_F(SidePanel, EveryLinkOpensItsPageDocumentOrHelpTopicForDostra) {
    for (const char* document :
         {"Manual.pdf", "TSS Worksheet.pdf", "Quote.pdf", "Technical Manual.pdf", "Specification.pdf"}) {
        // Each document is written with placeholder content so that it exists; only its path is
        // compared, not what it holds.
        ASSERT_TRUE(WriteFile(installPath() + QLatin1Char('/') + QLatin1String(document), "x"));
    }
    ASSERT_TRUE(WriteFile(session->edition().HelpFile, HelpFile()));
    // The web links come from the edition's settings, so the table below follows whatever URLs
    // they hold.
    const SidePanelLinks& links = session->edition().Links;
    const auto document = [this](const char* name) {
        return QUrl::fromLocalFile(installPath() + QLatin1Char('/') + QLatin1String(name));
    };
    struct Case {
        const char* caption;
        QUrl opened;   // empty: a help topic
        int helpTopic; // -1: not help
    };
    // Help links name a topic number; document and web links name the URL they must hand out, with
    // -1 as their topic.
    const Case cases[] = {
        {"Applications", {}, 1},
        {"Methodology", {}, 2},
        {"Help", {}, 0},
        {"User manual", document("Manual.pdf"), -1},
        {"Design worksheet", document("TSS Worksheet.pdf"), -1},
        {"Request a quotation", document("Quote.pdf"), -1},
        {"Technical Manual", document("Technical Manual.pdf"), -1},
        {"Specifications", document("Specification.pdf"), -1},
        {"FAQ", QUrl(links.FaqPage), -1},
        {"Web site", QUrl(links.WebSite), -1},
        {"Contact us", QUrl(links.ContactPage), -1},
    };
    for (const Case& c : cases) {
        // Cleared for each link, so the size check below counts only what this click opened.
        opened.clear();
        click(QLatin1String(c.caption));
        // A help link hands nothing to the desktop; it shows the help window at that topic's
        // anchor.
        if (c.helpTopic >= 0) {
            EXPECT_TRUE(opened.isEmpty()) << c.caption;
            EXPECT_TRUE(window->helpWindow()->isVisible()) << c.caption;
            EXPECT_EQ(window->helpWindow()->browser()->source().fragment(), QStringLiteral("topic-%1").arg(c.helpTopic))
                << c.caption;
        } else {
            ASSERT_EQ(opened.size(), 1) << c.caption;
            EXPECT_EQ(opened[0], c.opened) << c.caption;
        }
    }
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST_F(SidePanel, DostraHeadersAndHiddenEntriesAndTheDimensionWindow) {
    // link returns nullptr for a caption the panel does not have; "Maintenance" has none here,
    // while "News" and "Options/Accessories" exist but are hidden.
    EXPECT_EQ(window->sidePanel()->link(QStringLiteral("Maintenance")), nullptr) << "relabelled for Dostra";
    EXPECT_FALSE(window->sidePanel()->link(QStringLiteral("News"))->isVisibleTo(window.get()));
    EXPECT_FALSE(window->sidePanel()->link(QStringLiteral("Options/Accessories"))->isVisibleTo(window.get()));
    QStringList headers;
    // Headers are collected from every label under the side panel, so the checks below do not
    // depend on their order.
    for (QLabel* label : window->sidePanel()->findChildren<QLabel*>()) headers << label->text();
    EXPECT_TRUE(headers.contains(QStringLiteral("Corporate Centre")));
    EXPECT_TRUE(headers.contains(QStringLiteral("Design Information")));

    // In a Qt caption "&&" stands for one literal ampersand, so the caption is looked up in that
    // form.
    click(QStringLiteral("Dimensions && CAD"));
    // The click creates exactly one dimensions window as a child of the main window, and it is
    // shown.
    const auto windows = window->findChildren<DimensionsWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
}

// A missing document is reported without handing anything to the desktop, and a URL the desktop
// fails to open is reported too, in that order.
TEST_F(SidePanel, AMissingDocumentOrWebFailureIsAWarning) {
    QFile::remove(installPath() + QStringLiteral("/Manual.pdf"));
    click(QStringLiteral("User manual"));
    EXPECT_TRUE(opened.isEmpty()) << "nothing is handed to the desktop for a file that is not there";
    // With openerResult false, the fixture's opener reports failure, so the FAQ URL gives the
    // second message.
    openerResult = false;
    click(QStringLiteral("FAQ"));
    ASSERT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Launch Application Failed"));
    // The message text is the file path followed by two CRLF pairs and "File not opened:".
    EXPECT_EQ(messages.messages[0].text, installPath() + QStringLiteral("/Manual.pdf\r\n\r\nFile not opened:"));
    EXPECT_EQ(messages.messages[1].title, QStringLiteral("URL Failed"));
    EXPECT_EQ(messages.messages[1].icon, MessageIcon::Warning);
}

// Without the help file, the help window stays hidden and the one message names the missing file.
TEST_F(SidePanel, AMissingHelpFileIsAMessage) {
    QFile::remove(session->edition().HelpFile);
    click(QStringLiteral("Help"));
    EXPECT_FALSE(window->helpWindow()->isVisible());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(session->edition().HelpFile));
}

// After the project is opened, session->edition() gives the links of the project's distributor,
// and "Technical Manual" hands out its maintenance page.
TEST_F(SidePanel, AfterOpeningABrennexProjectTheLinksAreTheMakersAndMaintenanceIsAWebPage) {
    const QString file = installPath() + QStringLiteral("/brennex.bzp");
    ASSERT_TRUE(WriteBrennexProject(file));
    ASSERT_TRUE(window->openProjectFile(file));
    opened.clear();
    // Cleared after Open, so only this link's URL is counted.
    click(QStringLiteral("Technical Manual"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl(session->edition().Links.MaintenancePage));
    EXPECT_TRUE(opened[0].host().contains(QStringLiteral("brennex")));
}

TEST_F(SidePanel, AboutOpensTheModalAboutBox) {
    // The zero-delay timer fires inside the modal box's event loop, records its title and closes
    // it, which lets the click return.
    QString caption;
    QTimer::singleShot(0, [&caption] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            caption = modal->windowTitle();
            modal->close();
        }
    });
    click(QStringLiteral("About"));
    EXPECT_EQ(caption, QStringLiteral("About Kavelint"));
}

class HomePageCommands : public WizardFixture {};

// The home page labels, the disclaimer button that opens help topic 3, and the New button that
// leads to step 1.
TEST_F(HomePageCommands, ShowTheBrandAndDistributionAndLeadIntoTheWizard) {
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("welcome"))->text().contains(QStringLiteral("Kavelint")));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("description"))->text().contains(QStringLiteral("Kavelint")));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("partners"))->text().contains(QStringLiteral("Kavelint")));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("distribution"))->text(),
              QStringLiteral("Australian Distribution"));

    ASSERT_TRUE(WriteFile(session->edition().HelpFile, HelpFile()));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("disclaimer")), Qt::LeftButton);
    // The disclaimer opens the help file written just above at topic 3.
    EXPECT_EQ(window->helpWindow()->browser()->source().fragment(), QStringLiteral("topic-3"));

    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("newProject")), Qt::LeftButton);
    EXPECT_EQ(window->currentStep(), kProjectDetailsStep);
    EXPECT_EQ(window->pageTitle(), QStringLiteral("Step 1 - Project Details"));
    // Step 1 is the first step of the wizard, so it has no Back button.
    EXPECT_FALSE(window->backButton()->isVisibleTo(window.get()));
}

// No answer is queued for the file dialog, so Open is cancelled; the dialog's title is still
// recorded.
TEST_F(HomePageCommands, ACancelledOpenShowsStepOne) {
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("openExistingProject")), Qt::LeftButton);
    EXPECT_EQ(files.titles.value(0), QStringLiteral("Open Existing Project File"));
    EXPECT_EQ(window->currentStep(), kProjectDetailsStep) << "a cancelled Open shows step 1";
}

class ProjectCommands : public WizardFixture {};

TEST_F(ProjectCommands, SaveReplacesTheLastExtensionWithBzp) {
    // Only the last extension is replaced: "site.v2.bzp" stays as it is, "site" gets ".bzp" and
    // "plan.txt" becomes "plan.bzp".
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {{"site.v2.bzp", "site.v2.bzp"}, {"site", "site.bzp"}, {"plan.txt", "plan.bzp"}};
    // The three answers are queued before any save and each saveProject call takes the next one in
    // order.
    for (const auto& c : cases) files.answers << installPath() + QLatin1Char('/') + QLatin1String(c.chosen);
    for (const auto& c : cases) {
        window->saveProject();
        EXPECT_TRUE(QFile::exists(installPath() + QLatin1Char('/') + QLatin1String(c.written))) << c.chosen;
    }
    // A chosen name is never written as given when its extension differs.
    EXPECT_FALSE(QFile::exists(installPath() + QStringLiteral("/plan.txt")));
    // Every save dialog has the same title, once per call.
    EXPECT_EQ(files.titles, QStringList(3, QStringLiteral("Save Project")));
    EXPECT_EQ(files.folders.value(0), installPath()) << "a writable installation is where projects start";
    // The queue is now empty, so the save dialog answers as cancelled, and nothing is written or
    // reported.
    window->saveProject(); // cancelled: nothing, no message
    EXPECT_TRUE(messages.messages.isEmpty());
}

// The chosen "brennex.txt" is opened as "brennex.bzp", written just before, and the distributor
// read from it changes the caption and the step order.
TEST_F(ProjectCommands, OpeningABrennexProjectSwitchesCaptionAndSkipsFromFiveToEight) {
    const QString file = installPath() + QStringLiteral("/brennex.txt");
    ASSERT_TRUE(WriteBrennexProject(installPath() + QStringLiteral("/brennex.bzp")));
    // A report file in the user data folder, expected to be deleted when a project is opened.
    const QString reportFile = session->userDataFolder() + QStringLiteral("/temp001.pdf");
    ASSERT_TRUE(WriteFile(reportFile, "x"));
    files.answers << file; // the chosen name's extension is replaced by ".bzp"
    window->openProject();
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_FALSE(QFile::exists(reportFile)) << "report files deleted on Open";
    EXPECT_EQ(project.Distributor, QStringLiteral("Brennex"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tarnvale for Brennex"));
    EXPECT_EQ(window->currentStep(), kProjectDetailsStep);
    ASSERT_TRUE(window->showTab(kParticleSizeStep));
    // For this distributor, Next from the particle size step goes straight to the Simulate step,
    // and Back returns to the particle size step.
    window->next();
    EXPECT_EQ(window->currentStep(), kSimulateStep);
    window->back();
    EXPECT_EQ(window->currentStep(), kParticleSizeStep);
}

// A project of another edition is refused after the unsaved-changes question, and the project in
// the wizard is kept as it was.
TEST_F(ProjectCommands, AProjectOfAnotherEditionIsRefusedAndChangesNothing) {
    const QString file = installPath() + QStringLiteral("/other.bzp");
    ASSERT_TRUE(WriteSampleWithLine(file, 4, QStringLiteral("TM")));
    // Changing the name gives the project an unsaved change, so Open first asks whether to save
    // it.
    project.ProjectName = QStringLiteral("kept");
    files.answers << file;
    messages.answers = {MessageAnswer::Discard}; // the changed name is not to be saved first
    window->openProject();
    ASSERT_EQ(messages.messages.size(), 2);
    // The first message is the Save/Discard/Cancel question, the second the read failure naming
    // the file.
    EXPECT_EQ(messages.messages[0].buttons, MessageButtons::SaveDiscardCancel);
    EXPECT_TRUE(messages.messages[1].text.startsWith(QStringLiteral("Can't read project file:\r\n\r\n") + file));
    EXPECT_EQ(project.ProjectName, QStringLiteral("kept"));
    // The distributor is still the one of the project that was open before.
    EXPECT_EQ(project.Distributor, QStringLiteral("Dostra"));
    EXPECT_EQ(window->currentStep(), kProjectDetailsStep) << "step 1 also after a failed read";
}
