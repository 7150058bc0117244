// The station editor and the deletion window through the real main window, over a copy of the shipped
// installation: a real NOAA record added, listed, selected and run; a station modified and deleted; and
// every message of the two windows with its exact text.
#include "core/graphs/ResultGraphTitles.h"
#include "core/project/ProjectOperations.h"
#include "core/stations/StationCatalogue.h"
#include "desktop/stations/RainfallStationPage.h"
#include "desktop/stations/StationDeleteDialog.h"
#include "desktop/stations/StationEditorDialog.h"

#include "support/WizardFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tarnsize;
using tarnsize::testing::WizardFixture;

namespace {

// Path of a file in the source tree's station test data; TARNSIZE_SOURCE_DIR is joined to the rest
// by string-literal concatenation.
QString Data(const char* name) {
    return QStringLiteral(TARNSIZE_SOURCE_DIR "/tests/core/stations/data/") + QLatin1String(name);
}

// Returns the whole file, or an empty array when it cannot be opened, so comparing two missing
// files gives equal results.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rainfall step already shown. chooser() and folder() are public so that the case tables' lambdas,
// which get the fixture by reference, can reach the scripted file chooser and the install folder.
class StationWindows : public WizardFixture {
public:
    ScriptedFileChooser& chooser() { return files; }
    QString folder() const { return installPath(); }

protected:
    // The tab must be shown before the page pointer is taken, because every helper goes through
    // `page`.
    void SetUp() override {
        WizardFixture::SetUp();
        ASSERT_TRUE(window->showTab(kRainfallStep));
        page = static_cast<RainfallStationPage*>(window->page(kRainfallStep));
    }
    // The main window again, its questions answered with `answer`.
    void answerQuestionsWith(MessageAnswer answer) {
        // The old window is destroyed first. Messages then go to the new sink, not to the
        // fixture's `messages`, and `page` must be fetched again from the new window.
        window.reset();
        sink = std::make_unique<RecordingMessageSink>(answer);
        MainWindowOptions options;
        options.engineFolder = tarnsize::testing::BinFolder();
        options.messages = sink.get();
        options.files = &files;
        window = std::make_unique<MainWindow>(*session, project, options);
        ASSERT_TRUE(window->showTab(kRainfallStep));
        page = static_cast<RainfallStationPage*>(window->page(kRainfallStep));
    }
    // Gives the new sink's messages once answerQuestionsWith has run, and the fixture's messages
    // before that.
    QList<Message>& recorded() { return sink ? sink->messages : messages.messages; }

    // Builds the editor directly instead of through a page button, over the page's catalogue; in
    // Edit mode `id` names the station to load.
    std::unique_ptr<StationEditorDialog> editor(StationEditorDialog::Mode mode, const QString& id = QString()) {
        return std::make_unique<StationEditorDialog>(*window, page->catalogue(), mode, id, window.get());
    }
    // Finds a child by object name, a line edit unless another type is given; a missing widget
    // records a failure and null is returned.
    template <typename T = QLineEdit>
    static T* field(QWidget* parent, const char* name) {
        T* w = parent->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void click(QWidget* parent, const char* name) {
        QTest::mouseClick(field<QPushButton>(parent, name), Qt::LeftButton);
    }
    // The box is cleared so that the keys replace its text rather than append to it; typing key by
    // key lets any key filtering of the box apply.
    static void type(QWidget* parent, const char* name, const QString& text) {
        QLineEdit* box = field(parent, name);
        box->clear();
        QTest::keyClicks(box, text);
    }
    // The editable text is emptied first, so the combo ends up showing exactly `text`; an empty
    // `text` leaves it blank.
    static void typeCombo(QWidget* parent, const char* name, const QString& text) {
        auto* box = field<QComboBox>(parent, name);
        box->setCurrentText(QString());
        QTest::keyClicks(box, text);
    }
    // Runs `drive` on the modal window that clicking `button` of the page opens.
    void onModal(const char* button, std::function<void(QWidget*)> drive) {
        bool driven = false;
        // The click opens a modal window whose event loop does not return until it closes. This
        // zero timer fires inside that loop, so `drive` runs with the window open, and rejecting
        // afterwards closes a window that `drive` left open so the click can return.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            drive(modal);
            driven = true;
            if (modal->isVisible()) static_cast<QDialog*>(modal)->reject();
        });
        click(window.get(), button);
        EXPECT_TRUE(driven);
    }
    void clickRow(int row) {
        QTableWidget* grid = page->grid();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 1)).center());
    }
    // Counts catalogue entries, not grid rows, so a grid filter does not change it; the shipped
    // catalogue has seven entries.
    int rows() const { return static_cast<int>(page->catalogue().All().size()); }
    QString rainfall(const QString& name) const { return installPath() + QStringLiteral("/Rainfall/") + name; }

    RainfallStationPage* page = nullptr;
    std::unique_ptr<RecordingMessageSink> sink;
};

