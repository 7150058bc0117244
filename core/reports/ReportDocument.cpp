#include "core/reports/ReportDocument.h"

#include "core/common/RegularFile.h"
#include "core/common/SaveWholeFile.h"
#include "core/project/Units.h"
#include "core/reports/PageBreaks.h"
#include "core/reports/ReportTables.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

namespace tarnsize {

namespace {

constexpr int kPdfResolutionDpi = 300; // dots per inch of the PDF's painting grid
constexpr double kRegionGapMm = 3.0;   // mm between the header or footer and the main text

const QRegularExpression kHeaderRegion(QStringLiteral("<!--header-->(.*?)<!--/header-->"),
                                       QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kFooterRegion(QStringLiteral("<!--footer-->(.*?)<!--/footer-->"),
                                       QRegularExpression::DotMatchesEverythingOption);
const QRegularExpression kStyle(QStringLiteral("<style[^>]*>.*?</style>"),
                                QRegularExpression::DotMatchesEverythingOption |
                                    QRegularExpression::CaseInsensitiveOption);
const QRegularExpression kPageMeta(QStringLiteral("<meta\\s+name=\"(page-width|page-height|margin-left|margin-top|"
                                                  "margin-right|margin-bottom)\"\\s+content=\"([^\"]*)\""),
                                   QRegularExpression::CaseInsensitiveOption);

// Takes the region between the markers out of `html` and returns it ("" when absent).
QString TakeRegion(QString& html, const QRegularExpression& pattern) {
    const QRegularExpressionMatch match = pattern.match(html);
    if (!match.hasMatch()) return QString();
    const QString region = match.captured(1);
    html.remove(match.capturedStart(0), match.capturedLength(0));
    return region;
}

PageSetup ReadPageSetup(const QString& html) {
    PageSetup page;
    auto it = kPageMeta.globalMatch(html);
    while (it.hasNext()) {
        const auto match = it.next();
        bool ok = false;
        const double value = match.captured(2).trimmed().toDouble(&ok);
        if (!ok || value <= 0) continue; // only stored values above 0 replace the default
        const QString name = match.captured(1).toLower();
        if (name == QLatin1String("page-width"))
            page.widthMm = value;
        else if (name == QLatin1String("page-height"))
            page.heightMm = value;
        else if (name == QLatin1String("margin-left"))
            page.leftMm = value;
        else if (name == QLatin1String("margin-top"))
            page.topMm = value;
        else if (name == QLatin1String("margin-right"))
            page.rightMm = value;
        else if (name == QLatin1String("margin-bottom"))
            page.bottomMm = value;
    }
    return page;
}

std::unique_ptr<QTextDocument> NewDocument(const QString& html) {
    auto document = std::make_unique<QTextDocument>();
    document->setHtml(html);
    return document;
}

// The page layout moves a line that would cross the bottom of a page to the next page, except the
// first line after a table, which it leaves across the page break (cut in two on paper). An empty,
// hair-high line after every table takes that place, so no text line is cut.
void SeparateTablesFromFollowingText(QTextDocument& document) {
    constexpr double kSeparatorPointSize = 1.0; // pt
    for (QTextTable* table : DocumentTables(document)) {
        QTextCursor cursor(&document);
        cursor.setPosition(table->lastPosition() + 1);
        const QTextBlock after = cursor.block();
        if (after.isValid() && after.length() <= 1 && after.blockFormat().boolProperty(QTextFormat::UserProperty))
            continue;
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::PreviousBlock);
        QTextBlockFormat block;
        block.setTopMargin(0);
        block.setBottomMargin(0);
        block.setProperty(QTextFormat::UserProperty, true); // marks the separator
        cursor.setBlockFormat(block);
        QTextCharFormat tiny;
        tiny.setFontPointSize(kSeparatorPointSize);
        cursor.setBlockCharFormat(tiny);
    }
}

// A unit in parentheses ("(mg/L)", "(L/s)") is never broken at its slash: a word joiner after the
// slash takes away the break the line breaker would find there.
void KeepUnitsWhole(QTextDocument& document) {
    static const QRegularExpression unit(QStringLiteral("\\([^()\\s/]+/[^()\\s]+\\)"));
    constexpr QChar kWordJoiner(0x2060);
    QTextCursor hit = document.find(unit);
    while (!hit.isNull()) {
        const int start = hit.selectionStart();
        const int end = hit.selectionEnd();
        const QString text = hit.selectedText();
        int inserted = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'/' || (i + 1 < text.size() && text[i + 1] == kWordJoiner)) continue;
            QTextCursor at(&document);
            at.setPosition(start + static_cast<int>(i) + 1 + inserted);
            at.insertText(QString(kWordJoiner));
            ++inserted;
        }
        hit = document.find(unit, end + inserted);
    }
}

} // namespace

