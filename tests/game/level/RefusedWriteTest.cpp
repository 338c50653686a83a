// A level won while another program holds the progress file's write lock: the game goes on to the
// win menu with the new level, no frame waits for the lock more than a few milliseconds, and the
// level reaches the file once the lock is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/store/KeyValueStore.hpp"
#include "game/core/DataManager.hpp"
#include "game/menus/MenuHome.hpp"
#include "game/menus/Menus.hpp"
#include "engine/ui/Button.hpp"
#include "tests/game/BootedGame.hpp"

using namespace Orvane;

namespace {

int StoredLevel(const std::filesystem::path& file) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    int level = 0;
    if (sqlite3_prepare_v2(h, "SELECT value FROM entries WHERE key = 'LEVEL1'", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        level = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(h);
    return level;
}

class RefusedWriteTest : public testing_support::BootedGame {};

TEST_F(RefusedWriteTest, AWinWhileTheFileIsLockedKeepsTheLevelAndWritesItLater) {
    Boot();
    std::filesystem::path file = dataDir / "progress.db";
    engine::KeyValueStore::Default().SetInt("LEVEL1", 3);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Menus::Of(*game)->menuHome->bPlay->Press();
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Playing);
    int64_t waited = engine::KeyValueStore::LockWaitMs();
    game->Win();  // stores the next level: refused by the lock
    EXPECT_LE(engine::KeyValueStore::LockWaitMs() - waited, engine::KeyValueStore::frameWaitMs);
    for (int i = 0; i < 200; ++i) {  // a few seconds of the win menu, with retries on the way
        waited = engine::KeyValueStore::LockWaitMs();
        Frames(1);
        ASSERT_LE(engine::KeyValueStore::LockWaitMs() - waited, engine::KeyValueStore::frameWaitMs) << "frame " << i;
    }
    EXPECT_EQ(game->state(), Game::States::Win);
    EXPECT_EQ(game->dataManager()->GetLevel(), 4);
    EXPECT_GT(engine::KeyValueStore::Default().PendingCount(), 0u);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(StoredLevel(file), 3);
    EXPECT_TRUE(engine::KeyValueStore::Default().RetryPending());
    EXPECT_EQ(StoredLevel(file), 4);
}

}  // namespace
