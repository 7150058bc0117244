#pragma once
// The distributor settings one build carries: brand, default units and region, contact texts, logo,
// side-panel links, oil line and the help file. One set applies at a time; the program starts with
// "Dostra" and opening a project saved under another distributor switches to that one's settings.
#include <QString>
#include <QStringList>

namespace tarnsize {

// Web addresses of the side panel, the home page and the dimension window (configuration values).
struct SidePanelLinks {
    QString FaqPage;            // "FAQ"
    QString MaintenancePage;    // "Maintenance" (all distributors but "Dostra", which opens a document)
    QString AccessoriesPage;    // "Options/Accessories"
    QString SpecificationsPage; // "Specifications" (all distributors but "Dostra")
    QString NewsPage;           // "News"
    QString WebSite;            // "Web site"
    QString ContactPage;        // "Contact us"
    QString MakerSite;          // the device maker's logo and name
    QString PartnerSite;        // the development partner's logo and name
    QString ExplanationPage;    // the picture button at the top of the side panel
    QString DrawingsPage;       // "Please click here to access up-to-date CAD drawings."
    QString GoogleEarth;        // step 4: "Problems finding a rain gauge?"

    bool operator==(const SidePanelLinks&) const = default;
};

// The settings of the current distributor. A default-constructed object is the start-up state: every
// text empty, no affiliate logo, the oil line off.
class EditionSettings {
public:
    // The four distributors whose settings the build carries, in table order:
    // "Brennex", "Pellory", "Quarnell", "Dostra".
    static QStringList Distributors();
    static bool IsKnownDistributor(const QString& distributor);

    // Applies the settings of `distributor` over the current ones. Entries that the distributor leaves
    // "unchanged" keep the value of the distributor applied before it (MainLineCode, ShowOilLine and the
    // side-panel links for some). `installFolder` (absolute, no trailing "/") gives AffiliateLogoFile.
    // Returns false and changes nothing when the distributor is not one of the four (a project file may
    // carry another text: it applies no settings).
    bool Apply(const QString& distributor, const QString& installFolder);

    // Chooses the help file for `distributor` (the project's, which may be a text with no settings of
    // its own that the help rule still names, such as "Ordwin") and `region` (see HelpFileName) as a
    // full path in `installFolder`. Leaves HelpFile as it was when no rule names a file.
    void ChooseHelpFile(const QString& distributor, const QString& region, const QString& installFolder);
    // The same for the distributor applied last (`Distributor`).
    void ChooseHelpFile(const QString& region, const QString& installFolder);

    QString Distributor;       // the distributor applied last; "" at start-up
    QString BrandName;         // device brand: "Brennex" or "Kavelint"
    QString MainLineCode;      // main table header and frame caption ("BRX")
    QString DefaultUnits;      // "Metric" or "US"
    QString DefaultRegion;     // "Canada", "United States", "Australia"
    QString DistributionLabel; // home page line, e.g. "Australian Distribution"
    int AffiliateLogo = -1;    // home page logo index; -1 none
    QString AffiliateLogoFile; // image for reports: install folder + "/affiliatelogo.jpg", or ""
    bool ShowOilLine = false;  // whether the oil/sediment line is offered
    QString ContactBlock;      // About box and reports: lines joined by CR LF
    QString ContactLine;       // reports: web address, e-mail, telephone, company line joined by CR LF
    SidePanelLinks Links;
    int NewProjectPsdCode = 3;               // particle size distribution chosen by "New" (PsdIndex code)
    double DefaultEvaporationInPerDay = 0.1; // in/day; "Dostra" 4.05 mm/day = 4.05 / 25.4 in/day
    QString HelpFile;                        // full path of the help file; "" until chosen
};

// "Tarnvale for " + brandName: the window caption, application title and About box title.
QString AppTitle(const QString& brandName);

// The help file's name (no folder) for a distributor and region, ".html" in place of the compiled
// help: "Brennex", "Ordwin", "Masquel", "Tovrane", "Wendmoor", "Pimsett" give "zumbritcd.html" for
// "Europe", "kavelintcd.html" for "Australia" or "Asia", "OrlacqCD.html" otherwise; "Pellory" gives
// "PelloryCD.html", "Quarnell" "quarnellcd.html", "Dostra" "DostraCD.html". Any other distributor: "".
QString HelpFileName(const QString& distributor, const QString& region);

} // namespace tarnsize
