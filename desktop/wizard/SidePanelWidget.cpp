#include "desktop/wizard/SidePanelWidget.h"

#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/StartupSession.h"
#include "desktop/reports/DimensionsWindow.h"
#include "desktop/wizard/AboutDialog.h"
#include "desktop/wizard/WizardHost.h"

#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

constexpr int kPanelWidthPx = 170;
constexpr int kExplanationPictureHeightPx = 90;

// Help topics of the side panel.
constexpr int kHelpTopicContents = 0;
constexpr int kHelpTopicApplications = 1;
constexpr int kHelpTopicMethodology = 2;

const QString kSidePanelLinkStyle = QStringLiteral(
    "QPushButton { border: none; color: #0f508b; text-decoration: underline; text-align: left; padding: 1px 4px; }"
    "QPushButton:hover { color: #1a73c8; }");

QLabel* Header(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(2, 8, 2, 2);
    return label;
}

} // namespace

SidePanelWidget::SidePanelWidget(WizardHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName(QStringLiteral("sidePanel"));
    setFixedWidth(kPanelWidthPx);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 8, 4, 4);
    layout->setSpacing(1);

    explanation_ = new QToolButton;
    explanation_->setObjectName(QStringLiteral("explanation"));
    explanation_->setToolTip(QStringLiteral("How the separator works"));
    explanation_->setCursor(Qt::PointingHandCursor);
    explanation_->setAutoRaise(true);
    connect(explanation_, &QToolButton::clicked, this, &SidePanelWidget::openExplanation);
    layout->addWidget(explanation_, 0, Qt::AlignHCenter);

    designHeader_ = Header(QStringLiteral("Design Tools"));
    layout->addWidget(designHeader_);
    addLink(layout, QStringLiteral("applications"), QStringLiteral("Applications"),
            &SidePanelWidget::openHelpApplications);
    addLink(layout, QStringLiteral("methodology"), QStringLiteral("Methodology"),
            &SidePanelWidget::openHelpMethodology);
    addLink(layout, QStringLiteral("userManual"), QStringLiteral("User manual"), &SidePanelWidget::openManual);
    addLink(layout, QStringLiteral("worksheet"), QStringLiteral("Design worksheet"), &SidePanelWidget::openWorksheet);
    addLink(layout, QStringLiteral("dimensions"), QStringLiteral("Dimensions && CAD"),
            &SidePanelWidget::showDimensions);
    addLink(layout, QStringLiteral("quotation"), QStringLiteral("Request a quotation"),
            &SidePanelWidget::openQuotation);
    addLink(layout, QStringLiteral("help"), QStringLiteral("Help"), &SidePanelWidget::openHelpContents);
    addLink(layout, QStringLiteral("aboutLink"), QStringLiteral("About"), &SidePanelWidget::showAbout);

    corporateHeader_ = Header(QStringLiteral("Company Links"));
    layout->addWidget(corporateHeader_);
    addLink(layout, QStringLiteral("faq"), QStringLiteral("FAQ"), &SidePanelWidget::openFaq);
    maintenance_ = addLink(layout, QStringLiteral("maintenance"), QStringLiteral("Maintenance"),
                           &SidePanelWidget::openMaintenance);
    accessories_ = addLink(layout, QStringLiteral("accessories"), QStringLiteral("Options/Accessories"),
                           &SidePanelWidget::openAccessories);
    addLink(layout, QStringLiteral("specifications"), QStringLiteral("Specifications"),
            &SidePanelWidget::openSpecifications);
    news_ = addLink(layout, QStringLiteral("news"), QStringLiteral("News"), &SidePanelWidget::openNews);
    addLink(layout, QStringLiteral("webSite"), QStringLiteral("Web site"), &SidePanelWidget::openWebSite);
    addLink(layout, QStringLiteral("contact"), QStringLiteral("Contact us"), &SidePanelWidget::openContact);

    layout->addStretch(1);
    addLink(layout, QStringLiteral("maker"), QStringLiteral("Brennex Stormwater"), &SidePanelWidget::openMakerSite);
    addLink(layout, QStringLiteral("partner"), QStringLiteral("Tarnvale Hydrology"), &SidePanelWidget::openPartnerSite);
}

