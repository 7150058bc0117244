#pragma once
// The desktop program's main window over a private copy of the built installation, as window tests
// use it: messages recorded (the answer to questions is preset), file dialogs answered from a
// queue, web pages and documents "opened" into a list. Tests drive it with QTest as a user would.
#include "desktop/common/FileChooser.h"
#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/startup/InstallFolder.h"
#include "core/startup/StartupSession.h"
#include "desktop/wizard/MainWindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace tarnsize::testing {

inline QString BinFolder() { return QStringLiteral(TARNSIZE_BIN_DIR); }
inline QString SourceFolder() { return QStringLiteral(TARNSIZE_SOURCE_DIR); }

// Copies the installation data of the build folder (database, records, templates, help, pictures,
// samples) into `folder`; programs and libraries are left out.
inline bool CopyInstallation(const QString& folder) {
    const QDir bin(BinFolder());
    QDirIterator it(bin.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isExecutable() || info.suffix() == QStringLiteral("so") || path.contains(QStringLiteral(".so.")))
            continue;
        const QString relative = bin.relativeFilePath(path);
        // Working files of a run or a report ("temp.out", "temp001.jpg"), not the templates.
        static const QRegularExpression working(QStringLiteral("^(Rainfall/)?temp[.0-9]"));
        if (working.match(relative).hasMatch()) continue;
        const QString target = folder + QStringLiteral("/") + relative;
        if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target)) return false;
    }
    return true;
}

// A started session, its project and the main window on the home page.
class WizardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(install.isValid());
        ASSERT_TRUE(CopyInstallation(install.path()));
        session = std::make_unique<StartupSession>(InstallFolder::At(install.path()));
        ASSERT_FALSE(session->Start(project, install.path() + QStringLiteral("/user"), QStringLiteral("tarnsize-test"))
                         .has_value());
        MainWindowOptions options;
        options.engineFolder = BinFolder();
        options.messages = &messages;
        options.files = &files;
        options.opener = [this](const QUrl& url) {
            opened.push_back(url);
            return openerResult;
        };
        window = std::make_unique<MainWindow>(*session, project, options);
    }
    void TearDown() override { window.reset(); }

    QString installPath() const { return install.path(); }

    QTemporaryDir install;
    RecordingMessageSink messages;
    ScriptedFileChooser files;
    QList<QUrl> opened;
    bool openerResult = true;
    Project project;
    std::unique_ptr<StartupSession> session;
    std::unique_ptr<MainWindow> window;
};

} // namespace tarnsize::testing
