#include "cli/GraphCommand.h"
namespace tarnsize {
QString GraphCommandUsage() { return "graph FILE.tsf INDEX OUT.(png|jpg|bmp|svg)"; }
int RunGraphCommand(const QStringList&, QTextStream&, QTextStream& err) { err << "not built yet\n"; return 1; }
}  // namespace tarnsize
