// --app puts apps on the phone for every run, traced as given by the option; an unknown name is a
// usage error that lists the apps there are.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/app/AppOptions.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/Scene.hpp"
#include "game/apps/AppRegistry.hpp"
#include "game/apps/BtApp.hpp"
#include "game/core/Game.hpp"
#include "game/runner/Player.hpp"
#include "game/scene/GameApp.hpp"

using namespace Orvane;
namespace fs = std::filesystem;

namespace {

// Boots the game in-process with a list of apps and checks what that leads to, both on the live
// phone and in the trace file. Boot builds a GameApp over a folder of the test's own, PhoneApps
// reads the apps from the running scene, and AppLines reads them back from the trace, which is
// complete only once the game has been destroyed.
class AppOptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::path(::testing::TempDir()) / ("rh-appoption-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The game goes first, since it holds the trace open inside the folder removed next.
        app_.reset();
        fs::remove_all(dir_);
    }
    bool Boot(std::vector<std::string> apps) {
        engine::AppOptions o;
        o.headless = true;
        o.seconds = 100;
        o.dataDir = (dir_ / "data").string();
        o.resources = RH_RESOURCES_DIR;
        o.trace = (dir_ / "trace.jsonl").string();
        GameOptions g;
        g.apps = std::move(apps);
        app_ = std::make_unique<GameApp>(o, g);
        // A failed boot still leaves app_ set, so a test can go on to ask Run for the exit code.
        return app_->Boot();
    }
    std::vector<std::string> PhoneApps() {
        std::vector<std::string> names;
        // An app already marked for destruction can still be among the children, so it is left
        // out; the names keep the order of the children.
        for (engine::Transform* t : app_->scene().FindComponent<Player>()->appPos->children())
            if (t->gameObject()->GetComponent<BtApp>() && !t->gameObject()->destroying()) names.push_back(t->gameObject()->name);
        return names;
    }
    // The app lines of the trace, as "name op by".
    std::vector<std::string> AppLines() {
        std::vector<std::string> out;
        std::ifstream in(dir_ / "trace.jsonl");
        std::string line;
        while (std::getline(in, line))
            if (auto j = nlohmann::json::parse(line, nullptr, false); !j.is_discarded() && j.value("event", "") == "app")
                out.push_back(j.value("name", "") + " " + j.value("op", "") + " " + j.value("by", ""));
        return out;
    }
    fs::path dir_;
    // Null before Boot and after a reset. PhoneApps needs it alive, while AppLines reads only the
    // file.
    std::unique_ptr<GameApp> app_;
};

TEST_F(AppOptionTest, TheAppsAreOnThePhoneForEveryRun) {
    ASSERT_TRUE(Boot({"BtFire", "BtDiscord"}));
    app_->app().RunFrame();
    EXPECT_EQ(PhoneApps(), (std::vector<std::string>{"BtFire", "BtDiscord"}));
    Game* game = app_->scene().FindComponent<Game>();
    game->setState(Game::States::Playing);
    game->setState(Game::States::Home);  // a new map wears them off and they come back
    app_->app().RunFrame();
    EXPECT_EQ(PhoneApps(), (std::vector<std::string>{"BtFire", "BtDiscord"}));
    app_.reset();  // closes the trace
    // Both apps wear off before either returns, and the last field tells the causes apart:
    // "option" for the two rounds of adding, "wear" for the removal between them.
    EXPECT_EQ(AppLines(), (std::vector<std::string>{"BtFire added option", "BtDiscord added option", "BtFire removed wear",
                                                     "BtDiscord removed wear", "BtFire added option",
                                                     "BtDiscord added option"}));
}

TEST_F(AppOptionTest, AnUnknownAppIsAUsageErrorListingTheApps) {
    std::vector<std::string> lines;
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    EXPECT_FALSE(Boot({"BtFire", "BtNuke2"}));
    // The sink writes into the local vector, so it must go before that does. Removing it ahead of
    // Run also keeps the boot's last message at the back of the list.
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(app_->Run(), 2);
    ASSERT_FALSE(lines.empty());
    const std::string& error = lines.back();
    EXPECT_NE(error.find("BtNuke2"), std::string::npos);
    for (const AppEntry& known : Apps()) EXPECT_NE(error.find(known.name), std::string::npos) << known.name;
}

}  // namespace
