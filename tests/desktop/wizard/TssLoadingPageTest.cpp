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
