#pragma once
// "Delete station entry": removes the station of the step-4 grid's selected row from the catalogue,
// keeping its record file or moving it to the trash. The window is not modal; its three buttons hide
// it. "Keep File" and "Move File to Trash" act on the first catalogue row whose "id" is the "ID #" of
// the grid's selected row at the time of the click; when there is none nothing is removed ("Keep File"
// still hides the window, "Move File to Trash" leaves it open).
#include <QDialog>

#include <functional>

namespace tarnsize {

class RainfallStationPage;
class WizardHost;

class StationDeleteDialog final : public QDialog {
    Q_OBJECT
public:
    StationDeleteDialog(WizardHost& host, RainfallStationPage& page, QWidget* parent = nullptr);

    // Moves a file to the trash (QFile::moveToTrash in the program; tests record the path).
    std::function<bool(const QString& path)> moveToTrash;

    void keepFile();
    void trashFile();

private:
    // Removes the selected station; false (after a message where there is one) when nothing was removed.
    // `file` receives the station's record file.
    bool removeSelected(QString* file);

    WizardHost& host_;
    RainfallStationPage& page_;
};

} // namespace tarnsize
