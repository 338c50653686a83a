#include "engine/store/KeyValueStore.hpp"

#include <sqlite3.h>

#include <limits>
#include <system_error>

#include "engine/log/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// The column `value` has no declared type, so SQLite keeps each value in the storage class it was
// written with (INTEGER, REAL or TEXT) and a read can tell the types apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Durability: the write-ahead log with synchronous=FULL. Each setter is one autocommit statement;
// in WAL mode its commit appends the frames to the -wal file with write() before returning, so once
// a setter has returned the data sits in the operating system and a killed process loses nothing
// (synchronous=NORMAL would already give that). FULL also syncs the log on every commit, so a power
// cut or an OS crash cannot drop the last writes either: progress is written a few times per level,
// so an fsync per write costs nothing noticeable. WAL rather than a rollback journal because a
// commit is then a single sequential append and one sync instead of three.
constexpr const char* kSettings = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::string Utf8(const fs::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    fs::path r = p;
    r += fs::path(std::u8string(suffix.begin(), suffix.end()));
    return r;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The single text result of a pragma such as quick_check; false if the statement failed.
bool QueryText(sqlite3* h, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &raw, nullptr) != SQLITE_OK) return false;
    Statement s(raw);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return false;
    const unsigned char* text = sqlite3_column_text(s.get(), 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    return true;
}

// Binds the key (and the caller binds a value) for one use of a cached statement, and leaves the
// statement reset when it goes out of scope, so no read lock or binding outlives the call.
class Use {
public:
    Use(sqlite3_stmt* s, std::string_view key) : s(s) {
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    ~Use() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return s; }
    // Steps to the row of the key; true only if there is one and it holds `type`.
    bool RowOfType(int type) const { return sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == type; }

private:
    sqlite3_stmt* s;
};

}  // namespace

struct KeyValueStore::Db {
    sqlite3* handle = nullptr;
    Statement get, set, has, remove, removeAll;

    ~Db() {
        get.reset(), set.reset(), has.reset(), remove.reset(), removeAll.reset();
        sqlite3_close_v2(handle);
    }

    bool Prepare(Statement& s, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        s.reset(raw);
        return rc == SQLITE_OK;
    }

