// Work is never dropped without a word: closing the window, "New" and "Open" ask whether to save a
// project that changed since it was started, opened or saved ("Save", "Discard", "Cancel"), and only
// then.
#include "desktop/wizard/WizardPage.h"
#include "support/WizardFixture.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace tarnsize;

namespace {

// Path of the shipped sample project under the source tree: returned by the open dialog in the
// New/Open cases and opened directly in the run test.
const QString kSample = QStringLiteral(TARNSIZE_SOURCE_DIR "/install/Samples/Sample.bzp");

class UnsavedChanges : public tarnsize::testing::WizardFixture {
protected:
    // The window is shown and exposed so that QTest's key and mouse events reach real widgets;
    // then a new project is started and the message log is checked to be empty, so each test
    // starts from an unchanged project.
    void SetUp() override {
        WizardFixture::SetUp();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->newProject();
        ASSERT_TRUE(messages.messages.isEmpty()) << "a new program has nothing to save";
    }
    // Types a project name on step 1, as a user would.
    void typeName(const QString& name) {
        // Switches to step 1 only when another step is shown, and fails the test if the switch is
        // refused.
        if (window->currentStep() != kProjectDetailsStep) {
            ASSERT_TRUE(window->showTab(kProjectDetailsStep));
        }
        auto* box = window->page(kProjectDetailsStep)->findChild<QLineEdit*>(QStringLiteral("projectName"));
        // Selecting first makes the typed text replace the name; the New/Open loop types "Parking
        // lot" on each pass and still reads back exactly that name.
        box->selectAll();
        QTest::keyClicks(box, name);
    }
    // Counts only the Save/Discard/Cancel questions among all logged messages. The log is cleared
    // only where a test does so, so the count adds up over a test.
    int questions() const {
        int count = 0;
        for (const Message& m : messages.messages) count += m.buttons == MessageButtons::SaveDiscardCancel;
        return count;
    }
    void trigger(const char* action) { window->findChild<QAction*>(QLatin1String(action))->trigger(); }
};

} // namespace

TEST_F(UnsavedChanges, ClosingAsksOnlyAfterAChangeAndCancelKeepsTheWindowOpen) {
    EXPECT_TRUE(window->close()) << "nothing changed: no question";
    EXPECT_EQ(questions(), 0);

    window->show();
    typeName(QStringLiteral("Parking lot"));
    // Queues the answer the next question gets. With Cancel, close() must return false and leave
    // both the window and the typed name in place.
    messages.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(questions(), 1);
    const Message& question = messages.messages.last();
    EXPECT_EQ(question.text,
              QStringLiteral("The project has changes that have not been saved. Save them before closing?"));
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(project.ProjectName, QStringLiteral("Parking lot"));

    // "Save" whose save dialog is cancelled keeps the window open too; a saved project closes.
    messages.answers = {MessageAnswer::Save, MessageAnswer::Save};
    // The first queued Save runs while files.answers is still empty, so the save dialog yields no
    // file and the close is refused. The second close gets the second Save and the file path.
    EXPECT_FALSE(window->close());
    const QString file = installPath() + QStringLiteral("/lot.bzp");
    files.answers = {file};
    EXPECT_TRUE(window->close());
    ASSERT_TRUE(QFile::exists(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Parking lot"));

    window->show();
    EXPECT_TRUE(window->close()) << "saved: no question";
    // Three questions in all: the Cancel, the Save without a file and the Save that wrote the
    // file. The last close adds none.
    EXPECT_EQ(questions(), 3);
}

TEST_F(UnsavedChanges, NewAndOpenAskBeforeDroppingChanges) {
    struct Case {
        const char* command;
        MessageAnswer answer;
        bool dropped; // the project of the typed name is gone
    };
    for (const Case& c : {Case{"new", MessageAnswer::Cancel, false}, Case{"new", MessageAnswer::Discard, true},
                          Case{"open", MessageAnswer::Cancel, false}, Case{"open", MessageAnswer::Discard, true}}) {
        SCOPED_TRACE(std::string(c.command) + (c.dropped ? " discard" : " cancel"));
        typeName(QStringLiteral("Parking lot"));
        // Both logs are cleared on each pass so the question count and the dialog titles belong to
        // this command alone.
        messages.messages.clear();
        files.titles.clear();
        messages.answers = {c.answer};
        // The sample is used only when "open" gets past the question with Discard.
        files.answers = {kSample};
        trigger(c.command);
        EXPECT_EQ(questions(), 1);
        EXPECT_EQ(project.ProjectName == QStringLiteral("Parking lot"), !c.dropped);
        // A non-empty titles list means a file dialog was shown. That is expected only for open
        // with Discard: Cancel stops before it, and "new" never asks for a file.
        EXPECT_EQ(!files.titles.isEmpty(), c.dropped && QLatin1String(c.command) == QLatin1String("open"))
            << "the open dialog comes only after the question";
        // What was just opened or started has nothing to save.
        if (c.dropped) {
            // After a discard the close must not ask. Showing the window again lets the next pass
            // type the name and make a fresh change.
            messages.messages.clear();
            EXPECT_TRUE(window->close());
            EXPECT_EQ(questions(), 0);
            window->show();
        }
    }
}

TEST_F(UnsavedChanges, ARunIsNoChangeButAStorageCellTypedAndNotYetStoredIs) {
    ASSERT_TRUE(window->openProjectFile(kSample));
    window->runSimulation();
    ASSERT_TRUE(project.ResultsAvailable);
    // The run sets ResultsAvailable, yet closing asks nothing.
    EXPECT_TRUE(window->close()) << "the results are not part of what is saved";
    EXPECT_EQ(questions(), 0);

    window->show();
    ASSERT_TRUE(window->showTab(kStorageStep));
    auto* grid = window->page(kStorageStep)->findChild<QTableWidget*>(QStringLiteral("storageGrid"));
    // Clicking model cell (0, 0) opens the storage cell editor. The "5" and Return commit to the
    // grid but not to the project.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
    auto* cell = window->page(kStorageStep)->findChild<QLineEdit*>(QStringLiteral("storageCellEditor"));
    QTest::keyClicks(cell, QStringLiteral("5"));
    QTest::keyClick(cell, Qt::Key_Return);
    messages.answers = {MessageAnswer::Cancel};
    // Cancel is queued so the expected question does not close the window.
    EXPECT_FALSE(window->close()) << "a typed cell reaches the project only when the step is left";
    EXPECT_EQ(questions(), 1);
}
