/*
 * Holds a report template as three rich-text documents, for header, footer and body, together with
 * the page orientation, margins in twips and the pictures to place on pages. Load splits one HTML
 * file into these regions at region comments and reads an optional page comment. The report
 * builders then edit the documents through the static text and table helpers and find tables in
 * the body only. savePdf paints Letter pages: the header at the top margin, the footer ending at
 * the bottom margin, a slice of the body between them and the pictures last.
 */
#include "reports/DesignTableTemplate.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include <cmath>

namespace tarnsize {

namespace {

constexpr int kPdfResolution = 300;        // dots per inch of the painted pages
constexpr double kPointsPerInch = 72.0;
constexpr int kRegionGapTwips = 120;       // space between the header or footer and the body

// Depth first, so each table comes before the tables nested in it.
void CollectTables(QTextFrame* frame, QList<QTextTable*>& out) {
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) out.append(table);
        CollectTables(child, out);
    }
}

// Twips divided by twips per inch give inches, which are multiplied by the 300 dots per inch of
// the PDF.
double Pixels(double twips) { return twips / DesignTableTemplate::kTwipsPerInch * kPdfResolution; }

}  // namespace

std::unique_ptr<DesignTableTemplate> DesignTableTemplate::Load(const QString& path, QString* problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem) *problem = QStringLiteral("The template %1 cannot be read.").arg(path);
        return nullptr;
    }
    const QString text = QString::fromUtf8(file.readAll());
    std::unique_ptr<DesignTableTemplate> result(new DesignTableTemplate);

    // Example: "<!-- page: landscape margins 720 720 720 720 -->". Margins are read in the order
    // left, top, right, bottom, matching their use in savePdf. Only the first match counts;
    // without one, the defaults stay.
    static const QRegularExpression pageComment(
        QStringLiteral("<!--\\s*page:\\s*(portrait|landscape)(?:\\s+margins\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+))?\\s*-->"));
    if (const QRegularExpressionMatch m = pageComment.match(text); m.hasMatch()) {
        result->landscape_ = m.captured(1) == QLatin1String("landscape");
        if (!m.captured(2).isEmpty()) {
            for (int i = 0; i < 4; ++i) result->margins_[i] = m.captured(2 + i).toInt();
        }
    }
    // With region comments, text before the first one is dropped and repeated regions are joined
    // in order. Without any, the whole file is the body.
    static const QRegularExpression regionComment(QStringLiteral("<!--\\s*region:\\s*(header|footer|body)\\s*-->"));
    QString regions[3];  // header, footer, body
    QRegularExpressionMatchIterator it = regionComment.globalMatch(text);
    QList<QRegularExpressionMatch> marks;
    while (it.hasNext()) marks.append(it.next());
    if (marks.isEmpty()) {
        regions[2] = text;
    } else {
        for (qsizetype i = 0; i < marks.size(); ++i) {
            const qsizetype start = marks[i].capturedEnd();
            const qsizetype end = i + 1 < marks.size() ? marks[i + 1].capturedStart() : text.size();
            const QString name = marks[i].captured(1);
            const int index = name == QLatin1String("header") ? 0 : name == QLatin1String("footer") ? 1 : 2;
            regions[index] += text.mid(start, end - start);
        }
    }
    // Only the body is required; an empty header or footer takes no room on the page.
    if (regions[2].trimmed().isEmpty()) {
        if (problem) *problem = QStringLiteral("The template %1 has no body.").arg(path);
        return nullptr;
    }
    result->header_.setHtml(regions[0]);
    result->footer_.setHtml(regions[1]);
    result->body_.setHtml(regions[2]);
    for (QTextDocument* d : {&result->header_, &result->footer_, &result->body_}) {
        d->setDocumentMargin(0);
        d->setUndoRedoEnabled(false);  // a built document is never undone: no history of its edits
    }
    return result;
}

// The same search and replace with no preceding characters removed.
int DesignTableTemplate::ReplaceAll(QTextDocument& document, const QString& placeholder, const QString& text) {
    return ReplaceWithPreceding(document, placeholder, 0, text);
}

// Search is case-sensitive. Each hit is replaced, along with up to `before` characters ahead of it
// (clamped at the document start), by text in the format of the placeholder's first character. The
// next search starts after the inserted text, so a replacement holding the placeholder does not
// loop. An empty placeholder is refused for the same reason. Returns the number of hits. Example:
// "a: @x@" with before 2 becomes "a" followed by the text.
int DesignTableTemplate::ReplaceWithPreceding(QTextDocument& document, const QString& placeholder, int before,
                                              const QString& text) {
    if (placeholder.isEmpty()) return 0;
    int count = 0;
    QTextCursor found = document.find(placeholder, 0, QTextDocument::FindCaseSensitively);
    while (!found.isNull()) {
        const int start = std::max(0, found.selectionStart() - before);
        QTextCursor edit(&document);
        edit.setPosition(found.selectionStart());
        edit.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        const QTextCharFormat format = edit.charFormat();
        edit.setPosition(start);
        edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        edit.insertText(text, format);
        ++count;
        found = document.find(placeholder, edit.position(), QTextDocument::FindCaseSensitively);
    }
    return count;
}

QList<QTextTable*> DesignTableTemplate::tables() {
    QList<QTextTable*> out;
    CollectTables(body_.rootFrame(), out);
    return out;
}

