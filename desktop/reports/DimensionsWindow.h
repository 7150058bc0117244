#pragma once
// The "Dimensions" window: the dimensions of the models per edition and units, the drawing of the
// highlighted model, Print (printer dialog, then one table per copy), the toolbar's Print (no
// dialog) and the link to the distributor's drawings page. Modal; opened from the side panel. A
// model of two chambers shows "2 x" its chambers' diameter, with a note under the table.
#include "core/reports/DimensionTable.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPagedPaintDevice;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTableWidget;
class QScrollArea;
class QToolBar;

namespace tarnsize {

class WizardHost;

class DimensionsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit DimensionsWindow(WizardHost& host, QWidget* parent = nullptr);

    // The model that "View Highlighted Model" opens (the first row's at the start).
    const QString& selectedModel() const { return selectedModel_; }
    // The edition the table was made for.
    const DimensionEdition& edition() const { return edition_; }
    const DimensionTable& table() const { return table_; }

    // Printdim: the table on one page of `device` (a printer, or a PDF writer in tests). False when
    // nothing could be printed (no printer).
    bool printTable(QPagedPaintDevice& device) const;

    // How printing reaches the printer: `ask` shows the printer dialog (false: cancelled) and
    // `print` prints one copy (false: it could not). Tests replace them; the window uses
    // QPrintDialog and the default printer. A copy that could not be printed is said in a message.
    struct Printing {
        std::function<bool(QPrinter&)> ask;
        std::function<bool(QPrinter&)> print;
    };
    void setPrinting(Printing printing) { printing_ = std::move(printing); }

private:
    void viewSelectedModel();
    void printWithDialog();
    void printOnce();

    WizardHost& host_;
    DimensionEdition edition_;
    DimensionTable table_;
    QString selectedModel_;
    Printing printing_;
    QTableWidget* grid_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QPushButton* viewButton_ = nullptr;
    QLabel* linkLabel_ = nullptr;
    QLabel* link_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};

} // namespace tarnsize
