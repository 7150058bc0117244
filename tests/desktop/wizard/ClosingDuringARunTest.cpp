// Closing the program while the engine runs (a simulation or a design table): the user is asked,
// "Yes" stops the engine and the window closes once it has stopped (after the usual question about
// unsaved changes), keeping nothing of the stopped call; "No" lets the call finish.
#include "support/WizardFixture.h"

#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

using namespace tarnsize;

namespace {

const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR "/install/Samples/Sample.bzp");

// Counts the close events a window receives (the user's close included).
class CloseCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) ++count;
        return false;
    }
    int count = 0;
};

class ClosingDuringARun : public tarnsize::testing::WizardFixture {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // Clicks `button` and, as soon as the engine's progress window shows, closes the main window as
    // its close button does: through the window system, as the window manager's request arrives
    // (input, like a click). Returns whether the progress window was seen.
    bool clickThenCloseDuringTheCall(const char* button) {
        bool seen = false;
        QTimer user;
        user.setInterval(0);
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (const QDialog* d : window->findChildren<QDialog*>()) {
                if (!d->isVisible() || d->findChild<QProgressBar*>() == nullptr) continue;
                seen = true;
                user.stop();
                QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
                    window->windowHandle());
                return;
            }
        });
        user.start();
        QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        return seen;
    }
    QStringList texts() const {
        QStringList out;
        for (const Message& m : messages.messages) out << m.text;
        return out;
    }
};

} // namespace

TEST_F(ClosingDuringARun, ADesignTableStopsAndTheWindowClosesOnlyWhenTheUserSaysYes) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop);
        messages.messages.clear();
        opened.clear();
        QFile::remove(installPath() + "/CO1443.tbl");
        ASSERT_TRUE(window->showTab(kSimulateStep));
        // A station of one year's record, chosen since the project was started: a change not saved.
        project.StationCode = "CO";
        project.StationId = "1443";
        project.StartYear = project.EndYear = 2013;
        project.RainfallFilePath = installPath() + "/Rainfall/CO1443.ndc";
        messages.answers = {stop ? MessageAnswer::Yes : MessageAnswer::No, MessageAnswer::Discard};
        CloseCounter closes;
        window->installEventFilter(&closes);

        ASSERT_TRUE(clickThenCloseDuringTheCall("cmdSizingSimple"));
        ASSERT_GE(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages.first().text, "A design table is being made. Stop it and close?");
        EXPECT_EQ(messages.messages.first().buttons, MessageButtons::YesNo);
        if (!stop) {
            EXPECT_EQ(texts().size(), 1) << texts().join('|').toStdString();
            EXPECT_EQ(opened.size(), 1) << "the table ran to its document";
            EXPECT_TRUE(QFileInfo::exists(installPath() + "/CO1443.tbl"));
            // Whatever the end of the call queued for the window (a close put off until then) runs
            // before a call queued now: once it has run, the window has had no other close.
            bool queuedAfterTheCall = false;
            QMetaObject::invokeMethod(
                window.get(), [&] { queuedAfterTheCall = true; }, Qt::QueuedConnection);
            ASSERT_TRUE(QTest::qWaitFor([&] { return queuedAfterTheCall; }, 5000));
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(closes.count, 1) << "the window was closed again after the call";
            EXPECT_TRUE(window->isVisible());
            continue;
        }
        // Stopped: no table, no document; then the window closes, asking about the unsaved station
        // first (nothing else is said).
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(installPath() + "/CO1443.tbl"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
        ASSERT_EQ(messages.messages.size(), 2) << texts().join('|').toStdString();
        EXPECT_EQ(messages.messages[1].buttons, MessageButtons::SaveDiscardCancel);
        for (const QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->isVisible()) << w->windowTitle().toStdString();
    }
}

TEST_F(ClosingDuringARun, ARunStopsWithoutResultsAndTheWindowCloses) {
    ASSERT_TRUE(window->openProjectFile(kSample));
    ASSERT_TRUE(window->showTab(kSimulateStep));
    messages.answers = {MessageAnswer::Yes};
    ASSERT_TRUE(clickThenCloseDuringTheCall("runSimulation"));
    EXPECT_EQ(texts(), QStringList{"A simulation is running. Stop it and close?"});
    EXPECT_FALSE(project.ResultsAvailable);
    EXPECT_EQ(project.RecommendedModel, -1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
    EXPECT_EQ(messages.messages.size(), 1) << "the sample was not changed: no other question";
}
