#include "core/stations/InstallationDatabase.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnsize {
namespace {

const QString kCatalogue = QStringLiteral(
    "-- a comment; with a semicolon\n"
    "CREATE TABLE rainfall (entry INTEGER PRIMARY KEY, stateName TEXT, id INTEGER);\n"
    "INSERT INTO rainfall (stateName, id) VALUES ('Semi;colon -- not a comment', 42), ('O''Hara', 7);\n");

int RowCount(const InstallationDatabase& db) {
    QSqlQuery q(db.connection());
    EXPECT_TRUE(q.prepare("SELECT COUNT(*) FROM rainfall") && q.exec() && q.next());
    return q.value(0).toInt();
}

TEST(InstallationDatabase, IsBuiltFromASqlTextAndOpenedOnce) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Sizing.db");
    ASSERT_FALSE(InstallationDatabase::Create(path, kCatalogue).has_value());

    InstallationDatabase db;
    ASSERT_FALSE(db.open(path).has_value());
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(RowCount(db), 2);
    QSqlQuery q(db.connection());
    ASSERT_TRUE(q.prepare("SELECT stateName FROM rainfall WHERE id = ?"));
    q.addBindValue(QStringLiteral("0042")); // numbers compare by value
    ASSERT_TRUE(q.exec() && q.next());
    EXPECT_EQ(q.value(0).toString(), "Semi;colon -- not a comment");

    // Two objects hold two connections: closing one leaves the other open.
    InstallationDatabase other;
    ASSERT_FALSE(other.open(path).has_value());
    other.close();
    EXPECT_FALSE(other.isOpen());
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(RowCount(db), 2);
}

TEST(InstallationDatabase, AMissingFileIsReportedAndNotCreated) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Sizing.db");
    InstallationDatabase db;
    const auto failure = db.open(path);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->text.contains(path));
    EXPECT_EQ(failure->icon, MessageIcon::Critical);
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(QFile::exists(path));
}

TEST(InstallationDatabase, AFileWithoutTheStationTableIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Other.db");
    ASSERT_FALSE(InstallationDatabase::Create(path, "CREATE TABLE something (x);").has_value());
    InstallationDatabase db;
    const auto failure = db.open(path);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->text.contains("rainfall"));
    EXPECT_FALSE(db.isOpen());
}

TEST(InstallationDatabase, AFailingStatementNamesItsLineAndLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Sizing.db");
    ASSERT_FALSE(InstallationDatabase::Create(path, kCatalogue).has_value());
    const auto failure = InstallationDatabase::Create(path, kCatalogue + "\n\nINSERT INTO nowhere VALUES (1);\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->text.contains("line 6")) << failure->text.toStdString();
    InstallationDatabase db;
    ASSERT_FALSE(db.open(path).has_value());
    EXPECT_EQ(RowCount(db), 2);
}

TEST(InstallationDatabase, SplitsStatementsOutsideQuotesAndComments) {
    const auto statements = InstallationDatabase::SplitStatements(kCatalogue + "  ;  \n");
    ASSERT_EQ(statements.size(), 2);
    EXPECT_EQ(statements[0].line, 2);
    EXPECT_TRUE(statements[0].text.startsWith("CREATE TABLE"));
    EXPECT_EQ(statements[1].line, 3);
    EXPECT_TRUE(statements[1].text.endsWith("('O''Hara', 7)"));
}

} // namespace
} // namespace tarnsize
