#include "core/reports/PageBreaks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarnsize {

namespace {

// A line touching a page's edge by less than this is on the page it mostly lies on, document units.
constexpr double kPageEdgeTolerance = 0.5;
// A caption is a short paragraph all in bold.
constexpr int kLongestCaptionChars = 160;
// Header rows and first data row of a table that a heading before it must share a page with.
constexpr int kTableRowsKeptWithHeading = 3;
// A table up to this share of a page moves whole to the next page rather than run over a page's
// end; a longer one may run over, between rows, with at least kFewestRowsOnAPage rows on each page.
constexpr double kTableKeptWholeShareOfPage = 0.4;
constexpr int kFewestRowsOnAPage = 3;
// A table of up to this many rows right above another table is its caption or heading.
constexpr int kHeadingTableRows = 2;
// An introducing paragraph of up to this many lines under a heading goes with what follows it too.
constexpr int kIntroductionLines = 2;

struct PageBreaksPiece {
    QTextBlock block;            // a paragraph of the top level, or
    QTextTable* table = nullptr; // a table of the top level
    double top = 0, bottom = 0;  // document units
    double firstUnitBottom = 0;  // bottom of the first line, or of a table's first rows
    int lines = 0;
    bool keepsWithNext = false;
    bool rowSplit = false;
    int rowsOnFirstPage = 0, rowsOnLastPage = 0; // a table's rows on the pages it starts and ends on
};

int PageBreaksPageOf(double y, double pageHeight) { return static_cast<int>(std::floor(y / pageHeight)); }
int PageBreaksTopPage(double y, double pageHeight) { return PageBreaksPageOf(y + kPageEdgeTolerance, pageHeight); }
int PageBreaksBottomPage(double y, double pageHeight) { return PageBreaksPageOf(y - kPageEdgeTolerance, pageHeight); }

bool PageBreaksIsCaption(const QTextBlock& block) {
    const QString text = block.text().trimmed();
    if (text.isEmpty() || text.size() > kLongestCaptionChars) return false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.text().trimmed().isEmpty()) continue;
        if (fragment.charFormat().fontWeight() < QFont::Bold) return false;
    }
    return true;
}

bool PageBreaksHoldsPicture(const QTextBlock& block) {
    return block.text().contains(QChar::ObjectReplacementCharacter);
}

// Top and bottom of the lines of `block`, document units; nothing for a block without text.
std::optional<std::pair<double, double>>
PageBreaksLineSpan(QAbstractTextDocumentLayout& layout, const QTextBlock& block, double* firstLineBottom, int* lines) {
    const QTextLayout* text = block.layout();
    if (!text || text->lineCount() == 0) return std::nullopt;
    const double origin = layout.blockBoundingRect(block).top();
    const QTextLine first = text->lineAt(0);
    const QTextLine last = text->lineAt(text->lineCount() - 1);
    if (firstLineBottom) *firstLineBottom = origin + first.y() + first.height();
    if (lines) *lines = text->lineCount();
    return std::make_pair(origin + first.y(), origin + last.y() + last.height());
}

QList<PageBreaksPiece> PageBreaksPieces(QTextDocument& document) {
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    const double pageHeight = document.pageSize().height();
    QList<PageBreaksPiece> pieces;
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        PageBreaksPiece piece;
        if (QTextFrame* frame = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(frame);
            if (!table || table->rows() == 0) continue;
            const QRectF box = layout.frameBoundingRect(table);
            if (box.height() <= 0) continue;
            piece.table = table;
            piece.top = box.top();
            piece.bottom = box.bottom();
            // A caption or a heading table if a table follows (below).
            piece.keepsWithNext = table->rows() <= kHeadingTableRows;
            piece.firstUnitBottom = piece.top;
            for (int r = 0; r < table->rows(); ++r) {
                double rowTop = box.bottom(), rowBottom = box.top();
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (!cell.isValid() || cell.row() != r || cell.column() != c) continue;
                    for (QTextBlock b = document.findBlock(cell.firstPosition());
                         b.isValid() && b.position() <= cell.lastPosition(); b = b.next()) {
                        if (const auto span = PageBreaksLineSpan(layout, b, nullptr, nullptr)) {
                            rowTop = std::min(rowTop, span->first);
                            rowBottom = std::max(rowBottom, span->second);
                        }
                    }
                }
                if (rowBottom < rowTop) continue;
                if (r < kTableRowsKeptWithHeading) piece.firstUnitBottom = std::max(piece.firstUnitBottom, rowBottom);
                const int rowPage = PageBreaksTopPage(rowTop, pageHeight);
                if (rowPage != PageBreaksBottomPage(rowBottom, pageHeight)) piece.rowSplit = true;
                if (rowPage == PageBreaksTopPage(box.top(), pageHeight)) ++piece.rowsOnFirstPage;
                if (rowPage == PageBreaksBottomPage(box.bottom(), pageHeight)) ++piece.rowsOnLastPage;
            }
        } else {
            const QTextBlock block = it.currentBlock();
            const bool emptyText = block.text().trimmed().isEmpty() && !PageBreaksHoldsPicture(block);
            if (emptyText) continue; // spacing and separators go wherever they fall
            double firstLineBottom = 0;
            int lines = 0;
            const auto span = PageBreaksLineSpan(layout, block, &firstLineBottom, &lines);
            if (!span) continue;
            piece.block = block;
            piece.top = span->first;
            piece.bottom = span->second;
            piece.firstUnitBottom = firstLineBottom;
            piece.lines = lines;
            piece.keepsWithNext =
                block.blockFormat().headingLevel() > 0 || PageBreaksIsCaption(block) || PageBreaksHoldsPicture(block);
        }
        pieces.append(piece);
    }
    // A caption (a bold paragraph, a table of one or two rows) goes with a table or picture below it,
    // and a short table that is not a caption (a note under a table) stays where it is.
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        PageBreaksPiece& p = pieces[i];
        const bool caption = p.table || (p.block.blockFormat().headingLevel() == 0 && !PageBreaksHoldsPicture(p.block));
        if (!caption || !p.keepsWithNext) continue;
        const bool beforeTableOrPicture =
            i + 1 < pieces.size() && (pieces[i + 1].table || PageBreaksHoldsPicture(pieces[i + 1].block));
        p.keepsWithNext = beforeTableOrPicture;
    }
    // A short paragraph between a heading and what it introduces goes with both.
    for (qsizetype i = 1; i + 1 < pieces.size(); ++i) {
        PageBreaksPiece& p = pieces[i];
        const PageBreaksPiece& before = pieces[i - 1];
        if (p.table || p.lines > kIntroductionLines || !before.block.isValid() ||
            before.block.blockFormat().headingLevel() == 0)
            continue;
        p.keepsWithNext = true;
    }
    return pieces;
}

