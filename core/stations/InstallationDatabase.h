#pragma once
// The installation database Sizing.db (SQLite through Qt SQL): the station catalogue "rainfall" and the
// four dimension tables "dimQuarnell$", "dimDostra", "dimPellory$", "dimQlt$". The program opens it once
// at start-up and keeps it open until it ends; every window and command shares this one object, which
// its owner creates (no global connection). Queries go through prepared statements only.
#include "core/common/Message.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarnsize {

class InstallationDatabase {
public:
    InstallationDatabase();
    ~InstallationDatabase(); // closes the connection
    InstallationDatabase(const InstallationDatabase&) = delete;
    InstallationDatabase& operator=(const InstallationDatabase&) = delete;

    // Opens the database file at `path` read-write. Fails with a critical message naming the file when
    // the file does not exist (no empty database is created in its place) or is no regular file (a
    // folder, a named pipe, a link loop), cannot be opened, is locked by another program (after the
    // driver's wait), is damaged (its pages fail SQLite's quick check), or lacks the table "rainfall".
    // An open database is closed first.
    std::optional<Message> open(const QString& path);

    // What a failed statement says of the database file `path`: "<path> is locked by another program"
    // (SQLite busy or locked), "<path> is damaged (database disk image is malformed)" (corrupt, or not
    // a database), else "Can't read <path>: " and SQLite's text.
    static QString ProblemText(const QSqlError& error, const QString& path);
    bool isOpen() const;
    void close();
    const QString& path() const { return path_; }

    // The one connection, for the catalogue and the dimension window (invalid while closed).
    QSqlDatabase connection() const;

    // The names of the tables present (sorted).
    QStringList tables() const;

    // Builds a new database file at `path` from a SQL text (statements ending in ";", "--" comments,
    // quotes respected), replacing an existing file only when every statement succeeded. Returns a
    // message naming the statement's line and SQLite's error on failure.
    static std::optional<Message> Create(const QString& path, const QString& sqlText);

    // The statements of a SQL text, comments removed, each without its closing ";" (empty ones
    // dropped), each with the line number on which it starts.
    struct Statement {
        QString text;
        int line = 0;
    };
    static QList<Statement> SplitStatements(const QString& sqlText);

private:
    QString connectionName_;
    QString path_;
};

} // namespace tarnsize
