#pragma once
// Column widths of the wizard's grids: the stated width of a column, widened where its heading would
// not fit (a heading is never clipped).
#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>

namespace tarnsize {

// Sets column `column` of `grid` to `statedWidthPx`, or wider when the heading needs it (measured in
// bold, which the heading of the current column uses).
inline void FitGridColumn(QTableWidget* grid, int column, int statedWidthPx) {
    constexpr int kHeadingMarginPx = 14; // the heading's frame and padding
    QFont bold = grid->horizontalHeader()->font();
    bold.setBold(true);
    const QTableWidgetItem* heading = grid->horizontalHeaderItem(column);
    const int needed = heading ? QFontMetrics(bold).horizontalAdvance(heading->text()) + kHeadingMarginPx : 0;
    grid->setColumnWidth(column, std::max(statedWidthPx, needed));
}

// The width that shows every column and a vertical scroll bar without a horizontal one.
inline int GridWidth(const QTableWidget* grid, int scrollBarWidthPx) {
    int width = 2 * grid->frameWidth() + scrollBarWidthPx;
    for (int column = 0; column < grid->columnCount(); ++column) width += grid->columnWidth(column);
    return width;
}

} // namespace tarnsize
