// The help files, documents and pictures as the build lays them out beside the programs: every file
// the program can open from the side panel and the help exists for every distributor, every help
// topic the program asks for is an anchor of its help file, and the documents carry the sample
// project's real results.
#include "core/startup/EditionSettings.h"
#include "core/startup/HelpFiles.h"
#include "support/PdfText.h"
#include "support/SampleSummary.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarnsize {
namespace {

const QString kBin = QStringLiteral(TARNSIZE_BIN_DIR);
const QString kSource = QStringLiteral(TARNSIZE_SOURCE_DIR);

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The anchors a help window sees in `html` (QTextDocument's reading, as QTextBrowser shows it).
QSet<QString> AnchorsOf(const QString& html) {
    QTextDocument doc;
    doc.setHtml(html);
    QSet<QString> anchors;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (const QString& n : b.blockFormat().property(QTextFormat::AnchorName).toStringList()) anchors.insert(n);
        for (auto it = b.begin(); !it.atEnd(); ++it)
            for (const QString& n : it.fragment().charFormat().anchorNames()) anchors.insert(n);
    }
    return anchors;
}

// Every help topic number the program's windows ask for: the topics of the help rule, and every
// showHelpTopic(N) or showHelpTopic(kHelp...) in the program's source.
QSet<int> TopicsAskedFor() {
    const QList<int> listed = HelpTopics();
    QSet<int> topics(listed.begin(), listed.end());
    const QMap<QString, int> named{{"kHelpContents", kHelpContents},
                                   {"kHelpApplications", kHelpApplications},
                                   {"kHelpMethodology", kHelpMethodology},
                                   {"kHelpDisclaimer", kHelpDisclaimer}};
    static const QRegularExpression call(QStringLiteral("showHelpTopic\\(\\s*(\\d+|kHelp\\w+)\\s*\\)"));
    for (QDirIterator it(kSource + "/app", {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        for (auto m = call.globalMatch(ReadText(it.next())); m.hasNext();) {
            const QString arg = m.next().captured(1);
            topics.insert(named.contains(arg) ? named.value(arg) : arg.toInt());
        }
    }
    return topics;
}

// Every help file name the help rule gives, with a distributor and region that choose it.
QMap<QString, QPair<QString, QString>> HelpFilesChosen() {
    QMap<QString, QPair<QString, QString>> chosen;
    const QStringList distributors =
        EditionSettings::Distributors() + QStringList{"Ordwin", "Masquel", "Tovrane", "Wendmoor", "Pimsett"};
    for (const QString& d : distributors)
        for (const char* region : {"Canada", "United States", "Europe", "Australia", "Asia"})
            if (const QString name = HelpFileName(d, region); !name.isEmpty()) chosen.insert(name, {d, region});
    return chosen;
}

TEST(InstalledHelp, EveryHelpFileTheProgramCanChooseIsInstalledWithEveryTopicAskedFor) {
    const auto chosen = HelpFilesChosen();
    ASSERT_EQ(chosen.size(), 6);
    const QSet<int> topics = TopicsAskedFor();
    for (auto it = chosen.begin(); it != chosen.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString() + " (" + it.value().first.toStdString() + ", " +
                     it.value().second.toStdString() + ")");
        const QString html = ReadText(kBin + "/" + it.key());
        ASSERT_FALSE(html.isEmpty()) << "missing or empty";
        const QSet<QString> anchors = AnchorsOf(html);
        for (int topic : topics)
            EXPECT_TRUE(anchors.contains(HelpTopicAnchor(topic))) << "no anchor for topic " << topic;
        // Every link inside the guide leads to an anchor of it, and every value was filled in.
        static const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(anchors.contains(target)) << "link to #" << target.toStdString();
        }
        EXPECT_FALSE(html.contains(QRegularExpression("@[A-Z_]+@")));
        EXPECT_FALSE(html.contains("<!--IF"));
    }
}

TEST(InstalledHelp, EachHelpFileSpeaksForItsOwnDistributor) {
    // help file, brand, company line of its contact texts, text only its edition has
    const struct {
        const char* file;
        const char* brand;
        const char* company;
        const char* own;
        const char* absent;
    } cases[] = {
        {"DostraCD.html", "Tarnvale for Kavelint", "Brennex Stormwater Systems Ltd.", "Step 7 - Simulate", "QLT 300"},
        {"quarnellcd.html", "Tarnvale for Brennex", "Quarnell Water Products LLC", "BRX 450i", "Step 7 - Simulate"},
        {"PelloryCD.html", "Tarnvale for Brennex", "Pellory Precast Inc.", "QLT 300", "Road &amp; Hardstand"},
        {"zumbritcd.html", "Tarnvale for Zumbrit", "Brennex Stormwater Systems Ltd.", "ZMV 14000", "BRX 300"},
        {"kavelintcd.html", "Tarnvale for Kavelint", "Brennex Stormwater Systems Ltd.", "BRX 60", "Step 7 - Simulate"},
        {"OrlacqCD.html", "Tarnvale for Brennex", "Brennex Stormwater Systems Ltd.", "BRX 14000", "Kavelint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString html = ReadText(kBin + "/" + c.file);
        EXPECT_TRUE(html.contains(c.brand));
        EXPECT_TRUE(html.contains(c.company));
        EXPECT_TRUE(html.contains(c.own));
        EXPECT_FALSE(html.contains(c.absent));
    }
    // The list the build writes the help files from is the help rule's list.
    for (const HelpEdition& e : HelpEditions()) EXPECT_EQ(HelpFileName(e.distributor, e.region), e.fileName);
    EXPECT_EQ(HelpEditions().size(), HelpFilesChosen().size());
}

TEST(InstalledDocuments, EveryDocumentAndPictureTheProgramOpensIsInstalled) {
    QStringList files = SidePanelDocuments() + ReferenceDocuments();
    // Files the windows name by a literal path in the installation folder ("/Manual.pdf" and the like).
    static const QRegularExpression literal(QStringLiteral("\"/([^\"/]+\\.(?:pdf|doc|html|jpg|png|svg))\""));
    for (QDirIterator it(kSource + "/app", {"*.cpp"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        for (auto m = literal.globalMatch(ReadText(it.next())); m.hasNext();) {
            const QString name = m.next().captured(1);
            if (!name.startsWith("temp")) files << name; // working files are made by runs
        }
    files << "affiliatelogo.jpg";
    files.removeDuplicates();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(kBin + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(4);
        if (name.endsWith(".pdf")) {
            EXPECT_EQ(head, "%PDF");
        }
    }
    for (const char* picture :
         {"Pictures/banner1.svg", "Pictures/banner2.svg", "Pictures/banner3.svg", "Pictures/home.svg",
          "Pictures/affiliate-dostra.svg", "Pictures/affiliate-quarnell.svg", "affiliatelogo.jpg"}) {
        EXPECT_FALSE(QImage(kBin + "/" + picture).isNull()) << picture;
    }
}

using tarnsize::testing::PdfText;

// The worked example prints the sample run's own numbers: every model's row of the run's JSON result
// (written by the build) appears in the worksheet and the technical manual, the recommended model named.
TEST(InstalledDocuments, TheWorkedExampleShowsTheSampleRunsResults) {
    QFile json(kBin + "/../docs/sample-run.json");
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonObject run = QJsonDocument::fromJson(json.readAll()).object();
    const QJsonArray models = run.value("models").toArray();
    ASSERT_EQ(models.size(), 12);
    // The build's run is the sample's pinned one (tests/support/data/sample_summary.json), to the digits the
    // command line prints: whole per cent, the continuity error to six significant digits.
    const testing::SampleSummary pinned = testing::SampleSummary::Read();
    ASSERT_TRUE(pinned.valid) << pinned.Path().toStdString();
    ASSERT_EQ(models.size(), pinned.models.size());
    for (qsizetype i = 0; i < models.size(); ++i) {
        const QJsonObject m = models[i].toObject();
        EXPECT_EQ(m.value("name").toString(), pinned.models[i].name);
        EXPECT_EQ(m.value("tssRemoval").toDouble(), testing::WholePercentOf(pinned.models[i].tssRemoval)) << i;
        EXPECT_EQ(m.value("runoffTreated").toDouble(), testing::WholePercentOf(pinned.models[i].runoffTreated)) << i;
    }
    EXPECT_EQ(run.value("recommended").toString(), pinned.recommended);
    EXPECT_NEAR(run.value("continuityError").toDouble(), pinned.continuityError,
                1e-5 * std::max(1.0, std::abs(static_cast<double>(pinned.continuityError))));
    for (const char* document : {"TSS Worksheet.pdf", "Technical Manual.pdf"}) {
        SCOPED_TRACE(document);
        const QString text = PdfText(kBin + "/" + document);
        ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
        for (const QJsonValue& v : models) {
            const QJsonObject m = v.toObject();
            const QRegularExpression row(QStringLiteral("\\n\\s*%1\\s+%2\\s+%3\\s+%4\\s*\\n")
                                             .arg(QRegularExpression::escape(m.value("name").toString()))
                                             .arg(qRound(m.value("treatedFlow").toDouble() * 1000))
                                             .arg(m.value("tssRemoval").toDouble())
                                             .arg(m.value("runoffTreated").toDouble()));
            EXPECT_TRUE(text.contains(row)) << m.value("name").toString().toStdString();
        }
        // The reasoning states the recommended model's own removal and treated volume.
        for (const QJsonValue& v : models) {
            const QJsonObject m = v.toObject();
            if (m.value("name") != run.value("recommended")) continue;
            EXPECT_TRUE(text.contains(
                QRegularExpression(QStringLiteral("removes\\s+%1\\s+%\\s+of the annual TSS load and treats\\s+%2\\s+%")
                                       .arg(m.value("tssRemoval").toDouble())
                                       .arg(m.value("runoffTreated").toDouble()))));
        }
    }
}

} // namespace
} // namespace tarnsize
