// Step 1 driven as a user would: typing writes the project, the key filter, and the two objective
// checks with their texts, focus and selection.
#include "desktop/wizard/ProjectDetailsPage.h"
#include "core/project/ProjectFile.h"
#include "support/WizardFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace tarnsize;

namespace {

const QString kObjectiveTitle = QStringLiteral("Water Quality Objective Error");
const QString kE1 = QStringLiteral("The Annual volume of runoff captured (%) must be a number between 0 and 100.(or "
                                   "left blank for no target runoff).");
const QString kE2 = QStringLiteral("The TSS removal (%) must be a number between 1 and 100");

class ProjectDetailsPageTest : public tarnsize::testing::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        window->newProject();
        ASSERT_EQ(window->currentStep(), kProjectDetailsStep);
        page = static_cast<ProjectDetailsPage*>(window->page(kProjectDetailsStep));
    }
    // Types `text` into `box` as a user would, replacing what it held.
    static void retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    void chooseObjective(int index) {
        page->objectiveList()->setCurrentIndex(index);
        emit page->objectiveList()->activated(index);
    }
    ProjectDetailsPage* page = nullptr;
};

} // namespace

TEST_F(ProjectDetailsPageTest, ANewProjectShowsAnEmptyTargetAndRefusesToLeaveUntilOneIsTyped) {
    EXPECT_TRUE(page->targetBox()->text().isEmpty());
    EXPECT_EQ(project.TargetTss, 1.0f);
    EXPECT_EQ(page->dateBox()->text(), project.ProjectDate);
    EXPECT_EQ(page->objectiveList()->currentText(), QStringLiteral("None"));
    EXPECT_FALSE(page->objectiveBox()->isEnabled());
    EXPECT_FALSE(page->unitsList()->isEnabled());
    EXPECT_FALSE(page->regionList()->isEnabled());
    EXPECT_EQ(page->unitsList()->currentText(), QStringLiteral("Metric"));
    EXPECT_EQ(page->regionList()->currentText(), QStringLiteral("Australia"));

    QTest::mouseClick(window->nextButton(), Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, kObjectiveTitle);
    EXPECT_EQ(messages.messages[0].text, kE2);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(window->currentStep(), kProjectDetailsStep);
    EXPECT_EQ(QApplication::focusWidget(), page->targetBox());

    retype(page->targetBox(), QStringLiteral("80"));
    EXPECT_EQ(project.TargetTss, 80.0f);
    QTest::mouseClick(window->nextButton(), Qt::LeftButton);
    EXPECT_EQ(window->currentStep(), kSiteDetailsStep);
    EXPECT_EQ(messages.messages.size(), 1);
}

TEST_F(ProjectDetailsPageTest, TargetsOutsideOneToHundredOrNotNumbersGiveE2WithTheTextSelected) {
    for (const QString& typed :
         {QStringLiteral("0.5"), QStringLiteral("150"), QStringLiteral("n"), QStringLiteral("1,2,3")}) {
        SCOPED_TRACE(typed.toStdString());
        messages.messages.clear();
        retype(page->targetBox(), typed);
        EXPECT_FALSE(window->showTab(kSiteDetailsStep));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].text, kE2);
        EXPECT_EQ(QApplication::focusWidget(), page->targetBox());
        EXPECT_EQ(page->targetBox()->selectedText(), typed);
    }
    for (const QString& typed : {QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("80.")}) {
        retype(page->targetBox(), typed);
        EXPECT_TRUE(window->showTab(kSiteDetailsStep)) << typed.toStdString();
        ASSERT_TRUE(window->showTab(kProjectDetailsStep));
        EXPECT_EQ(page->targetBox()->text(), typed) << "the typed text is kept when the page is shown again";
    }
}