TEST_F(StationWindows, AddsARealRecordThatIsThenListedSelectedAndRun) {
    // The scripted chooser hands back this path for the dialog's single file request.
    files.answers = {Data("ncdc_format_old.dat")};
    QString report;
    onModal("addStation", [&](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Add/Edit Rainfall Station");
        EXPECT_FALSE(field(dialog, "stationId")->isEnabled()) << "fields wait for a record file";
        // Choosing the file reads the id, resolution and years from the record and enables the
        // fields.
        click(dialog, "select");
        EXPECT_EQ(field(dialog, "stationId")->text(), "4101");
        EXPECT_EQ(field(dialog, "resolution")->text(), "60");
        EXPECT_EQ(field(dialog, "beginningYear")->text(), "2013");
        EXPECT_EQ(field(dialog, "endingYear")->text(), "2013");
        report = field<QPlainTextEdit>(dialog, "recordCheck")->toPlainText();
        typeCombo(dialog, "stateName", "Iowa");
        typeCombo(dialog, "location", "Cedar Rapids");
        // Entered in lower case; the catalogue keeps IA and CEDAR RAPIDS, as checked below.
        type(dialog, "abbreviation", "ia");
        type(dialog, "elevation", "265");
        type(dialog, "latitudeDirection", "n");
        type(dialog, "latitudeDegrees", "41");
        type(dialog, "latitudeMinutes", "59");
        type(dialog, "longitudeDirection", "w");
        type(dialog, "longitudeDegrees", "91");
        type(dialog, "longitudeMinutes", "40");
        // The preview gives direction, degrees and minutes; no seconds were typed.
        EXPECT_EQ(field(dialog, "latitudePreview")->text(), "N41°59'");
        click(dialog, "done");
        // When every check passes, Done closes the dialog.
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_EQ(files.titles, QStringList{"Select a rainfall data file"});
    // The chooser offers every layout the importer reads, the downloaded ".dat", ".txt" and ".csv" too.
    EXPECT_TRUE(files.filters.value(0).startsWith("Rainfall records (*.ndc *.dat *.txt *.csv);;"))
        << files.filters.value(0).toStdString();
    EXPECT_TRUE(report.contains("2013-01-01 to 2013-06-29")) << report.toStdString();
    // Depths in the project's unit: 27.80 in is 706.1 mm.
    EXPECT_TRUE(report.contains("Total depth per year (mm), wet days:")) << report.toStdString();
    EXPECT_TRUE(report.contains("  2013    706.1")) << report.toStdString();
    EXPECT_TRUE(recorded().isEmpty()) << recorded().front().text.toStdString();

    // The record is stored converted into fixed columns under the file box's name ("Dostra").
    EXPECT_EQ(Bytes(rainfall("ncdc_format_old.ndc")), Bytes(Data("134101.ndc")));
    // FindById gives an optional that is empty when the id is not in the catalogue.
    const auto row = page->catalogue().FindById("4101");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->Location, "CEDAR RAPIDS");
    EXPECT_EQ(row->StateCode, "IA");
    EXPECT_EQ(row->Coordinates, "41°59'\"N, 91°40'\"W");
    // Elevation is stored in feet: 265 m / 0.3048 ≈ 869.42 ft.
    EXPECT_NEAR(row->ElevationFeet.toDouble(), 265 / 0.3048, 1e-6);
    EXPECT_EQ(row->FileName, "ncdc_format_old");

    // Looked up by id together with the state name.
    const int listed = page->rowOfStation("4101", "Iowa");
    ASSERT_GE(listed, 0);
    clickRow(listed);
    EXPECT_EQ(project.RainfallFilePath, rainfall("ncdc_format_old.ndc"));
    EXPECT_EQ(project.StationLocation, "CEDAR RAPIDS");
    EXPECT_EQ(project.ElevationText, "869") << "265 m shown whole, kept in feet";

    // The site as step 2 would set it.
    EditArea(project, QStringLiteral("1"));
    EditImperviousness(project, QStringLiteral("70"));
    // The engine runs over the new station's file; on failure the last recorded message is
    // printed.
    window->runSimulation();
    EXPECT_TRUE(project.ResultsAvailable)
        << (recorded().isEmpty() ? std::string() : recorded().back().text.toStdString());
}

// The file's bytes are kept before editing, to show that Modify leaves them as they were.
TEST_F(StationWindows, ModifiesTheSelectedStationAndKeepsItsFile) {
    const int row = page->rowOfStation("6889");
    clickRow(row);
    const QByteArray before = Bytes(rainfall("PA6889.ndc"));
    onModal("modifyStation", [&](QWidget* dialog) {
        // The edit dialog opens with the selected station's file, state, code and years.
        EXPECT_EQ(field(dialog, "rainfallFile")->text(), rainfall("PA6889.ndc"));
        EXPECT_EQ(field<QComboBox>(dialog, "stateName")->currentText(), "Pennsylvania");
        EXPECT_EQ(field(dialog, "abbreviation")->text(), "PA");
        EXPECT_EQ(field(dialog, "beginningYear")->text(), "1988");
        typeCombo(dialog, "location", "Philadelphia Airport");
        type(dialog, "elevation", "3");
        click(dialog, "done");
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_TRUE(recorded().isEmpty());
    // Column 2 (Location) shows the new name in upper case, and the same row stays current.
    EXPECT_EQ(page->grid()->item(row, 2)->text(), "PHILADELPHIA AIRPORT");
    EXPECT_EQ(page->grid()->currentRow(), row);
    EXPECT_EQ(Bytes(rainfall("PA6889.ndc")), before);
    EXPECT_EQ(rows(), 7);

    // In metric units 3 m is kept as feet and shown as 3 again.
    auto again = editor(StationEditorDialog::Mode::Edit, "6889");
    EXPECT_EQ(field(again.get(), "elevation")->text(), "3");
    // 3 m is stored as 3 / 0.3048 ≈ 9.84 ft.
    EXPECT_NEAR(page->catalogue().FindById("6889")->ElevationFeet.toDouble(), 3 / 0.3048, 1e-6);
}

TEST_F(StationWindows, EditorShowsEachMessageOfItsChecksAndStaysOpen) {
    // Writes two files into the install folder for the record-type case and the cut-short-record
    // case below.
    QFile bad(installPath() + "/bad.ndc");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("XYZ05300500HPCPHI19490100010020100 00000g 2500 00000  \r\n");
    bad.close();
    QFile broken(installPath() + "/broken.ndc");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("HPD05300500HPCPHI19490100010020100 00000g 2500 00000  \r\nHPD05300500HPCPHI19X9\r\n");
    broken.close();

    // Each case drives a fresh Add editor and expects exactly one message with this title and
    // text, the dialog still open and the catalogue still at seven.
    const struct {
        const char* what;
        std::function<void(StationWindows&, QWidget*)> act;
        QString title, text;
    } cases[] = {
        {"Done without a file", [](StationWindows&, QWidget* d) { click(d, "done"); }, "Error - Missing Rainfall File",
         "The rainfall file does not exist"},
        {"a record type other than HPD or 15M",
         [](StationWindows& t, QWidget* d) {
             // A lambda that is not a member reaches the chooser and the folder through the public
             // accessors.
             t.chooser().answers = {t.folder() + "/bad.ndc"};
             click(d, "select");
         },
         "Error reading NCDC file", "Error: NCDC file does not use a valid time resolution (15M, or HPD)"},
        {"a record outside the layout",
         [](StationWindows& t, QWidget* d) {
             t.chooser().answers = {t.folder() + "/broken.ndc"};
             click(d, "select");
         },
         "Error reading NCDC file",
         "Error: " + QString(installPath() + "/broken.ndc") +
             ", line 2: record shorter than its heading is not in the NCDC layout"},
        {"a year that is not a number",
         [](StationWindows& t, QWidget* d) {
             t.chooser().answers = {Data("134101.ndc")};
             click(d, "select");
             typeCombo(d, "stateName", "Iowa");
             // "20x3" is not a number, so Done reports missing values instead of storing the
             // station.
             type(d, "endingYear", "20x3");
             click(d, "done");
         },
         "Error - Values Missing", "Please enter values for all parameters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case so that the single-message check counts only that case's messages.
        messages.messages.clear();
        auto dialog = editor(StationEditorDialog::Mode::Add);
        dialog->show();
        c.act(*this, dialog.get());
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].title, c.title);
        EXPECT_EQ(messages.messages[0].text, c.text);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(rows(), 7);
    }

    messages.messages.clear();
    // An id that is not in the catalogue is reported once as the editor is built, and the fields
    // are left empty.
    auto missing = editor(StationEditorDialog::Mode::Edit, "9999");
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].title, "Error removing rainfall station");
    EXPECT_EQ(messages.messages[0].text, "Error: Couldn't find rainfall station in the list.");
    EXPECT_TRUE(field(missing.get(), "stationId")->text().isEmpty());
}

