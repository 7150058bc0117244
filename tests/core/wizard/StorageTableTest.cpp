// The storage-discharge table's commands, count box, check and storing, without windows.
#include "core/wizard/StorageTable.h"
#include "core/project/NumberFormat.h"
#include "core/project/Project.h"
#include "core/project/Units.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarnsize;

namespace {

using Rows = std::vector<std::pair<QString, QString>>;

StorageTable tableOf(const Rows& rows) {
    StorageTable table;
    table.setCountText(QString::number(rows.size()));
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        table.setCell(r, 0, rows[static_cast<size_t>(r - 1)].first);
        table.setCell(r, 1, rows[static_cast<size_t>(r - 1)].second);
    }
    return table;
}

Rows rowsOf(const StorageTable& table) {
    Rows rows;
    for (int r = 1; r <= table.count(); ++r) rows.emplace_back(table.cell(r, 0), table.cell(r, 1));
    return rows;
}

Project metricProject(const QString& region = QStringLiteral("Canada")) {
    Project p;
    p.Units = p.PreviousUnits = QStringLiteral("Metric");
    p.Region = region;
    return p;
}

} // namespace

TEST(StorageTable, InsertDeleteSortAndClearWorkOnTheCurrentRow) {
    StorageTable t = tableOf({{"0", "0"}, {"5", "2"}, {"3", "1"}});
    t.sortByStorage();
    EXPECT_EQ(rowsOf(t), (Rows{{"0", "0"}, {"3", "1"}, {"5", "2"}}));

    t.setCurrent(2, 1);
    EXPECT_EQ(t.insertBefore(), StorageTable::Outcome::Done);
    EXPECT_EQ(rowsOf(t), (Rows{{"0", "0"}, {"0", "0"}, {"3", "1"}, {"5", "2"}}));
    EXPECT_EQ(t.currentRow(), 2);

    t.setCurrent(1, 0);
    EXPECT_EQ(t.insertAfter(), StorageTable::Outcome::Done);
    EXPECT_EQ(t.count(), 5);
    EXPECT_EQ(t.currentRow(), 2) << "the new point below the current one becomes current";

    t.setCurrent(5, 0);
    EXPECT_EQ(t.insertAfter(), StorageTable::Outcome::Done);
    EXPECT_EQ(rowsOf(t).back(), (std::pair<QString, QString>{"0", "0"}));
    EXPECT_EQ(t.currentRow(), 5) << "appending keeps the current row";

    t.setCurrent(6, 1);
    EXPECT_EQ(t.deleteCurrent(), QStringLiteral("2")) << "the last row went, the current cell is now (5, 1)";
    EXPECT_EQ(t.count(), 5);
    EXPECT_EQ(t.currentRow(), 5);

    t.clear();
    EXPECT_EQ(rowsOf(t), (Rows{{"0", "0"}}));
    EXPECT_EQ(t.deleteCurrent(), QStringLiteral("0")) << "the only point stays as (0, 0)";
    EXPECT_EQ(rowsOf(t), (Rows{{"0", "0"}}));
}

TEST(StorageTable, TwentyPointsIsTheLimit) {
    StorageTable t;
    EXPECT_EQ(t.setCountText(QStringLiteral("20")), StorageTable::Outcome::Done);
    for (int row : {1, 10, 20}) {
        t.setCurrent(row, 0);
        EXPECT_EQ(t.insertBefore(), StorageTable::Outcome::LimitReached);
        EXPECT_EQ(t.insertAfter(), StorageTable::Outcome::LimitReached);
        EXPECT_EQ(t.count(), 20);
    }
}

