// The graph commands of step 9 and their "Graph" window, the particle size pictures window, and
// printing both to PDF, driven through the main window after a run of the sample.
#include "core/graphs/ResultGraphTitles.h"
#include "desktop/graphs/GraphCommandsWidget.h"
#include "desktop/graphs/GraphResultsWindow.h"
#include "desktop/graphs/PsdPicturesWindow.h"
#include "graphctl/SGraphCtl.h"
#include "support/WizardFixture.h"

#include <QChart>
#include <QEventLoop>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QMap>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tarnsize {
namespace {

using testing::WizardFixture;

const QString kSample = testing::SourceFolder() + QStringLiteral("/install/Samples/Sample.bzp");

// A printer that writes a PDF file instead of asking.
std::function<bool(QPrinter&)> PrintTo(const QString& pdf, QPageLayout::Orientation orientation) {
    return [pdf, orientation](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(orientation);
        return true;
    };
}

TEST(ResultGraphTitlesTest, TitlesNameTheStationTheYearsAndTheSite) {
    Project p;
    p.StationLocation = QStringLiteral("CEDAR CREEK ");
    p.StationCode = QStringLiteral("ON");
    p.StationId = QStringLiteral(" 42");
    p.StartYear = 1960;
    p.EndYear = 1990;
    p.Units = QStringLiteral("Metric");
    p.TotalArea = 2;
    p.ImperviousFraction = 0.5f;
    GraphTitles t = ResultGraphTitles(p, QStringLiteral("Brennex"), 1);
    EXPECT_EQ(t.mainTitle, QStringLiteral("Inflow hydrograph to Brennex® unit: CEDAR CREEK, ON (ON42)"));
    EXPECT_EQ(t.subTitle, QStringLiteral("Modeled years 1960 - 1990"));
    t = ResultGraphTitles(p, QStringLiteral("Brennex"), 2);
    EXPECT_EQ(t.mainTitle, QStringLiteral("Rainfall over study area: CEDAR CREEK, ON (ON42)"));
    t = ResultGraphTitles(p, QStringLiteral("Brennex"), 3);
    EXPECT_EQ(t.mainTitle, QStringLiteral("Cumulative Volume of Runoff by Runoff Rate"));
    EXPECT_EQ(t.subTitle, QStringLiteral("For area:2 (ha), imperviousness:50%, rainfall station: CEDAR CREEK "));
    EXPECT_EQ(ResultGraphCaption(3), QStringLiteral("View Cumulative  Runoff Volume"));
}

class GraphWindowsTest : public WizardFixture {
protected:
    // Runs `act` on the graph window once it is on screen (it is shown modally by the click that
    // follows).
    void whenShown(std::function<void(GraphResultsWindow*)> act) {
        auto* poll = new QTimer(window.get());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act] {
            GraphResultsWindow* w = commands()->graphWindow();
            if (!w || !w->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            act(w);
        });
        poll->start();
    }
    GraphCommandsWidget* commands() { return window->findChild<GraphCommandsWidget*>(); }
    void runSample() {
        ASSERT_TRUE(window->openProjectFile(kSample));
        window->runSimulation();
        ASSERT_TRUE(project.ResultsAvailable);
        ASSERT_EQ(window->currentStep(), kDesignSummaryStep);
    }
};

TEST_F(GraphWindowsTest, EachButtonShowsItsSeriesWithItsTitlesAndClosingOnlyHides) {
    ASSERT_NE(commands(), nullptr);
    EXPECT_FALSE(commands()->button(1)->isEnabled()) << "no graphs before a run";
    runSample();
    ASSERT_TRUE(commands()->button(2)->isEnabled());
    struct Seen {
        QString caption, title, series;
        bool visible = false;
    };
    QList<Seen> seen;
    for (int series = 1; series <= 3; ++series) {
        whenShown([&](GraphResultsWindow* w) {
            seen.push_back({w->windowTitle(), w->graph()->mainTitle(),
                            QString::fromStdString(w->graph()->currentSeries().SeriesName), w->isVisible()});
            w->close(); // the title bar's close: hidden, not unloaded
        });
        QTest::mouseClick(commands()->button(series), Qt::LeftButton);
    }
    ASSERT_EQ(seen.size(), 3);
    const QString station = project.StationLocation.trimmed() + QStringLiteral(", CO (CO3005)");
    EXPECT_EQ(seen[0].title,
              QStringLiteral("Inflow hydrograph to ") + project.BrandName + QStringLiteral("® unit: ") + station);
    EXPECT_EQ(seen[1].title, QStringLiteral("Rainfall over study area: ") + station);
    EXPECT_EQ(seen[2].title, QStringLiteral("Cumulative Volume of Runoff by Runoff Rate"));
    EXPECT_EQ(seen[0].series, QStringLiteral("Flow"));
    EXPECT_EQ(seen[1].series, QStringLiteral("Rainfall"));
    for (const Seen& s : seen) {
        EXPECT_EQ(s.caption, QStringLiteral("Graph"));
        EXPECT_TRUE(s.visible);
    }
    GraphResultsWindow* kept = commands()->graphWindow();
    ASSERT_NE(kept, nullptr) << "closing hides the window";
    EXPECT_FALSE(kept->isVisible());
    EXPECT_TRUE(kept->zoomTips()->text().endsWith(QStringLiteral("to full extents. ")));

    // Leaving the step after a run unloads it; the next graph makes a new window that reads again.
    ASSERT_TRUE(window->showTab(kSimulateStep));
    EXPECT_EQ(commands()->graphWindow(), nullptr);
}

