// The wizard's numeric boxes from the keyboard alone: Tab and Backtab move on to the next box without
// typing anything, Delete, the arrows, Home and End edit as in any text box, and only the characters a
// key types are filtered.
#include "desktop/wizard/WizardPage.h"
#include "support/WizardFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace tarnsize;

namespace {

// Keys are sent through the focus widget, so the window has to be shown and active before any test
// presses a key.
class KeyboardTest : public tarnsize::testing::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        window->show();
        // Waiting for the window to be exposed and then active makes focus changes and key events
        // reach the boxes.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->newProject();
        // Step 1 is left only with a target.
        box(kProjectDetailsStep, "targetTss")->setText(QStringLiteral("80"));
    }
    // The named box on that step's page, or nullptr if the page has none.
    QLineEdit* box(int step, const char* name) const {
        return window->page(step)->findChild<QLineEdit*>(QLatin1String(name));
    }
    // Keys go where a user's keys go: to the widget that has the focus.
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // Like type, a single key with optional modifiers goes to whichever widget has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Focus with the Tab reason and select all, so the next typed text replaces what the box held.
    static void focus(QLineEdit* box) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
    }
};

} // namespace

// Tab moves on from each box without typing into it, and the value typed in it reaches the project
// at once.
TEST_F(KeyboardTest, TabLeavesEachNumericBoxAndTypesNothingIntoIt) {
    QLineEdit* target = box(kProjectDetailsStep, "targetTss");
    target->clear();
    focus(target);
    type(QStringLiteral("80"));
    press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), target) << "the TSS removal box must not trap the focus";
    EXPECT_EQ(target->text(), QStringLiteral("80"));
    // The project already holds the typed value after Tab, with no page change.
    EXPECT_EQ(project.TargetTss, 80.0f);

    ASSERT_TRUE(window->showTab(kSiteDetailsStep));
    QLineEdit* area = box(kSiteDetailsStep, "area");
    QLineEdit* imperviousness = box(kSiteDetailsStep, "imperviousness");
    focus(area);
    type(QStringLiteral("1.6"));
    press(Qt::Key_Tab);
    // After Tab, "85" goes into the imperviousness box, not the area box.
    type(QStringLiteral("85"));
    EXPECT_EQ(area->text(), QStringLiteral("1.6"));
    EXPECT_EQ(imperviousness->text(), QStringLiteral("85"));
    EXPECT_FLOAT_EQ(project.TotalArea, 1.6f);
    EXPECT_FLOAT_EQ(project.Imperviousness, 85.0f);
    // Backtab takes the focus back to the area box.
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), area);

    ASSERT_TRUE(window->showTab(kTssLoadingStep));
    QLineEdit* power = box(kTssLoadingStep, "buildupPower");
    focus(power);
    // End and Tab leave the box without typing; the "9" goes to the next box, so the power box
    // keeps 0.4.
    press(Qt::Key_End);
    press(Qt::Key_Tab);
    type(QStringLiteral("9"));
    EXPECT_EQ(power->text(), QStringLiteral("0.4"));
    EXPECT_FLOAT_EQ(project.BuildupPower, 0.4f);
}

// After "1.6" the cursor is at the end; two Left presses put it between "1" and ".", so Delete
// removes the point and leaves "16".
TEST_F(KeyboardTest, EditingKeysEditAndOnlyTypedCharactersAreFiltered) {
    ASSERT_TRUE(window->showTab(kSiteDetailsStep));
    QLineEdit* area = box(kSiteDetailsStep, "area");
    focus(area);
    type(QStringLiteral("1.6"));
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    press(Qt::Key_Delete);
    EXPECT_EQ(area->text(), QStringLiteral("16"));
    press(Qt::Key_Home);
    type(QStringLiteral("-x 2"));
    // At the start of the box, only the "2" of "-x 2" is accepted, giving "216".
    EXPECT_EQ(area->text(), QStringLiteral("216")) << "'-', letters and blanks are refused; digits are typed";
    press(Qt::Key_End);
    type(QStringLiteral(",n"));
    EXPECT_EQ(area->text(), QStringLiteral("216,n")) << "',' and 'n' pass the filter (the page check judges them)";
    // Ctrl+A selects the whole text, so the "3" typed next replaces it and the project's area
    // becomes 3.
    press(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("3"));
    EXPECT_EQ(area->text(), QStringLiteral("3")) << "Ctrl+A selects all";
    EXPECT_FLOAT_EQ(project.TotalArea, 3.0f);
}
