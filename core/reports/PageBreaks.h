#pragma once
// Page breaks a report needs beyond what the page layout does by itself: the layout moves a line that
// would cross the foot of a page to the next page, and a table row whose cells all start below the
// foot, and nothing more. A report also keeps
//   - a heading, a caption (a paragraph all in bold, a table of one or two rows) or a picture with what follows
//     it, and a heading's short introducing paragraph too: never alone at the foot of a page;
//   - a short table (up to 40 % of a page) on one page; a longer one runs over a page's end only
//     between rows, with at least three rows on each page (its heading rows repeat there);
//   - a paragraph of a few lines (kShortParagraphLines) on one page, so that no page holds a lone line
//     of it.
// Each is done by a page break before the piece (or before the heading or caption it goes with); a
// piece that starts a page is never moved, so no page is left empty.
#include <QList>

class QTextDocument;

namespace tarnsize {

constexpr int kShortParagraphLines = 6;

// Lays `document` out on its pages (QTextDocument::pageSize) and adds the page breaks above. Returns
// how many were added.
int PlacePageBreaks(QTextDocument& document);

// Where the document's main pieces (paragraphs and tables of the top level) fall: for each piece that
// holds text or a picture, the page its top is on and the page its bottom is on (0-based), in order.
// Tests read pages from it; PlacePageBreaks uses the same measure.
struct PiecePages {
    int firstPage = 0;
    int lastPage = 0;
    bool heading = false; // a heading, a caption or a picture: something that goes with the next piece
    bool table = false;
    bool rowSplit = false; // a table with a row on two pages
};
QList<PiecePages> DocumentPiecePages(QTextDocument& document);

} // namespace tarnsize
