// Values a hand-edited, older or damaged store may hold where the game keeps a number: what can be
// read as one is read, the rest is clamped to the range or falls back to the default, and each odd
// value is logged once, never silently.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "StoreTestUtil.hpp"
#include "engine/log/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

using namespace engine;

namespace {

struct StoredValue {
    const char* sql;  // the value as SQL, written as another program would
    int read;         // read with default 1 within 1..1000000
    bool logged;
};

const StoredValue kValues[] = {
    {"12", 12, false},
    {"'12'", 12, false},  // numeric text
    {"' 12 '", 12, false},
    {"12.0", 12, false},  // whole float
    {"'12.0'", 12, false},
    {"'1e3'", 1000, false},
    {"2147483648", 1000000, true},  // beyond int: clamped, not reset
    {"9223372036854775807", 1000000, true},
    {"1e300", 1000000, true},
    {"'1e999'", 1000000, true},  // infinite text
    {"0", 1, true},
    {"-5", 1, true},
    {"12.5", 12, true},  // a fraction is dropped, said
    {"'twelve'", 1, true},
    {"''", 1, true},
    {"'12 levels'", 1, true},
    {"x'0c'", 1, true},  // a blob
    {"NULL", 1, false},  // as good as absent
};

class StoredNumbers : public ::testing::TestWithParam<StoredValue> {};

}  // namespace

TEST_P(StoredNumbers, AreReadAsFarAsTheyCanBeAndOddOnesAreSaidOnce) {
    const StoredValue& v = GetParam();
    storetest::TempDir dir;
    auto file = dir / "progress.db";
    {
        KeyValueStore made;
        ASSERT_TRUE(made.Open(file));
        made.SetInt("OTHER1", 5);
    }
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
    std::string sql = std::string("INSERT INTO entries VALUES('LEVEL1', ") + v.sql + ")";
    ASSERT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);

    Log::SetStderrEnabled(false);
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    int warnings = Log::Count(LogLevel::Warning);
    EXPECT_EQ(store.GetIntInRange("LEVEL1", 1, 1, 1000000), v.read);
    EXPECT_EQ(store.GetIntInRange("LEVEL1", 1, 1, 1000000), v.read);  // read every frame: said once
    EXPECT_EQ(Log::Count(LogLevel::Warning) - warnings, v.logged ? 1 : 0);
    EXPECT_EQ(store.GetIntInRange("OTHER1", 1, 1, 1000000), 5);
    store.SetInt("LEVEL1", 7);  // once written over, the key reads as it is
    EXPECT_EQ(store.GetIntInRange("LEVEL1", 1, 1, 1000000), 7);
    EXPECT_EQ(Log::Count(LogLevel::Warning) - warnings, v.logged ? 1 : 0);
    Log::SetStderrEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(Store, StoredNumbers, ::testing::ValuesIn(kValues), [](const auto& info) {
    return "value" + std::to_string(info.index);
});
