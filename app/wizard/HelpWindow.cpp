/*
 * Builds the help window as a top-level window; showTopic() leaves it unchanged.
 */
#include "wizard/HelpWindow.h"

#include "common/Message.h"

namespace tarnsize {

HelpWindow::HelpWindow(MessageSink& messages, QWidget* parent) : QWidget(parent, Qt::Window), messages_(messages) {}

void HelpWindow::showTopic(const QString&, int) {}

}  // namespace tarnsize
