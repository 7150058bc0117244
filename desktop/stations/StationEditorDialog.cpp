#include "desktop/stations/StationEditorDialog.h"

#include "core/common/Message.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/Units.h"
#include "core/startup/ProjectFolder.h"
#include "core/startup/StartupSession.h"
#include "core/stations/NdcRecordFile.h"
#include "core/stations/RecordCheck.h"
#include "core/stations/StationCatalogue.h"
#include "core/stations/StationCoordinates.h"
#include "core/stations/StationFiles.h"
#include "core/stations/StationStore.h"
#include "desktop/common/FileChooser.h"
#include "desktop/common/ScreenFit.h"
#include "desktop/wizard/WizardHost.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace tarnsize {

namespace {

const QString kDostra = QStringLiteral("Dostra");
const QString kReadTitle = QStringLiteral("Error reading NCDC file");
const QString kNotFound = QStringLiteral("Error: Couldn't find rainfall station in the list.");
const QString kNotFoundTitle = QStringLiteral("Error removing rainfall station");
// The record check's pane is at least this tall where the screen has room (px).
constexpr int kRecordCheckMinimumHeightPx = 300;
// Every record layout the importer reads, first together and then one by one: NOAA's fixed columns
// (".ndc" as stored, ".dat" as downloaded), the space-delimited and CDO text layouts and the HPD v2
// comma-separated files.
const QString kRecordFileFilter = QStringLiteral(
    "Rainfall records (*.ndc *.dat *.txt *.csv);;NCDC Files (*.ndc);;NOAA fixed-column records (*.dat *.ndc);;"
    "NOAA space-delimited and CDO text records (*.txt *.dat);;NOAA HPD v2 records (*.csv);;All Files (*)");

Message ValuesMissing() {
    return Message{QStringLiteral("Error - Values Missing"), QStringLiteral("Please enter values for all parameters"),
                   MessageIcon::Critical};
}

QString NumberText(double value) { return QString::number(value, 'g', 6); }

// The box's limit when it is a degree, minute or second box.
struct DigitBox {
    QLineEdit* box;
    CoordinateLimit limit;
};

} // namespace

StationEditorDialog::StationEditorDialog(WizardHost& host, const StationCatalogue& catalogue, Mode mode,
                                         const QString& selectedId, QWidget* parent)
    : QDialog(parent), host_(host), catalogue_(catalogue), mode_(mode) {
    setWindowTitle(QStringLiteral("Add/Edit Rainfall Station"));
    setObjectName(QStringLiteral("frmRainedit"));
    chooseStation = [this](const QStringList& descriptions) {
        bool ok = false;
        const QString chosen = QInputDialog::getItem(this, QStringLiteral("Select a station"),
                                                     QStringLiteral("The file holds several stations. Station to add:"),
                                                     descriptions, 0, false, &ok);
        return ok ? static_cast<int>(descriptions.indexOf(chosen)) : -1;
    };
    buildLayout();
    FitScrollingWindowOnScreen(*this, *scroll_);

    if (mode_ == Mode::Add) {
        fillLists();
        setFieldsEnabled(false);
        return;
    }
    const std::optional<StationRecord> record = catalogue_.FindById(selectedId);
    if (!record) {
        host_.messages().show(Message{kNotFoundTitle, kNotFound, MessageIcon::None});
        fillLists();
        return;
    }
    fillFrom(*record);
    // The station's own record file: "filename" for "Dostra", else the station-file rule.
    const bool dostra = host_.project().Distributor == kDostra;
    const QString stem = dostra ? record->FileName : StationFiles::FileStem(record->StateCode, record->IdText());
    if (const auto path = StationFiles::RecordFilePath(installFolder(), stem)) {
        file_->setText(*path);
        showRecordCheck(*path, record->IdText());
    }
    fillLists();
    state_->setCurrentText(record->StateName);
    stateChosen();
    location_->setCurrentText(record->Location);
}

QString StationEditorDialog::installFolder() const { return host_.session().installFolder().path(); }

