// Step 2 driven as a user would: unit captions in both systems, the area and imperviousness boxes
// writing the project and clearing the results, and the checks E3 and E4.
#include "desktop/wizard/SiteDetailsPage.h"
#include "core/project/ProjectFile.h"
#include "core/project/ProjectOperations.h"
#include "support/WizardFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarnsize;

namespace {

class SiteDetailsPageTest : public tarnsize::testing::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        window->newProject();
        project.TargetTss = 80.0f;
        static_cast<QLineEdit*>(window->page(kProjectDetailsStep)->findChild<QLineEdit*>(QStringLiteral("targetTss")))
            ->setText(QStringLiteral("80"));
        ASSERT_TRUE(window->showTab(kSiteDetailsStep));
        page = static_cast<SiteDetailsPage*>(window->page(kSiteDetailsStep));
    }
    static void retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    QString caption(const char* box) const { return page->parameterCaption(QLatin1String(box))->text(); }
    SiteDetailsPage* page = nullptr;
};

} // namespace

TEST_F(SiteDetailsPageTest, CaptionsCarryTheUnitsOfEitherSystem) {
    struct Case {
        const char* units;
        const char* area;
        const char* width;
        const char* depth;
        const char* infiltration;
        const char* evaporation;
        const char* flow;
    };
    for (const Case& c :
         {Case{"Metric", "Total area (ha)", "Width (m)", "Impervious depression storage (mm)",
               "Max. infiltration rate (mm/h)", "Daily evaporation rate (mm/day)", "Dry weather flow (L/s)"},
          Case{"US", "Total area (ac)", "Width (ft)", "Impervious depression storage (in.)",
               "Max. infiltration rate (in/hr)", "Daily evaporation rate (in./day)", "Dry weather flow (cfs)"}}) {
        SCOPED_TRACE(c.units);
        ChangeUnits(project, QLatin1String(c.units));
        ASSERT_TRUE(window->showTab(kSiteDetailsStep));
        EXPECT_EQ(page->areaCaption()->text(), QLatin1String(c.area));
        EXPECT_EQ(caption("width"), QLatin1String(c.width));
        EXPECT_EQ(caption("impDepressionStorage"), QLatin1String(c.depth));
        EXPECT_EQ(caption("pervDepressionStorage"),
                  QString::fromLatin1(c.depth).replace(QStringLiteral("Impervious"), QStringLiteral("Pervious")));
        EXPECT_EQ(caption("maxInfiltration"), QLatin1String(c.infiltration));
        EXPECT_EQ(caption("evaporation"), QLatin1String(c.evaporation));
        EXPECT_EQ(caption("dryWeatherFlow"), QLatin1String(c.flow));
    }
    // The site parameters show their values with their patterns (US: 0.02 in, 2.44 in/hr, 4.05 mm/day).
    EXPECT_EQ(page->parameterBox(QStringLiteral("impDepressionStorage"))->text(), QStringLiteral("0.02"));
    EXPECT_EQ(page->parameterBox(QStringLiteral("maxInfiltration"))->text(), QStringLiteral("2.44"));
    EXPECT_EQ(page->parameterBox(QStringLiteral("evaporation"))->text(), QStringLiteral("0.159"));
    EXPECT_EQ(page->parameterBox(QStringLiteral("decayRate"))->text(), QStringLiteral("0.00055"));
    EXPECT_EQ(page->parameterBox(QStringLiteral("dryWeatherFlow"))->text(), QStringLiteral("0"));
    EXPECT_FALSE(page->parameterBox(QStringLiteral("slope"))->isEnabled()) << "this edition does not let them change";
}

TEST_F(SiteDetailsPageTest, TypingAreaAndImperviousnessWritesTheProjectAndClearsTheResults) {
    project.ResultsAvailable = true;
    QTest::keyClicks(page->imperviousnessBox(), QStringLiteral("80"));
    EXPECT_FALSE(project.ResultsAvailable);
    EXPECT_TRUE(page->areaBox()->text().isEmpty()) << "no area yet";
    EXPECT_EQ(project.ImperviousArea, 0.0f);

    project.ResultsAvailable = true;
    QTest::keyClicks(page->areaBox(), QStringLiteral("1"));
    EXPECT_FALSE(project.ResultsAvailable);
    EXPECT_EQ(project.TotalArea, 1.0f);
    EXPECT_FLOAT_EQ(project.ImperviousArea, 0.8f);
    EXPECT_FLOAT_EQ(project.Width, 200.0f);
    EXPECT_EQ(page->parameterBox(QStringLiteral("width"))->text(), QStringLiteral("200"));

    retype(page->imperviousnessBox(), QStringLiteral("150"));
    EXPECT_EQ(page->imperviousnessBox()->text(), QStringLiteral("100"));
    EXPECT_EQ(project.ImperviousFraction, 1.0f);
    EXPECT_EQ(project.ImperviousArea, 1.0f);

    QTest::keyClicks(page->areaBox(), QStringLiteral("x-"));
    EXPECT_EQ(page->areaBox()->text(), QStringLiteral("1")) << "the key filter";

    // Shown again, the boxes keep what was typed; the width is redrawn with its pattern.
    ASSERT_TRUE(window->showTab(kProjectDetailsStep));
    ASSERT_TRUE(window->showTab(kSiteDetailsStep));
    EXPECT_EQ(page->areaBox()->text(), QStringLiteral("1"));
    EXPECT_EQ(page->imperviousnessBox()->text(), QStringLiteral("100"));
    EXPECT_EQ(page->parameterBox(QStringLiteral("width"))->text(), QStringLiteral("200"));
}

