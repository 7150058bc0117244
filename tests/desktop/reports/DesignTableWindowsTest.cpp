// The "Dimensions" window and the design-table commands of step 8, driven as a user does in the
// main window over a private copy of the built installation.
#include "core/run/DesignTableRun.h"
#include "core/startup/ApplyDistributor.h"
#include "desktop/reports/DesignTableCommandsWidget.h"
#include "desktop/reports/DimensionsWindow.h"
#include "support/PdfText.h"
#include "support/WizardFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace tarnsize;
using namespace tarnsize::testing;

namespace {

using tarnsize::testing::PdfText;

QStringList Headings(const QTableWidget* grid) {
    QStringList out;
    for (int c = 0; c < grid->columnCount(); ++c) out << grid->horizontalHeaderItem(c)->text();
    return out;
}

class DesignTableWindowsTest : public WizardFixture {
protected:
    void SwitchTo(const QString& distributor) {
        project.Distributor = distributor;
        project.InstallFolder = installPath();
        ASSERT_TRUE(ApplyDistributor(project, session->edition()));
    }
    // Station CO1443 (one year of record, 2013) chosen for the project.
    void ChooseOneYearStation() {
        project.StationCode = "CO";
        project.StationId = "1443";
        project.StationLocation = QString();
        project.StartYear = project.EndYear = 2013;
        project.RainfallFilePath = installPath() + "/Rainfall/CO1443.ndc";
        project.TargetTss = 80.0f;
    }
    QPushButton* Button(const char* name) { return window->findChild<QPushButton*>(name); }
    QLabel* Label(const char* name) { return window->findChild<QLabel*>(name); }
};

TEST_F(DesignTableWindowsTest, TheStartUpEditionShowsTheDostraTableWithoutDrawingLinks) {
    DimensionsWindow dim(*window, window.get());
    dim.show();
    EXPECT_EQ(dim.windowTitle(), "Kavelint Dimensions");
    const auto* grid = dim.findChild<QTableWidget*>("Dimgrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Headings(grid),
              (QStringList{"Model #", "Sediment (m³)", "Oil (L)", "Total Capacity (L)", "Diameter (mm)", "Depth (m)"}));
    EXPECT_EQ(grid->rowCount(), project.ModelCount);
    EXPECT_EQ(grid->item(0, 0)->text(), project.ModelNames[0]);
    EXPECT_EQ(grid->item(0, 4)->text(), "1200");
    EXPECT_EQ(grid->columnWidth(5), 1612 / 15);
    EXPECT_FALSE(dim.findChild<QPushButton*>("viewbutt")->isVisible());
    EXPECT_FALSE(dim.findChild<QLabel*>("lblCadDrawingsLink")->isVisible());
    EXPECT_TRUE(dim.findChild<QPlainTextEdit*>("Notes")->toPlainText().startsWith("Notes :\n"));
}

TEST_F(DesignTableWindowsTest, TheHighlightedModelOpensItsDrawingAndTheLinkTheDrawingsPage) {
    SwitchTo("Pellory");
    DimensionsWindow dim(*window, window.get());
    dim.show();
    auto* grid = dim.findChild<QTableWidget*>("Dimgrid");
    EXPECT_EQ(Headings(grid).value(5), "Depth (m)");
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(dim.selectedModel(), project.ModelNames[1]);
    dim.findChild<QPushButton*>("viewbutt")->click();
    ASSERT_EQ(opened.size(), 1);
    const QString drawing = opened.first().toLocalFile();
    EXPECT_TRUE(drawing.endsWith("/Drawings/" + DrawingFileName(dim.edition(), project.ModelNames[1])));
    EXPECT_TRUE(QFileInfo(drawing).isFile()) << drawing.toStdString();
    emit dim.findChild<QLabel*>("lblCadDrawingsLink")->linkActivated("drawings");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last().toString(), session->edition().Links.DrawingsPage);
}

TEST_F(DesignTableWindowsTest, PrintAsksOncePrintsEachCopyAndTheToolbarPrintsOnceWithoutAsking) {
    DimensionsWindow dim(*window, window.get());
    int asked = 0, printed = 0;
    bool accept = false;
    dim.setPrinting({[&](QPrinter& printer) {
                         ++asked;
                         printer.setCopyCount(2);
                         return accept;
                     },
                     [&](QPrinter&) {
                         ++printed;
                         return true;
                     }});
    auto* print = dim.findChild<QPushButton*>("Cmdprint");
    print->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(printed, 0) << "cancelled: nothing printed";
    accept = true;
    print->click();
    EXPECT_EQ(printed, 2);
    dim.findChild<QToolBar*>("ToolbarDim")->actions().first()->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(printed, 3);
}

