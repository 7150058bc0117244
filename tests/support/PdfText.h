#pragma once
// A PDF read back as text by pdftotext (poppler-utils) with its layout kept, for every test that reads
// a document it made. A pdftotext that is missing, fails or takes too long fails the calling test
// instead of giving an empty text that a test of absence would pass on.
#include <QChar>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace tarnsize::testing {

// The text of `pdf`, pages `firstPage` to `lastPage` (1-based; 0: from the first, to the last), with the
// typographic ligatures of the fonts spelled out ("ﬀ" reads "ff", "ﬁ" "fi").
inline QString PdfText(const QString& pdf, int firstPage = 0, int lastPage = 0) {
    QStringList arguments;
    if (firstPage > 0) arguments << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0) arguments << QStringLiteral("-l") << QString::number(lastPage);
    arguments << QStringLiteral("-layout") << pdf << QStringLiteral("-");
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "pdftotext did not finish on " << pdf.toStdString() << " (poppler-utils is needed)";
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString() << ": "
                      << process.readAllStandardError().toStdString();
        return {};
    }
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    static const struct {
        char16_t ligature;
        const char* letters;
    } kLigatures[] = {{0xFB00, "ff"},  {0xFB01, "fi"}, {0xFB02, "fl"}, {0xFB03, "ffi"},
                      {0xFB04, "ffl"}, {0xFB05, "st"}, {0xFB06, "st"}};
    for (const auto& l : kLigatures) text.replace(QChar(l.ligature), QLatin1String(l.letters));
    return text;
}

} // namespace tarnsize::testing
