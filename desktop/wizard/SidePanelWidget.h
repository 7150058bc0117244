#pragma once
// The side panel: the picture button at the top (the device maker's explanation page), the design
// information links (help topics, the documents of the installation, the dimension window, help and
// About), the corporate links of the current distributor (web pages, or documents for "Dostra"), and
// the maker's and partner's names. Every web page opens through the main window's OpenWebPage and
// every document through its OpenDocument, so a failure is the usual warning. Each link acts on the
// distributor that is current when it is clicked.
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tarnsize {

class WizardHost;

class SidePanelWidget final : public QWidget {
    Q_OBJECT
public:
    explicit SidePanelWidget(WizardHost& host, QWidget* parent = nullptr);

    // The start-up state for the current distributor: at start-up with "Dostra" the headers read
    // "Corporate Centre" and "Design Information", "Maintenance" reads "Technical Manual", and
    // "Options/Accessories" and "News" are hidden.
    void initForm(bool startingUp);
    void refresh();

    // The link whose caption is `caption` (as shown, e.g. "Dimensions && CAD"), for tests.
    QPushButton* link(const QString& caption) const;

private:
    QPushButton* addLink(QVBoxLayout* layout, const QString& name, const QString& caption,
                         void (SidePanelWidget::*action)());
    void openHelp(int topic);
    void openHelpApplications();
    void openHelpMethodology();
    void openHelpContents();
    void openInstalledDocument(const QString& fileName);
    void openManual();
    void openWorksheet();
    void openQuotation();
    void showAbout();
    void showDimensions();
    void openFaq();
    void openMaintenance();
    void openAccessories();
    void openSpecifications();
    void openNews();
    void openWebSite();
    void openContact();
    void openMakerSite();
    void openPartnerSite();
    void openExplanation();
    bool dostra() const;

    WizardHost& host_;
    QToolButton* explanation_ = nullptr;
    QLabel* designHeader_ = nullptr;
    QLabel* corporateHeader_ = nullptr;
    QPushButton* maintenance_ = nullptr;
    QPushButton* accessories_ = nullptr;
    QPushButton* news_ = nullptr;
};

} // namespace tarnsize
