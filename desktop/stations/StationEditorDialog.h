#pragma once
// "Add/Edit Rainfall Station": adds a station to the catalogue from a record file, or edits the station
// selected in step 4. "Select..." reads a record file in any layout the importer accepts (asking which
// station of a file that holds several), fills the identifier, resolution and years from it and shows
// the record check, so that the engineer sees a bad record before "Done" stores anything. "Done"
// checks the fields, then writes the row and copies the record into the Rainfall folder under the
// station's file name, both or neither; an existing file of another station is replaced only after
// the user says yes. The dialog accepts when the station was stored and stays open after a message
// otherwise (an empty identifier or state/province is named).
#include "core/stations/RecordImporter.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace tarnsize {

class StationCatalogue;
class WizardHost;
struct StationRecord;

class StationEditorDialog final : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };

    // Edit mode opens the first catalogue row whose "id" is `selectedId` (the "ID #" of the grid's
    // selected row).
    StationEditorDialog(WizardHost& host, const StationCatalogue& catalogue, Mode mode, const QString& selectedId,
                        QWidget* parent = nullptr);

    // Which station of a file holding several to take: the index into `descriptions`, or -1 (cancel).
    // The program asks with a list; tests answer directly.
    std::function<int(const QStringList& descriptions)> chooseStation;

    // "Select..." and "Done", as the buttons do them.
    void selectFile();
    void save();

    QString recordCheckText() const;

    // The identifier and state/province of the station "Done" stored (empty until then).
    QString savedId() const { return savedId_; }
    QString savedStateName() const { return savedStateName_; }

private:
    void buildLayout();
    void fillLists();
    void fillFrom(const StationRecord& record);
    void stateChosen();
    void locationChosen();
    void setFieldsEnabled(bool on);
    void refreshPreviews();
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString installFolder() const;
    double recordYears(const QString& source) const;
    // The record check of station `index` of an import, depths in the project's unit.
    QString checkTextOf(const RecordImport& import, qsizetype index) const;
    // Shows the record check of the file named (the station `stationId`'s record when it holds several).
    void showRecordCheck(const QString& path, const QString& stationId);
    bool isMetric() const;

    WizardHost& host_;
    const StationCatalogue& catalogue_;
    Mode mode_;
    QScrollArea* scroll_ = nullptr;
    std::optional<RecordImport> import_; // the file read by "Select..."
    int stationIndex_ = 0;               // the station of import_ taken
    QString savedId_, savedStateName_;

    QLineEdit* file_ = nullptr;
    QPushButton* select_ = nullptr;
    QComboBox* location_ = nullptr;
    QComboBox* state_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* id_ = nullptr;
    QLineEdit* firstYear_ = nullptr;
    QLineEdit* lastYear_ = nullptr;
    QLineEdit* elevation_ = nullptr;
    QLineEdit* latDirection_ = nullptr;
    QLineEdit* latDegrees_ = nullptr;
    QLineEdit* latMinutes_ = nullptr;
    QLineEdit* latSeconds_ = nullptr;
    QLineEdit* latPreview_ = nullptr;
    QLineEdit* lonDirection_ = nullptr;
    QLineEdit* lonDegrees_ = nullptr;
    QLineEdit* lonMinutes_ = nullptr;
    QLineEdit* lonSeconds_ = nullptr;
    QLineEdit* lonPreview_ = nullptr;
    QLineEdit* resolution_ = nullptr;
    QPlainTextEdit* check_ = nullptr;
    QList<QWidget*> fields_;
};

} // namespace tarnsize