TEST_F(DesignTableWindowsTest, ThePrintedTableHasTheTitleHeadingsRowsAndNotes) {
    DimensionsWindow dim(*window, window.get());
    const QString path = installPath() + "/dimensions.pdf";
    {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        dim.printTable(writer);
    }
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains("Kavelint Capacities Table"));
    // The window's headings and units; no column without values (weights, oil: "Oil" only in the notes).
    for (const char* heading : {"Sediment", "Total Capacity", "Diameter", "(mm)", "(L)"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(heading))) << heading;
    for (const char* left : {"Empty Weight", "Full Weight", "Total Volume"}) EXPECT_FALSE(text.contains(left)) << left;
    EXPECT_EQ(text.count("Oil"), 1);
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::escape(project.ModelNames[0]) + "\\s+1.505\\s+1740\\s+1200\\s+1.7")
            .match(text)
            .hasMatch())
        << text.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QRegularExpression::escape(project.ModelNames[11]) + "\\s+[0-9.]+\\s+60255\\s+2 x 3600")
            .match(text)
            .hasMatch())
        << text.toStdString();
}

// Print without a printer says so, in a message, instead of printing nothing without a word.
TEST_F(DesignTableWindowsTest, PrintWithoutAPrinterSaysSo) {
    DimensionsWindow dim(*window, window.get());
    dim.setPrinting({[](QPrinter&) { return true; }, [](QPrinter&) { return false; }});
    messages.messages.clear();
    dim.findChild<QToolBar*>("ToolbarDim")->actions().first()->trigger();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages.first().text.contains("could not be printed"))
        << messages.messages.first().text.toStdString();
    dim.findChild<QPushButton*>("Cmdprint")->click();
    EXPECT_EQ(messages.messages.size(), 2);
}

TEST_F(DesignTableWindowsTest, StepEightTellsTheRecordsTimeAndWithoutAStationWarnsW2) {
    auto* widget = window->findChild<DesignTableCommandsWidget*>();
    ASSERT_NE(widget, nullptr);
    project.RainfallFilePath.clear();
    project.ResultsAvailable = true;
    Button("cmdSizingSimple")->click();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().text, RainfallStationMissing().text);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(project.ResultsAvailable) << "W2 and nothing else";
    ChooseOneYearStation();
    widget->refresh();
    EXPECT_EQ(Label("lblDesignTable")->text(), DesignTableIntroText(1));
}

TEST_F(DesignTableWindowsTest, BothCommandsOpenTheirDocumentAndEmptyTheSummary) {
    ChooseOneYearStation();
    project.ResultsAvailable = true;
    project.ModelRemoval[0] = 60.0f;
    project.RecommendedModel = 2;
    Button("cmdSizingSimple")->click();
    ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.first().oneLine().toStdString();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(), session->userDataFolder() + "/temp000.pdf");
    EXPECT_TRUE(PdfText(opened.first().toLocalFile()).contains("Design Table"));
    EXPECT_TRUE(QFileInfo::exists(installPath() + "/CO1443.tbl"));
    EXPECT_FALSE(project.ResultsAvailable);
    EXPECT_EQ(project.ModelRemoval[0], 0.0f);
    EXPECT_EQ(project.RecommendedModel, -1);
    EXPECT_EQ(window->mainTable()->rowCount(), 0);

    Button("cmdSizingDetailed")->click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last().toLocalFile(), session->userDataFolder() + "/temp001.pdf");
    EXPECT_TRUE(PdfText(opened.last().toLocalFile()).contains("Detailed Design Table"));
}

TEST_F(DesignTableWindowsTest, TheProgressWindowShowsTheWholeTableAndItsCancelOrCloseButtonStopsIt) {
    ChooseOneYearStation();
    for (const bool closeButton : {false, true}) {
        SCOPED_TRACE(closeButton);
        // The user looks at the progress window as soon as it shows, then cancels the table.
        QStringList shown;
        QTimer user;
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            QPushButton* cancel = nullptr;
            for (QDialog* d : window->findChildren<QDialog*>())
                if (d->isVisible() && (cancel = d->findChild<QPushButton*>("cmdCancel"))) break;
            if (cancel == nullptr) return;
            auto* dialog = qobject_cast<QDialog*>(cancel->window());
            for (const QLabel* label : dialog->findChildren<QLabel*>()) shown << label->text();
            const auto* bar = dialog->findChild<QProgressBar*>();
            shown << QString("%1-%2").arg(bar->minimum()).arg(bar->maximum());
            user.stop();
            if (closeButton) {
                dialog->close();
            } else {
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        user.start();
        Button("cmdSizingSimple")->click();
        user.stop();
        EXPECT_TRUE(shown.contains("Generating Lookup Table for Areas 0.10 to 7.40 ha"))
            << shown.join('|').toStdString();
        EXPECT_TRUE(shown.contains("0-74")) << shown.join('|').toStdString();
        EXPECT_TRUE(shown.contains("74")) << shown.join('|').toStdString(); // the right label: 74 areas
        // Stopped: nothing said (the user asked), no document, no table, the window gone.
        EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.first().oneLine().toStdString();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(installPath() + "/CO1443.tbl"));
        for (QDialog* d : window->findChildren<QDialog*>()) EXPECT_FALSE(d->isVisible());
    }
    // The next table runs through.
    Button("cmdSizingSimple")->click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(installPath() + "/CO1443.tbl"));
}

TEST_F(DesignTableWindowsTest, AMissingTemplateShowsCouldNotGenerateTheReport) {
    ChooseOneYearStation();
    ASSERT_TRUE(QFile::remove(installPath() + "/template_lt.html"));
    Button("cmdSizingDetailed")->click();
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first().title, "");
    EXPECT_EQ(messages.messages.first().text, "Could not generate the report.");
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
