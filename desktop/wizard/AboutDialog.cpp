#include "desktop/wizard/AboutDialog.h"

#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/StartupSession.h"
#include "desktop/wizard/WizardHost.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

constexpr int kTextWidthPx = 420;

QLabel* WrappedLabel(const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

QString AboutDialog::VersionLine(const QString& versionText) {
    return QStringLiteral("Version 1.0 (Build ") + versionText + QStringLiteral(")");
}

AboutDialog::AboutDialog(WizardHost& host, QWidget* parent) : QDialog(parent), host_(host) {
    setObjectName(QStringLiteral("about"));
    const Project& project = host_.project();
    const EditionSettings& edition = host_.session().edition();
    const QString brand = project.BrandName;
    const QString version = project.VersionText.isEmpty() ? StartupSession::ProgramVersionText() : project.VersionText;
    setWindowTitle(QStringLiteral("About ") + brand);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    QLabel* title = WrappedLabel(AppTitle(brand), QStringLiteral("aboutTitle"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addWidget(WrappedLabel(VersionLine(version), QStringLiteral("aboutVersion")));
    layout->addSpacing(8);
    layout->addWidget(WrappedLabel(
        AppTitle(brand) + QStringLiteral(" sizes a ") + brand +
            QStringLiteral("® oil and grit separator for one drainage site: it simulates the site over a long "
                           "rainfall record and recommends the smallest model that meets the water quality "
                           "objective."),
        QStringLiteral("aboutDescription")));
    layout->addWidget(WrappedLabel(QStringLiteral("This program is protected by copyright. All rights reserved."),
                                   QStringLiteral("aboutNotice")));
    layout->addWidget(WrappedLabel(
        QStringLiteral("Disclaimer: the results are estimates from a continuous simulation model. They depend on the "
                       "inputs given and do not replace the judgement of a qualified engineer, who remains "
                       "responsible for the design."),
        QStringLiteral("aboutDisclaimer")));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    QString contact = edition.ContactBlock;
    contact.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    layout->addWidget(WrappedLabel(contact, QStringLiteral("aboutContact")));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    for (QLabel* label : findChildren<QLabel*>()) label->setFixedWidth(kTextWidthPx);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tarnsize