bool StationEditorDialog::isMetric() const { return host_.project().Units != QLatin1String("US"); }

QString StationEditorDialog::recordCheckText() const { return check_->toPlainText(); }

void StationEditorDialog::buildLayout() {
    // The fields and the record check scroll where the screen is smaller than they are; Done and
    // Cancel stay below them.
    auto* outer = new QVBoxLayout(this);
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = ScrollingBody(body);
    outer->addWidget(scroll_, 1);
    auto named = [](QLineEdit* box, const char* name, int width = 0) {
        box->setObjectName(QLatin1String(name));
        if (width) box->setFixedWidth(width);
        return box;
    };

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Rainfall File")));
    file_ = named(new QLineEdit, "rainfallFile");
    file_->setReadOnly(true);
    file_->setMinimumWidth(360);
    fileRow->addWidget(file_, 1);
    select_ = new QPushButton(QStringLiteral("Select..."));
    select_->setObjectName(QStringLiteral("select"));
    select_->setAutoDefault(false);
    fileRow->addWidget(select_);
    layout->addLayout(fileRow);
    connect(select_, &QPushButton::clicked, this, &StationEditorDialog::selectFile);

    auto* grid = new QGridLayout;
    int row = 0;
    auto addRow = [&](const QString& caption, QWidget* field, const QString& unit = QString()) {
        auto* label = new QLabel(caption);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        if (unit.isEmpty()) {
            grid->addWidget(field, row, 1);
        } else {
            auto* withUnit = new QHBoxLayout;
            withUnit->addWidget(field);
            withUnit->addWidget(new QLabel(unit));
            withUnit->addStretch(1);
            grid->addLayout(withUnit, row, 1);
        }
        fields_ << field;
        ++row;
    };
    location_ = new QComboBox;
    location_->setObjectName(QStringLiteral("location"));
    location_->setEditable(true);
    location_->setInsertPolicy(QComboBox::NoInsert);
    location_->setMinimumContentsLength(24);
    state_ = new QComboBox;
    state_->setObjectName(QStringLiteral("stateName"));
    state_->setEditable(true);
    state_->setInsertPolicy(QComboBox::NoInsert);
    state_->setMinimumContentsLength(24);
    connect(state_, &QComboBox::activated, this, &StationEditorDialog::stateChosen);
    connect(location_, &QComboBox::activated, this, &StationEditorDialog::locationChosen);
    addRow(QStringLiteral("Location"), location_);
    addRow(QStringLiteral("State/Province/Region"), state_);
    addRow(QStringLiteral("Abbreviation"), code_ = named(new QLineEdit, "abbreviation", 60));
    addRow(QStringLiteral("Station ID"), id_ = named(new QLineEdit, "stationId", 80));
    addRow(QStringLiteral("Beginning Year"), firstYear_ = named(new QLineEdit, "beginningYear", 60));
    addRow(QStringLiteral("Ending Year"), lastYear_ = named(new QLineEdit, "endingYear", 60));
    addRow(QStringLiteral("Elevation"), elevation_ = named(new QLineEdit, "elevation", 80),
           BareUnit(LabelsFor(host_.project()).LengthLabel));
    addRow(QStringLiteral("Temporal Resolution (min)"), resolution_ = named(new QLineEdit, "resolution", 60));

    // Coordinates: direction, degrees, minutes, seconds and the preview of each row.
    auto* coordinates = new QGroupBox(QStringLiteral("Coordinates"));
    auto* c = new QGridLayout(coordinates);
    const QStringList heads{
        QString(), QStringLiteral("Dir."), QStringLiteral("Deg."), QStringLiteral("Min."), QStringLiteral("Sec."),
        QString()};
    for (int i = 0; i < heads.size(); ++i) c->addWidget(new QLabel(heads.at(i)), 0, i, Qt::AlignHCenter);
    auto coordinateRow = [&](int r, const QString& caption, QLineEdit*& dir, QLineEdit*& deg, QLineEdit*& min,
                             QLineEdit*& sec, QLineEdit*& preview, const char* prefix) {
        c->addWidget(new QLabel(caption), r, 0);
        const QString p = QLatin1String(prefix);
        dir = named(new QLineEdit, qPrintable(p + QStringLiteral("Direction")), 30);
        deg = named(new QLineEdit, qPrintable(p + QStringLiteral("Degrees")), 44);
        min = named(new QLineEdit, qPrintable(p + QStringLiteral("Minutes")), 36);
        sec = named(new QLineEdit, qPrintable(p + QStringLiteral("Seconds")), 36);
        preview = named(new QLineEdit, qPrintable(p + QStringLiteral("Preview")), 120);
        preview->setReadOnly(true);
        preview->setFocusPolicy(Qt::NoFocus);
        dir->setMaxLength(1);
        int column = 1;
        for (QLineEdit* box : {dir, deg, min, sec}) {
            c->addWidget(box, r, column++);
            box->installEventFilter(this);
            connect(box, &QLineEdit::textChanged, this, &StationEditorDialog::refreshPreviews);
            fields_ << box;
        }
        c->addWidget(preview, r, column);
    };
    coordinateRow(1, QStringLiteral("Latitude"), latDirection_, latDegrees_, latMinutes_, latSeconds_, latPreview_,
                  "latitude");
    coordinateRow(2, QStringLiteral("Longitude"), lonDirection_, lonDegrees_, lonMinutes_, lonSeconds_, lonPreview_,
                  "longitude");

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addWidget(coordinates);
    left->addStretch(1);
    middle->addLayout(left);

    auto* checkBox = new QGroupBox(QStringLiteral("Record check"));
    auto* checkLayout = new QVBoxLayout(checkBox);
    check_ = new QPlainTextEdit;
    check_->setObjectName(QStringLiteral("recordCheck"));
    check_->setReadOnly(true);
    check_->setLineWrapMode(QPlainTextEdit::WidgetWidth); // every line whole, however narrow the pane
    check_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    check_->setPlaceholderText(QStringLiteral("Select a record file to see what it holds."));
    check_->setMinimumWidth(420);
    checkLayout->addWidget(check_);
    middle->addWidget(checkBox, 1);
    layout->addLayout(middle, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("done"));
    done->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(done);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    // Tall enough to read the record check, where the screen has room.
    check_->setMinimumHeight(kRecordCheckMinimumHeightPx);
    connect(done, &QPushButton::clicked, this, &StationEditorDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void StationEditorDialog::setFieldsEnabled(bool on) {
    for (QWidget* w : fields_) w->setEnabled(on);
}

void StationEditorDialog::fillLists() {
    QStringList locations, states;
    for (const StationRecord& r : catalogue_.All()) {
        if (!locations.contains(r.Location)) locations << r.Location;
        if (!states.contains(r.StateName)) states << r.StateName;
    }
    locations.sort();
    states.sort();
    const QString location = location_->currentText(), state = state_->currentText();
    location_->clear();
    location_->addItems(locations);
    location_->setCurrentText(location);
    state_->clear();
    state_->addItems(states);
    state_->setCurrentText(state);
}

void StationEditorDialog::fillFrom(const StationRecord& r) {
    auto set = [](QLineEdit* box, const QString& text) {
        if (!text.isEmpty()) box->setText(text);
    };
    auto number = [](const QVariant& v) { return v.isNull() ? QString() : NumberText(v.toDouble()); };
    if (!r.StateName.isEmpty()) state_->setCurrentText(r.StateName);
    set(id_, r.IdText());
    if (!r.Location.isEmpty()) location_->setCurrentText(r.Location);
    if (!r.ElevationFeet.isNull()) {
        const double feet = r.ElevationFeet.toDouble();
        elevation_->setText(NumberText(isMetric() ? feet * kMetresPerFoot : feet));
    }
    const auto [lat, lon] = StationCoordinates::Split(r.Coordinates);
    if (!r.Coordinates.isEmpty()) {
        latDirection_->setText(lat.direction);
        latDegrees_->setText(lat.degrees);
        latMinutes_->setText(lat.minutes);
        latSeconds_->setText(lat.seconds);
        lonDirection_->setText(lon.direction);
        lonDegrees_->setText(lon.degrees);
        lonMinutes_->setText(lon.minutes);
        lonSeconds_->setText(lon.seconds);
    }
    set(resolution_, number(r.Timestep));
    set(code_, r.StateCode);
    set(firstYear_, number(r.StartYear));
    set(lastYear_, number(r.EndYear));
}

void StationEditorDialog::stateChosen() {
    const QString location = location_->currentText();
    location_->clear();
    for (const StationRecord& r : catalogue_.All()) {
        if (r.StateName != state_->currentText()) continue;
        code_->setText(r.StateCode);
        location_->addItem(r.Location);
    }
    location_->setCurrentText(location);
}

void StationEditorDialog::locationChosen() {
    const QString location = location_->currentText();
    const QList<StationRecord> all = catalogue_.All();
    const auto found =
        std::find_if(all.cbegin(), all.cend(), [&](const StationRecord& r) { return r.Location == location; });
    if (found == all.cend()) return;
    const QString first = firstYear_->text(), last = lastYear_->text();
    fillFrom(*found);
    firstYear_->setText(first);
    lastYear_->setText(last);
}

void StationEditorDialog::refreshPreviews() {
    latPreview_->setText(StationCoordinates::Preview(
        {latDirection_->text(), latDegrees_->text(), latMinutes_->text(), latSeconds_->text()}));
    lonPreview_->setText(StationCoordinates::Preview(
        {lonDirection_->text(), lonDegrees_->text(), lonMinutes_->text(), lonSeconds_->text()}));
}

bool StationEditorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    const int k = key->key();
    // Enter, Backspace and the keys that move or select pass; "." is accepted as the original boxes do.
    if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace || k == Qt::Key_Tab ||
        k == Qt::Key_Backtab || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End ||
        k == Qt::Key_Delete || key->text().isEmpty() || key->text() == QLatin1String("."))
        return false;
    if (box == latDirection_ || box == lonDirection_) {
        const QString allowed = box == latDirection_ ? QStringLiteral("NS") : QStringLiteral("EW");
        const QString upper = key->text().toUpper();
        if (upper.size() != 1 || !allowed.contains(upper)) return true;
        box->setText(upper);
        return true;
    }
    const QList<DigitBox> boxes{{latDegrees_, kLatitudeDegrees},  {latMinutes_, kMinutesOrSeconds},
                                {latSeconds_, kMinutesOrSeconds}, {lonDegrees_, kLongitudeDegrees},
                                {lonMinutes_, kMinutesOrSeconds}, {lonSeconds_, kMinutesOrSeconds}};
    for (const DigitBox& d : boxes) {
        if (d.box != box) continue;
        const QString text = key->text();
        return !(text.size() == 1 && StationCoordinates::AcceptsDigit(box->text(), text.at(0), d.limit));
    }
    return false;
}

