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
#include "support/InstallationCopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>

namespace tarnsize::testing {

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
