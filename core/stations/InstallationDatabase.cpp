#include "core/stations/InstallationDatabase.h"

#include "core/common/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace tarnsize {
namespace {

const QString kDatabaseTitle = QStringLiteral("Installation database");

Message DatabaseError(const QString& text) { return Message{kDatabaseTitle, text, MessageIcon::Critical}; }

// Runs every statement of `sqlText` on `db` in one transaction.
std::optional<Message> RunScript(QSqlDatabase& db, const QString& sqlText, const QString& fileName) {
    if (!db.transaction())
        return DatabaseError(QStringLiteral("Can't start a transaction in ") + fileName + QStringLiteral(": ") +
                             db.lastError().text());
    for (const auto& statement : InstallationDatabase::SplitStatements(sqlText)) {
        QSqlQuery query(db);
        if (!query.prepare(statement.text) || !query.exec()) {
            const QString error = query.lastError().text();
            db.rollback();
            return DatabaseError(fileName + QStringLiteral(", statement at line ") + QString::number(statement.line) +
                                 QStringLiteral(": ") + error);
        }
    }
    if (!db.commit())
        return DatabaseError(QStringLiteral("Can't write ") + fileName + QStringLiteral(": ") + db.lastError().text());
    return std::nullopt;
}

} // namespace

InstallationDatabase::InstallationDatabase()
    : connectionName_(QStringLiteral("tarnsize-installation-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {}

InstallationDatabase::~InstallationDatabase() { close(); }

QString InstallationDatabase::ProblemText(const QSqlError& error, const QString& path) {
    // SQLite's primary result codes (the low byte of an extended code).
    constexpr int kBusy = 5, kLocked = 6, kCorrupt = 11, kNotADatabase = 26;
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xFF;
    if (numeric && (code == kBusy || code == kLocked))
        return QStringLiteral("The installation database %1 is locked by another program; try again once it has "
                              "finished.")
            .arg(path);
    if (numeric && (code == kCorrupt || code == kNotADatabase))
        return QStringLiteral("The installation database %1 is damaged (%2).").arg(path, error.databaseText());
    return QStringLiteral("Can't read the installation database %1: %2").arg(path, error.text());
}

std::optional<Message> InstallationDatabase::open(const QString& path) {
    close();
    const QFileInfo info(path);
    if (FileIsMissing(path))
        return DatabaseError(QStringLiteral("The installation database was not found:\r\n\r\n") + path);
    if (auto reason = NotARegularFile(path))
        return DatabaseError(QStringLiteral("The installation database %1 %2.").arg(path, *reason));
    std::optional<Message> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(info.absoluteFilePath());
        if (!db.open()) {
            failure = DatabaseError(QStringLiteral("Can't open the installation database ") + path +
                                    QStringLiteral(": ") + db.lastError().text());
        } else {
            // Opening reads nothing: the first statement finds a lock or damaged pages. The quick check
            // reads every page of the (small) file.
            QSqlQuery check(db);
            if (!check.exec(QStringLiteral("PRAGMA quick_check(1)"))) {
                failure = DatabaseError(ProblemText(check.lastError(), path));
            } else if (!check.next() || check.value(0).toString() != QLatin1String("ok")) {
                failure = DatabaseError(
                    QStringLiteral("The installation database %1 is damaged (database disk image is malformed).")
                        .arg(path));
            } else if (!db.tables().contains(QStringLiteral("rainfall"))) {
                failure = DatabaseError(QStringLiteral("The installation database has no table \"rainfall\":\r\n\r\n") +
                                        path);
            }
            check.finish();
        }
        if (failure) db.close();
    }
    if (failure) {
        QSqlDatabase::removeDatabase(connectionName_);
        return failure;
    }
    path_ = info.absoluteFilePath();
    return std::nullopt;
}

bool InstallationDatabase::isOpen() const {
    return QSqlDatabase::contains(connectionName_) && QSqlDatabase::database(connectionName_, false).isOpen();
}

void InstallationDatabase::close() {
    if (!QSqlDatabase::contains(connectionName_)) return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    path_.clear();
}

QSqlDatabase InstallationDatabase::connection() const { return QSqlDatabase::database(connectionName_, false); }

QStringList InstallationDatabase::tables() const {
    QStringList names = connection().tables();
    names.sort();
    return names;
}

std::optional<Message> InstallationDatabase::Create(const QString& path, const QString& sqlText) {
    const QFileInfo target(path);
    const QString building = target.absoluteFilePath() + QStringLiteral(".building");
    QFile::remove(building);
    const QString connectionName = QStringLiteral("tarnsize-create-%1").arg(reinterpret_cast<quintptr>(&target), 0, 16);
    std::optional<Message> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(building);
        if (!db.open()) {
            failure = DatabaseError(QStringLiteral("Can't create ") + building + QStringLiteral(": ") +
                                    db.lastError().text());
        } else {
            failure = RunScript(db, sqlText, target.fileName());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (failure) {
        QFile::remove(building);
        return failure;
    }
    QFile::remove(target.absoluteFilePath());
    if (!QFile::rename(building, target.absoluteFilePath())) {
        QFile::remove(building);
        return DatabaseError(QStringLiteral("Can't write ") + target.absoluteFilePath());
    }
    return std::nullopt;
}

QList<InstallationDatabase::Statement> InstallationDatabase::SplitStatements(const QString& sqlText) {
    QList<Statement> statements;
    QString current;
    int line = 1;
    int startLine = 0;
    QChar quote; // inside '...' or "..." when not null
    for (qsizetype i = 0; i < sqlText.size(); ++i) {
        const QChar c = sqlText.at(i);
        if (quote.isNull() && c == QLatin1Char('-') && i + 1 < sqlText.size() &&
            sqlText.at(i + 1) == QLatin1Char('-')) {
            while (i < sqlText.size() && sqlText.at(i) != QLatin1Char('\n')) ++i;
            --i; // the line break is handled by the next turn
            continue;
        }
        if (c == QLatin1Char('\n')) ++line;
        if (quote.isNull() && c == QLatin1Char(';')) {
            const QString text = current.trimmed();
            if (!text.isEmpty()) statements.push_back({text, startLine});
            current.clear();
            startLine = 0;
            continue;
        }
        if (quote.isNull() && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
            quote = c;
        } else if (!quote.isNull() && c == quote) {
            quote = QChar(); // a doubled quote closes and reopens: the text is kept either way
        }
        if (startLine == 0 && !c.isSpace()) startLine = line;
        current += c;
    }
    const QString text = current.trimmed();
    if (!text.isEmpty()) statements.push_back({text, startLine});
    return statements;
}

} // namespace tarnsize
