// The main window fits small screens: every page, before and after a run, within 1024x768 and within
// 1366x768 at a scale factor of 1.5 (911x512 of the window's own pixels), a long page scrolled; the
// window never grows by itself.
#include "desktop/common/ScreenFit.h"
#include "desktop/reports/DimensionsWindow.h"
#include "desktop/stations/RainfallStationPage.h"
#include "desktop/stations/StationEditorDialog.h"
#include "desktop/wizard/DesignSummaryPage.h"
#include "desktop/wizard/RobustnessDialog.h"
#include "desktop/wizard/WizardPage.h"
#include "support/WizardFixture.h"

#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <memory>

using namespace tarnsize;

namespace {

const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR "/install/Samples/Sample.bzp");
// 1366x768 at scale 1.5, less a title bar, a desktop panel and the frame.
const QSize kSmallScreenRoom(880, 460);

class WindowSize : public tarnsize::testing::WizardFixture {
protected:
    // The smallest the window can be made on the page shown: the layout's minimum.
    QSize minimum() const { return window->layout()->totalMinimumSize(); }
    void expectEveryPageFits(const char* when) {
        for (int step = kHomeStep; step < kStepCount; ++step) {
            SCOPED_TRACE(::testing::Message() << when << ", step " << step);
            ASSERT_TRUE(window->showTab(step));
            QCoreApplication::processEvents();
            EXPECT_LE(minimum().width(), kSmallScreenRoom.width());
            EXPECT_LE(minimum().height(), kSmallScreenRoom.height());
            EXPECT_EQ(window->size(), kSmallScreenRoom) << "the window does not grow by itself";
            // Next and Back stay on the screen, below the scrolled page.
            const QRect next(window->nextButton()->mapTo(window.get(), QPoint(0, 0)), window->nextButton()->size());
            if (window->nextButton()->isVisible()) {
                EXPECT_TRUE(window->rect().contains(next));
            }
        }
    }
};

} // namespace

TEST_F(WindowSize, EveryPageFitsASmallScreenBeforeAndAfterARun) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->resize(kSmallScreenRoom);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->size(), kSmallScreenRoom);
    ASSERT_TRUE(window->openProjectFile(kSample));
    expectEveryPageFits("before the run");

    ASSERT_TRUE(window->showTab(kSimulateStep));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("runSimulation")), Qt::LeftButton);
    ASSERT_TRUE(project.ResultsAvailable);
    EXPECT_EQ(window->size(), kSmallScreenRoom);
    // The design summary is longer than the room: it scrolls.
    auto* scroll = qobject_cast<QScrollArea*>(window->designSummaryPage()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->widget()->minimumSizeHint().height(), scroll->viewport()->height());
    expectEveryPageFits("after the run");
}

// The windows opened from the pages fit the same small screens: each can be made as small as the room
// (what does not fit scrolls, its buttons stay below) and opens within the screen it is on.
TEST_F(WindowSize, TheRobustnessDimensionsAndStationWindowsFitASmallScreen) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(window->openProjectFile(kSample));
    window->runSimulation();
    ASSERT_TRUE(project.ResultsAvailable);
    auto robustness = std::make_unique<RobustnessDialog>(*window, QStringLiteral("BRX"), window.get());
    ASSERT_TRUE(robustness->runScenarios());
    auto dimensions = std::make_unique<DimensionsWindow>(*window, window.get());
    ASSERT_TRUE(window->showTab(kRainfallStep));
    const auto* stations = static_cast<RainfallStationPage*>(window->page(kRainfallStep));
    auto editor = std::make_unique<StationEditorDialog>(*window, stations->catalogue(), StationEditorDialog::Mode::Edit,
                                                        QStringLiteral("3005"), window.get());
    const QSize screenRoom = FitOnScreen(QSize(100000, 100000), *window->screen());
    for (QDialog* dialog : std::initializer_list<QDialog*>{robustness.get(), dimensions.get(), editor.get()}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        QCoreApplication::processEvents();
        const QSize minimum = dialog->layout()->totalMinimumSize();
        EXPECT_LE(minimum.width(), kSmallScreenRoom.width());
        EXPECT_LE(minimum.height(), kSmallScreenRoom.height());
        EXPECT_LE(dialog->width(), screenRoom.width());
        EXPECT_LE(dialog->height(), screenRoom.height());
        // Made as small as the room, its contents scroll and its buttons stay within it.
        dialog->resize(kSmallScreenRoom.boundedTo(screenRoom));
        QCoreApplication::processEvents();
        const auto* body = dialog->findChild<QScrollArea*>(QStringLiteral("scrollingBody"));
        ASSERT_NE(body, nullptr) << "the contents scroll";
        int below = 0;
        for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (!button->isVisible() || body->isAncestorOf(button)) continue;
            ++below;
            EXPECT_TRUE(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size())))
                << button->text().toStdString();
        }
        EXPECT_GE(below, 1) << "Close (or Done) below the scrolled contents";
        dialog->hide();
    }
}
