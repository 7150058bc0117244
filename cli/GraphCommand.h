#pragma once
// "tarnsize-cli graph": renders one series of a time-series file headless with the graph control,
// for batch reports.
//
//   graph FILE.tsf INDEX OUT.(png|jpg|bmp|svg) [--histogram] [--title T] [--subtitle S]
//         [--width W] [--height H] [--xmin X] [--xmax X] [--ymin Y] [--ymax Y]
//
// INDEX is the 1-based series number; the image format follows the extension of OUT (png, jpg,
// jpeg, bmp, svg); width and height are pixels of PNG, JPEG and BMP images (default 800 by 600; SVG
// is 1152 by 864); an axis limit left out is automatic; an X limit of a date/time series may be a
// date ("2003/07/15", "2003-07-15 14:00").
#include <QStringList>
#include <QTextStream>

namespace tarnsize {

// args: the arguments after the word "graph". Needs a QApplication (offscreen platform will do).
// Returns 0 when the image was written or --help (-h) printed the command's help on out, 1 when the
// file could not be read or the image not written (the message goes to err), 2 on a usage error
// (one line on err).
int RunGraphCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// The usage line of the command.
QString GraphCommandUsage();

} // namespace tarnsize
