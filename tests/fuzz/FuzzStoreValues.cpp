// Fuzz target: reading the values of a progress store, whatever another version of the game, a
// tool or a damaged disk left in it. The bytes are lines "key<TAB>kind<TAB>value" (kind: i an
// integer, r a real, t a text, b a blob, n null) written as rows of a store file; the store then
// opens the file and reads every key as each type. It must never crash, and a whole number that
// fits an int reads back as itself.
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/store/KeyValueStore.hpp"

namespace fs = std::filesystem;

namespace {

struct Row {
    std::string key;
    char kind = 'n';
    std::string value;
};

std::vector<Row> Rows(std::string_view bytes) {
    std::vector<Row> rows;
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos || line.size() < tab + 3 || line[tab + 2] != '\t') continue;
        rows.push_back({std::string(line.substr(0, tab)), line[tab + 1], std::string(line.substr(tab + 3))});
    }
    return rows;
}

// Writes the rows as the store's table, with SQLite itself (as any other program could).
bool WriteStore(const fs::path& file, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)", -1, &put,
                                  nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const Row& r = rows[i];
        sqlite3_bind_text(put, 1, r.key.data(), int(r.key.size()), SQLITE_TRANSIENT);
        switch (r.kind) {
            case 'i': sqlite3_bind_int64(put, 2, std::strtoll(r.value.c_str(), nullptr, 10)); break;
            case 'r': sqlite3_bind_double(put, 2, std::strtod(r.value.c_str(), nullptr)); break;
            case 't': sqlite3_bind_text(put, 2, r.value.data(), int(r.value.size()), SQLITE_TRANSIENT); break;
            case 'b': sqlite3_bind_blob(put, 2, r.value.data(), int(r.value.size()), SQLITE_TRANSIENT); break;
            default: sqlite3_bind_null(put, 2); break;
        }
        sqlite3_step(put);
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    return ok;
}

fs::path Scratch() {
    std::string pattern = (fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) / "rh-fuzz-store-XXXXXX";
    if (!mkdtemp(pattern.data())) __builtin_trap();
    return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::busyTimeoutMs = 0;
        fs::path d = Scratch();
        std::atexit([] { fs::remove_all(dir); });
        return d;
    }();
    const fs::path file = dir / "progress.db";
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix);
    std::vector<Row> rows = Rows(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!WriteStore(file, rows)) return 0;
    std::map<std::string, Row> last;
    for (const Row& r : rows) last[r.key] = r;

    engine::KeyValueStore store;
    if (!store.Open(file)) return 0;
    // The game's own keys are read whatever the file holds, as the game does on its first frame.
    for (const char* key : {"LEVEL1", "BESTSCORE1", "BatteryLvl1", "PHONESKIN1", "PHONESKIN01", "PSEUDO1", "COINS1"}) last.try_emplace(key);
    for (const auto& [key, row] : last) {
        const int asInt = store.GetInt(key, -7);
        (void)store.GetFloat(key, -7.0f);
        (void)store.GetString(key, "default");
        (void)store.HasKey(key);
        if (row.kind == 'i') {
            const long long v = std::strtoll(row.value.c_str(), nullptr, 10);
            if (v >= INT32_MIN && v <= INT32_MAX && asInt != int(v)) __builtin_trap();
        }
    }
    return 0;
}
