#include "core/reports/ReportTables.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <algorithm>

namespace tarnsize {

namespace {

constexpr double kClosingBorderWidth = 1.0; // px at the document's resolution (1 pt on paper)

void CollectTables(QTextFrame* frame, QList<QTextTable*>& tables) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) tables.push_back(table);
        CollectTables(child, tables);
    }
}

} // namespace

QList<QTextTable*> DocumentTables(QTextDocument& document) {
    QList<QTextTable*> tables;
    CollectTables(document.rootFrame(), tables);
    std::stable_sort(tables.begin(), tables.end(),
                     [](QTextTable* a, QTextTable* b) { return a->firstPosition() < b->firstPosition(); });
    return tables;
}

QString CellText(QTextTable* table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid()) return QString();
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void SetCellText(QTextTable* table, int row, int column, const QString& text) {
    const QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid()) return;
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

QTextTable* FindMarkedTable(QTextDocument& document, const QString& marker, MarkerPlace place) {
    for (QTextTable* table : DocumentTables(document)) {
        const int rows = place == MarkerPlace::FirstCell ? 1 : table->rows();
        const int columns = place == MarkerPlace::FirstCell ? 1 : table->columns();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (!cell.isValid() || cell.row() != r || cell.column() != c) continue; // merged cells
                const QString text = CellText(table, r, c);
                if (!text.startsWith(marker)) continue;
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cursor.position() + static_cast<int>(marker.size()), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                return table;
            }
        }
    }
    return nullptr;
}

QString CleanReportField(const QString& field) {
    QString text = field.trimmed();
    if (text.endsWith(QLatin1Char('.'))) {
        text.chop(1);
        text.remove(QLatin1Char(' '));
    }
    return text;
}

void DeleteColumn(QTextTable* table, int column) {
    if (column >= 0 && column < table->columns()) table->removeColumns(column, 1);
}

void DeleteTable(QTextTable* table) {
    for (int r = table->rows() - 1; r >= 0; --r) table->removeRows(r, 1);
}

void CenterTable(QTextTable* table) {
    QTextTableFormat format = table->format();
    format.setAlignment(Qt::AlignHCenter);
    table->setFormat(format);
}

void HighlightRow(QTextTable* table, int row) {
    for (int c = 0; c < table->columns(); ++c) {
        QTextTableCell cell = table->cellAt(row, c);
        if (!cell.isValid()) continue;
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setBackground(Qt::black);
        cell.setFormat(format);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        QTextCharFormat text;
        text.setForeground(Qt::white);
        text.setFontWeight(QFont::Bold);
        cursor.mergeCharFormat(text);
    }
}

int TableFiller::addRow(const QStringList& cells) {
    if (next_ >= table_->rows()) {
        const int before = table_->rows();
        table_->appendRows(1);
        if (table_->rows() != before + 1) return -1;
        // A new row looks like the row above it (a row appended last takes the format of the text
        // after the table otherwise).
        for (int c = 0; c < table_->columns(); ++c) {
            const QTextTableCell above = table_->cellAt(before - 1, c);
            QTextTableCell cell = table_->cellAt(before, c);
            if (!above.isValid() || !cell.isValid()) continue;
            cell.setFormat(above.format());
            const QTextCursor from = above.firstCursorPosition();
            QTextCursor to = cell.firstCursorPosition();
            to.setBlockFormat(from.blockFormat());
            to.setBlockCharFormat(from.blockCharFormat());
        }
    }
    const int row = next_++;
    for (int c = 0; c < cells.size() && c < table_->columns(); ++c) SetCellText(table_, row, c, cells[c]);
    return row;
}

void TrimEmptyRows(QTextTable* table, int firstRow) {
    int last = table->rows() - 1;
    while (last >= firstRow) {
        bool empty = true;
        for (int c = 0; c < table->columns() && empty; ++c) empty = CellText(table, last, c).trimmed().isEmpty();
        if (!empty) break;
        --last;
    }
    if (last + 1 < table->rows()) table->removeRows(last + 1, table->rows() - last - 1);
}

void TableFiller::finish() {
    const int lastFilled = next_ - 1;
    const int spare = table_->rows() - next_;
    if (spare > 0) table_->removeRows(next_, spare);
    // A table that runs onto the next page repeats its two heading rows there.
    QTextTableFormat format = table_->format();
    format.setHeaderRowCount(kFirstDataRow);
    table_->setFormat(format);
    if (lastFilled < 0) return;
    for (int c = 0; c < table_->columns(); ++c) {
        QTextTableCell cell = table_->cellAt(lastFilled, c);
        if (!cell.isValid()) continue;
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        format.setBottomBorder(kClosingBorderWidth);
        format.setBottomBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBottomBorderBrush(Qt::black);
        cell.setFormat(format);
    }
}

} // namespace tarnsize