TEST_F(StationWindows, DoneWithoutIdentifierOrStateNamesTheFieldAndStaysOpen) {
    const struct {
        const char* emptied;
        const char* text;
    } cases[] = {{"stationId", "Please enter the Station ID of the station."},
                 {"stateName", "Please enter the State/Province/Region of the station."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.emptied);
        messages.messages.clear();
        // Each case fills a valid Add form from the record, then empties one field before pressing
        // Done.
        files.answers = {Data("134101.ndc")};
        auto dialog = editor(StationEditorDialog::Mode::Add);
        dialog->show();
        click(dialog.get(), "select");
        typeCombo(dialog.get(), "stateName", "Iowa");
        // Typing an empty string leaves the combo's text empty.
        if (QLatin1String(c.emptied) == QLatin1String("stateName"))
            typeCombo(dialog.get(), "stateName", "");
        else
            type(dialog.get(), "stationId", "");
        click(dialog.get(), "done");
        EXPECT_TRUE(dialog->isVisible()) << "what was typed stays";
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0].title, "Error - Values Missing");
        EXPECT_EQ(messages.messages[0].text, QLatin1String(c.text));
        EXPECT_EQ(rows(), 7);
        // Nothing was written: no 134101.ndc appears in the Rainfall folder.
        EXPECT_FALSE(QFile::exists(rainfall("134101.ndc")));
    }
}

