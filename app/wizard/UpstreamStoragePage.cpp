#include "wizard/UpstreamStoragePage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

UpstreamStoragePage::UpstreamStoragePage(WizardHost& host, QWidget* parent) : WizardPage(host, kStorageStep, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("UpstreamStoragePage")));
    layout->addStretch(1);
}

}  // namespace tarnsize
