#pragma once
// A report document built from an HTML template of the installation folder: the main text, a header
// region and a footer region, and the page set-up the template states. Builders replace
// placeholders (a name between two "@" signs), fill marked tables and insert pictures, then save the
// document as PDF with the header and the footer painted on every page.
//
// Template layout (plain HTML that QTextDocument reads):
//   <meta name="page-width" content="215.9">   page width, mm (likewise page-height, margin-left,
//                                               margin-top, margin-right, margin-bottom; a value that
//                                               is missing or not above 0 keeps the default)
//   <!--header--> ... <!--/header-->            the header region, painted at the top of every page
//   <!--footer--> ... <!--/footer-->            the footer region, painted at the bottom of every page
// Everything else is the main text. The <style> element applies to all three regions. In the footer,
// "@PageNumber@" and "@PageCount@" are replaced on each page.
#include <QPageSize>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;
class QTextTable;

namespace tarnsize {

// Page size and margins, millimetres. The defaults are a US Letter page with 19 mm margins.
struct PageSetup {
    double widthMm = 215.9;
    double heightMm = 279.4;
    double leftMm = 19.05;
    double topMm = 12.7;
    double rightMm = 19.05;
    double bottomMm = 12.7;
};

// `text` with a break opportunity (a zero-width space) after every `kLongestUnbrokenRun` characters of
// a run without one (a word, a path, a long number): a line of the page can always be broken, and
// laying out a run too long for a line no longer takes time growing with the square of its length.
constexpr int kLongestUnbrokenRun = 40; // characters
QString BreakLongWords(const QString& text);

// The paper of a project's documents: US Letter in the United States and Canada, A4 elsewhere.
QPageSize::PageSizeId PaperForRegion(const QString& region);

class ReportDocument {
public:
    enum class Region { Main, Header, Footer };

    ReportDocument();
    ~ReportDocument();
    ReportDocument(ReportDocument&&) noexcept;
    ReportDocument& operator=(ReportDocument&&) noexcept;

    // Loads the template at `path` (UTF-8 HTML). Fails (nothing) when the file is missing, cannot be
    // read or holds no main text.
    static std::optional<ReportDocument> Load(const QString& path);
    // The same from HTML text (tests, documents assembled in code).
    static ReportDocument FromHtml(const QString& html);

    QTextDocument& document(Region region = Region::Main);
    const QTextDocument& document(Region region = Region::Main) const;
    const PageSetup& page() const { return page_; }
    // Puts the document on `paper`, in the orientation and with the margins of its template.
    void usePaper(QPageSize::PageSizeId paper);

    // The whole plain text of a region (tests, searches).
    QString plainText(Region region = Region::Main) const;

    // Replaces every occurrence of `placeholder` in `region` with `text`, searching on from each
    // hit + 1 (in the main text's title too, which the PDF carries). An empty placeholder does
    // nothing. Returns the count of replacements in the text.
    int replaceAll(const QString& placeholder, const QString& text, Region region = Region::Main);

    // Character position of the first occurrence of `text` at or after `from`, or -1.
    int find(const QString& text, int from = 0, Region region = Region::Main) const;

    // Deletes the text from `start` (inclusive) to `end` (exclusive) of the main text.
    void removeRange(int start, int end);

    // Deletes the text from `leadingChars` characters before `startMarker` through the end of
    // `endMarker` (searched after the start marker). False, with nothing deleted, when either is
    // missing.
    bool removeBlock(const QString& startMarker, const QString& endMarker, int leadingChars = 0);

    // Inserts the picture `imageFile` as a character at `position` of `region`, at `scale` of its
    // pixel size. False when the picture cannot be read.
    bool insertImage(int position, const QString& imageFile, double scale, Region region = Region::Main);

    // Replaces `placeholder` (its first occurrence) with the picture: true when both were found.
    bool replaceWithImage(const QString& placeholder, const QString& imageFile, double scale,
                          Region region = Region::Main);

    // Saves the document as a PDF file at `path`, every page with the header and the footer, with
    // the page breaks of PlacePageBreaks. False when the file cannot be written (nothing is left
    // behind then, and a file at `path` stays as it was); `failure` (may be null) then gets the
    // system's reason when there is one.
    bool savePdf(const QString& path, QString* failure = nullptr) const;

private:
    std::unique_ptr<QTextDocument> main_, header_, footer_;
    PageSetup page_;
};

} // namespace tarnsize
