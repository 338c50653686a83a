// The app registry against what the game ships: the apps folder holds exactly one template per
// row (so a new app cannot come without its row, nor a row without its template), and no name is
// taken twice (a row copied for a new app and left with the old name).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game/apps/AppRegistry.hpp"

using namespace Orvane;

namespace {

TEST(AppRegistry, HoldsOneRowPerAppTemplate) {
    std::set<std::string> templates;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(RH_RESOURCES_DIR) / "Apps"))
        if (f.path().extension() == ".json") templates.insert(f.path().stem().string());
    std::set<std::string> rows;
    for (const AppEntry& a : Apps()) {
        EXPECT_TRUE(rows.insert(a.name).second) << a.name << " has two rows";
        EXPECT_EQ(FindApp(a.name), &a);
    }
    EXPECT_EQ(rows, templates);
    EXPECT_EQ(FindApp("BtNothing"), nullptr);
}

}  // namespace