TEST_F(StationWindows, AStationRenamedWithModifyIsRenamedInTheProjectTheFrameAndTheGraphTitles) {
    // A station without a location goes by state and number.
    clickRow(page->rowOfStation("1443"));
    // The catalogue row has no location, so the name is built from the state and the id.
    EXPECT_EQ(project.StationLocation, "Colorado 1443");
    auto label = [this](const char* name) { return window->findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_EQ(label("selectedLocation"), "Colorado 1443");
    EXPECT_EQ(label("selectedState"), "Colorado, station 1443");
    // The main title joins the location, the state code and the key in brackets.
    EXPECT_EQ(ResultGraphTitles(project, project.BrandName, 2).mainTitle,
              "Rainfall over study area: Colorado 1443, CO (CO1443)");

    // Set by hand so the test can see the rename clear it.
    project.ResultsAvailable = true;
    onModal("modifyStation", [&](QWidget* dialog) {
        typeCombo(dialog, "location", "Boulder");
        click(dialog, "done");
        EXPECT_FALSE(dialog->isVisible());
    });
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_EQ(project.StationLocation, "BOULDER");
    EXPECT_EQ(label("selectedLocation"), "BOULDER");
    EXPECT_FALSE(project.ResultsAvailable) << "the last run named the old station";
    EXPECT_EQ(ResultGraphTitles(project, project.BrandName, 2).mainTitle,
              "Rainfall over study area: BOULDER, CO (CO1443)");
    // The renamed station's row stays current.
    EXPECT_EQ(page->grid()->currentRow(), page->rowOfStation("1443"));
}

TEST_F(StationWindows, CoordinateBoxesFilterKeysAsTyped) {
    auto dialog = editor(StationEditorDialog::Mode::Add);
    dialog->show();
    files.answers = {Data("134101.ndc")};
    click(dialog.get(), "select");
    // Each typed string goes key by key through the box's filter. A key that would take the value
    // out of the box's range is dropped (99 keeps 9, 61 keeps 6, 3601 keeps 360). Direction boxes
    // keep only their own letters, in upper case, and minutes drop letters (a1b2 keeps 12).
    const struct {
        const char* box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"latitudeDegrees", "99", "9"},      {"latitudeMinutes", "56", "56"},  {"latitudeSeconds", "61", "6"},
        {"longitudeDegrees", "3601", "360"}, {"latitudeDirection", "xs", "S"}, {"longitudeDirection", "e", "E"},
        {"longitudeMinutes", "a1b2", "12"},
    };
    for (const auto& c : cases) {
        type(dialog.get(), c.box, QString::fromUtf8(c.typed));
        EXPECT_EQ(field(dialog.get(), c.box)->text(), c.shown) << c.box;
    }
    // Latitude after those keys: S, 9 degrees, 56 minutes, 6 seconds.
    EXPECT_EQ(field(dialog.get(), "latitudePreview")->text(), "S9°56'6\"");
}

