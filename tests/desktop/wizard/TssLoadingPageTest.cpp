// Step 6 driven as a user would: the loading options show their frames, the boxes show and store the
// parameters, and "Default" puts the constants back; changes clear the results.
#include "desktop/wizard/TssLoadingPage.h"
#include "support/WizardFixture.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tarnsize;

namespace {

class TssLoadingPageTest : public tarnsize::testing::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        ASSERT_TRUE(window->showTab(kTssLoadingStep));
        page = static_cast<TssLoadingPage*>(window->page(kTssLoadingStep));
    }
    QLineEdit* box(const char* name) const { return page->parameterBox(QLatin1String(name)); }
    // A radio button takes clicks on its circle and text only (not the blank rest of its width).
    void clickOption(int method) {
        QTest::mouseClick(page->option(method), Qt::LeftButton, {}, QPoint(8, page->option(method)->height() / 2));
    }
    bool shows(const char* frame) const { return page->frame(QLatin1String(frame))->isVisibleTo(page); }
    TssLoadingPage* page = nullptr;
};

} // namespace

TEST_F(TssLoadingPageTest, EachOptionShowsTheFramesOfItsMethod) {
    EXPECT_TRUE(page->option(0)->isChecked());
    EXPECT_FALSE(page->option(3)->isVisibleTo(page)) << "winter-only power washoff is not offered by this distributor";
    struct Case {
        int method;
        bool buildup, availability, emc, power;
    };
    for (const Case& c :
         {Case{1, false, false, true, false}, Case{2, false, true, false, true}, Case{0, true, true, false, false}}) {
        SCOPED_TRACE(c.method);
        project.ResultsAvailable = true;
        clickOption(c.method);
        EXPECT_EQ(project.LoadingMethod, c.method);
        EXPECT_EQ(project.LoadingOption, c.method);
        EXPECT_FALSE(project.ResultsAvailable);
        EXPECT_EQ(shows("buildupFrame"), c.buildup);
        EXPECT_EQ(shows("availabilityFrame"), c.availability);
        EXPECT_EQ(shows("emcFrame"), c.emc);
        EXPECT_EQ(shows("powerFrame"), c.power);
    }
    project.ResultsAvailable = true;
    clickOption(0);
    EXPECT_TRUE(project.ResultsAvailable) << "the same method again changes nothing";
}

TEST_F(TssLoadingPageTest, BoxesShowTheirPatternsStoreWhatIsTypedAndDefaultRestores) {
    EXPECT_EQ(box("buildupPower")->text(), QStringLiteral("0.4"));
    EXPECT_EQ(box("availabilityA")->text(), QStringLiteral("0.057"));
    EXPECT_EQ(box("availabilityC")->text(), QStringLiteral("1.1"));
    EXPECT_EQ(box("availabilitySize")->text(), QStringLiteral("400"));
    EXPECT_EQ(box("buildupEmc")->text(), QStringLiteral("125"));
    EXPECT_EQ(box("powerWashoffExponent")->text(), QStringLiteral("1.15"));

    project.ResultsAvailable = true;
    box("buildupPower")->selectAll();
    QTest::keyClicks(box("buildupPower"), QStringLiteral("0.5x"));
    EXPECT_EQ(box("buildupPower")->text(), QStringLiteral("0.5"));
    EXPECT_FLOAT_EQ(project.BuildupPower, 0.5f);
    EXPECT_FALSE(project.ResultsAvailable);

    box("emc")->selectAll();
    QTest::keyClick(box("emc"), Qt::Key_Backspace);
    EXPECT_EQ(project.Emc, 0.0f) << "an empty box stores 0";

    project.ResultsAvailable = true;
    QTest::mouseClick(page->defaultButton(), Qt::LeftButton);
    EXPECT_FLOAT_EQ(project.BuildupPower, 0.4f);
    EXPECT_EQ(project.Emc, 125.0f);
    EXPECT_EQ(box("buildupPower")->text(), QStringLiteral("0.4"));
    EXPECT_EQ(box("emc")->text(), QStringLiteral("125"));
    EXPECT_FALSE(project.ResultsAvailable);
}

TEST_F(TssLoadingPageTest, AMinusSignSaysTheValueCannotBeNegative) {
    clickOption(1);
    QLineEdit* emc = box("emc");
    emc->setFocus(Qt::OtherFocusReason);
    emc->selectAll();
    QTest::keyClick(emc, Qt::Key_Backspace);
    QTest::keyClicks(emc, QStringLiteral("-5"));
    EXPECT_EQ(emc->text(), QStringLiteral("5")) << "the minus is not typed";
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error entering the TSS loading parameters"));
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("The event mean concentration (EMC) cannot be negative: it must "
                             "be a number greater than 0 and at most 10000 mg/l."));
}

TEST_F(TssLoadingPageTest, LeavingTheStepNamesABoxOutsideItsRangeAndStays) {
    const QString title = QStringLiteral("Error entering the TSS loading parameters");
    const struct {
        int method;
        const char* box;
        const char* typed;
        const char* text;
    } cases[] = {
        {0, "buildupEmc", "",
         "The target event mean concentration must be a number greater than 0 and at most 10000 mg/l."},
        {0, "buildupEmc", "0",
         "The target event mean concentration must be a number greater than 0 and at most 10000 mg/l."},
        {0, "availabilityA", "2", "The availability constant A must be a number from 0 to 1."},
        {1, "emc", "1,2", "The event mean concentration (EMC) must be a number greater than 0 and at most 10000 mg/l."},
        {2, "powerWashoffExponent", "n", "The power washoff exponent must be a number greater than 0 and at most 10."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        messages.messages.clear();
        clickOption(c.method);
        QLineEdit* edited = box(c.box);
        const QString before = edited->text();
        edited->setFocus(Qt::OtherFocusReason);
        edited->selectAll();
        QTest::keyClick(edited, Qt::Key_Backspace);
        QTest::keyClicks(edited, QLatin1String(c.typed));
        QTest::mouseClick(window->nextButton(), Qt::LeftButton);
        EXPECT_EQ(window->currentStep(), kTssLoadingStep);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].title, title);
        EXPECT_EQ(messages.messages[0].text, QLatin1String(c.text));
        EXPECT_EQ(QApplication::focusWidget(), edited);
        EXPECT_EQ(edited->selectedText(), QLatin1String(c.typed));
        edited->selectAll();
        QTest::keyClicks(edited, before);
    }
    // The EMC box is not the buildup function's: its empty text is not checked there.
    clickOption(1);
    box("emc")->clear();
    clickOption(0);
    messages.messages.clear();
    QTest::mouseClick(window->nextButton(), Qt::LeftButton);
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(window->currentStep(), kSimulateStep);
}

TEST_F(TssLoadingPageTest, AValueTheEngineRefusesIsShownOnce) {
    // A value no box lets through (a project file can still hold it) reaches the engine, whose error
    // is one message, not the engine's dialog and the run's report of it.
    ASSERT_TRUE(window->openProjectFile(QStringLiteral(TARNSIZE_SOURCE_DIR "/install/Samples/Sample.bzp")));
    project.BuildupEmc = -5.0f;
    messages.messages.clear();
    window->runSimulation();
    EXPECT_FALSE(project.ResultsAvailable);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("Build-up EMC")))
        << messages.messages[0].text.toStdString();
}
