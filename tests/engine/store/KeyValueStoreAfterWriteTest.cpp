// The after-write hook, by which a browser build copies the store's files to IndexedDB: it runs
// once per write that succeeded, when the write is already in the file (the copy reads the file),
// and never for a refused write.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StoreTestUtil.hpp"
#include "engine/store/KeyValueStore.hpp"

using namespace engine;

namespace {

// What the hook saw: for each call, the value of "K" read through a second connection.
std::vector<std::string> seen;
std::filesystem::path watched;

void Record() {
    KeyValueStore reader;
    reader.Open(watched);
    seen.push_back(reader.HasKey("K") ? reader.GetString("K", "(not text)") : "(none)");
}

struct AfterWrite : ::testing::Test {
    storetest::TempDir dir;
    KeyValueStore store;
    void SetUp() override {
        watched = dir / "progress.db";
        ASSERT_TRUE(store.Open(watched));
        seen.clear();
        KeyValueStore::afterWrite = Record;
    }
    void TearDown() override { KeyValueStore::afterWrite = nullptr; }
};

}  // namespace

TEST_F(AfterWrite, RunsOncePerWriteWithTheWriteAlreadyInTheFile) {
    const std::vector<std::pair<std::function<bool()>, std::string>> writes = {
        {[&] { return store.SetString("K", "a"); }, "a"},
        {[&] { return store.SetInt("K", 3); }, "(not text)"},
        {[&] { return store.SetString("K", "b"); }, "b"},
        {[&] { return store.SetFloat("Other", 0.5f); }, "b"},
        {[&] { return store.DeleteKey("K"); }, "(none)"},
        {[&] { return store.SetString("K", "c"); }, "c"},
        {[&] { return store.DeleteAll(); }, "(none)"},
    };
    std::vector<std::string> expected;
    for (auto& [write, after] : writes) {
        ASSERT_TRUE(write());
        expected.push_back(after);
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(AfterWrite, ARefusedWriteIsNotReported) {
    store.Close();
    EXPECT_FALSE(store.SetInt("K", 1));
    EXPECT_FALSE(store.DeleteAll());
    EXPECT_TRUE(seen.empty());
}