TEST_F(StationWindows, ModifyShowsTheRecordCheckOfTheStationsFile) {
    auto dialog = editor(StationEditorDialog::Mode::Edit, QStringLiteral("3005"));
    // In Edit mode the record check is filled as the editor is built, from the station's own file.
    const QString check = dialog->recordCheckText();
    EXPECT_TRUE(check.startsWith(QStringLiteral("File: "))) << check.toStdString();
    EXPECT_TRUE(check.contains(QStringLiteral("Period: 1949-"))) << check.toStdString();
    EXPECT_TRUE(check.contains(QStringLiteral("Total depth per year (mm), wet days:"))) << check.toStdString();
    EXPECT_TRUE(recorded().isEmpty());
}

TEST_F(StationWindows, AMultiStationFileAsksWhichStationAndDropsTheGaugeReadings) {
    project.Distributor = QStringLiteral("Brennex");
    files.answers = {Data("ca_2011-01.txt")};
    auto dialog = editor(StationEditorDialog::Mode::Add);
    QStringList offered;
    // Replaces the question of which station to import: the test records the 128 descriptions and
    // picks index 1, the second.
    dialog->chooseStation = [&](const QStringList& descriptions) {
        offered = descriptions;
        return 1;
    };
    dialog->show();
    click(dialog.get(), "select");
    ASSERT_EQ(offered.size(), 128);
    EXPECT_EQ(field(dialog.get(), "resolution")->text(), "15");
    // Records of the file's other elements are counted and left out of the stored file.
    EXPECT_TRUE(dialog->recordCheckText().contains(
        "Records of other elements skipped (not precipitation, such as QGAG): 1049"));
    typeCombo(dialog.get(), "stateName", "California");
    type(dialog.get(), "abbreviation", "CA");
    const QString id = field(dialog.get(), "stationId")->text();
    click(dialog.get(), "done");
    ASSERT_TRUE(messages.messages.isEmpty()) << messages.messages.front().text.toStdString();
    // Outside Dostra the stored file is the state code plus the id padded with zeros to four
    // digits; id 301 would give CA0301.ndc.
    const QString stored = QString::fromLatin1(Bytes(rainfall("CA" + id.rightJustified(4, '0') + ".ndc")));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains("QGAG"));
    // The stored file starts with "15M" followed by the first six characters of the chosen
    // description.
    EXPECT_TRUE(stored.startsWith("15M" + offered[1].left(6)));
}