void StationEditorDialog::selectFile() {
    const QString path = host_.files().openFileName(this, QStringLiteral("Select a rainfall data file"),
                                                    ProjectFolder(installFolder()), kRecordFileFilter);
    if (path.isEmpty()) return; // cancelled
    file_->setText(path);
    import_.reset();
    check_->clear();

    RecordImport import;
    if (const std::optional<Message> failure = RecordImporter::Read(path, import)) {
        host_.messages().show(Message{kReadTitle, QStringLiteral("Error: ") + failure->text, MessageIcon::None});
        return;
    }
    int index = 0;
    if (import.stations.size() > 1) {
        QStringList descriptions;
        for (const ImportedStation& s : import.stations) descriptions << s.description();
        index = chooseStation ? chooseStation(descriptions) : -1;
        if (index < 0 || index >= import.stations.size()) return;
    }
    const ImportedStation& station = import.stations.at(index);

    id_->setText(station.stationNumber());
    setFieldsEnabled(true);
    if (const std::optional<StationRecord> known = catalogue_.FindById(station.stationNumber())) fillFrom(*known);
    if (location_->currentText().isEmpty() && !station.name.isEmpty()) location_->setCurrentText(station.name);

    const QString type = station.recordType();
    if (type != QLatin1String("15M") && type != QLatin1String("HPD")) {
        host_.messages().show(
            Message{kReadTitle, QStringLiteral("Error: NCDC file does not use a valid time resolution (15M, or HPD)"),
                    MessageIcon::None});
        return;
    }
    resolution_->setText(type == QLatin1String("15M") ? QStringLiteral("15") : QStringLiteral("60"));
    firstYear_->setText(QString::number(station.days.front().date.year()));
    lastYear_->setText(QString::number(station.days.back().date.year()));

    check_->setPlainText(checkTextOf(import, index));
    import_ = std::move(import);
    stationIndex_ = index;
}

