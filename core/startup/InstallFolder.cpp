#include "core/startup/InstallFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarnsize {
namespace {

const QString kOption = QStringLiteral("--install-dir");

QString Absolute(const QString& folder) { return QDir::cleanPath(QDir::current().absoluteFilePath(folder)); }

} // namespace

InstallFolder InstallFolder::Resolve(const QStringList& arguments, const QString& tarnsizeHome,
                                     const QString& programFolder) {
    InstallFolder result;
    QString chosen = programFolder;
    bool optionWithoutValue = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == kOption) {
            if (i + 1 < arguments.size()) {
                chosen = arguments.at(++i);
                result.source_ = Source::CommandLine;
                optionWithoutValue = false;
            } else {
                optionWithoutValue = true;
            }
        } else if (arg.startsWith(kOption + QLatin1Char('='))) {
            chosen = arg.mid(kOption.size() + 1);
            result.source_ = Source::CommandLine;
            optionWithoutValue = chosen.isEmpty();
        }
    }
    if (optionWithoutValue) {
        result.error_ = Message{QStringLiteral("Installation folder"),
                                QStringLiteral("The option --install-dir needs a folder."), MessageIcon::Critical};
        return result;
    }
    if (result.source_ != Source::CommandLine && !tarnsizeHome.isEmpty()) {
        chosen = tarnsizeHome;
        result.source_ = Source::Environment;
    }
    result.path_ = Absolute(chosen);
    if (!QFileInfo(result.path_).isDir()) {
        const QString origin = result.source_ == Source::CommandLine   ? QStringLiteral("--install-dir")
                               : result.source_ == Source::Environment ? QStringLiteral("TARNSIZE_HOME")
                                                                       : QStringLiteral("the program folder");
        result.error_ = Message{QStringLiteral("Installation folder"),
                                QStringLiteral("Installation folder not found: ") + result.path_ +
                                    QStringLiteral(" (from ") + origin + QLatin1Char(')'),
                                MessageIcon::Critical};
    }
    return result;
}

InstallFolder InstallFolder::ResolveForThisProgram() {
    return Resolve(QCoreApplication::arguments().mid(1), qEnvironmentVariable("TARNSIZE_HOME"),
                   QCoreApplication::applicationDirPath());
}

InstallFolder InstallFolder::At(const QString& folder) {
    InstallFolder result;
    result.path_ = Absolute(folder);
    return result;
}

QString InstallFolder::filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

QString InstallFolder::rainfallFolder() const { return filePath(QStringLiteral("Rainfall")); }

QString InstallFolder::databasePath() const { return filePath(QStringLiteral("Sizing.db")); }

QStringList InstallFolder::WithoutInstallDirOption(const QStringList& arguments) {
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == kOption) {
            ++i; // its value
        } else if (!arg.startsWith(kOption + QLatin1Char('='))) {
            rest << arg;
        }
    }
    return rest;
}

} // namespace tarnsize
