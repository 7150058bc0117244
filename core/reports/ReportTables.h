#pragma once
// The marked tables of a report document: finding a table by the marker text its cell begins with,
// reading and writing cells, and filling a table line by line from row 3 (rows 1 and 2 are the
// template's headings), growing it when the lines outnumber its rows and trimming the template's
// rows left empty. Rows and columns are 0-based here (the template's row 3 is row 2).
#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;
class QTextTable;

namespace tarnsize {

enum class MarkerPlace { FirstCell, AnyCell };

// The document's tables in document order (nested tables after the table holding them).
QList<QTextTable*> DocumentTables(QTextDocument& document);

// The first table in document order with a cell (the first cell only, or any cell) whose text begins
// with `marker`; the marker text is removed from that cell. Nothing (null) when there is none.
QTextTable* FindMarkedTable(QTextDocument& document, const QString& marker, MarkerPlace place);

QString CellText(QTextTable* table, int row, int column);
// Replaces the cell's text, keeping the character format at its start.
void SetCellText(QTextTable* table, int row, int column, const QString& text);

// Cleans a field of a report-file table line: trimmed; a field ending in a decimal point loses the
// point and every blank inside it ("12." gives "12").
QString CleanReportField(const QString& field);

// Deletes column `column` / every row of `table`.
void DeleteColumn(QTextTable* table, int column);
void DeleteTable(QTextTable* table);
// Centres the table on the page.
void CenterTable(QTextTable* table);
// Deletes the rows from `firstRow` on that are empty below the last row holding any text.
void TrimEmptyRows(QTextTable* table, int firstRow);
// White bold text on a black background for every cell of the row.
void HighlightRow(QTextTable* table, int row);

// Fills a table from its row 3 on: each added line goes into the next row, a row is appended when
// none is left, and finish() deletes the template's empty rows below the last filled row and gives
// that row the table's closing bottom border.
class TableFiller {
public:
    static constexpr int kFirstDataRow = 2; // 0-based: rows 0 and 1 are the template's headings

    explicit TableFiller(QTextTable* table) : table_(table) {}

    // Writes `cells` into the next row (column i gets cells[i]; a cell beyond the table's columns is
    // dropped). Returns the row written, or -1 when a row could not be added.
    int addRow(const QStringList& cells);
    // Count of data rows written.
    int filledRows() const { return next_ - kFirstDataRow; }
    // Trims the empty template rows and closes the last filled row's bottom border.
    void finish();

private:
    QTextTable* table_;
    int next_ = kFirstDataRow;
};

} // namespace tarnsize