    // Opens and checks the database at `name`. On failure `reason` says what was wrong.
    static std::unique_ptr<Db> Connect(const std::string& name, std::string& reason) {
        auto db = std::make_unique<Db>();
        // The handle is closed by ~Db even when opening fails, as SQLite asks.
        if (sqlite3_open_v2(name.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            reason = sqlite3_errmsg(db->handle);
            return nullptr;
        }
        if (!db->Check(reason)) {
            // Closing would fold a log it found into the bad file and delete the log; both must be
            // kept aside as they are.
            sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            return nullptr;
        }
        return db;
    }

    bool Check(std::string& reason) {
        std::string verdict;
        // Reading the schema fails on a file that is not a database or is shorter than its header
        // says; quick_check then walks every page, which for a store of progress is instant.
        if (!QueryText(handle, "PRAGMA quick_check", verdict)) return Fail(reason);
        if (verdict != "ok") {
            reason = "integrity check: " + verdict;
            return false;
        }
        // SQLite quietly opens a file it may not write read-only; the game could never save there.
        if (sqlite3_db_readonly(handle, "main") == 1) {
            reason = "is read-only";
            return false;
        }
        if (sqlite3_exec(handle, kSettings, nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(handle, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
            return Fail(reason);
        bool prepared = Prepare(get, "SELECT value FROM entries WHERE key = ?1") &&
                        Prepare(set, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)") &&
                        Prepare(has, "SELECT 1 FROM entries WHERE key = ?1") &&
                        Prepare(remove, "DELETE FROM entries WHERE key = ?1") &&
                        Prepare(removeAll, "DELETE FROM entries");
        return prepared || Fail(reason);
    }

    bool Fail(std::string& reason) const {
        reason = sqlite3_errmsg(handle);
        return false;
    }
};

namespace {

// Moves `file` and its companions to the first "<file>.corrupt-N" not taken, so an earlier copy
// kept aside is never overwritten. The -wal may hold the latest writes, so it goes with the copy
// (SQLite reads it when that copy is opened). Returns the new name, or empty if nothing moved.
fs::path MoveAside(const fs::path& file) {
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = Exists(aside);
        for (const char* c : kCompanions) taken = taken || Exists(WithSuffix(aside, c));
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return {};
    for (const char* c : kCompanions) {
        fs::path companion = WithSuffix(file, c);
        if (!Exists(companion)) continue;
        fs::rename(companion, WithSuffix(aside, c), ec);
        if (ec) fs::remove(companion, ec);
    }
    return aside;
}

bool CreateFolder(const fs::path& folder, std::string& reason) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec || fs::is_directory(folder)) return true;
    reason = "cannot create its folder (" + ec.message() + ")";
    return false;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

bool KeyValueStore::Open(const fs::path& path) {
    Close();
    std::string reason;
    if (path == fs::path(InMemory)) {
        db = Db::Connect(std::string(InMemory), reason);
        file = InMemory;
        return db != nullptr;
    }
    std::error_code ec;
    // Absolute, because SQLite reads a name starting with "file:" as a URI with options.
    fs::path target = fs::absolute(path, ec);
    if (ec) target = path;
    if (CreateFolder(target.parent_path(), reason)) {
        db = Db::Connect(Utf8(target), reason);
        if (!db) {
            fs::path aside = MoveAside(target);
            if (!aside.empty()) {
                Log::Warning("store: cannot use {} ({}); kept it as {} and started a fresh store", Utf8(target),
                             reason, Utf8(aside));
                db = Db::Connect(Utf8(target), reason);
            }
        }
    }
    if (db) {
        file = target;
        return true;
    }
    Log::Error("store: cannot keep progress at {}: {}; progress lives in memory this session", Utf8(target),
               reason);
    db = Db::Connect(std::string(InMemory), reason);
    file = InMemory;
    return false;
}

void KeyValueStore::Close() {
    // The last connection to close folds the write-ahead log into the main file.
    db.reset();
    file.clear();
}

bool KeyValueStore::IsOpen() const { return db != nullptr; }

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    if (!db) return defaultValue;
    Use q(db->get.get(), key);
    if (!q.RowOfType(SQLITE_INTEGER)) return defaultValue;
    sqlite3_int64 v = sqlite3_column_int64(*q, 0);
    bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(v) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!db) return defaultValue;
    Use q(db->get.get(), key);
    return q.RowOfType(SQLITE_FLOAT) ? static_cast<float>(sqlite3_column_double(*q, 0)) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!db) return std::string(defaultValue);
    Use q(db->get.get(), key);
    if (!q.RowOfType(SQLITE_TEXT)) return std::string(defaultValue);
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(*q, 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(*q, 0)));
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!db) return false;
    Use q(db->has.get(), key);
    return sqlite3_step(*q) == SQLITE_ROW;
}

namespace {
bool Written() {
    if (KeyValueStore::afterWrite) KeyValueStore::afterWrite();
    return true;
}

bool Commit(sqlite3* h, const Use& q, std::string_view what, std::string_view key) {
    if (sqlite3_step(*q) == SQLITE_DONE) return Written();
    Log::Error("store: {} \"{}\" failed: {}", what, key, sqlite3_errmsg(h));
    return false;
}
}  // namespace

bool KeyValueStore::SetInt(std::string_view key, int value) {
    if (!db) return false;
    Use q(db->set.get(), key);
    sqlite3_bind_int64(*q, 2, value);
    return Commit(db->handle, q, "writing", key);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    if (!db) return false;
    Use q(db->set.get(), key);
    sqlite3_bind_double(*q, 2, static_cast<double>(value));
    return Commit(db->handle, q, "writing", key);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    if (!db) return false;
    Use q(db->set.get(), key);
    sqlite3_bind_text(*q, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return Commit(db->handle, q, "writing", key);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    if (!db) return false;
    Use q(db->remove.get(), key);
    return Commit(db->handle, q, "deleting", key);
}

bool KeyValueStore::DeleteAll() {
    if (!db) return false;
    sqlite3_stmt* s = db->removeAll.get();
    bool done = sqlite3_step(s) == SQLITE_DONE;
    if (!done) Log::Error("store: deleting every key failed: {}", sqlite3_errmsg(db->handle));
    sqlite3_reset(s);
    if (done && afterWrite) afterWrite();
    return done;
}

bool KeyValueStore::Save() {
    if (!db) return false;
    // A no-op (and success) for a store in memory or without a write-ahead log.
    return sqlite3_wal_checkpoint_v2(db->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
}

KeyValueStore& KeyValueStore::Default() {
    static KeyValueStore store;
    if (!store.IsOpen()) store.Open(fs::path(InMemory));
    return store;
}

bool KeyValueStore::OpenDefault(const fs::path& dataDir) {
    return Default().Open(dataDir.empty() ? fs::path(InMemory) : dataDir / "progress.db");
}

}  // namespace engine
