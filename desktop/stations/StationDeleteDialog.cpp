#include "desktop/stations/StationDeleteDialog.h"

#include "core/common/Message.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/startup/StartupSession.h"
#include "desktop/stations/RainfallStationPage.h"
#include "core/stations/StationFiles.h"
#include "core/stations/StationSelection.h"
#include "core/stations/StationStore.h"
#include "desktop/wizard/WizardHost.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarnsize {

StationDeleteDialog::StationDeleteDialog(WizardHost& host, RainfallStationPage& page, QWidget* parent)
    : QDialog(parent), host_(host), page_(page) {
    setWindowTitle(QStringLiteral("Delete station entry"));
    setObjectName(QStringLiteral("frmRainDel"));
    setModal(false);
    moveToTrash = [](const QString& path) { return QFile::moveToTrash(path); };

    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "Would you like to delete the rain station entry but keep the data file in your rainfall directory, or delete "
        "the rain station entry and move the data file to the trash?"));
    text->setObjectName(QStringLiteral("question"));
    text->setWordWrap(true);
    text->setMinimumWidth(380);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto* keep = new QPushButton(QStringLiteral("Keep File"));
    keep->setObjectName(QStringLiteral("keepFile"));
    auto* trash = new QPushButton(QStringLiteral("Move File to Trash"));
    trash->setObjectName(QStringLiteral("moveFileToTrash"));
    buttons->addStretch(1);
    for (QPushButton* b : {cancel, keep, trash}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(keep, &QPushButton::clicked, this, &StationDeleteDialog::keepFile);
    connect(trash, &QPushButton::clicked, this, &StationDeleteDialog::trashFile);
}

bool StationDeleteDialog::removeSelected(QString* file) {
    const QTableWidget* grid = page_.grid();
    const QTableWidgetItem* idCell = grid->currentRow() >= 0 ? grid->item(grid->currentRow(), kColumnId) : nullptr;
    if (!idCell) return false;
    const std::optional<StationRecord> record = page_.catalogue().FindById(idCell->text());
    if (!record) return false;

    const QString install = host_.session().installFolder().path();
    StationStore store(host_.session().database(), install);
    if (auto blocked = store.CheckWritable(false)) {
        host_.messages().show(*blocked);
        return false;
    }
    // The record file: "filename" for "Dostra"; else code + padded identifier, or, where that file is
    // not there, code + identifier without leading zeros.
    if (file) {
        file->clear();
        if (host_.project().Distributor == QLatin1String("Dostra")) {
            if (auto path = StationFiles::RecordFilePath(install, record->FileName)) *file = *path;
        } else {
            const QString id = record->IdText().trimmed();
            auto path = StationFiles::RecordFilePath(install, StationFiles::FileStem(record->StateCode, id));
            if (path && !QFileInfo::exists(*path))
                path = StationFiles::RecordFilePath(install, record->StateCode + StripLeadingZeros(id));
            if (path) *file = *path;
        }
    }
    if (auto failure = store.Remove(record->Entry)) {
        host_.messages().show(*failure);
        return false;
    }
    page_.removeRow();
    return true;
}

void StationDeleteDialog::keepFile() {
    removeSelected(nullptr);
    hide();
}

void StationDeleteDialog::trashFile() {
    QString file;
    if (!removeSelected(&file)) return;
    hide();
    if (file.isEmpty()) return;
    const MessageAnswer answer = host_.messages().show(
        Message{QStringLiteral("Move File to Trash"),
                QStringLiteral("Move the station's record file ") + file + QStringLiteral(" to the trash?"),
                MessageIcon::Question, MessageButtons::YesNo});
    if (answer != MessageAnswer::Yes) return;
    if (!moveToTrash || !moveToTrash(file))
        host_.messages().show(
            Message{QStringLiteral("Move File to Trash"),
                    QStringLiteral("The file ") + file +
                        QStringLiteral(" could not be moved to the trash; it is still in the Rainfall folder. "
                                       "The station entry was deleted."),
                    MessageIcon::Warning});
}

} // namespace tarnsize