QString BreakLongWords(const QString& text) {
    constexpr QChar kZeroWidthSpace(0x200B);
    QString broken;
    broken.reserve(text.size() + text.size() / kLongestUnbrokenRun);
    int run = 0;
    for (const QChar c : text) {
        // A surrogate pair is never split: its low half continues the character.
        if (run >= kLongestUnbrokenRun && !c.isLowSurrogate()) {
            broken += kZeroWidthSpace;
            run = 0;
        }
        broken += c;
        run = c.isSpace() || c == kZeroWidthSpace || c == u'-' ? 0 : run + 1;
    }
    return broken;
}

QPageSize::PageSizeId PaperForRegion(const QString& region) {
    return region == QLatin1String("United States") || region == QLatin1String("Canada") ? QPageSize::Letter
                                                                                         : QPageSize::A4;
}

ReportDocument::ReportDocument()
    : main_(std::make_unique<QTextDocument>()), header_(std::make_unique<QTextDocument>()),
      footer_(std::make_unique<QTextDocument>()) {}
ReportDocument::~ReportDocument() = default;
ReportDocument::ReportDocument(ReportDocument&&) noexcept = default;
ReportDocument& ReportDocument::operator=(ReportDocument&&) noexcept = default;

std::optional<ReportDocument> ReportDocument::Load(const QString& path) {
    // A template is a few hundred kilobytes of HTML.
    QByteArray bytes;
    if (ReadRegularFile(path, FileLimit{16 * kBytesPerMegabyte, QStringLiteral("report template")}, bytes))
        return std::nullopt;
    const QString html = QString::fromUtf8(bytes);
    if (html.trimmed().isEmpty()) return std::nullopt;
    return FromHtml(html);
}

ReportDocument ReportDocument::FromHtml(const QString& text) {
    QString html = text;
    ReportDocument report;
    report.page_ = ReadPageSetup(html);
    const QString header = TakeRegion(html, kHeaderRegion);
    const QString footer = TakeRegion(html, kFooterRegion);
    const auto style = kStyle.match(html);
    const QString styleText = style.hasMatch() ? style.captured(0) : QString();
    report.main_ = NewDocument(html);
    report.main_->setDocumentMargin(0);
    report.header_ = NewDocument(styleText + header);
    report.footer_ = NewDocument(styleText + footer);
    return report;
}

QTextDocument& ReportDocument::document(Region region) {
    switch (region) {
    case Region::Header:
        return *header_;
    case Region::Footer:
        return *footer_;
    case Region::Main:
        break;
    }
    return *main_;
}

const QTextDocument& ReportDocument::document(Region region) const {
    return const_cast<ReportDocument*>(this)->document(region);
}

void ReportDocument::usePaper(QPageSize::PageSizeId paper) {
    const QSizeF size = QPageSize(paper).size(QPageSize::Millimeter);
    const bool landscape = page_.widthMm > page_.heightMm;
    page_.widthMm = landscape ? size.height() : size.width();
    page_.heightMm = landscape ? size.width() : size.height();
}

QString ReportDocument::plainText(Region region) const { return document(region).toPlainText(); }

int ReportDocument::replaceAll(const QString& placeholder, const QString& text, Region region) {
    if (placeholder.isEmpty()) return 0;
    QTextDocument& doc = document(region);
    int count = 0;
    int from = 0;
    for (;;) {
        QTextCursor hit = doc.find(placeholder, from, QTextDocument::FindCaseSensitively);
        if (hit.isNull()) break;
        const int start = hit.selectionStart();
        hit.insertText(text);
        ++count;
        // Go on after the inserted text, so that a value holding the placeholder is not replaced again.
        from = start + static_cast<int>(text.size());
    }
    if (region == Region::Main) {
        QString title = doc.metaInformation(QTextDocument::DocumentTitle);
        if (title.contains(placeholder))
            doc.setMetaInformation(QTextDocument::DocumentTitle, title.replace(placeholder, text));
    }
    return count;
}

int ReportDocument::find(const QString& text, int from, Region region) const {
    if (text.isEmpty()) return -1;
    const QTextCursor hit = document(region).find(text, from, QTextDocument::FindCaseSensitively);
    return hit.isNull() ? -1 : hit.selectionStart();
}

