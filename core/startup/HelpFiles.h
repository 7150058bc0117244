#pragma once
// The help files and side-panel documents of the installation: which files the program opens, and
// for which edition each help file is written.
#include <QList>
#include <QString>
#include <QStringList>

namespace tarnsize {

// Topics the program opens in the help file (anchors "topic-N" of every help file).
enum HelpTopic : int {
    kHelpContents = 0,     // "Help", the Help button
    kHelpApplications = 1, // "Applications"
    kHelpMethodology = 2,  // "Methodology"
    kHelpDisclaimer = 3,   // the home page's "Disclaimer"
};

// Every topic above, in order.
QList<int> HelpTopics();

// The anchor of `topic` in a help file: "topic-" + topic.
QString HelpTopicAnchor(int topic);

// A help file and an edition that chooses it: HelpFileName(distributor, region) == fileName. The
// help file is written for that distributor's brand, contact texts and region.
struct HelpEdition {
    QString fileName;
    QString distributor;
    QString region;
};

// One entry per help file name the program can choose, in the order of the help rule.
QList<HelpEdition> HelpEditions();

// The documents the side panel opens from the installation folder (file names, no folder):
// "Manual.pdf" (User manual), "TSS Worksheet.pdf" (Design worksheet), "Quote.pdf" (Request a
// quotation), "Technical Manual.pdf" and "Specification.pdf" (the "Dostra" side panel's Technical
// Manual and Specifications).
QStringList SidePanelDocuments();

// Further documents of the installation, made with those above: "Methodology.pdf", "FAQ.pdf",
// "Maintenance.pdf", "Options and Accessories.pdf".
QStringList ReferenceDocuments();

} // namespace tarnsize
