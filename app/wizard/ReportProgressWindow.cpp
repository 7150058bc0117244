/*
 * Creates the progress window as a Qt::Tool widget; the three progress calls leave it unchanged.
 */
#include "wizard/ReportProgressWindow.h"

namespace tarnsize {

ReportProgressWindow::ReportProgressWindow(QWidget* parent) : QWidget(parent, Qt::Tool) {}

void ReportProgressWindow::showProgress(const QString&) {}

void ReportProgressWindow::stepProgress(double) {}

void ReportProgressWindow::hideProgress() {}

}  // namespace tarnsize