// The texts the graph window shows on its chart (titles, axis titles, tick labels).
QStringList VisibleChartTexts(const GraphResultsWindow* w) {
    QStringList texts;
    for (const QGraphicsItem* item : w->graph()->timeseriesChart()->scene()->items()) {
        if (!item->isVisible()) continue;
        if (const auto* text = dynamic_cast<const QGraphicsTextItem*>(item)) texts << text->toPlainText();
    }
    return texts;
}

TEST_F(GraphWindowsTest, GraphsOpenedInTurnShowOneSetOfAxes) {
    runSample();
    // What each graph's axes read alone, in a window of its own.
    QMap<int, QStringList> alone;
    for (int series = 1; series <= 3; ++series) {
        whenShown([&](GraphResultsWindow* w) {
            alone[series] = VisibleChartTexts(w);
            w->close();
        });
        QTest::mouseClick(commands()->button(series), Qt::LeftButton);
        commands()->closeGraphWindow(); // unloaded: the next graph gets a new window
    }
    ASSERT_TRUE(alone[1].contains(QStringLiteral("Flow (L/s)"))) << alone[1].join('|').toStdString();
    ASSERT_TRUE(alone[2].contains(QStringLiteral("Rainfall (mm)"))) << alone[2].join('|').toStdString();
    // The same graphs in one window, each closed by its title bar before the next opens, and once more
    // in another order; clicked as a user does, from the program's event loop.
    QEventLoop program;
    QTimer::singleShot(0, &program, [&] {
        for (const int series : {1, 2, 3, 1, 3, 2}) {
            QStringList shown;
            whenShown([&](GraphResultsWindow* w) {
                shown = VisibleChartTexts(w);
                w->close();
            });
            QTest::mouseClick(commands()->button(series), Qt::LeftButton);
            shown.sort();
            QStringList expected = alone[series];
            expected.sort();
            EXPECT_EQ(shown, expected) << "series " << series;
        }
        program.quit();
    });
    program.exec();
}

TEST_F(GraphWindowsTest, PrintWritesTheGraphAndACancelPrintsNothing) {
    runSample();
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("graph.pdf"));
    whenShown([&](GraphResultsWindow* w) {
        w->choosePrinter = [](QPrinter&) { return false; };
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        EXPECT_FALSE(QFileInfo::exists(pdf));
        w->choosePrinter = PrintTo(pdf, QPageLayout::Landscape);
        QTest::mouseClick(w->printButton(), Qt::LeftButton);
        w->close();
    });
    QTest::mouseClick(commands()->button(3), Qt::LeftButton);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(GraphWindowsTest, PsdPicturesShowTheEditionsPictureAndPrintInTheChosenOrientation) {
    // The start-up edition "Dostra" shows picture 1, its window 20 px taller and 6 px narrower.
    PsdPicturesWindow dostra(*window, window.get());
    EXPECT_EQ(dostra.windowTitle(), QStringLiteral("Particle size distributions"));
    EXPECT_EQ(dostra.pictureIndex(), 1);
    const QPixmap picture1(PsdPicturesWindow::PictureFile(installPath(), 1));
    ASSERT_FALSE(picture1.isNull());
    EXPECT_EQ(dostra.size(), picture1.size() + QSize(-6, 20));
    EXPECT_FALSE(dostra.windowFlags() & Qt::WindowCloseButtonHint);

    QTemporaryDir out;
    for (const auto orientation : {QPageLayout::Landscape, QPageLayout::Portrait}) {
        const QString pdf = out.filePath(QStringLiteral("psd%1.pdf").arg(int(orientation)));
        dostra.choosePrinter = PrintTo(pdf, orientation);
        QTest::mouseClick(dostra.printButton(), Qt::LeftButton);
        EXPECT_GT(QFileInfo(pdf).size(), 1000);
        EXPECT_EQ(dostra.lastPrintedBox(), orientation == QPageLayout::Landscape ? QSizeF(9, 6.5) : QSizeF(6.5, 5));
    }
    EXPECT_TRUE(messages.messages.isEmpty());
    dostra.choosePrinter = [](QPrinter&) { return false; };
    QTest::mouseClick(dostra.printButton(), Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, AppTitle(project.BrandName));
    EXPECT_TRUE(
        messages.messages[0].text.startsWith(QStringLiteral("Error (#1) occurred while trying to print map:\r\n\r\n")));

    dostra.show();
    QTest::mouseClick(dostra.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(dostra.isVisible());

    project.Distributor = QStringLiteral("Brennex");
    PsdPicturesWindow other(*window, window.get());
    EXPECT_EQ(other.pictureIndex(), 0);
    EXPECT_EQ(other.size(), QPixmap(PsdPicturesWindow::PictureFile(installPath(), 0)).size());
}

} // namespace
} // namespace tarnsize
