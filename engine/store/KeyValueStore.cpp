#include "engine/store/KeyValueStore.hpp"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/fs/DataFile.hpp"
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
// Size: the log would grow by every commit until a thousand pages (4 MB) are in it, which on a
// nearly full disk fills it and refuses every later write. A checkpoint once eight pages are in
// it (passive, so it never waits for a lock) folds them into the main file and lets the next
// commit start the log over, and journal_size_limit trims what a larger transaction left, so the
// log stays within some 40 KB. Eight rather than one: a checkpoint syncs the main file too, and
// after every commit it would triple the cost of a write for no gain a full disk needs (a write
// it refuses makes room with a checkpoint first). A kill during a checkpoint loses nothing: the
// frames stay in the log until they are in the main file.
constexpr const char* kSettings =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=8; "
    "PRAGMA journal_size_limit=32768;";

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
    int code = SQLITE_OK;  // the primary result code of the last failure
    int waitBudgetMs = KeyValueStore::frameWaitMs;  // how long one call may wait for a lock

    // SQLite's busy handler: waits a millisecond at a time, up to the budget, and counts it.
    static int OnBusy(void* self, int attempts) {
        auto* db = static_cast<Db*>(self);
        if (attempts >= db->waitBudgetMs) return 0;
        sqlite3_sleep(1);
        ++KeyValueStore::lockWaitMs;
        return 1;
    }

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

    // Opens and checks the database at `name`. On failure `reason` says what was wrong and `code`
    // is SQLite's primary result code (SQLITE_CORRUPT, SQLITE_NOTADB, SQLITE_BUSY, ...).
    static std::unique_ptr<Db> Connect(const std::string& name, std::string& reason, int& code) {
        auto db = std::make_unique<Db>();
        // The handle is closed by ~Db even when opening fails, as SQLite asks.
        if (sqlite3_open_v2(name.c_str(), &db->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            reason = sqlite3_errmsg(db->handle);
            code = sqlite3_errcode(db->handle) & 0xff;
            return nullptr;
        }
        // Another instance of the game (or a backup tool) may hold the lock for a moment.
        sqlite3_busy_handler(db->handle, &Db::OnBusy, db.get());
        if (!db->Check(reason)) {
            code = db->code;
            // Closing would fold a log it found into the bad file and delete the log; both must be
            // kept aside as they are.
            sqlite3_db_config(db->handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            return nullptr;
        }
        return db;
    }

    bool Check(std::string& reason) {
        // SQLite quietly opens a file it may not write read-only; the game could never save there.
        // Asked before anything is read, so that no log or index files are left behind read-only.
        if (sqlite3_db_readonly(handle, "main") == 1) {
            reason = "it is read-only";
            code = SQLITE_READONLY;
            return false;
        }
        std::string verdict;
        // Reading the schema fails on a file that is not a database or is shorter than its header
        // says; quick_check then walks every page, which for a store of progress is instant.
        if (!QueryText(handle, "PRAGMA quick_check", verdict)) return Fail(reason);
        if (verdict != "ok") {
            reason = "integrity check: " + verdict;
            code = SQLITE_CORRUPT;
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

    bool Fail(std::string& reason) {
        reason = sqlite3_errmsg(handle);
        code = sqlite3_errcode(handle) & 0xff;
        return false;
    }

    // Writes one value (or deletes the key) with the cached statements.
    bool Put(std::string_view key, const Value& v) {
        if (std::holds_alternative<std::monostate>(v)) {
            Use q(remove.get(), key);
            return sqlite3_step(*q) == SQLITE_DONE || Fail();
        }
        Use q(set.get(), key);
        if (auto* i = std::get_if<int64_t>(&v)) sqlite3_bind_int64(*q, 2, *i);
        else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(*q, 2, *d);
        else {
            const std::string& text = std::get<std::string>(v);
            sqlite3_bind_text(*q, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        return sqlite3_step(*q) == SQLITE_DONE || Fail();
    }
    bool Fail() {
        code = sqlite3_errcode(handle) & 0xff;
        return false;
    }
    // Puts a value; a full disk is first asked to make room by folding the log into the main file
    // and emptying it (the log may hold what an older version let grow), then tried once more.
    bool PutMakingRoom(std::string_view key, const Value& v) {
        if (Put(key, v)) return true;
        return code == SQLITE_FULL && MakeRoom() && Put(key, v);
    }
    bool MakeRoom() {
        int budget = std::exchange(waitBudgetMs, 0);
        bool folded = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) ==
                      SQLITE_OK;
        waitBudgetMs = budget;
        return folded;
    }
    bool Exec(const char* sql) { return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(); }
};

namespace {

// Moves `file` and its companions to the first "<file>.corrupt-N" not taken, so an earlier copy
// kept aside is never overwritten. The -wal may hold the latest writes, so it goes with the copy
// (SQLite reads it when that copy is opened). Returns the new name, or empty if nothing moved
// (`error` then says why).
fs::path MoveAside(const fs::path& file, std::error_code& error) {
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
        bool taken = Exists(aside);
        for (const char* c : kCompanions) taken = taken || Exists(WithSuffix(aside, c));
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, aside, error);
    if (error) return {};
    for (const char* c : kCompanions) {
        fs::path companion = WithSuffix(file, c);
        if (!Exists(companion)) continue;
        fs::rename(companion, WithSuffix(aside, c), ec);
        if (ec) fs::remove(companion, ec);
    }
    return aside;
}

bool CreateFolder(const fs::path& folder, std::string& reason) {
    std::error_code ec, probe;
    fs::create_directories(folder, ec);
    if (!ec || fs::is_directory(folder, probe)) return true;
    reason = "cannot create its folder (" + ec.message() + ")";
    return false;
}

// Only these mean the file itself is bad; a lock, a permission or a full disk leave it as it is.
bool IsBadFile(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// "file:" URI of a path, for options SQLite takes only that way.
std::string FileUri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

// Copies every entry of the database at `file` into `into` without writing a byte beside it:
// with no write-ahead log, as an unchanging file; else with the log's index in this process's
// memory (a full disk cannot make the shared one); else as a plain reader.
bool CopyEntries(const fs::path& file, sqlite3* into) {
    std::error_code ec;
    fs::path wal = WithSuffix(file, "-wal");
    bool noLog = !Exists(wal) || fs::file_size(wal, ec) == 0;
    enum { Immutable, PrivateIndex, Reader };
    for (int way : {Immutable, PrivateIndex, Reader}) {
        if (way == Immutable && !noLog) continue;
        sqlite3* h = nullptr;
        std::string name = way == Immutable ? FileUri(Utf8(file)) + "?immutable=1" : Utf8(file);
        int flags = (way == PrivateIndex ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI;
        bool ok = sqlite3_open_v2(name.c_str(), &h, flags, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_busy_timeout(h, KeyValueStore::frameWaitMs);
            sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            if (way == PrivateIndex)
                ok = sqlite3_exec(h, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        ok = ok && sqlite3_prepare_v2(h, "SELECT key, value FROM entries", -1, &read, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(into, "INSERT OR REPLACE INTO entries(key, value) VALUES(?1, ?2)", -1, &write,
                                nullptr) == SQLITE_OK;
        int rc = SQLITE_DONE;
        while (ok && (rc = sqlite3_step(read)) == SQLITE_ROW) {
            sqlite3_bind_value(write, 1, sqlite3_column_value(read, 0));
            sqlite3_bind_value(write, 2, sqlite3_column_value(read, 1));
            ok = sqlite3_step(write) == SQLITE_DONE;
            sqlite3_reset(write);
        }
        ok = ok && rc == SQLITE_DONE;
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        sqlite3_close_v2(h);
        if (ok) return true;
        sqlite3_exec(into, "DELETE FROM entries", nullptr, nullptr, nullptr);
    }
    return false;
}

constexpr auto kRetryEvery = std::chrono::seconds(3);

// A link in the place of the store or of a file SQLite keeps beside it would have SQLite write
// wherever it points: each is moved aside first. False if one is left (it could not be moved).
bool SetAsideLinks(const fs::path& file) {
    bool clear = DataFile::SetAsideLink(file);
    for (const char* c : kCompanions) clear = DataFile::SetAsideLink(WithSuffix(file, c)) && clear;
    return clear;
}

}  // namespace

KeyValueStore::KeyValueStore() = default;
KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

bool KeyValueStore::Open(const fs::path& path) {
    Close();
    std::string reason;
    int code = SQLITE_OK;
    if (path == fs::path(InMemory)) {
        db = Db::Connect(std::string(InMemory), reason, code);
        file = InMemory;
        live = true;
        return db != nullptr;
    }
    std::error_code ec;
    // Absolute, because SQLite reads a name starting with "file:" as a URI with options.
    fs::path target = fs::absolute(path, ec);
    if (ec) target = path;
    if (CreateFolder(target.parent_path(), reason) && !SetAsideLinks(target)) {
        reason = "a link stands in its place and cannot be moved aside";
    } else if (reason.empty()) {
        // A folder where the file should be holds nothing of the store: it is kept aside whole.
        bool folderInPlace = fs::is_directory(target, ec);
        if (!folderInPlace) db = Db::Connect(Utf8(target), reason, code);
        if (!db && (folderInPlace || IsBadFile(code))) {
            std::string why = folderInPlace ? "a folder is in its place" : reason;
            std::error_code moveError;
            fs::path aside = MoveAside(target, moveError);
            if (!aside.empty()) {
                Log::Warning("store: cannot use {} ({}); kept it as {} and started a fresh store", Utf8(target), why,
                             Utf8(aside));
                db = Db::Connect(Utf8(target), reason, code);
            } else {
                reason = why + ", and it cannot be moved aside (" + moveError.message() + ")";
            }
        }
        if (!db && !folderInPlace && !IsBadFile(code)) {
            OpenDegraded(target, reason, code);
            return file == target;
        }
    }
    if (db) {
        file = target;
        live = writeBack = true;
        return true;
    }
    Log::Error("store: cannot keep progress at {}: {}; progress lives in memory this session", Utf8(target),
               reason);
    db = Db::Connect(std::string(InMemory), reason, code);
    file = InMemory;
    live = true;
    return false;
}

// The file is sound but refuses to be written, or even read: its values are copied into memory
// when they can be read, and new ones wait in memory for the file to take them.
void KeyValueStore::OpenDegraded(const fs::path& target, const std::string& reason, int code) {
    std::string ignored;
    int ignoredCode = 0;
    db = Db::Connect(std::string(InMemory), ignored, ignoredCode);
    live = false;
    bool locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
    std::error_code ec;
    bool nothingStored = !Exists(target) || fs::file_size(target, ec) == 0;  // e.g. made on a full disk
    if (!locked && (nothingStored || CopyEntries(target, db->handle))) {
        file = target;
        writeBack = true;
        refusalReported = true;
        Log::Warning("store: cannot write to {} ({}); playing on with its progress, and new progress is kept in "
                     "memory until the file takes it",
                     Utf8(target), reason);
        return;
    }
    // Never written over: its progress was not read, so anything written now could set it back.
    file = InMemory;
    writeBack = false;
    Log::Error("store: cannot read {} ({}); it is left as it is and progress lives in memory this session",
               Utf8(target), locked ? "another program holds its lock" : reason);
}

void KeyValueStore::Close() {
    // At exit no frame waits: a lock held for a moment may be waited for to write what is pending.
    if (db && PendingCount() && writeBack) RetryWaiting(busyTimeoutMs);
    if (db && PendingCount() && writeBack)
        Log::Error("store: {} value(s) could not be written to {} and are lost", PendingCount(), Utf8(file));
    pending.clear();
    pendingClearAll = live = writeBack = refusalReported = false;
    oddValuesReported.clear();
    // The last connection to close folds the write-ahead log into the main file.
    db.reset();
    file.clear();
}

bool KeyValueStore::IsOpen() const { return db != nullptr; }

const KeyValueStore::Value* KeyValueStore::Pending(std::string_view key) const {
    auto it = pending.find(key);
    if (it != pending.end()) return &it->second;
    static const Value deleted;
    return pendingClearAll ? &deleted : nullptr;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    if (!db) return defaultValue;
    sqlite3_int64 v = 0;
    if (const Value* p = Pending(key)) {
        if (!std::holds_alternative<int64_t>(*p)) return defaultValue;
        v = std::get<int64_t>(*p);
    } else {
        Use q(db->get.get(), key);
        if (!q.RowOfType(SQLITE_INTEGER)) return defaultValue;
        v = sqlite3_column_int64(*q, 0);
    }
    bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(v) : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!db) return defaultValue;
    if (const Value* p = Pending(key)) {
        auto* d = std::get_if<double>(p);
        return d && !std::isnan(*d) ? static_cast<float>(*d) : defaultValue;
    }
    Use q(db->get.get(), key);
    return q.RowOfType(SQLITE_FLOAT) ? static_cast<float>(sqlite3_column_double(*q, 0)) : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (!db) return std::string(defaultValue);
    if (const Value* p = Pending(key)) {
        auto* s = std::get_if<std::string>(p);
        return s ? *s : std::string(defaultValue);
    }
    Use q(db->get.get(), key);
    if (!q.RowOfType(SQLITE_TEXT)) return std::string(defaultValue);
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(*q, 0));
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(*q, 0)));
}

void KeyValueStore::ReportOddValue(std::string_view key, const std::string& what) const {
    auto [it, first] = oddValuesReported.try_emplace(std::string(key), true);
    if (first) Log::Warning("store: the value of {} in {} {}", key, Utf8(file), what);
}

namespace {
// A whole number in `v` when it holds one (an integer, a whole float, a numeric text): true and
// `out` set. A number with a fraction or beyond int64 also gives true, with `exact` false.
bool AsNumber(const KeyValueStore::Value& v, double& out, bool& exact) {
    exact = true;
    if (auto* i = std::get_if<int64_t>(&v)) {
        out = static_cast<double>(*i);
        return true;
    }
    const double* d = std::get_if<double>(&v);
    double parsed = 0;
    if (auto* text = std::get_if<std::string>(&v)) {
        const char* begin = text->c_str();
        char* end = nullptr;
        parsed = std::strtod(begin, &end);
        while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
        if (end == begin || *end != '\0') return false;
        d = &parsed;
    }
    if (!d || std::isnan(*d)) return false;
    out = std::isinf(*d) ? *d : std::floor(*d);
    exact = out == *d;
    return true;
}
}  // namespace

int KeyValueStore::GetIntInRange(std::string_view key, int defaultValue, int min, int max) const {
    if (!db) return defaultValue;
    Value v;
    if (const Value* p = Pending(key)) {
        v = *p;
    } else {
        Use q(db->get.get(), key);
        if (sqlite3_step(*q) != SQLITE_ROW) return defaultValue;
        switch (sqlite3_column_type(*q, 0)) {
            case SQLITE_INTEGER: v = int64_t{sqlite3_column_int64(*q, 0)}; break;
            case SQLITE_FLOAT: v = sqlite3_column_double(*q, 0); break;
            case SQLITE_TEXT:
                v = std::string(reinterpret_cast<const char*>(sqlite3_column_text(*q, 0)),
                                static_cast<size_t>(sqlite3_column_bytes(*q, 0)));
                break;
            case SQLITE_NULL: return defaultValue;
            default: break;  // a blob is no number
        }
    }
    if (std::holds_alternative<std::monostate>(v)) {
        if (Pending(key)) return defaultValue;  // deleted
        ReportOddValue(key, "is no number; read as " + std::to_string(defaultValue));
        return defaultValue;
    }
    double number = 0;
    bool exact = true;
    if (!AsNumber(v, number, exact)) {
        ReportOddValue(key, "is no number; read as " + std::to_string(defaultValue));
        return defaultValue;
    }
    if (number < min || number > max || !exact) {
        int clamped = number < min ? min : number > max ? max : static_cast<int>(number);
        ReportOddValue(key, "is out of its range " + std::to_string(min) + ".." + std::to_string(max) +
                                (exact ? "" : " or not whole") + "; read as " + std::to_string(clamped));
        return clamped;
    }
    return static_cast<int>(number);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    if (!db) return false;
    if (const Value* p = Pending(key)) return !std::holds_alternative<std::monostate>(*p);
    Use q(db->has.get(), key);
    return sqlite3_step(*q) == SQLITE_ROW;
}

namespace {
// Every write the file took: the platform may have to persist it (a browser's storage).
bool Written() {
    if (KeyValueStore::afterWrite) KeyValueStore::afterWrite();
    return true;
}
}  // namespace

void KeyValueStore::ReportRefusal(const std::string& reason) {
    nextRetry = std::chrono::steady_clock::now() + kRetryEvery;
    if (refusalReported) return;
    refusalReported = true;
    Log::Warning("store: {} refused a write ({}); progress is kept in memory and written when it takes writes again",
                 Utf8(file), reason);
}

bool KeyValueStore::Write(std::string_view key, Value value) {
    if (!db) return false;
    oddValuesReported.erase(std::string(key));
    if (live && !PendingCount()) {
        if (db->PutMakingRoom(key, value)) return Written();
        pending.insert_or_assign(std::string(key), std::move(value));
        ReportRefusal(sqlite3_errmsg(db->handle));
        return false;
    }
    // Later writes queue behind the refused ones, so the file always gets them in order.
    pending.insert_or_assign(std::string(key), std::move(value));
    return std::chrono::steady_clock::now() >= nextRetry && RetryPending();
}

bool KeyValueStore::RetryPending() {
    if (!db) return false;
    if (!PendingCount()) return true;
    if (!writeBack) return false;
    if (!live) {
        // The file refused writes when it was opened; it may take them now.
        std::string reason = "a link stands in its place and cannot be moved aside";
        int code = SQLITE_OK;
        auto fileDb = SetAsideLinks(file) ? Db::Connect(Utf8(file), reason, code) : nullptr;
        if (!fileDb) {
            ReportRefusal(reason);
            return false;
        }
        // Its values are what the copy in memory held, plus what waits here.
        db = std::move(fileDb);
        live = true;
    }
    bool ok = db->Exec("BEGIN IMMEDIATE");
    if (ok && pendingClearAll) {
        sqlite3_stmt* s = db->removeAll.get();
        ok = sqlite3_step(s) == SQLITE_DONE || db->Fail();
        sqlite3_reset(s);
    }
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) ok = db->Put(it->first, it->second);
    ok = ok && db->Exec("COMMIT");
    if (!ok) {
        std::string reason = sqlite3_errmsg(db->handle);
        bool full = db->code == SQLITE_FULL;
        db->Exec("ROLLBACK");
        // A full disk may have room once the log is folded in and emptied: one more try then.
        if (full && db->MakeRoom() && !std::exchange(retryingAfterRoom, true)) {
            bool written = RetryPending();
            retryingAfterRoom = false;
            return written;
        }
        ReportRefusal(reason);
        return false;
    }
    Log::Info("store: {} value(s) kept in memory are now written to {}", PendingCount(), Utf8(file));
    pending.clear();
    pendingClearAll = refusalReported = false;
    return Written();
}

void KeyValueStore::RetryIfDue() {
    if (!db || !PendingCount() || !writeBack || std::chrono::steady_clock::now() < nextRetry) return;
    // A background retry never holds up a frame waiting for a lock.
    RetryWaiting(0);
}

bool KeyValueStore::RetryWaiting(int ms) {
    int wait = std::exchange(frameWaitMs, ms);  // for a connection the retry opens
    db->waitBudgetMs = ms;
    bool written = RetryPending();
    frameWaitMs = wait;
    if (db) db->waitBudgetMs = wait;
    return written;
}

bool KeyValueStore::SetInt(std::string_view key, int value) { return Write(key, int64_t{value}); }

bool KeyValueStore::SetFloat(std::string_view key, float value) { return Write(key, static_cast<double>(value)); }

bool KeyValueStore::SetString(std::string_view key, std::string_view value) { return Write(key, std::string(value)); }

bool KeyValueStore::DeleteKey(std::string_view key) { return Write(key, std::monostate{}); }

bool KeyValueStore::DeleteAll() {
    if (!db) return false;
    oddValuesReported.clear();
    if (live && !PendingCount()) {
        sqlite3_stmt* s = db->removeAll.get();
        bool done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        if (done) return Written();
        pendingClearAll = true;
        ReportRefusal(sqlite3_errmsg(db->handle));
        return false;
    }
    pending.clear();
    pendingClearAll = true;
    return std::chrono::steady_clock::now() >= nextRetry && RetryPending();
}

bool KeyValueStore::Save() {
    if (!db) return false;
    if (PendingCount() && !RetryWaiting(busyTimeoutMs)) return false;
    if (!live) return true;
    // A no-op (and success) for a store in memory or without a write-ahead log.
    db->waitBudgetMs = busyTimeoutMs;
    bool folded =
        sqlite3_wal_checkpoint_v2(db->handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) == SQLITE_OK;
    db->waitBudgetMs = frameWaitMs;
    return folded;
}

KeyValueStore& KeyValueStore::Default() {
    static KeyValueStore process;
    KeyValueStore& store = current_ ? *current_ : process;
    if (!store.IsOpen()) store.Open(fs::path(InMemory));
    return store;
}

KeyValueStore* KeyValueStore::UseAsDefault(KeyValueStore* store) { return std::exchange(current_, store); }

bool KeyValueStore::OpenDefault(const fs::path& dataDir) {
    return Default().Open(dataDir.empty() ? fs::path(InMemory) : dataDir / "progress.db");
}

}  // namespace engine
