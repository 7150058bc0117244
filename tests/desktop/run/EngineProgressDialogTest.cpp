// The engine's progress window: it paints only a few times a second while the engine runs, but what it
// shows when it paints is always the engine's latest update.
#include "desktop/run/EngineProgressDialog.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tarnsize;

TEST(EngineProgressDialog, ShowsTheLatestUpdateOfAQuickSeries) {
    QWidget parent;
    EngineProgressDialog progress(&parent);
    progress.progressOpen("Tarnvale", "Generating Lookup Table for Area   0.10", "1949", "1979", 1, 31);
    auto* dialog = parent.findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // A design table's updates come far faster than the window paints.
    for (int pass = 1; pass <= 74; ++pass)
        for (int year = 1; year <= 31; ++year)
            progress.progressUpdate(QStringLiteral("Generating Lookup Table for Area %1").arg(pass * 0.1, 6, 'f', 2),
                                    "Calculating for year ", QString::number(1948 + year), year);
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains("Generating Lookup Table for Area   7.40")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Calculating for year 1979")) << texts.join('|').toStdString();
    EXPECT_EQ(dialog->findChild<QProgressBar*>()->value(), 31);
    progress.progressClose();
    EXPECT_EQ(parent.findChild<QDialog*>(), nullptr);
}
