// tarnsize: the desktop program. Starts up as the start-up distributor with a new project (the
// working files of an earlier start deleted, the database opened), warns about large screen fonts,
// opens the project file named on the command line (if any) and shows the main window on its home
// page. At exit the working files are deleted and the database is closed.
#include "desktop/common/MessageBoxSink.h"
#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/InstallFolder.h"
#include "core/startup/LargeFonts.h"
#include "core/startup/StartupSession.h"
#include "desktop/wizard/MainWindow.h"

#include <QApplication>

#include <exception>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnsize"));
    QApplication::setApplicationVersion(tarnsize::StartupSession::ProgramVersionText());

    tarnsize::StartupSession session(tarnsize::InstallFolder::ResolveForThisProgram());
    tarnsize::Project project;
    if (auto problem = session.Start(project)) {
        tarnsize::MessageBoxSink().show(*problem);
        return 1;
    }
    if (tarnsize::IsLargeFonts()) {
        tarnsize::MessageBoxSink().show(tarnsize::LargeFontsMessage(tarnsize::AppTitle(project.BrandName)));
    }

    int status = 0;
    try {
        tarnsize::MainWindow window(session, project);
        const QStringList arguments = tarnsize::InstallFolder::WithoutInstallDirOption(QApplication::arguments());
        if (arguments.size() > 1) window.openProjectFile(arguments.at(1));
        window.show();
        status = QApplication::exec();
    } catch (const std::exception& e) {
        // Nothing may end the program without its clean-up; the cause is shown first.
        tarnsize::MessageBoxSink().show(tarnsize::Message{
            tarnsize::AppTitle(project.BrandName), QString::fromLocal8Bit(e.what()), tarnsize::MessageIcon::Critical});
        status = 1;
    }
    session.Exit(project);
    return status;
}
