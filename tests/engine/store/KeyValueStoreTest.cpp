/*
 * Checks a typed key-value store that keeps its entries in a file, mainly by writing, reopening
 * and reading back. The fixture opens one store in a scratch folder, and its Reopen step makes
 * later reads depend on what was kept rather than on the session that wrote it. Many reads pass a
 * default that differs from the stored value, so a lost entry shows. The later tests build their
 * own stores to cover missing folders, an unusable path and the default store of the current
 * EngineState.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/app/EngineState.hpp"
#include "engine/log/Log.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "StoreTestUtil.hpp"

using namespace engine;
using namespace std::string_literals;
using storetest::TempDir;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The log switch is static, so TearDown has to undo it for the tests that follow; gtest
        // calls TearDown even when the ASSERT here fails.
        Log::SetStderrEnabled(false);
        ASSERT_TRUE(store.Open(file));
    }
    void TearDown() override { Log::SetStderrEnabled(true); }
    void Reopen() {
        store.Close();
        ASSERT_TRUE(store.Open(file));
    }

    // Order matters: file is built from dir, and members are destroyed in reverse, so store is
    // gone before dir removes the folder.
    TempDir dir;
    std::filesystem::path file = dir / "progress.db";
    KeyValueStore store;
};

}  // namespace

TEST_F(KeyValueStoreTest, ValuesAndAwkwardKeysSurviveReopening) {
    // Keys are data, never SQL: quotes, NUL bytes, case and non-ASCII text all stay distinct.
    const std::string injection = "x'); DELETE FROM entries; --";
    // The s suffix takes the length from the literal, so these keys are three characters long with
    // the NUL in the middle. Built from a plain char pointer, both would stop at the NUL and
    // become the same key "a".
    const std::string nulA = "a\0b"s, nulB = "a\0c"s;
    const std::string nulValue = "before\0after"s;
    const std::string big(20000, 'z');
    ASSERT_TRUE(store.SetInt("LEVEL1", 7));
    ASSERT_TRUE(store.SetInt("min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(store.SetInt("max", std::numeric_limits<int>::max()));
    ASSERT_TRUE(store.SetInt("", -1));
    ASSERT_TRUE(store.SetInt(injection, 11));
    ASSERT_TRUE(store.SetInt(nulA, 1));
    ASSERT_TRUE(store.SetInt(nulB, 2));
    ASSERT_TRUE(store.SetInt("Key", 3));
    ASSERT_TRUE(store.SetInt("key", 4));
    // The floats are later compared for exact equality, so no bit may be lost: denorm_min is the
    // smallest positive float, and 1/3 would change if it were kept as short decimal text.
    ASSERT_TRUE(store.SetFloat("tiny", std::numeric_limits<float>::denorm_min()));
    ASSERT_TRUE(store.SetFloat("third", 1.0f / 3.0f));
    ASSERT_TRUE(store.SetFloat("whole", 2.0f));
    ASSERT_TRUE(store.SetFloat("inf", -std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(store.SetString("等级", "S  E"));
    ASSERT_TRUE(store.SetString("empty", ""));
    ASSERT_TRUE(store.SetString("nul", nulValue));
    ASSERT_TRUE(store.SetString("big", big));
    Reopen();

    EXPECT_EQ(store.GetInt("LEVEL1", 1), 7);
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(store.GetInt("", 0), -1);
    EXPECT_EQ(store.GetInt(injection), 11);
    EXPECT_EQ(store.GetInt(nulA), 1);
    EXPECT_EQ(store.GetInt(nulB), 2);
    EXPECT_EQ(store.GetInt("Key"), 3);
    EXPECT_EQ(store.GetInt("key"), 4);
    EXPECT_FALSE(store.HasKey("a"));  // the key is not cut at its NUL byte
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store.GetFloat("whole", -1.0f), 2.0f);
    EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetString("等级"), "S  E");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("nul"), nulValue);
    EXPECT_EQ(store.GetString("big"), big);
}

// The getters used here do not convert: the text "12" read with GetInt gives the default -1, not
// 12. GetIntInRange is the one that accepts numeric text.
TEST_F(KeyValueStoreTest, ReadingAsAnotherTypeYieldsTheDefault) {
    ASSERT_TRUE(store.SetInt("int", 5));
    ASSERT_TRUE(store.SetFloat("float", 2.5f));
    ASSERT_TRUE(store.SetString("string", "12"));
    ASSERT_TRUE(store.SetString("numeric text", "3.5"));
    Reopen();

    struct Case { const char* key; int asInt; float asFloat; std::string asString; };
    // In the first four rows the column matching the written type holds the value and the other
    // two hold the defaults passed in the loop; the absent key gets three defaults.
    const Case cases[] = {
        {"int", 5, -1.0f, "default"},
        {"float", -1, 2.5f, "default"},
        {"string", -1, -1.0f, "12"},
        {"numeric text", -1, -1.0f, "3.5"},
        {"absent", -1, -1.0f, "default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(store.GetString(c.key, "default"), c.asString);
    }
}

TEST_F(KeyValueStoreTest, AWriteReplacesTheValueAndItsType) {
    ASSERT_TRUE(store.SetInt("PHONESKIN1", 3));
    ASSERT_TRUE(store.SetString("PHONESKIN1", "gold"));
    // One key holds one entry whatever its type, so the earlier 3 is gone.
    EXPECT_EQ(store.GetInt("PHONESKIN1", -1), -1);
    EXPECT_EQ(store.GetString("PHONESKIN1"), "gold");
    ASSERT_TRUE(store.SetFloat("PHONESKIN1", 0.25f));
    Reopen();
    EXPECT_EQ(store.GetString("PHONESKIN1", "none"), "none");
    EXPECT_EQ(store.GetFloat("PHONESKIN1"), 0.25f);
}

TEST_F(KeyValueStoreTest, NanIsKeptAsNoValue) {
    // The key is present afterwards, yet GetFloat returns the default 4, so a true HasKey does not
    // promise a readable number.
    ASSERT_TRUE(store.SetFloat("nan", std::nanf("")));
    EXPECT_TRUE(store.HasKey("nan"));
    EXPECT_EQ(store.GetFloat("nan", 4.0f), 4.0f);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllLast) {
    ASSERT_TRUE(store.SetInt("LEVEL1", 4));
    ASSERT_TRUE(store.SetInt("BESTSCORE1", 900));
    ASSERT_TRUE(store.SetString("PSEUDO1", "Ann"));
    ASSERT_TRUE(store.DeleteKey("LEVEL1"));
    ASSERT_TRUE(store.DeleteKey("never written"));
    Reopen();
    EXPECT_FALSE(store.HasKey("LEVEL1"));
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 1);
    EXPECT_EQ(store.GetInt("BESTSCORE1"), 900);

    ASSERT_TRUE(store.DeleteAll());
    Reopen();
    EXPECT_FALSE(store.HasKey("BESTSCORE1"));
    EXPECT_FALSE(store.HasKey("PSEUDO1"));
    ASSERT_TRUE(store.SetInt("LEVEL1", 2));  // still usable afterwards
    EXPECT_EQ(store.GetInt("LEVEL1"), 2);
}

TEST_F(KeyValueStoreTest, SaveLeavesTheMainFileCompleteOnItsOwn) {
    ASSERT_TRUE(store.SetInt("LEVEL1", 9));
    ASSERT_TRUE(store.SetString("PSEUDO1", "Bo"));
    // Save has to come before the copy: the store stays open, and the copy takes this one file and
    // nothing that may lie beside it.
    ASSERT_TRUE(store.Save());
    // A copy of the main file alone, as a backup would take it while the game runs.
    std::filesystem::path copy = dir / "backup.db";
    std::filesystem::copy_file(file, copy);
    KeyValueStore backup;
    ASSERT_TRUE(backup.Open(copy));
    EXPECT_EQ(backup.GetInt("LEVEL1"), 9);
    EXPECT_EQ(backup.GetString("PSEUDO1"), "Bo");
}

TEST_F(KeyValueStoreTest, AClosedStoreReadsDefaultsAndRefusesWrites) {
    ASSERT_TRUE(store.SetInt("LEVEL1", 5));
    store.Close();
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.GetInt("LEVEL1", 1), 1);
    EXPECT_EQ(store.GetString("LEVEL1", "d"), "d");
    EXPECT_FALSE(store.HasKey("LEVEL1"));
    // Refused writes must leave no trace: after reopening, LEVEL1 is still 5, neither changed to 6
    // nor wiped by DeleteAll.
    EXPECT_FALSE(store.SetInt("LEVEL1", 6));
    EXPECT_FALSE(store.DeleteAll());
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("LEVEL1"), 5);
}

TEST(KeyValueStoreOpen, CreatesMissingFolders) {
    TempDir dir;
    std::filesystem::path file = dir.path / "a" / "b" / "progress.db";
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.SetInt("LEVEL1", 3));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(store.File(), file);
}

TEST(KeyValueStoreOpen, AnUnusableFolderFallsBackToMemory) {
    TempDir dir;
    // A regular file sits where the path needs a folder, so the folders below it cannot be
    // created.
    storetest::WriteBytes(dir / "blocker", "a file where a folder should be");
    Log::SetStderrEnabled(false);
    int errors = Log::Count(LogLevel::Error);
    KeyValueStore store;
    // False means the wanted file was not opened, not that the store is closed: IsOpen is true
    // below.
    EXPECT_FALSE(store.Open(dir.path / "blocker" / "data" / "progress.db"));
    // Switched back before the first ASSERT, which would leave the test at once on failure.
    Log::SetStderrEnabled(true);
    EXPECT_EQ(Log::Count(LogLevel::Error), errors + 1);
    // The session goes on with its progress in memory.
    ASSERT_TRUE(store.IsOpen());
    EXPECT_EQ(store.File(), std::filesystem::path(KeyValueStore::InMemory));
    ASSERT_TRUE(store.SetInt("LEVEL1", 2));
    EXPECT_EQ(store.GetInt("LEVEL1"), 2);
    EXPECT_EQ(storetest::ReadBytes(dir / "blocker"), "a file where a folder should be");
}

TEST(KeyValueStoreDefault, LivesInMemoryUntilGivenAFolder) {
    EngineState state;  // its store, closed with it, is this test's alone
    EngineState::Scope scope(state);
    KeyValueStore& store = KeyValueStore::Default();
    EXPECT_EQ(&store, &state.store());
    ASSERT_TRUE(KeyValueStore::OpenDefault({}));
    EXPECT_EQ(store.File(), std::filesystem::path(KeyValueStore::InMemory));
    ASSERT_TRUE(store.SetInt("LEVEL1", 4));
    EXPECT_EQ(KeyValueStore::Default().GetInt("LEVEL1"), 4);

    TempDir dir;
    std::filesystem::path data = dir.path / "data";
    ASSERT_TRUE(KeyValueStore::OpenDefault(data));
    // OpenDefault reopens the same object, so references taken earlier stay valid.
    EXPECT_EQ(&KeyValueStore::Default(), &store);
    EXPECT_EQ(store.File(), data / "progress.db");
    EXPECT_FALSE(store.HasKey("LEVEL1"));  // the in-memory session is not carried over
    ASSERT_TRUE(store.SetInt("LEVEL1", 6));

    // Going back to memory starts empty, while the 6 stays in the file and is found when the
    // folder is opened again.
    ASSERT_TRUE(KeyValueStore::OpenDefault({}));
    EXPECT_FALSE(store.HasKey("LEVEL1"));
    ASSERT_TRUE(KeyValueStore::OpenDefault(data));
    EXPECT_EQ(store.GetInt("LEVEL1"), 6);
}