TEST_F(StationWindows, AnotherStationsFileIsReplacedOnlyAfterAYes) {
    // Outside "Dostra" the station's file is code + padded id: "CO" and 1443 name the file of a
    // shipped station.
    for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        // The window is rebuilt on each pass so that its Yes/No question gets this pass's answer.
        answerQuestionsWith(answer);
        project.Distributor = QStringLiteral("Brennex");
        const QByteArray shipped = Bytes(rainfall("CO1443.ndc"));
        files.answers = {Data("134101.ndc")};
        auto dialog = editor(StationEditorDialog::Mode::Add);
        dialog->show();
        click(dialog.get(), "select");
        typeCombo(dialog.get(), "stateName", "Colorado");
        type(dialog.get(), "abbreviation", "CO");
        type(dialog.get(), "stationId", "1443");
        click(dialog.get(), "done");
        // Exactly one Yes/No question, about replacing the file.
        ASSERT_EQ(recorded().size(), 1);
        EXPECT_EQ(recorded()[0].title, "Replace rainfall file");
        EXPECT_EQ(recorded()[0].buttons, MessageButtons::YesNo);
        // No leaves the shipped file, the seven entries and the open dialog as they were; Yes
        // overwrites the file with the new record and adds an eighth entry.
        if (answer == MessageAnswer::No) {
            EXPECT_EQ(Bytes(rainfall("CO1443.ndc")), shipped);
            EXPECT_EQ(rows(), 7);
            EXPECT_TRUE(dialog->isVisible());
        } else {
            EXPECT_EQ(Bytes(rainfall("CO1443.ndc")), Bytes(Data("134101.ndc")));
            EXPECT_EQ(rows(), 8);
        }
    }
}

TEST_F(StationWindows, TypedFileNamesCannotLeaveTheRainfallFolder) {
    project.Distributor = QStringLiteral("Brennex");
    files.answers = {Data("134101.ndc")};
    auto dialog = editor(StationEditorDialog::Mode::Add);
    dialog->show();
    click(dialog.get(), "select");
    typeCombo(dialog.get(), "stateName", "Iowa");
    // An abbreviation holding a path is refused with one message when Done is pressed, and nothing
    // is stored.
    type(dialog.get(), "abbreviation", "../../x");
    click(dialog.get(), "done");
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_TRUE(messages.messages[0].text.contains("is not a file name in the Rainfall folder"));
    EXPECT_EQ(rows(), 7);
    EXPECT_FALSE(QFile::exists(installPath() + "/x4101.ndc"));
}

class StationDeletion : public StationWindows {
protected:
    // Selects the station's row and clicks Delete, then returns the page's deletion window, which
    // is not modal, so the test clicks its buttons directly.
    StationDeleteDialog* openDeletion(const QString& id) {
        clickRow(page->rowOfStation(id));
        click(window.get(), "deleteStation");
        StationDeleteDialog* dialog = page->deleteDialog();
        EXPECT_TRUE(dialog && dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
        return dialog;
    }
    QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QLatin1String(name)); }
};

TEST_F(StationDeletion, KeepFileRemovesTheEntryAndLeavesTheFile) {
    StationDeleteDialog* dialog = openDeletion("6889");
    EXPECT_EQ(dialog->windowTitle(), "Delete station entry");
    EXPECT_EQ(dialog->findChild<QLabel*>("question")->text(),
              "Would you like to delete the rain station entry but keep the data file in your rainfall directory, or "
              "delete the rain station entry and move the data file to the trash?");
    // Delete stays disabled while the deletion window is open.
    EXPECT_FALSE(button("deleteStation")->isEnabled());
    click(dialog, "keepFile");
    EXPECT_FALSE(dialog->isVisible());
    // Keep File removes only the catalogue entry; the data file stays in the Rainfall folder.
    EXPECT_FALSE(page->catalogue().FindById("6889").has_value());
    EXPECT_EQ(page->rowOfStation("6889"), -1);
    EXPECT_TRUE(QFile::exists(rainfall("PA6889.ndc")));
    // The project's station is cleared and StationRow falls back to 1.
    EXPECT_TRUE(project.StationId.isEmpty());
    EXPECT_TRUE(project.RainfallFilePath.isEmpty());
    EXPECT_EQ(project.StartYear, 0);
    EXPECT_EQ(project.StationRow, 1);
    EXPECT_EQ(window->findChild<QLabel*>("selectedLocation")->text(), "No station selected: click a row of the list.");
    EXPECT_TRUE(page->grid()->selectedItems().isEmpty()) << "no row looks selected";
    EXPECT_FALSE(button("modifyStation")->isEnabled());
}