void PageBreaksBreakBefore(PageBreaksPiece& piece) {
    if (piece.table) {
        QTextTableFormat format = piece.table->format();
        format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
        piece.table->setFormat(format);
        return;
    }
    QTextCursor cursor(piece.block);
    QTextBlockFormat format = piece.block.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}

// The first piece badly placed, or -1.
qsizetype PageBreaksFirstMisplaced(const QList<PageBreaksPiece>& pieces, double pageHeight) {
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const PageBreaksPiece& p = pieces[i];
        const int first = PageBreaksTopPage(p.top, pageHeight);
        const int last = PageBreaksBottomPage(p.bottom, pageHeight);
        const bool keptWhole = p.bottom - p.top <= pageHeight * kTableKeptWholeShareOfPage;
        const bool fewRowsLeft = p.rowsOnFirstPage < kFewestRowsOnAPage || p.rowsOnLastPage < kFewestRowsOnAPage;
        const bool fitsOnAPage = p.bottom - p.top <= pageHeight;
        if (p.table && first != last && fitsOnAPage && (keptWhole || fewRowsLeft)) return i;
        if (p.table && p.rowSplit) return i;
        if (!p.table && first != last && p.lines <= kShortParagraphLines) return i;
        if (p.keepsWithNext && i + 1 < pieces.size() &&
            PageBreaksBottomPage(pieces[i + 1].firstUnitBottom, pageHeight) != last)
            return i;
    }
    return -1;
}

} // namespace

QList<PiecePages> DocumentPiecePages(QTextDocument& document) {
    const double pageHeight = document.pageSize().height();
    QList<PiecePages> pages;
    for (const PageBreaksPiece& p : PageBreaksPieces(document)) {
        pages.append(PiecePages{PageBreaksTopPage(p.top, pageHeight), PageBreaksBottomPage(p.bottom, pageHeight),
                                p.keepsWithNext, p.table != nullptr, p.rowSplit});
    }
    return pages;
}

int PlacePageBreaks(QTextDocument& document) {
    const double pageHeight = document.pageSize().height();
    if (!(pageHeight > 0) || std::isinf(pageHeight)) return 0;
    int added = 0;
    // Each break moves everything after it: lay out again and look from the start.
    for (int round = 0; round < 1000; ++round) {
        QList<PageBreaksPiece> pieces = PageBreaksPieces(document);
        qsizetype i = PageBreaksFirstMisplaced(pieces, pageHeight);
        bool moved = false;
        while (i >= 0) {
            // A heading or caption right above goes along.
            qsizetype target = i;
            while (target > 0 && pieces[target - 1].keepsWithNext &&
                   PageBreaksTopPage(pieces[target - 1].top, pageHeight) ==
                       PageBreaksTopPage(pieces[target].top, pageHeight))
                --target;
            const int page = PageBreaksTopPage(pieces[target].top, pageHeight);
            const bool startsPage = target == 0 || PageBreaksBottomPage(pieces[target - 1].bottom, pageHeight) < page;
            if (!startsPage) {
                PageBreaksBreakBefore(pieces[target]);
                ++added;
                moved = true;
                break;
            }
            // Nothing to gain by moving a piece that starts its page: look further on.
            QList<PageBreaksPiece> rest = pieces.mid(i + 1);
            const qsizetype next = PageBreaksFirstMisplaced(rest, pageHeight);
            i = next < 0 ? -1 : i + 1 + next;
        }
        if (!moved) break;
    }
    return added;
}

} // namespace tarnsize
