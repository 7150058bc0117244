// The report commands of step 9 driven through the main window: disabled before a run, the brief and
// detailed reports saved as tempNNN.pdf in the user data folder and opened, "Old Report" with and
// without a report file, and a failed build's message.
#include "core/reports/ReportBuilder.h"
#include "desktop/reports/ReportCommandsWidget.h"
#include "support/WizardFixture.h"

#include <QFile>
#include <QPushButton>
#include <QTest>

namespace tarnsize {
namespace {

using testing::WizardFixture;

class ReportCommandsTest : public WizardFixture {
protected:
    ReportCommandsWidget* commands() { return window->findChild<ReportCommandsWidget*>(); }
    QString userFolder() { return session->userDataFolder(); }
};

TEST_F(ReportCommandsTest, ReportsAreSavedInTheUserFolderAndOpened) {
    ASSERT_NE(commands(), nullptr);
    EXPECT_FALSE(commands()->button(0)->isEnabled());
    EXPECT_TRUE(commands()->oldReport().isEmpty());
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, ReportFileMissing().title);
    EXPECT_EQ(messages.messages[0].text,
              QStringLiteral("The report does not exists. Please run the simulation first."));
    messages.messages.clear();

    ASSERT_TRUE(window->openProjectFile(testing::SourceFolder() + QStringLiteral("/install/Samples/Sample.bzp")));
    window->runSimulation();
    ASSERT_TRUE(project.ResultsAvailable);
    // The start-up edition "Dostra" shows the second "Detailed Report" in place of the first.
    EXPECT_TRUE(commands()->button(3)->isVisibleTo(commands()));
    EXPECT_FALSE(commands()->button(1)->isVisibleTo(commands()));
    for (int i : {0, 2, 3}) EXPECT_TRUE(commands()->button(i)->isEnabled()) << i;

    QTest::mouseClick(commands()->button(0), Qt::LeftButton);
    QTest::mouseClick(commands()->button(3), Qt::LeftButton);
    QTest::mouseClick(commands()->button(2), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 3) << (messages.messages.isEmpty() ? "" : messages.messages[0].text.toStdString());
    EXPECT_EQ(opened[0].toLocalFile(), userFolder() + QStringLiteral("/temp000.pdf"));
    EXPECT_EQ(opened[1].toLocalFile(), userFolder() + QStringLiteral("/temp001.pdf"));
    EXPECT_EQ(opened[2].toLocalFile(), userFolder() + QStringLiteral("/temp.txt"));
    EXPECT_GT(QFileInfo(opened[1].toLocalFile()).size(), QFileInfo(opened[0].toLocalFile()).size());
    EXPECT_TRUE(messages.messages.isEmpty());
    // "Old Report" opens a copy of this run's report file, byte for byte.
    QFile source(session->workFolder() + QStringLiteral("/temp.out")), copy(opened[2].toLocalFile());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    const QByteArray report = source.readAll();
    EXPECT_TRUE(report.endsWith("    End of Simulation\r\n")) << "the run's whole report file";
    EXPECT_TRUE(copy.readAll() == report) << "the copy differs from the run's report file";

    // A template that cannot be read: the report's failure message and no document.
    QFile::remove(installPath() + QStringLiteral("/") + kBriefTemplateName);
    QTest::mouseClick(commands()->button(0), Qt::LeftButton);
    EXPECT_EQ(opened.size(), 3);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Unable to create the report."));
    EXPECT_FALSE(QFileInfo::exists(userFolder() + QStringLiteral("/temp002.pdf")));
}

} // namespace
} // namespace tarnsize