TEST_F(StationDeletion, MoveFileToTrashRemovesTheEntryAndTrashesTheFileAfterAYes) {
    // Yes answers the confirmation that Move File to Trash asks first.
    answerQuestionsWith(MessageAnswer::Yes);
    StationDeleteDialog* dialog = openDeletion("1443");
    QStringList trashed;
    // Replaced so the test records the path and removes the file directly.
    dialog->moveToTrash = [&](const QString& path) {
        trashed << path;
        return QFile::remove(path);
    };
    click(dialog, "moveFileToTrash");
    EXPECT_EQ(trashed, QStringList{rainfall("CO1443.ndc")});
    EXPECT_FALSE(page->catalogue().FindById("1443").has_value());
    ASSERT_EQ(recorded().size(), 1);
    EXPECT_EQ(recorded()[0].title, "Move File to Trash");

    // A trash that refuses is reported; the entry is gone all the same.
    recorded().clear();
    dialog = openDeletion("3005");
    // A trash that fails: after the confirmation, a second message reports the file that stayed.
    dialog->moveToTrash = [](const QString&) { return false; };
    click(dialog, "moveFileToTrash");
    ASSERT_EQ(recorded().size(), 2);
    EXPECT_TRUE(recorded()[1].text.contains("could not be moved to the trash"));
    EXPECT_FALSE(page->catalogue().FindById("3005").has_value());
}

TEST_F(StationDeletion, OutsideDostraTheFileWithoutLeadingZerosIsFoundWhenThePaddedOneIsMissing) {
    answerQuestionsWith(MessageAnswer::Yes);
    project.Distributor = QStringLiteral("Brennex");
    // Renamed so that only the unpadded NC301.ndc exists.
    ASSERT_TRUE(QFile::rename(rainfall("NC0301.ndc"), rainfall("NC301.ndc")));
    StationDeleteDialog* dialog = openDeletion("301");
    QStringList trashed;
    dialog->moveToTrash = [&](const QString& path) {
        trashed << path;
        // Reports success without touching the file.
        return true;
    };
    click(dialog, "moveFileToTrash");
    EXPECT_EQ(trashed, QStringList{rainfall("NC301.ndc")});
}

TEST_F(StationDeletion, CancelChangesNothingButTheCommandsWaitForTheNextClick) {
    StationDeleteDialog* dialog = openDeletion("6889");
    // Cancel closes without changes, and Delete and Modify stay disabled until the next row click.
    click(dialog, "cancel");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(rows(), 7);
    EXPECT_EQ(project.StationId, "6889");
    EXPECT_FALSE(button("deleteStation")->isEnabled());
    EXPECT_FALSE(button("modifyStation")->isEnabled());
    clickRow(page->rowOfStation("6889"));
    EXPECT_TRUE(button("deleteStation")->isEnabled());
}

TEST_F(StationDeletion, AStationNoLongerInTheCatalogueIsNotRemoved) {
    StationDeleteDialog* dialog = openDeletion("6889");
    // The id on the current row no longer names the station the window was opened for. Move File
    // to Trash then does nothing and stays open, Keep File closes, and seven entries remain.
    page->grid()->item(page->grid()->currentRow(), 1)->setText("7777"); // as after the grid was refilled
    click(dialog, "moveFileToTrash");
    EXPECT_TRUE(dialog->isVisible()) << "Move File to Trash stays open";
    click(dialog, "keepFile");
    EXPECT_FALSE(dialog->isVisible()) << "Keep File closes";
    EXPECT_EQ(rows(), 7);
}

} // namespace
