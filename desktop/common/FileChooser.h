#pragma once
// The common file dialogs as the windows use them. The desktop program asks through QFileDialog;
// tests stand in with the answers a user would give. An empty answer is a cancelled dialog.
#include <QString>
#include <QStringList>

class QWidget;

namespace tarnsize {

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& fileOrFolder,
                                 const QString& filter) = 0;
};

// Answers from a queue (tests): each call takes the next answer, "" when none is left, and the
// titles, start folders and filters asked are kept.
class ScriptedFileChooser final : public FileChooser {
public:
    QString openFileName(QWidget*, const QString& title, const QString& folder, const QString& filter) override {
        return answer(title, folder, filter);
    }
    QString saveFileName(QWidget*, const QString& title, const QString& fileOrFolder, const QString& filter) override {
        return answer(title, fileOrFolder, filter);
    }
    QStringList answers;
    QStringList titles;
    QStringList folders;
    QStringList filters;

private:
    QString answer(const QString& title, const QString& folder, const QString& filter) {
        titles.push_back(title);
        folders.push_back(folder);
        filters.push_back(filter);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

} // namespace tarnsize