// Returns the first body table, in CollectTables order, whose first cell (or any cell) contains
// the marker, or nullptr.
QTextTable* DesignTableTemplate::findTable(const QString& marker, bool firstCellOnly) {
    for (QTextTable* table : tables()) {
        if (firstCellOnly) {
            if (CellText(table, 0, 0).contains(marker)) return table;
            continue;
        }
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                if (CellText(table, r, c).contains(marker)) return table;
            }
        }
    }
    return nullptr;
}

// Returns an invalid cell as empty. Paragraphs inside a cell come back joined by
// QChar::ParagraphSeparator, as selectedText gives them.
QString DesignTableTemplate::CellText(QTextTable* table, int row, int column) {
    const QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid()) return {};
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// The new text takes the format at the cell's first position, so mixed formatting within the cell
// is lost. An invalid cell is ignored.
void DesignTableTemplate::SetCellText(QTextTable* table, int row, int column, const QString& text) {
    const QTextTableCell cell = table->cellAt(row, column);
    if (!cell.isValid()) return;
    QTextCursor cursor = cell.firstCursorPosition();
    const QTextCharFormat format = cursor.charFormat();
    cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.insertText(text, format);
}

// The target cell takes the source cell's format, and all its text takes the block and character
// format at the source's first position.
void DesignTableTemplate::CopyRowFormat(QTextTable* table, int from, int to) {
    for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell source = table->cellAt(from, c);
        QTextTableCell target = table->cellAt(to, c);
        if (!source.isValid() || !target.isValid()) continue;
        const QTextCursor model = source.firstCursorPosition();
        target.setFormat(source.format());
        QTextCursor cursor = target.firstCursorPosition();
        cursor.setPosition(target.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        cursor.setBlockFormat(model.blockFormat());
        cursor.setBlockCharFormat(model.charFormat());
        cursor.setCharFormat(model.charFormat());
    }
}

// Every occurrence in every cell is removed, and only cells containing the marker are rewritten.
void DesignTableTemplate::DeleteMarker(QTextTable* table, const QString& marker) {
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QString text = CellText(table, r, c);
            if (text.contains(marker)) SetCellText(table, r, c, QString(text).remove(marker));
        }
    }
}

// Only the header is read here, to check that the image can be read. The picture is stored and
// drawn during savePdf.
bool DesignTableTemplate::addPagePicture(const QString& path, int page, double xTwips, double yTwips, double scale) {
    if (path.isEmpty() || QImageReader(path).size().isEmpty()) return false;
    pictures_.append(PagePicture{path, page, xTwips, yTwips, scale});
    return true;
}

// The writer lives in its own scope so the PDF is finished when it is destroyed, before the
// existence check at the end.
bool DesignTableTemplate::savePdf(const QString& path, const QString& title) {
    const double pageWidth = landscape_ ? kLetterHeightTwips : kLetterWidthTwips;
    const double pageHeight = landscape_ ? kLetterWidthTwips : kLetterHeightTwips;
    {
        QPdfWriter writer(path);
        writer.setResolution(kPdfResolution);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tarnsize"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                         landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&writer)) {
            // A page that could not start leaves no partial file behind.
            QFile::remove(path);
            return false;
        }
        const double width = Pixels(pageWidth - margins_[0] - margins_[2]);
        // Text is measured on the 300 dpi writer so that the layout matches what is painted.
        for (QTextDocument* d : {&header_, &footer_, &body_}) d->documentLayout()->setPaintDevice(&writer);
        // The body takes its width from its page size below: setting both would lay it out twice.
        for (QTextDocument* d : {&header_, &footer_}) d->setTextWidth(width);
        const double headerHeight = header_.isEmpty() ? 0 : header_.size().height() + Pixels(kRegionGapTwips);
        const double footerHeight = footer_.isEmpty() ? 0 : footer_.size().height() + Pixels(kRegionGapTwips);
        const double bodyTop = Pixels(margins_[1]) + headerHeight;
        const double bodyHeight = Pixels(pageHeight - margins_[1] - margins_[3]) - headerHeight - footerHeight;
        // The page height splits the body into pages, and pageCount follows from it.
        body_.setPageSize(QSizeF(width, bodyHeight));
        const int pages = body_.pageCount();
        for (int page = 0; page < pages; ++page) {
            if (page > 0) writer.newPage();
            painter.save();
            painter.translate(Pixels(margins_[0]), Pixels(margins_[1]));
            header_.drawContents(&painter);
            painter.restore();
            painter.save();
            // The footer's bottom edge sits on the bottom margin.
            painter.translate(Pixels(margins_[0]), Pixels(pageHeight - margins_[3]) - footer_.size().height());
            footer_.drawContents(&painter);
            painter.restore();
            painter.save();
            // Each page shows the body slice from page × bodyHeight, shifted up into the space
            // between header and footer.
            painter.translate(Pixels(margins_[0]), bodyTop - page * bodyHeight);
            body_.drawContents(&painter, QRectF(0, page * bodyHeight, width, bodyHeight));
            painter.restore();
            for (const PagePicture& picture : pictures_) {
                if (picture.page != page) continue;
                // Image pixels are drawn as points, then scaled. Example: a 1000-pixel-wide image
                // at 0.3 gives 300 points, which is 1250 dots or about 4.17 inches.
                const QImage image(picture.path);
                const QSizeF size(image.width() * picture.scale / kPointsPerInch * kPdfResolution,
                                  image.height() * picture.scale / kPointsPerInch * kPdfResolution);
                painter.drawImage(QRectF(QPointF(Pixels(picture.xTwips), Pixels(picture.yTwips)), size), image);
            }
        }
        painter.end();
    }
    // Success means the file exists after the writer closed.
    return QFile::exists(path);
}

}  // namespace tarnsize