TEST(StorageTable, TheCountBoxIgnoresWhatIsNoNewCountAndStopsAtTwenty) {
    struct Case {
        const char* text;
        StorageTable::Outcome outcome;
        int count;
    };
    for (const Case& c :
         {Case{"", StorageTable::Outcome::Ignored, 3}, Case{"x", StorageTable::Outcome::Ignored, 3},
          Case{"1", StorageTable::Outcome::Ignored, 3}, Case{"-4", StorageTable::Outcome::Ignored, 3},
          Case{"3", StorageTable::Outcome::Ignored, 3}, Case{"5", StorageTable::Outcome::Done, 5},
          Case{"2.4", StorageTable::Outcome::Done, 2}, Case{"25", StorageTable::Outcome::LimitReached, 20}}) {
        SCOPED_TRACE(c.text);
        StorageTable t = tableOf({{"0", "0"}, {"1", "1"}, {"2", "2"}});
        EXPECT_EQ(t.setCountText(QLatin1String(c.text)), c.outcome);
        EXPECT_EQ(t.count(), c.count);
        if (c.count > 3) {
            EXPECT_EQ(t.cell(2, 0), QStringLiteral("1")) << "the points there stay";
            EXPECT_TRUE(t.cell(c.count, 0).isEmpty()) << "new points have empty cells";
        }
    }
}

TEST(StorageTable, TheCheckWantsAnExactZeroPointFirstAndNonZeroNumbersAfter) {
    struct Case {
        Rows rows;
        const char* text; // "" = passes
        int row;
        int column;
    };
    const char* e5 = "The first storage-discharge entry must be 0 ha-m and 0 L/s.";
    const char* e6 = "Only non-zero numeric entries are possible in the storage table.";
    const std::vector<Case> cases{
        {{{"0", "0"}}, "", 0, 0},
        {{{"0", "0"}, {"5", "2"}}, "", 0, 0},
        {{{"0.0", "0"}, {"5", "2"}}, e5, 1, 0},
        {{{"0", "00"}}, e5, 1, 1},
        {{{"0", "0"}, {"1", "1"}, {"2", "0"}, {"3", "3"}}, e6, 3, 1},
        {{{"0", "0"}, {"1", "1"}, {"", ""}}, e6, 3, 0},
        {{{"0", "0"}, {"1", "n"}}, e6, 2, 1},
        {{{"0", "0"}, {"0.0", "1"}}, e6, 2, 0},
    };
    const Project project = metricProject();
    for (const Case& c : cases) {
        StorageTable t = tableOf(c.rows);
        const auto problem = t.check(project);
        if (*c.text == '\0') {
            EXPECT_FALSE(problem.has_value()) << c.rows.size();
            continue;
        }
        ASSERT_TRUE(problem.has_value()) << c.text;
        EXPECT_EQ(problem->message.title, QStringLiteral("Error entering storage-discharge values"));
        EXPECT_EQ(problem->message.text, QLatin1String(c.text));
        EXPECT_EQ(problem->message.icon, MessageIcon::Information);
        EXPECT_EQ(problem->row, c.row);
        EXPECT_EQ(problem->column, c.column);
    }
    // E5 names the units of the project.
    Project us = metricProject();
    us.Units = QStringLiteral("US");
    EXPECT_EQ(tableOf({{"1", "0"}}).check(us)->message.text,
              QStringLiteral("The first storage-discharge entry must be 0 ac-ft and 0 cfs."));
    EXPECT_EQ(tableOf({{"1", "0"}}).check(metricProject(QStringLiteral("Australia")))->message.text,
              QStringLiteral("The first storage-discharge entry must be 0 cu-m and 0 L/s."));
}

TEST(StorageTable, StoringConvertsTheShownFlowAndLeavesUntouchedPointsAsTheyWere) {
    Project p = metricProject();
    p.StoragePointCount = 2;
    p.Storage[1] = 0.3f;
    p.Discharge[1] = 0.0123457f; // m3/s: 12.3457 L/s does not come back to the same float
    StorageTable t;
    t.load(p);
    EXPECT_EQ(rowsOf(t), (Rows{{"0", "0"}, {"0.3", ShortestText(FlowUnitsToExternal(p, 0.0123457f))}}));
    EXPECT_FALSE(t.store(p));
    EXPECT_EQ(p.Discharge[1], 0.0123457f);

    t.setCountText(QStringLiteral("3"));
    t.setCell(3, 0, QStringLiteral("0.5"));
    t.setCell(3, 1, QStringLiteral("40"));
    EXPECT_TRUE(t.store(p));
    EXPECT_EQ(p.StoragePointCount, 3);
    EXPECT_EQ(p.Storage[2], 0.5f);
    EXPECT_FLOAT_EQ(p.Discharge[2], 0.04f) << "40 L/s stored as m3/s";
}
