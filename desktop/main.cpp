// tarnsize: the desktop program. Starts up as the start-up distributor with a new project (the
// working files of an earlier start deleted, the database opened), warns about large screen fonts,
// opens the project file named on the command line (if any) and shows the main window on its home
// page. At exit the working files are deleted and the database is closed.
#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/InstallFolder.h"
#include "core/startup/LargeFonts.h"
#include "core/startup/StartupSession.h"
#include "desktop/common/MessageBoxSink.h"
#include "desktop/wizard/MainWindow.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// What --help prints, and the text the manual page tarnsize(1) is made from at build time.
const char* const kDesktopHelp =
    "Usage: tarnsize [options] [PROJECT.bzp]\n"
    "\n"
    "Sizes an oil and grit separator for one drainage site by continuous simulation.\n"
    "\n"
    "The desktop program opens on its home page: \"New Project\" starts a project and \"Open Existing Project\" "
    "opens a saved one. Next walks the steps (the objective, the site, a rainfall station and the particle sizes); "
    "on \"Simulate\", \"Run Simulation\" (F5) runs the simulation over the station's whole rainfall record and the "
    "design summary marks the smallest model that meets the objective. Step 9 offers the reports and the result "
    "graphs. Qt's own options (such as -platform and -style) are also understood.\n"
    "\n"
    "Options:\n"
    "  -h, --help         Shows this help.\n"
    "  --install-dir DIR  Installation folder (default: TARNSIZE_HOME, else the program's folder).\n"
    "\n"
    "Arguments:\n"
    "  PROJECT.bzp        A project file to open at start.\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed\n"
    "  1  the program could not start (the installation folder or its database is missing or damaged)\n"
    "\n"
    "Environment:\n"
    "  TARNSIZE_HOME      the installation folder when --install-dir is not given\n"
    "\n"
    "Files:\n"
    "  Sizing.db                 the installation database (stations, models, particle size distributions), in\n"
    "                            the installation folder (/usr/lib/tarnsize when installed from the package)\n"
    "  Rainfall/                 the stations' record files (.ndc), in the installation folder\n"
    "  ~/.local/share/tarnsize/  the working files of a run when the installation's Rainfall folder cannot be\n"
    "                            written\n"
    "\n"
    "See also:\n"
    "  tarnsize-cli(1)    sizes projects from the command line, without windows\n";

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Answered before the window system is opened, so that it works without a display.
    if (AsksForHelp(argc, argv)) {
        std::fputs(kDesktopHelp, stdout);
        return 0;
    }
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