TEST_F(SiteDetailsPageTest, AreaAndImperviousnessMustBeNumbersWhenGiven) {
    struct Case {
        QLineEdit* box;
        const char* title;
        const char* text;
    };
    for (const Case& c : {Case{page->areaBox(), "Error entering total area", "The total area must be a number."},
                          Case{page->imperviousnessBox(), "Error entering the imperviousness",
                               "The imperviousness must be a number between 0 and 100."}}) {
        SCOPED_TRACE(c.title);
        messages.messages.clear();
        retype(c.box, QStringLiteral("1,2,n"));
        QTest::mouseClick(window->nextButton(), Qt::LeftButton);
        EXPECT_EQ(window->currentStep(), kSiteDetailsStep);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].title, QLatin1String(c.title));
        EXPECT_EQ(messages.messages[0].text, QLatin1String(c.text));
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(QApplication::focusWidget(), c.box);
        EXPECT_EQ(c.box->selectedText(), QStringLiteral("1,2,n"));
        retype(c.box, QStringLiteral("2"));
    }
    retype(page->areaBox(), QString());
    retype(page->imperviousnessBox(), QString());
    EXPECT_TRUE(window->showTab(kRainfallStep)) << "empty boxes pass; the run checks the area";
}

// A value beyond its physical bound is refused on leaving the page, naming the value and the bound;
// the page's other boxes (shown, not editable in this edition) are checked once they can be typed in.
TEST_F(SiteDetailsPageTest, ValuesBeyondTheirPhysicalBoundsAreRefused) {
    QLineEdit* width = page->parameterBox(QStringLiteral("width"));
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* text;
    };
    for (const Case& c : {Case{page->areaBox(), "5000", "Total area: 5000 ha is outside 0.001 to 1000 ha."},
                          Case{page->areaBox(), "0.00001", "Total area: 0.00001 ha is outside 0.001 to 1000 ha."},
                          Case{width, "1e9", "Width: 1e9 m is outside 0 to 20000 m."}}) {
        SCOPED_TRACE(c.typed);
        c.box->setEnabled(true);
        messages.messages.clear();
        retype(page->areaBox(), QStringLiteral("2"));
        c.box->setFocus();
        c.box->selectAll();
        QTest::keyClick(c.box, Qt::Key_Backspace);
        c.box->insert(QLatin1String(c.typed)); // "e" is not a key of the numeric boxes
        emit c.box->textEdited(c.box->text());
        QTest::mouseClick(window->nextButton(), Qt::LeftButton);
        EXPECT_EQ(window->currentStep(), kSiteDetailsStep);
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].title, QStringLiteral("Error entering the site values"));
        EXPECT_EQ(messages.messages[0].text, QLatin1String(c.text));
        EXPECT_EQ(QApplication::focusWidget(), c.box);
    }
    width->setText(QStringLiteral("283"));
    emit width->textEdited(width->text());
    retype(page->areaBox(), QStringLiteral("1000"));
    EXPECT_TRUE(window->showTab(kRainfallStep));
}

TEST_F(SiteDetailsPageTest, AnOpenedProjectShowsItsAreaAndImperviousnessAndPassesTheChecks) {
    struct Case {
        float imperviousness;
        const char* shown;
    };
    for (const Case& c : {Case{80.0f, "80."}, Case{0.0f, ""}}) {
        SCOPED_TRACE(c.shown);
        project.TotalArea = 12.5f;
        project.Imperviousness = c.imperviousness;
        const QString file = installPath() + QStringLiteral("/site.bzp");
        ASSERT_FALSE(WriteProjectFile(project, file).has_value());
        ASSERT_TRUE(window->openProjectFile(file));
        ASSERT_TRUE(window->showTab(kSiteDetailsStep));
        EXPECT_EQ(page->areaBox()->text(), QStringLiteral("12.50"));
        EXPECT_EQ(page->imperviousnessBox()->text(), QLatin1String(c.shown));
        EXPECT_TRUE(window->showTab(kRainfallStep));
    }
}

TEST_F(SiteDetailsPageTest, TheNoteNamesTheBrand) {
    const QLabel* note = page->findChild<QLabel*>(QStringLiteral("siteNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(
        note->text(),
        QStringLiteral("Site parameters below are defaulted to represent common Kavelint\u00AE System applications.  "
                       "For specific parameters, contact a local representative for assistance."));
    EXPECT_EQ(page->findChild<QLabel*>(QStringLiteral("instruction"))->text(),
              QStringLiteral("Enter catchment area to be treated and impervious %."));
}