void ReportDocument::removeRange(int start, int end) {
    if (end <= start) return;
    QTextCursor cursor(main_.get());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

bool ReportDocument::removeBlock(const QString& startMarker, const QString& endMarker, int leadingChars) {
    const int start = find(startMarker);
    if (start < 0) return false;
    const int end = find(endMarker, start + static_cast<int>(startMarker.size()));
    if (end < 0) return false;
    removeRange(std::max(0, start - leadingChars), end + static_cast<int>(endMarker.size()));
    return true;
}

bool ReportDocument::insertImage(int position, const QString& imageFile, double scale, Region region) {
    const QImage image(imageFile);
    if (image.isNull()) return false;
    QTextDocument& doc = document(region);
    const QUrl name(QStringLiteral("report-image:%1").arg(imageFile));
    doc.addResource(QTextDocument::ImageResource, name, image);
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(image.width() * scale);
    format.setHeight(image.height() * scale);
    QTextCursor cursor(&doc);
    cursor.setPosition(position);
    cursor.insertImage(format);
    return true;
}

bool ReportDocument::replaceWithImage(const QString& placeholder, const QString& imageFile, double scale,
                                      Region region) {
    const int at = find(placeholder, 0, region);
    if (at < 0) return false;
    QTextCursor cursor(&document(region));
    cursor.setPosition(at);
    cursor.setPosition(at + static_cast<int>(placeholder.size()), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return insertImage(at, imageFile, scale, region);
}

bool ReportDocument::savePdf(const QString& path, QString* failure) const {
    // The document is made in memory and written whole (SaveWholeFile): a disk that fills part-way
    // leaves the earlier file at `path` as it was, and the failure in the system's words.
    QBuffer file;
    if (!file.open(QIODevice::WriteOnly)) return false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolutionDpi);
        writer.setPageSize(QPageSize(QSizeF(page_.widthMm, page_.heightMm), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(main_->metaInformation(QTextDocument::DocumentTitle));
        writer.setCreator(QStringLiteral("Tarnvale"));
        const double dotsPerMm = kPdfResolutionDpi / kMillimetresPerInch;
        const double contentWidth = (page_.widthMm - page_.leftMm - page_.rightMm) * dotsPerMm;
        const double gap = kRegionGapMm * dotsPerMm;

        SeparateTablesFromFollowingText(*main_);
        KeepUnitsWhole(*main_);
        // The paint device first, then the sizes: text laid out for the screen comes out tiny.
        const QString footerHtml = footer_->toHtml();
        for (QTextDocument* doc : {main_.get(), header_.get(), footer_.get()}) {
            doc->documentLayout()->setPaintDevice(&writer);
        }
        header_->setTextWidth(contentWidth);
        footer_->setTextWidth(contentWidth);
        const double headerHeight = header_->isEmpty() ? 0.0 : header_->size().height() + gap;
        const double footerHeight = footer_->isEmpty() ? 0.0 : footer_->size().height() + gap;
        const double bodyHeight =
            (page_.heightMm - page_.topMm - page_.bottomMm) * dotsPerMm - headerHeight - footerHeight;
        if (contentWidth <= 0 || bodyHeight <= 0) return false;
        main_->setPageSize(QSizeF(contentWidth, bodyHeight));
        PlacePageBreaks(*main_);
        const int pages = main_->pageCount();
        const double left = page_.leftMm * dotsPerMm;
        const double top = page_.topMm * dotsPerMm;
        const double bottom = (page_.heightMm - page_.bottomMm) * dotsPerMm;

        QPainter painter;
        if (!painter.begin(&writer)) return false;
        for (int p = 0; p < pages; ++p) {
            if (p > 0) writer.newPage();
            painter.save();
            painter.translate(left, top);
            header_->drawContents(&painter);
            painter.restore();

            painter.save();
            painter.translate(left, top + headerHeight - p * bodyHeight);
            main_->drawContents(&painter, QRectF(0, p * bodyHeight, contentWidth, bodyHeight));
            painter.restore();

            if (!footer_->isEmpty()) {
                QTextDocument pageFooter;
                pageFooter.documentLayout()->setPaintDevice(&writer);
                pageFooter.setHtml(QString(footerHtml)
                                       .replace(QStringLiteral("@PageNumber@"), QString::number(p + 1))
                                       .replace(QStringLiteral("@PageCount@"), QString::number(pages)));
                pageFooter.setTextWidth(contentWidth);
                painter.save();
                painter.translate(left, bottom - pageFooter.size().height());
                pageFooter.drawContents(&painter);
                painter.restore();
            }
        }
        if (!painter.end()) return false;
    }
    file.close();
    if (const std::optional<QString> problem = SaveWholeFile(path, file.data())) {
        if (failure) *failure = *problem;
        return false;
    }
    return true;
}

} // namespace tarnsize
