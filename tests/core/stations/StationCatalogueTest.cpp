#include "core/stations/StationCatalogue.h"

#include "StationFixture.h"

namespace tarnsize {
namespace {

using StationCatalogueTest = StationFixture;

QStringList Ids(const QList<StationRecord>& rows) {
    QStringList ids;
    for (const auto& r : rows) ids << r.StateName + "/" + r.IdText();
    return ids;
}

TEST_F(StationCatalogueTest, ListsNamedStationsOfTheFilterSortedByStateThenIdentifier) {
    const StationCatalogue catalogue(database);
    EXPECT_EQ(catalogue.All().size(), 6);
    EXPECT_EQ(Ids(catalogue.Listed(" All")),
              (QStringList{"Alberta/7", "Alberta/12", "Ontario/5", "Ontario/42", "Yukon/11"}));
    EXPECT_EQ(Ids(catalogue.Listed("Ontario")), (QStringList{"Ontario/5", "Ontario/42"}));
    EXPECT_TRUE(catalogue.Listed("ontario").isEmpty());
    EXPECT_TRUE(catalogue.Listed("").isEmpty()); // an empty state/province is never listed
}

TEST_F(StationCatalogueTest, TheStateListPassesOverTheFirstRow) {
    const StationCatalogue catalogue(database);
    EXPECT_EQ(catalogue.StateList(), (QList<StateEntry>{{"Ontario", "ON"}, {"Alberta", "AB"}}));
    EXPECT_EQ(catalogue.FilterEntries(), (QStringList{" All", "Alberta", "Ontario"}));
}

TEST_F(StationCatalogueTest, FindsTheFirstRowOfAnIdentifier) {
    const StationCatalogue catalogue(database);
    const auto toronto = catalogue.FindById("0042");
    ASSERT_TRUE(toronto.has_value());
    EXPECT_EQ(toronto->Location, "TORONTO");
    EXPECT_EQ(toronto->FileName, "toronto_city");
    EXPECT_TRUE(catalogue.FindByStateAndId("Ontario", "42").has_value());
    EXPECT_FALSE(catalogue.FindByStateAndId("Alberta", "42").has_value());
    EXPECT_FALSE(catalogue.FindById("42 OR 1=1").has_value());
}

} // namespace
} // namespace tarnsize
