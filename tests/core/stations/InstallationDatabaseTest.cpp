#include "core/stations/InstallationDatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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

// A database another program is writing and a damaged one each say so, not that a table is missing.
TEST(InstallationDatabase, ALockedOrDamagedDatabaseSaysSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Sizing.db");
    QString rows = "CREATE TABLE rainfall (entry INTEGER PRIMARY KEY, stateName TEXT, id INTEGER);\n";
    for (int i = 0; i < 400; ++i) // enough rows for the table to span many pages
        rows += QStringLiteral("INSERT INTO rainfall (stateName, id) VALUES ('State number %1 of many', %1);\n").arg(i);
    ASSERT_FALSE(InstallationDatabase::Create(path, rows).has_value());

    {
        QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "writer");
        writer.setDatabaseName(path);
        ASSERT_TRUE(writer.open());
        QSqlQuery lock(writer);
        ASSERT_TRUE(lock.exec("BEGIN EXCLUSIVE"));
        InstallationDatabase db;
        const auto locked = db.open(path);
        ASSERT_TRUE(locked.has_value());
        EXPECT_EQ(locked->text, "The installation database " + path +
                                    " is locked by another program; try again once it has finished.");
        EXPECT_FALSE(db.isOpen());
        lock.exec("ROLLBACK");
        lock.finish();
        writer.close();
    }
    QSqlDatabase::removeDatabase("writer");

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 4 * 4096);
        file.seek(2 * 4096 + 100); // inside the table's pages
        file.write(QByteArray(2000, '\x5A'));
    }
    InstallationDatabase db;
    const auto damaged = db.open(path);
    ASSERT_TRUE(damaged.has_value());
    EXPECT_EQ(damaged->text, "The installation database " + path + " is damaged (database disk image is malformed).");
    EXPECT_FALSE(db.isOpen());
}

TEST(InstallationDatabase, NamesWhatAPathThatIsNoDatabaseFileIs) {
    QTemporaryDir dir;
    InstallationDatabase db;
    const auto folder = db.open(dir.path());
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->text, "The installation database " + dir.path() + " is a folder, not a file.");
    const QString fifo = dir.filePath("Sizing.db");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto pipe = db.open(fifo);
    ASSERT_TRUE(pipe.has_value());
    EXPECT_EQ(pipe->text, "The installation database " + fifo + " is a named pipe (FIFO), not a file.");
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
