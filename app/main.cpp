// tarnsize: the desktop program. Starts up as the start-up distributor with a new project, opens
// the project file named on the command line (if any), and shows the main window.
#include "common/MessageBoxSink.h"
#include "project/Project.h"
#include "startup/InstallFolder.h"
#include "startup/StartupSession.h"
#include "wizard/MainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnsize"));

    tarnsize::StartupSession session(tarnsize::InstallFolder::ResolveForThisProgram());
    tarnsize::Project project;
    if (auto problem = session.Start(project)) {
        tarnsize::MessageBoxSink().show(*problem);
        return 1;
    }

    int status = 0;
    {
        tarnsize::MainWindow window(session, project);
        const QStringList arguments = tarnsize::InstallFolder::WithoutInstallDirOption(QApplication::arguments());
        if (arguments.size() > 1) window.openProjectFile(arguments.at(1));
        window.show();
        status = QApplication::exec();
    }
    session.Exit(project);
    return status;
}
