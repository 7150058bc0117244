// Page breaks of the reports: whatever the amount of text above them, a heading goes with what follows
// it, a table that fits on a page is not split, a short paragraph is not split, and no page is left
// empty.
#include "core/reports/PageBreaks.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace tarnsize {
namespace {

constexpr double kPageWidth = 400;  // document units
constexpr double kPageHeight = 300; // document units

QString TableHtml(int rows, const QString& text) {
    QString html = QStringLiteral("<table border=\"1\" width=\"100%\">");
    for (int r = 0; r < rows; ++r) html += QStringLiteral("<tr><td>%1 %2</td><td>%2</td></tr>").arg(text).arg(r);
    return html + QStringLiteral("</table>");
}

// `filler` one-line paragraphs, then a heading with a table under it, a short paragraph of a few
// lines, a caption with a table, a heading with a paragraph, a table longer than a page and a last
// heading with its line.
QString SampleHtml(int filler, const QString& wrappingCell) {
    QString html = QStringLiteral("<html><body style=\"font-size: 10pt\">");
    for (int i = 0; i < filler; ++i) html += QStringLiteral("<p>Filler line %1.</p>").arg(i);
    html += QStringLiteral("<h2>1. Station</h2>") + TableHtml(5, wrappingCell);
    html += QStringLiteral("<p>") +
            QStringLiteral("A short paragraph of a few lines that must stay whole. ").repeated(4) +
            QStringLiteral("</p>");
    html += QStringLiteral("<p><b>Design summary</b></p>") + TableHtml(6, QStringLiteral("Model"));
    html += QStringLiteral("<h2>2. Disclaimer</h2><p>Contact: the distributor.</p>");
    html += TableHtml(40, QStringLiteral("Area"));
    html += QStringLiteral("<h2>3. End</h2><p>The last line.</p></body></html>");
    return html;
}

TEST(PageBreaksTest, HeadingsCaptionsTablesAndShortParagraphsAreNeverSplitAndNoPageIsEmpty) {
    const QString wrapping = QStringLiteral("Station identifier and record file of the gauge");
    int movedSomewhere = 0;
    for (int filler = 0; filler < 40; ++filler) {
        QTextDocument document;
        document.setHtml(SampleHtml(filler, wrapping));
        document.setPageSize(QSizeF(kPageWidth, kPageHeight));
        movedSomewhere += PlacePageBreaks(document);
        const QList<PiecePages> pieces = DocumentPiecePages(document);
        ASSERT_GT(pieces.size(), filler + 8);
        QList<bool> used(document.pageCount(), false);
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            const PiecePages& p = pieces[i];
            for (int page = p.firstPage; page <= p.lastPage && page < used.size(); ++page) used[page] = true;
            const bool longTable = p.table && i == pieces.size() - 3; // the table of 40 rows
            if (!longTable) EXPECT_EQ(p.firstPage, p.lastPage) << "filler " << filler << ", piece " << i;
            EXPECT_FALSE(p.rowSplit) << "filler " << filler << ", piece " << i;
            if (p.heading && i + 1 < pieces.size())
                EXPECT_EQ(pieces[i + 1].firstPage, p.lastPage) << "filler " << filler << ", heading " << i;
        }
        for (int page = 0; page < used.size(); ++page)
            EXPECT_TRUE(used[page]) << "filler " << filler << ", page " << page;
    }
    EXPECT_GT(movedSomewhere, 0); // the sweep puts every piece across a page's foot at least once
}

TEST(PageBreaksTest, AWellPlacedDocumentIsLeftAsItIs) {
    QTextDocument document;
    document.setHtml(QStringLiteral("<h2>1. Only</h2><p>One line.</p>") + TableHtml(3, QStringLiteral("Row")));
    document.setPageSize(QSizeF(kPageWidth, kPageHeight));
    EXPECT_EQ(PlacePageBreaks(document), 0);
    EXPECT_EQ(document.pageCount(), 1);
}

} // namespace
} // namespace tarnsize