QString StationEditorDialog::checkTextOf(const RecordImport& import, qsizetype index) const {
    RecordCheck check = CheckRecord(import.stations.at(index).days);
    check.droppedRecords = import.droppedRecords;
    return QStringLiteral("File: %1 (%2)\n")
               .arg(QFileInfo(import.path).fileName(), RecordImporter::LayoutName(import.layout)) +
           check.text(isMetric());
}

void StationEditorDialog::showRecordCheck(const QString& path, const QString& stationId) {
    // The station's own record, as "Select..." would show it; nothing when it cannot be read (Done
    // names the missing file).
    RecordImport import;
    if (RecordImporter::Read(path, import) || import.stations.isEmpty()) return;
    qsizetype index = 0;
    for (qsizetype i = 0; i < import.stations.size(); ++i)
        if (import.stations.at(i).stationNumber() == stationId) index = i;
    check_->setPlainText(checkTextOf(import, index));
}

double StationEditorDialog::recordYears(const QString& source) const {
    // The period of the record stored: the one "Select..." read, else the file the box names (the
    // station's own record when it is modified); 0 when it cannot be read (the typed years count).
    if (import_ && import_->path == source && stationIndex_ < import_->stations.size())
        return CheckRecord(import_->stations.at(stationIndex_).days).years();
    RecordImport import;
    if (RecordImporter::Read(source, import) || import.stations.isEmpty()) return 0;
    return CheckRecord(import.stations.front().days).years();
}

