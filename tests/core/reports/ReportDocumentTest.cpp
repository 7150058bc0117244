// The report document machinery: placeholders, marked tables growing and trimming, the output name
// counter and the PDF with its header and footer on every page (read back with pdftotext).
#include "core/reports/ReportDocument.h"
#include "core/reports/ReportFileName.h"
#include "core/reports/ReportTables.h"
#include "support/PdfText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>

namespace tarnsize {
namespace {

// The table starts with five rows (a heading row, a units row and three blank rows), and @T1@
// marks its first cell. The page height of 0 and the header and footer comment markers are what
// the tests below rely on.
const QString kTemplate = QStringLiteral(R"(<html><head>
<meta name="page-width" content="215.9"><meta name="page-height" content="0">
<style>td { padding: 2px; }</style></head><body>
<!--header--><p>HEAD @Name@ @logo@</p><!--/header-->
<p>Project @Name@ by @Name@, @Company@.</p>
<table border="1"><tr><td>@T1@Model</td><td>Removal</td></tr><tr><td>(name)</td><td>(%)</td></tr>
<tr><td></td><td></td></tr><tr><td></td><td></td></tr><tr><td></td><td></td></tr></table>
<p>Keep @BlockStart@drop this@BlockEnd@ tail.</p>
<!--footer--><p>Page @PageNumber@ of @PageCount@</p><!--/footer-->
</body></html>)");

using tarnsize::testing::PdfText;

TEST(ReportDocumentTest, ReplacesEveryOccurrenceInOneRegionAndCountsThem) {
    ReportDocument doc = ReportDocument::FromHtml(kTemplate);
    // The replacement contains the search text itself. A count of 2 therefore shows that each body
    // occurrence is replaced once, with the scan moving past the inserted text. The header's
    // occurrence is left alone because the default region is the body.
    EXPECT_EQ(doc.replaceAll(QStringLiteral("@Name@"), QStringLiteral("Yard @Name@ B")), 2); // no endless loop
    EXPECT_TRUE(doc.plainText().contains(QStringLiteral("Project Yard @Name@ B by Yard @Name@ B")));
    EXPECT_TRUE(doc.plainText(ReportDocument::Region::Header).contains(QStringLiteral("@Name@")));
    // An empty search text and an absent placeholder both report zero replacements.
    EXPECT_EQ(doc.replaceAll(QString(), QStringLiteral("x")), 0);
    EXPECT_EQ(doc.replaceAll(QStringLiteral("@Missing@"), QStringLiteral("x")), 0);
    // Naming the header region limits the work to its single occurrence.
    EXPECT_EQ(doc.replaceAll(QStringLiteral("@Name@"), QStringLiteral("H"), ReportDocument::Region::Header), 1);
}

TEST(ReportDocumentTest, PageSetupKeepsDefaultsForMissingOrZeroValues) {
    ReportDocument doc = ReportDocument::FromHtml(kTemplate);
    EXPECT_DOUBLE_EQ(doc.page().widthMm, 215.9);
    // A page height of 0 falls back to the PageSetup default, while the given width of 215.9 is
    // kept as written.
    EXPECT_DOUBLE_EQ(doc.page().heightMm, PageSetup{}.heightMm);
    // An unreadable path yields an empty optional rather than a document.
    EXPECT_FALSE(ReportDocument::Load(QStringLiteral("/nonexistent/template_br.html")).has_value());
}

TEST(ReportDocumentTest, RemovesABlockFromItsStartMarkerThroughItsEndMarker) {
    ReportDocument doc = ReportDocument::FromHtml(kTemplate);
    // The removal covers both markers and everything between them. Only the spaces on either side
    // survive, hence the double space in "Keep  tail.".
    EXPECT_TRUE(doc.removeBlock(QStringLiteral("@BlockStart@"), QStringLiteral("@BlockEnd@")));
    EXPECT_TRUE(doc.plainText().contains(QStringLiteral("Keep  tail.")));
    // With the markers gone, a second removal finds nothing and returns false.
    EXPECT_FALSE(doc.removeBlock(QStringLiteral("@BlockStart@"), QStringLiteral("@BlockEnd@")));
}

TEST(ReportTablesTest, MarkedTableGrowsTrimsAndLosesItsMarker) {
    struct Case {
        int lines;
        int rowsAfter;
    };
    // Each case lists the data lines written and the resulting row count, which is always two
    // heading rows plus the lines. For example, 1 line trims the three blank rows down to 3 rows,
    // 6 lines grow the table to 8, and 0 lines leave only the 2 heading rows.
    for (const Case c : {Case{1, 3}, Case{3, 5}, Case{6, 8}, Case{0, 2}}) {
        ReportDocument doc = ReportDocument::FromHtml(kTemplate);
        // A marker that appears in no cell gives a null table.
        ASSERT_EQ(FindMarkedTable(doc.document(), QStringLiteral("@T2@"), MarkerPlace::AnyCell), nullptr);
        QTextTable* table = FindMarkedTable(doc.document(), QStringLiteral("@T1@"), MarkerPlace::FirstCell);
        ASSERT_NE(table, nullptr);
        // Finding the table strips the marker from its first cell.
        EXPECT_EQ(CellText(table, 0, 0), QStringLiteral("Model"));
        TableFiller filler(table);
        for (int i = 0; i < c.lines; ++i) {
            // addRow returns the index of the row it wrote, counting from 2, just after the
            // heading rows.
            EXPECT_EQ(filler.addRow({QStringLiteral("M%1").arg(i), QStringLiteral("%1").arg(50 + i)}), 2 + i);
        }
        filler.finish();
        EXPECT_EQ(table->rows(), c.rowsAfter) << c.lines << " lines";
        if (c.lines > 0) {
            EXPECT_EQ(CellText(table, c.rowsAfter - 1, 0), QStringLiteral("M%1").arg(c.lines - 1));
            // The last data row carries a bottom border, so the table still looks closed after
            // trimming.
            EXPECT_GT(table->cellAt(c.rowsAfter - 1, 0).format().toTableCellFormat().bottomBorder(), 0.0);
        }
    }
}

// The cases show that numbers lose every space and a trailing period, while text such as "BRX 14"
// keeps its inner space.
TEST(ReportTablesTest, CleansReportFields) {
    EXPECT_EQ(CleanReportField(QStringLiteral("   12.")), QStringLiteral("12"));
    EXPECT_EQ(CleanReportField(QStringLiteral(" 1 2.")), QStringLiteral("12"));
    EXPECT_EQ(CleanReportField(QStringLiteral("  0.025 ")), QStringLiteral("0.025"));
    EXPECT_EQ(CleanReportField(QStringLiteral(" BRX 14")), QStringLiteral("BRX 14"));
}

TEST(ReportFileNameTest, TakesTheFirstFreeCounterAndFailsWhenAllThousandAreTaken) {
    QTemporaryDir dir;
    for (int n = 0; n < 5; ++n) {
        // Counters are zero-padded to three digits, giving temp000.pdf through temp004.pdf.
        QFile f(dir.filePath(QStringLiteral("temp%1.pdf").arg(n, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(NextReportFileName(dir.path(), QStringLiteral(".pdf")), dir.filePath(QStringLiteral("temp005.pdf")));
    // The counter is checked per extension, so no .txt files means temp000 is free.
    EXPECT_EQ(NextReportFileName(dir.path(), QStringLiteral(".txt")), dir.filePath(QStringLiteral("temp000.txt")));
    for (int n = 5; n <= 999; ++n) {
        QFile f(dir.filePath(QStringLiteral("temp%1.pdf").arg(n, 3, 10, QLatin1Char('0'))));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // With temp000 through temp999 all taken, the result is an empty string.
    EXPECT_EQ(NextReportFileName(dir.path(), QStringLiteral(".pdf")), QString());
}

TEST(ReportDocumentTest, PdfCarriesHeaderAndFooterOnEveryPage) {
    QString html = kTemplate;
    QString many;
    for (int i = 0; i < 150; ++i) many += QStringLiteral("<p>Line %1 of the long body.</p>").arg(i);
    // The 150 paragraphs are placed before the footer marker to push the body onto at least two
    // pages.
    html.replace(QStringLiteral("<!--footer-->"), many + QStringLiteral("<!--footer-->"));
    ReportDocument doc = ReportDocument::FromHtml(html);
    doc.replaceAll(QStringLiteral("@Name@"), QStringLiteral("Depot"), ReportDocument::Region::Header);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(doc.savePdf(pdf));
    const QString all = PdfText(pdf);
    // pdftotext ends every page with a form feed, so counting form feeds gives the page count.
    const int pages = static_cast<int>(all.count(QChar(u'\f')));
    ASSERT_GE(pages, 2);
    for (int p = 1; p <= pages; ++p) {
        // Each page is read on its own to confirm the header and the "Page p of n" footer repeat
        // with the right numbers.
        const QString text = PdfText(pdf, p, p);
        EXPECT_TRUE(text.contains(QStringLiteral("HEAD Depot"))) << "page " << p;
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages))) << "page " << p;
    }
    EXPECT_TRUE(all.contains(QStringLiteral("Line 149 of the long body.")));
    // Writing into a folder that does not exist makes savePdf return false.
    EXPECT_FALSE(doc.savePdf(dir.filePath(QStringLiteral("missing/folder/out.pdf"))));
}

} // namespace
} // namespace tarnsize
