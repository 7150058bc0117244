// The windows of the frame that stand on their own: the report progress window, the help window and
// the About box.
#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/startup/StartupSession.h"
#include "support/WizardFixture.h"
#include "desktop/wizard/AboutDialog.h"
#include "desktop/wizard/HelpWindow.h"
#include "desktop/wizard/ReportProgressWindow.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace tarnsize;
using tarnsize::testing::WizardFixture;

TEST(ReportProgressWindow, StepsOnlyForwardBelow99AndClosesAt99OrMore) {
    ReportProgressWindow progress;
    progress.showProgress(QStringLiteral("Building the report..."));
    ASSERT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.text(), QStringLiteral("Building the report..."));
    EXPECT_EQ(progress.value(), 0);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "the hourglass while it shows";

    struct Step {
        double fraction;
        int value;    // the bar afterwards
        bool visible; // the window afterwards
    };
    const Step steps[] = {
        {0.409, 40, true},                                        // integer part of 40.9
        {0.30, 40, true},                                         // never back
        {0.40, 40, true},  {0.985, 98, true}, {0.995, 98, false}, // 99 closes
    };
    for (const Step& step : steps) {
        progress.stepProgress(step.fraction);
        EXPECT_EQ(progress.value(), step.value) << step.fraction;
        EXPECT_EQ(progress.isVisible(), step.visible) << step.fraction;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "closing restores the normal pointer";

    progress.showProgress(QStringLiteral("Again"));
    EXPECT_EQ(progress.value(), 0) << "a new show starts the bar at 0";
    progress.hideProgress();
    progress.hideProgress();
    EXPECT_FALSE(progress.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one restore per show, however often it is hidden";
}

TEST(ReportProgressWindow, IsCentredAtAThirdOfTheFreeScreenHeight) {
    ReportProgressWindow progress;
    progress.showProgress(QStringLiteral("Busy..."));
    const QRect free = QApplication::primaryScreen()->availableGeometry();
    const QRect frame = progress.geometry();
    EXPECT_NEAR(frame.center().x(), free.center().x(), 2);
    EXPECT_NEAR(progress.pos().y(), free.top() + (free.height() - frame.height()) / 3, 2);
    progress.hideProgress();
}

TEST(HelpWindow, AMissingHelpFileIsAMessageAndNoWindow) {
    RecordingMessageSink messages;
    HelpWindow help(messages);
    EXPECT_FALSE(help.showTopic(QStringLiteral("/nowhere/DostraCD.html"), 3));
    EXPECT_FALSE(help.isVisible());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.messages[0].text.contains(QStringLiteral("/nowhere/DostraCD.html")));
}

TEST(HelpWindow, OpensTheFileAtTheTopicAnchor) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("DostraCD.html"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    QByteArray html = "<html><head><title>Help for Kavelint</title></head><body>";
    for (int topic = 0; topic < 4; ++topic) {
        html +=
            "<h1><a name=\"topic-" + QByteArray::number(topic) + "\"></a>Topic " + QByteArray::number(topic) + "</h1>";
        html += QByteArray("<p>text</p>").repeated(80);
    }
    out.write(html + "</body></html>");
    out.close();

    RecordingMessageSink messages;
    HelpWindow help(messages);
    help.resize(500, 300);
    ASSERT_TRUE(help.showTopic(file, 3));
    EXPECT_TRUE(messages.messages.isEmpty());
    EXPECT_EQ(help.browser()->source().fragment(), QStringLiteral("topic-3"));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Help for Kavelint"));
    const int atTopic3 = help.browser()->verticalScrollBar()->value();
    EXPECT_GT(atTopic3, 0) << "the last topic is scrolled into view";
    ASSERT_TRUE(help.showTopic(file, 0));
    EXPECT_LT(help.browser()->verticalScrollBar()->value(), atTopic3);
}

class AboutBox : public WizardFixture {};

TEST_F(AboutBox, ShowsTheTitleVersionAndContactOfTheCurrentDistributor) {
    AboutDialog about(*window, window.get());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Kavelint"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("aboutTitle"))->text(), QStringLiteral("Tarnvale for Kavelint"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(),
              QStringLiteral("Version 1.0 (Build ") + StartupSession::ProgramVersionText() + QStringLiteral(")"));
    EXPECT_TRUE(
        about.findChild<QLabel*>(QStringLiteral("aboutDescription"))->text().contains(QStringLiteral("Kavelint")));
    QString contact = session->edition().ContactBlock;
    ASSERT_FALSE(contact.isEmpty());
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("aboutContact"))->text(),
              contact.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
