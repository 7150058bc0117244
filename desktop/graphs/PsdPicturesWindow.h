#pragma once
// The "Particle size distributions" window: the picture of the edition's distributions (picture 1
// for the "Dostra" edition, picture 0 for all others, shipped in the installation's Pictures folder),
// "Print..." and "Close". Shown modally by "Graph PSDs" on step 5.
#include <QDialog>

#include <functional>

class QLabel;
class QPrinter;
class QPushButton;

namespace tarnsize {

class WizardHost;

class PsdPicturesWindow final : public QDialog {
    Q_OBJECT
public:
    // The printed picture's box, inches: landscape 9 by 6.5, portrait 6.5 by 5, its top left corner 1 in
    // from the page's left and top edges.
    static constexpr double kLandscapeBoxWidth = 9.0, kLandscapeBoxHeight = 6.5;
    static constexpr double kPortraitBoxWidth = 6.5, kPortraitBoxHeight = 5.0;
    static constexpr double kBoxOffset = 1.0;
    // Error numbers of "Print...".
    static constexpr int kPrintCancelled = 1;
    static constexpr int kPrintFailed = 2;

    explicit PsdPicturesWindow(WizardHost& host, QWidget* parent = nullptr);

    // The picture shown: 0 or 1, and its file in the installation folder.
    int pictureIndex() const { return pictureIndex_; }
    static QString PictureFile(const QString& installFolder, int index);

    // Asks for the printer (the printer dialog by default); false = cancelled. Tests fill a printer
    // that writes a PDF.
    std::function<bool(QPrinter&)> choosePrinter;

    // "Print...": asks for the printer and prints the picture in its box; every step goes on after an
    // error and the first error is reported at the end (a cancel prints nothing).
    void print();
    // The box the picture was last printed in, inches (tests).
    QSizeF lastPrintedBox() const { return lastBox_; }

    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }

private:
    WizardHost& host_;
    int pictureIndex_ = 0;
    QPixmap picture_;
    QLabel* pictureLabel_;
    QPushButton* print_;
    QPushButton* close_;
    QSizeF lastBox_;
};

} // namespace tarnsize