TEST_F(ProjectDetailsPageTest, TheRunoffObjectiveIsBlankOrANumberFromZeroToHundredElseE1) {
    retype(page->targetBox(), QStringLiteral("80"));
    project.ResultsAvailable = true;
    chooseObjective(1);
    EXPECT_EQ(project.OptionalObjectiveType, QStringLiteral("Runoff Volume %"));
    EXPECT_FALSE(project.ResultsAvailable) << "a change of objective clears the results";
    EXPECT_TRUE(page->objectiveBox()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), page->objectiveBox());
    EXPECT_EQ(page->objectiveUnitLabel()->text(), QStringLiteral("%"));

    for (const QString& typed : {QStringLiteral("n"), QStringLiteral("150")}) {
        messages.messages.clear();
        retype(page->objectiveBox(), typed);
        EXPECT_FALSE(window->showTab(kSiteDetailsStep)) << typed.toStdString();
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].title, kObjectiveTitle);
        EXPECT_EQ(messages.messages[0].text, kE1);
        EXPECT_EQ(QApplication::focusWidget(), page->objectiveBox());
        EXPECT_EQ(page->objectiveBox()->selectedText(), typed);
    }
    // E1 is checked before E2.
    retype(page->targetBox(), QString());
    messages.messages.clear();
    EXPECT_FALSE(window->showTab(kSiteDetailsStep));
    EXPECT_EQ(messages.messages.value(0).text, kE1);
    retype(page->targetBox(), QStringLiteral("80"));

    retype(page->objectiveBox(), QString());
    EXPECT_TRUE(window->showTab(kSiteDetailsStep)) << "a blank runoff objective passes";
    EXPECT_EQ(project.OptionalObjectiveValue, 0.0f);
    ASSERT_TRUE(window->showTab(kProjectDetailsStep));
    retype(page->objectiveBox(), QStringLiteral("90"));
    EXPECT_EQ(project.OptionalObjectiveValue, 90.0f);
    EXPECT_TRUE(window->showTab(kSiteDetailsStep));

    ASSERT_TRUE(window->showTab(kProjectDetailsStep));
    chooseObjective(0);
    EXPECT_EQ(project.OptionalObjectiveType, QStringLiteral("None"));
    EXPECT_EQ(project.OptionalObjectiveValue, 0.0f);
    EXPECT_TRUE(page->objectiveBox()->text().isEmpty());
    EXPECT_FALSE(page->objectiveBox()->isEnabled());
}

TEST_F(ProjectDetailsPageTest, TypingWritesTheProjectAndNumericBoxesDiscardOtherKeys) {
    QTest::keyClicks(page->nameBox(), QStringLiteral("Pond 4"));
    EXPECT_EQ(project.ProjectName, QStringLiteral("Pond 4"));
    auto* location = page->findChild<QLineEdit*>(QStringLiteral("projectLocation"));
    ASSERT_NE(location, nullptr);
    QTest::keyClicks(location, QStringLiteral("Rockhampton"));
    EXPECT_EQ(project.ProjectLocation, QStringLiteral("Rockhampton"));

    QTest::keyClicks(page->targetBox(), QStringLiteral("8a-b0%"));
    EXPECT_EQ(page->targetBox()->text(), QStringLiteral("80"));
    EXPECT_EQ(project.TargetTss, 80.0f);
    QTest::keyClicks(page->targetBox(), QStringLiteral(",.n"));
    EXPECT_EQ(page->targetBox()->text(), QStringLiteral("80,.n")) << "',' '.' and 'n' pass the filter";
}

TEST_F(ProjectDetailsPageTest, NotesRefuseEnterAndKeepThreeHundredCharacters) {
    QTest::keyClicks(page->notesBox(), QStringLiteral("first"));
    QTest::keyClick(page->notesBox(), Qt::Key_Return);
    QTest::keyClicks(page->notesBox(), QStringLiteral(" line"));
    EXPECT_EQ(project.DesignNotes, QStringLiteral("first line"));

    page->notesBox()->setPlainText(QString(310, QLatin1Char('x')));
    EXPECT_EQ(project.DesignNotes.size(), ProjectDetailsPage::kNotesLength);
    EXPECT_EQ(page->notesBox()->toPlainText().size(), ProjectDetailsPage::kNotesLength);

    // A pasted line break is cut off when the page is left.
    page->notesBox()->setPlainText(QStringLiteral("kept\nthrown away"));
    retype(page->targetBox(), QStringLiteral("80"));
    ASSERT_TRUE(window->showTab(kSiteDetailsStep));
    EXPECT_EQ(project.DesignNotes, QStringLiteral("kept"));
    EXPECT_EQ(page->notesBox()->toPlainText(), QStringLiteral("kept"));
}

TEST_F(ProjectDetailsPageTest, AnOpenedProjectFillsTheBoxesAndNewEmptiesThemAgain) {
    project.ProjectName = QStringLiteral("Saved site");
    project.TargetTss = 75.0f;
    project.OptionalObjectiveType = QStringLiteral("Runoff Volume %");
    project.OptionalObjectiveValue = 85.0f;
    const QString file = installPath() + QStringLiteral("/saved.bzp");
    ASSERT_FALSE(WriteProjectFile(project, file).has_value());

    window->newProject();
    ASSERT_TRUE(window->openProjectFile(file));
    EXPECT_EQ(page->nameBox()->text(), QStringLiteral("Saved site"));
    EXPECT_EQ(page->targetBox()->text(), QStringLiteral("75"));
    EXPECT_EQ(page->objectiveList()->currentText(), QStringLiteral("Runoff Volume %"));
    EXPECT_EQ(page->objectiveBox()->text(), QStringLiteral("85"));
    EXPECT_TRUE(window->showTab(kSiteDetailsStep));

    window->newProject();
    EXPECT_TRUE(page->nameBox()->text().isEmpty());
    EXPECT_TRUE(page->targetBox()->text().isEmpty());
    EXPECT_EQ(page->objectiveList()->currentText(), QStringLiteral("None"));
}
