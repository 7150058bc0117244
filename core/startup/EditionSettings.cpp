#include "core/startup/EditionSettings.h"
#include "core/project/Units.h"

namespace tarnsize {
namespace {

const QString kEditionCrLf = QStringLiteral("\r\n");

// Contact texts of the device maker and the distributors (configuration values; fictional companies,
// addresses in the reserved ".example" domain, telephone numbers in the fictional 555-01xx range).
struct Contact {
    QString webAddress;
    QString email;
    QString telephone;
    QString company;
};

const Contact kMaker{QStringLiteral("www.brennex-stormwater.example"),
                     QStringLiteral("design@brennex-stormwater.example"), QStringLiteral("+1 905 555 0142"),
                     QStringLiteral("Brennex Stormwater Systems Ltd.")};
const Contact kPellory{QStringLiteral("www.pellory-precast.example"), QStringLiteral("sizing@pellory-precast.example"),
                       QStringLiteral("+1 519 555 0187"), QStringLiteral("Pellory Precast Inc.")};
const Contact kEditionQuarnell{QStringLiteral("www.quarnell-water.example"),
                               QStringLiteral("stormwater@quarnell-water.example"), QStringLiteral("+1 614 555 0119"),
                               QStringLiteral("Quarnell Water Products LLC")};

// web address, e-mail address, telephone number and company line, joined by CR LF
QString ContactLineOf(const Contact& c) {
    return QStringList{c.webAddress, c.email, c.telephone, c.company}.join(kEditionCrLf);
}

QString ContactBlockOf(const Contact& c) {
    return QStringList{c.company, QStringLiteral("Web: ") + c.webAddress, QStringLiteral("E-mail: ") + c.email,
                       QStringLiteral("Tel: ") + c.telephone}
        .join(kEditionCrLf);
}

SidePanelLinks MakerLinks() {
    const QString site = QStringLiteral("https://www.brennex-stormwater.example");
    SidePanelLinks l;
    l.FaqPage = site + QStringLiteral("/support/faq");
    l.MaintenancePage = site + QStringLiteral("/support/maintenance");
    l.AccessoriesPage = site + QStringLiteral("/products/accessories");
    l.SpecificationsPage = site + QStringLiteral("/products/specifications");
    l.NewsPage = site + QStringLiteral("/news");
    l.WebSite = site;
    l.ContactPage = site + QStringLiteral("/contact");
    l.MakerSite = site;
    l.PartnerSite = QStringLiteral("https://www.tarnvale-hydrology.example");
    l.ExplanationPage = site + QStringLiteral("/products/how-it-works");
    l.DrawingsPage = site + QStringLiteral("/products/cad-drawings");
    l.GoogleEarth = QStringLiteral("https://earth.google.com/");
    return l;
}

SidePanelLinks DostraLinks() {
    const QString site = QStringLiteral("https://www.dostra-civil.example");
    SidePanelLinks l;
    l.FaqPage = site + QStringLiteral("/stormwater/faq");
    l.MaintenancePage = site + QStringLiteral("/stormwater/maintenance");
    l.AccessoriesPage = site + QStringLiteral("/stormwater/accessories");
    l.SpecificationsPage = site + QStringLiteral("/stormwater/specifications");
    l.NewsPage = site + QStringLiteral("/news");
    l.WebSite = site;
    l.ContactPage = site + QStringLiteral("/contact");
    l.MakerSite = QStringLiteral("https://www.brennex-stormwater.example");
    l.PartnerSite = QStringLiteral("https://www.tarnvale-hydrology.example");
    l.ExplanationPage = site + QStringLiteral("/stormwater/how-it-works");
    l.DrawingsPage = site + QStringLiteral("/stormwater/drawings");
    l.GoogleEarth = QStringLiteral("https://earth.google.com/");
    return l;
}

} // namespace

QStringList EditionSettings::Distributors() {
    return {QStringLiteral("Brennex"), QStringLiteral("Pellory"), QStringLiteral("Quarnell"), QStringLiteral("Dostra")};
}

bool EditionSettings::IsKnownDistributor(const QString& distributor) { return Distributors().contains(distributor); }

bool EditionSettings::Apply(const QString& distributor, const QString& installFolder) {
    const QString logoFile = installFolder + QStringLiteral("/affiliatelogo.jpg");
    if (distributor == QLatin1String("Brennex")) {
        BrandName = QStringLiteral("Brennex");
        MainLineCode = QStringLiteral("BRX");
        DefaultUnits = QStringLiteral("Metric");
        DefaultRegion = QStringLiteral("Canada");
        DistributionLabel.clear();
        AffiliateLogo = -1;
        AffiliateLogoFile.clear();
        ShowOilLine = true;
        ContactBlock = ContactBlockOf(kMaker);
        ContactLine = ContactLineOf(kMaker);
        Links = MakerLinks();
        NewProjectPsdCode = 3;
        DefaultEvaporationInPerDay = 0.1;
    } else if (distributor == QLatin1String("Pellory")) {
        BrandName = QStringLiteral("Brennex");
        DefaultUnits = QStringLiteral("Metric");
        DefaultRegion = QStringLiteral("Canada");
        DistributionLabel.clear();
        AffiliateLogo = -1;
        AffiliateLogoFile.clear();
        ShowOilLine = true;
        ContactBlock = ContactBlockOf(kPellory);
        ContactLine = ContactLineOf(kPellory);
        NewProjectPsdCode = 3;
        DefaultEvaporationInPerDay = 0.1;
    } else if (distributor == QLatin1String("Quarnell")) {
        BrandName = QStringLiteral("Brennex");
        DefaultUnits = QStringLiteral("US");
        DefaultRegion = QStringLiteral("United States");
        DistributionLabel = QStringLiteral("USA Distribution");
        AffiliateLogo = 0;
        AffiliateLogoFile = logoFile;
        ContactBlock = ContactBlockOf(kEditionQuarnell);
        ContactLine = ContactLineOf(kEditionQuarnell);
        NewProjectPsdCode = 3;
        DefaultEvaporationInPerDay = 0.1;
    } else if (distributor == QLatin1String("Dostra")) {
        BrandName = QStringLiteral("Kavelint");
        DefaultUnits = QStringLiteral("Metric");
        DefaultRegion = QStringLiteral("Australia");
        DistributionLabel = QStringLiteral("Australian Distribution");
        AffiliateLogo = 3;
        AffiliateLogoFile = logoFile;
        ContactBlock = ContactBlockOf(kMaker);
        ContactLine = ContactLineOf(kMaker);
        Links = DostraLinks();
        NewProjectPsdCode = 11;
        DefaultEvaporationInPerDay = 4.05 / kMillimetresPerInch;
    } else {
        return false;
    }
    Distributor = distributor;
    return true;
}

void EditionSettings::ChooseHelpFile(const QString& distributor, const QString& region, const QString& installFolder) {
    const QString name = HelpFileName(distributor, region);
    if (!name.isEmpty()) HelpFile = installFolder + QLatin1Char('/') + name;
}

void EditionSettings::ChooseHelpFile(const QString& region, const QString& installFolder) {
    ChooseHelpFile(Distributor, region, installFolder);
}

QString AppTitle(const QString& brandName) { return QStringLiteral("Tarnvale for ") + brandName; }

QString HelpFileName(const QString& distributor, const QString& region) {
    static const QStringList kMainEditions{QStringLiteral("Brennex"),  QStringLiteral("Ordwin"),
                                           QStringLiteral("Masquel"),  QStringLiteral("Tovrane"),
                                           QStringLiteral("Wendmoor"), QStringLiteral("Pimsett")};
    if (kMainEditions.contains(distributor)) {
        if (region == QLatin1String("Europe")) return QStringLiteral("zumbritcd.html");
        if (region == QLatin1String("Australia") || region == QLatin1String("Asia"))
            return QStringLiteral("kavelintcd.html");
        return QStringLiteral("OrlacqCD.html");
    }
    if (distributor == QLatin1String("Pellory")) return QStringLiteral("PelloryCD.html");
    if (distributor == QLatin1String("Quarnell")) return QStringLiteral("quarnellcd.html");
    if (distributor == QLatin1String("Dostra")) return QStringLiteral("DostraCD.html");
    return {};
}

} // namespace tarnsize