QPushButton* SidePanelWidget::addLink(QVBoxLayout* layout, const QString& name, const QString& caption,
                                      void (SidePanelWidget::*action)()) {
    auto* button = new QPushButton(caption);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(kSidePanelLinkStyle);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, action);
    layout->addWidget(button);
    return button;
}

QPushButton* SidePanelWidget::link(const QString& caption) const {
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (button->text() == caption) return button;
    }
    return nullptr;
}

void SidePanelWidget::initForm(bool startingUp) {
    const QString picture = host_.session().installFolder().path() + QStringLiteral("/Pictures/sidebutton.svg");
    if (QFileInfo::exists(picture)) {
        const QIcon icon(picture);
        explanation_->setIcon(icon);
        explanation_->setIconSize(QSize(kPanelWidthPx - 20, kExplanationPictureHeightPx));
        explanation_->setText(QString());
    } else {
        explanation_->setText(QStringLiteral("How it works"));
    }
    if (startingUp && dostra()) {
        corporateHeader_->setText(QStringLiteral("Corporate Centre"));
        designHeader_->setText(QStringLiteral("Design Information"));
        maintenance_->setText(QStringLiteral("Technical Manual"));
        accessories_->setVisible(false);
        news_->setVisible(false);
    }
}

void SidePanelWidget::refresh() {}

bool SidePanelWidget::dostra() const { return host_.project().Distributor == QStringLiteral("Dostra"); }

void SidePanelWidget::openHelp(int topic) { host_.showHelpTopic(topic); }
void SidePanelWidget::openHelpApplications() { openHelp(kHelpTopicApplications); }
void SidePanelWidget::openHelpMethodology() { openHelp(kHelpTopicMethodology); }
void SidePanelWidget::openHelpContents() { openHelp(kHelpTopicContents); }

void SidePanelWidget::openInstalledDocument(const QString& fileName) {
    host_.openDocument(host_.session().installFolder().path() + QLatin1Char('/') + fileName);
}
void SidePanelWidget::openManual() { openInstalledDocument(QStringLiteral("Manual.pdf")); }
void SidePanelWidget::openWorksheet() { openInstalledDocument(QStringLiteral("TSS Worksheet.pdf")); }
void SidePanelWidget::openQuotation() { openInstalledDocument(QStringLiteral("Quote.pdf")); }

void SidePanelWidget::showAbout() {
    AboutDialog about(host_, host_.window());
    about.exec();
}

void SidePanelWidget::showDimensions() {
    auto* dimensions = new DimensionsWindow(host_, host_.window());
    dimensions->setAttribute(Qt::WA_DeleteOnClose);
    dimensions->show();
}

static const SidePanelLinks& CurrentLinks(WizardHost& host) { return host.session().edition().Links; }

void SidePanelWidget::openFaq() { host_.openWebPage(CurrentLinks(host_).FaqPage); }

void SidePanelWidget::openMaintenance() {
    if (dostra())
        openInstalledDocument(QStringLiteral("Technical Manual.pdf"));
    else
        host_.openWebPage(CurrentLinks(host_).MaintenancePage);
}

void SidePanelWidget::openAccessories() { host_.openWebPage(CurrentLinks(host_).AccessoriesPage); }

void SidePanelWidget::openSpecifications() {
    if (dostra())
        openInstalledDocument(QStringLiteral("Specification.pdf"));
    else
        host_.openWebPage(CurrentLinks(host_).SpecificationsPage);
}

void SidePanelWidget::openNews() { host_.openWebPage(CurrentLinks(host_).NewsPage); }
void SidePanelWidget::openWebSite() { host_.openWebPage(CurrentLinks(host_).WebSite); }
void SidePanelWidget::openContact() { host_.openWebPage(CurrentLinks(host_).ContactPage); }
void SidePanelWidget::openMakerSite() { host_.openWebPage(CurrentLinks(host_).MakerSite); }
void SidePanelWidget::openPartnerSite() { host_.openWebPage(CurrentLinks(host_).PartnerSite); }
void SidePanelWidget::openExplanation() { host_.openWebPage(CurrentLinks(host_).ExplanationPage); }

} // namespace tarnsize
