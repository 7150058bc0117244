#include "desktop/wizard/HomePage.h"

#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/StartupSession.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

constexpr int kDisclaimerTopic = 3;
constexpr int kCommandWidthPx = 250;
constexpr int kCommandHeightPx = 56;
constexpr int kLogoHeightPx = 72;

const QString kCommandStyle = QStringLiteral(
    "QPushButton { background: #0f508b; color: white; border-radius: 6px; font-weight: bold; padding: 8px 16px; }"
    "QPushButton:hover { background: #1a66ad; }");
const QString kLinkStyle = QStringLiteral(
    "QPushButton { border: none; color: #0f508b; text-decoration: underline; text-align: left; padding: 0; }");

QLabel* Paragraph() {
    auto* label = new QLabel;
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPushButton* Command(const QString& text, const QString& name) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedSize(kCommandWidthPx, kCommandHeightPx);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(kCommandStyle);
    return button;
}

} // namespace

HomePage::HomePage(WizardHost& host, QWidget* parent) : WizardPage(host, kHomeStep, parent) {
    setObjectName(QStringLiteral("homePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);

    welcome_ = Paragraph();
    welcome_->setObjectName(QStringLiteral("welcome"));
    QFont welcomeFont = welcome_->font();
    welcomeFont.setBold(true);
    welcomeFont.setPointSizeF(welcomeFont.pointSizeF() * 1.6);
    welcome_->setFont(welcomeFont);
    welcome_->setStyleSheet(QStringLiteral("color: #0f508b;"));
    layout->addWidget(welcome_);
    description_ = Paragraph();
    description_->setObjectName(QStringLiteral("description"));
    layout->addWidget(description_);

    auto* commands = new QHBoxLayout;
    newProject_ = Command(QStringLiteral("New Project"), QStringLiteral("newProject"));
    openProject_ = Command(QStringLiteral("Open Existing Project"), QStringLiteral("openExistingProject"));
    connect(newProject_, &QPushButton::clicked, this, [this] { this->host().newProject(); });
    connect(openProject_, &QPushButton::clicked, this, [this] { this->host().openProject(); });
    commands->addWidget(newProject_);
    commands->addSpacing(16);
    commands->addWidget(openProject_);
    commands->addStretch(1);
    layout->addLayout(commands);

    partners_ = Paragraph();
    partners_->setObjectName(QStringLiteral("partners"));
    layout->addWidget(partners_);
    layout->addStretch(1);

    auto* bottom = new QHBoxLayout;
    disclaimer_ = new QPushButton(QStringLiteral("Disclaimer"));
    disclaimer_->setObjectName(QStringLiteral("disclaimer"));
    disclaimer_->setFlat(true);
    disclaimer_->setCursor(Qt::PointingHandCursor);
    disclaimer_->setStyleSheet(kLinkStyle);
    connect(disclaimer_, &QPushButton::clicked, this, [this] { this->host().showHelpTopic(kDisclaimerTopic); });
    bottom->addWidget(disclaimer_, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    auto* brandColumn = new QVBoxLayout;
    logo_ = new QLabel;
    logo_->setObjectName(QStringLiteral("affiliateLogo"));
    logo_->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    distribution_ = new QLabel;
    distribution_->setObjectName(QStringLiteral("distribution"));
    distribution_->setAlignment(Qt::AlignRight);
    QFont distributionFont = distribution_->font();
    distributionFont.setBold(true);
    distribution_->setFont(distributionFont);
    brandColumn->addWidget(logo_);
    brandColumn->addWidget(distribution_);
    bottom->addLayout(brandColumn);
    layout->addLayout(bottom);
}

void HomePage::initForm(bool) {
    const EditionSettings& edition = host().session().edition();
    const QString brand = host().project().BrandName;
    welcome_->setText(QStringLiteral("Welcome to ") + AppTitle(brand));
    description_->setText(
        QStringLiteral("This program sizes a ") + brand +
        QStringLiteral("® oil and grit separator for your site. Describe the site, its rainfall station and its "
                       "particle sizes, and a continuous simulation over the long rainfall record estimates the "
                       "TSS removal and the treated runoff volume of every ") +
        brand + QStringLiteral("® model and recommends the smallest one that meets your water quality objective."));
    partners_->setText(AppTitle(brand) +
                       QStringLiteral(" was developed by Tarnvale Hydrology together with Brennex Stormwater "
                                      "Systems, the makers of the ") +
                       brand + QStringLiteral("® System."));
    distribution_->setText(edition.DistributionLabel);
    distribution_->setVisible(!edition.DistributionLabel.isEmpty());
    // The affiliate logo of the distributor; none when the distributor has no logo or none is installed.
    const QString logoFile = host().session().installFolder().path() + QStringLiteral("/Pictures/affiliatelogo.svg");
    QPixmap logo;
    if (edition.AffiliateLogo >= 0 && QFileInfo::exists(logoFile))
        logo = QIcon(logoFile).pixmap(QSize(4 * kLogoHeightPx, kLogoHeightPx));
    logo_->setPixmap(logo);
    logo_->setVisible(!logo.isNull());
}

void HomePage::refresh() { initForm(false); }

} // namespace tarnsize
