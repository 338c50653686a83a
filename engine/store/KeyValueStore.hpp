// The persistent key-value store: typed int, float and string values under string keys, kept in a
// SQLite database in the player's data folder. Every write is committed before the setter returns.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class KeyValueStore {
public:
    // The path that opens a store living only in memory (nothing is written to disk).
    static constexpr std::string_view InMemory = ":memory:";

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(KeyValueStore&&) noexcept;
    KeyValueStore& operator=(KeyValueStore&&) noexcept;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // How long a call made during play (Open at start, a read, a write, a retry) waits for a lock
    // another program holds (a second instance, a backup tool): a few milliseconds, so a held lock
    // never holds up a frame; a write it refuses waits in memory and is retried later.
    static inline int frameWaitMs = 4;
    // How long Close and Save wait for a lock to write what still waits in memory (at exit, off
    // any frame).
    static inline int busyTimeoutMs = 2000;
    // The milliseconds the stores of this process have spent waiting for locks.
    static int64_t LockWaitMs() { return lockWaitMs; }

    // Opens (creating the folder and the file if needed) the store at `file`, closing any store
    // already open. A link in the place of the file or of its companions (-wal, -shm, -journal) is
    // never followed: it is moved aside (see DataFile) and a store of its own takes its place. Only a file SQLite reports as corrupt or not a database (or a folder in its
    // place) is moved aside to "<file>.corrupt-N", reported once, and replaced by a fresh empty
    // store; Open still returns true. A store that can be read but not written (read-only, a full
    // disk) keeps its values: Open returns true and new values are kept in memory until the file
    // takes them. A store that cannot even be read (locked by another program, no permission) is
    // left as it is; like a folder where no store can be made at all, Open then returns false and
    // the session's progress lives in memory.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const;
    // The file the store lives in, or InMemory.
    const std::filesystem::path& File() const { return file; }

    // A value stored as another type, an absent key or a closed store yields `defaultValue`.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    // An integer from min to max, read from what a hand-edited or older store may hold: an integer,
    // a whole float or a numeric text is taken as it is; a value beyond the range (or with a
    // fraction) is clamped to it, anything else yields `defaultValue`. Either is logged once per key.
    int GetIntInRange(std::string_view key, int defaultValue, int min, int max) const;

    // Each write is its own transaction: once it returns true, the value survives a killed process.
    // A write replaces any earlier value of the key, whatever its type. When the file refuses it
    // (locked, read-only, disk full) the value is kept in memory, reads return it, the first refusal
    // is reported once, and it is written with the next write or retry the file accepts; the call
    // then returns false. A NaN float is stored as nothing and reads as the default.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Folds the write-ahead log into the main file and empties the log. Not needed for safety, since
    // every write is already durable, nor for size, since the log is folded in every few writes; it
    // leaves the main file complete on its own (a backup copies just that file). It waits for a
    // lock as Close does (busyTimeoutMs): the game calls it at exit, never during play.
    bool Save();
    // Values the file has not taken yet, and a retry of them: at once, or at most every few seconds
    // without waiting for a lock (the game calls RetryIfDue every frame).
    size_t PendingCount() const { return pending.size() + (pendingClearAll ? 1 : 0); }
    bool RetryPending();
    void RetryIfDue();

    // Called after each write that succeeded; a browser build saves its files to IndexedDB here.
    static inline void (*afterWrite)() = nullptr;

    // The store of the app running now (its engine state's; the process's own outside any app).
    // Until OpenDefault is called it lives in memory.
    static KeyValueStore& Default();
    // Opens that store at dataDir/"progress.db"; an empty dataDir opens it in memory.
    static bool OpenDefault(const std::filesystem::path& dataDir);
    // Makes `store` the one Default returns (null: the process's own); returns the one before.
    static KeyValueStore* UseAsDefault(KeyValueStore* store);

    using Value = std::variant<std::monostate, int64_t, double, std::string>;  // monostate: deleted

private:
    static inline int64_t lockWaitMs = 0;
    static inline KeyValueStore* current_ = nullptr;
    struct Db;
    bool Write(std::string_view key, Value value);
    const Value* Pending(std::string_view key) const;
    void OpenDegraded(const std::filesystem::path& target, const std::string& reason, int code);
    void ReportRefusal(const std::string& reason);
    bool RetryWaiting(int ms);  // RetryPending waiting at most `ms` for a lock
    void ReportOddValue(std::string_view key, const std::string& what) const;

    std::unique_ptr<Db> db;
    std::filesystem::path file;
    // Writes the file has not taken yet, newest value per key; DeleteAll refused sets the flag.
    std::map<std::string, Value, std::less<>> pending;
    bool pendingClearAll = false;
    bool live = false;       // `db` is the file itself (or a store in memory by request)
    bool writeBack = false;  // pending values may go to `file` once it takes them
    bool refusalReported = false;
    bool retryingAfterRoom = false;
    std::chrono::steady_clock::time_point nextRetry{};
    mutable std::map<std::string, bool, std::less<>> oddValuesReported;
};

}  // namespace engine
