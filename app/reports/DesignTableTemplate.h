#pragma once
// A design-table document while it is built: an HTML template read into three rich-text documents
// (the header painted at the top of every page, the footer at the bottom, the body flowing over the
// pages), edited by placeholder and by marked table, and saved as PDF on US Letter pages.
//
// Template file: UTF-8 HTML in regions opened by comment lines
//   <!-- page: portrait|landscape margins LEFT TOP RIGHT BOTTOM -->   (margins in twips)
//   <!-- region: header -->  ...  <!-- region: footer -->  ...  <!-- region: body -->  ...
// A template without region comments is all body; without a page comment it is portrait with 1080
// twips margins.
#include <QList>
#include <QString>
#include <QTextDocument>

#include <memory>
#include <optional>

class QTextTable;

namespace tarnsize {

class DesignTableTemplate {
public:
    static constexpr double kTwipsPerInch = 1440.0;
    static constexpr int kLetterWidthTwips = 12240;   // 8.5 in
    static constexpr int kLetterHeightTwips = 15840;  // 11 in

    // Reads `path`; nothing (and `problem` set) when it is missing or not a template.
    static std::unique_ptr<DesignTableTemplate> Load(const QString& path, QString* problem);

    QTextDocument& body() { return body_; }
    QTextDocument& header() { return header_; }
    QTextDocument& footer() { return footer_; }
    bool landscape() const { return landscape_; }
    int leftMarginTwips() const { return margins_[0]; }
    int topMarginTwips() const { return margins_[1]; }
    int rightMarginTwips() const { return margins_[2]; }
    int bottomMarginTwips() const { return margins_[3]; }

    // Replaces every occurrence of `placeholder` in `document` by `text` (keeping the character
    // format of the placeholder) and returns the count; the search goes on after each replacement.
    static int ReplaceAll(QTextDocument& document, const QString& placeholder, const QString& text);
    // Replaces the `before` characters in front of each occurrence and the placeholder itself.
    static int ReplaceWithPreceding(QTextDocument& document, const QString& placeholder, int before, const QString& text);

    // The body's tables in document order (nested tables after their parent).
    QList<QTextTable*> tables();
    // The first body table with `marker` in its first cell (`firstCellOnly`) or in any cell.
    QTextTable* findTable(const QString& marker, bool firstCellOnly);

    // Cell text and its replacement (0-based row and column); the new text keeps the format of the
    // cell's first character.
    static QString CellText(QTextTable* table, int row, int column);
    static void SetCellText(QTextTable* table, int row, int column, const QString& text);
    // Gives the cells of row `to` the cell, paragraph and character formats of row `from` (rows
    // inserted into a template table start unformatted).
    static void CopyRowFormat(QTextTable* table, int from, int to);
    // Removes `marker` from every cell of `table`.
    static void DeleteMarker(QTextTable* table, const QString& marker);

    // A picture at a fixed place on page `page` (0-based), `scale` of its natural size (one image
    // pixel is one point at scale 1). False when the file cannot be read as a picture.
    bool addPagePicture(const QString& path, int page, double xTwips, double yTwips, double scale);

    // Paints every page (header, body part, footer, pictures) into a PDF at `path`. False when the
    // file cannot be written; no file is left then.
    bool savePdf(const QString& path, const QString& title);

private:
    DesignTableTemplate() = default;

    struct PagePicture {
        QString path;
        int page = 0;
        double xTwips = 0, yTwips = 0, scale = 1;
    };

    QTextDocument body_, header_, footer_;
    bool landscape_ = false;
    int margins_[4] = {1080, 1080, 1080, 1080};
    QList<PagePicture> pictures_;
};

}  // namespace tarnsize
