#include "core/startup/HelpFiles.h"

namespace tarnsize {

QList<int> HelpTopics() { return {kHelpContents, kHelpApplications, kHelpMethodology, kHelpDisclaimer}; }

QString HelpTopicAnchor(int topic) { return QStringLiteral("topic-%1").arg(topic); }

QList<HelpEdition> HelpEditions() {
    return {
        {QStringLiteral("zumbritcd.html"), QStringLiteral("Brennex"), QStringLiteral("Europe")},
        {QStringLiteral("kavelintcd.html"), QStringLiteral("Brennex"), QStringLiteral("Australia")},
        {QStringLiteral("OrlacqCD.html"), QStringLiteral("Brennex"), QStringLiteral("Canada")},
        {QStringLiteral("PelloryCD.html"), QStringLiteral("Pellory"), QStringLiteral("Canada")},
        {QStringLiteral("quarnellcd.html"), QStringLiteral("Quarnell"), QStringLiteral("United States")},
        {QStringLiteral("DostraCD.html"), QStringLiteral("Dostra"), QStringLiteral("Australia")},
    };
}

QStringList SidePanelDocuments() {
    return {QStringLiteral("Manual.pdf"), QStringLiteral("TSS Worksheet.pdf"), QStringLiteral("Quote.pdf"),
            QStringLiteral("Technical Manual.pdf"), QStringLiteral("Specification.pdf")};
}

QStringList ReferenceDocuments() {
    return {QStringLiteral("Methodology.pdf"), QStringLiteral("FAQ.pdf"), QStringLiteral("Maintenance.pdf"),
            QStringLiteral("Options and Accessories.pdf")};
}

} // namespace tarnsize