void StationEditorDialog::save() {
    try {
        const QString source = file_->text();
        // 1. The record file must exist.
        if (source.isEmpty() || !QFileInfo(source).isFile()) {
            host_.messages().show(Message{QStringLiteral("Error - Missing Rainfall File"),
                                          QStringLiteral("The rainfall file does not exist"), MessageIcon::None});
            return;
        }
        const QString id = id_->text().trimmed();
        const QString stateName = state_->currentText();
        // 2. A station needs its identifier and its state/province: a missing one is named and the
        // editor stays open (closing would lose what was typed and store nothing, without a word).
        for (const auto& [box, caption] : {std::pair<QWidget*, const char*>{id_, "Station ID"},
                                           std::pair<QWidget*, const char*>{state_, "State/Province/Region"}}) {
            const QString text = box == id_ ? id : stateName.trimmed();
            if (!text.isEmpty()) continue;
            host_.messages().show(Message{QStringLiteral("Error - Values Missing"),
                                          QStringLiteral("Please enter the ") + QLatin1String(caption) +
                                              QStringLiteral(" of the station."),
                                          MessageIcon::Information});
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
        StationStore store(host_.session().database(), installFolder());
        std::optional<qint64> entry;
        std::optional<StationRecord> edited;
        if (mode_ == Mode::Edit) {
            edited = catalogue_.FindById(id);
            if (!edited) {
                host_.messages().show(Message{kNotFoundTitle, kNotFound, MessageIcon::None});
                return;
            }
            entry = edited->Entry;
        }
        const std::optional<int> first = WholeNumber(firstYear_->text()), last = WholeNumber(lastYear_->text());
        const std::optional<int> timestep = WholeNumber(resolution_->text());
        bool elevationOk = true;
        const double elevation = elevation_->text().trimmed().toDouble(&elevationOk);
        if (!first || !last || !timestep || (!elevation_->text().trimmed().isEmpty() && !elevationOk)) {
            host_.messages().show(ValuesMissing());
            return;
        }

        StationFields f;
        f.stateName = stateName;
        f.id = id;
        f.location = location_->currentText();
        if (!elevation_->text().trimmed().isEmpty())
            f.elevationFeet = isMetric() ? elevation / kMetresPerFoot : elevation;
        f.coordinates = StationCoordinates::Text(
            {latDirection_->text(), latDegrees_->text(), latMinutes_->text(), latSeconds_->text()},
            {lonDirection_->text(), lonDegrees_->text(), lonMinutes_->text(), lonSeconds_->text()});
        f.timestep = *timestep;
        f.code = code_->text();
        f.startYear = *first;
        f.endYear = *last;
        f.years = recordYears(source);

        // 3. The target file: "filename" (the file box's name) for "Dostra", else code + padded id.
        const bool dostra = host_.project().Distributor == kDostra;
        const QString stem =
            dostra ? QFileInfo(source).completeBaseName() : StationFiles::FileStem(f.code.toUpper(), id);
        f.fileName = dostra ? stem : StationFiles::FileStem(f.code.toUpper(), id);
        Message refusal;
        const std::optional<QString> target = StationFiles::RecordFilePath(installFolder(), stem, &refusal);
        if (!target) {
            host_.messages().show(refusal);
            return;
        }
        const bool sameFile = QFileInfo(*target).absoluteFilePath() == QFileInfo(source).absoluteFilePath();
        std::optional<QByteArray> content;
        if (import_ && import_->path == source) {
            const QByteArray converted = import_->content(stationIndex_);
            if (!sameFile || converted != import_->source) content = converted;
        } else if (!sameFile) {
            QByteArray bytes;
            if (auto reason = ReadRegularFile(source, kRecordFileLimit, bytes)) {
                host_.messages().show(
                    Message{kReadTitle, QStringLiteral("Error: %1 %2.").arg(source, *reason), MessageIcon::None});
                return;
            }
            content = bytes;
        }

        if (auto blocked = store.CheckWritable(content.has_value())) {
            host_.messages().show(*blocked);
            return;
        }
        // An existing file that is not this station's own is replaced only after a yes.
        if (content && QFileInfo::exists(*target)) {
            bool own = false;
            if (edited) {
                const QString ownStem =
                    dostra ? edited->FileName : StationFiles::FileStem(edited->StateCode, edited->IdText());
                const auto ownPath = StationFiles::RecordFilePath(installFolder(), ownStem);
                own = ownPath && QFileInfo(*ownPath).absoluteFilePath() == QFileInfo(*target).absoluteFilePath();
            }
            if (!own) {
                const MessageAnswer answer = host_.messages().show(Message{
                    QStringLiteral("Replace rainfall file"),
                    QStringLiteral("The Rainfall folder already holds the file ") + QFileInfo(*target).fileName() +
                        QStringLiteral(", the record of another station. Replace it with ") +
                        QFileInfo(source).fileName() + QStringLiteral("?"),
                    MessageIcon::Question, MessageButtons::YesNo});
                if (answer != MessageAnswer::Yes) return;
            }
        }
        if (auto failure = store.Save(entry, f, *target, content)) {
            host_.messages().show(*failure);
            return;
        }
        savedId_ = id;
        savedStateName_ = stateName;
        accept();
    } catch (const std::exception&) {
        host_.messages().show(ValuesMissing());
    }
}

} // namespace tarnsize
