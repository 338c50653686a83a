// The persistent key-value store: typed int, float and string values under string keys, kept in a
// SQLite database in the player's data folder. Every write is committed before the setter returns.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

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

    // Opens (creating the folder and the file if needed) the store at `file`, closing any store
    // already open. A file that cannot be opened or is corrupt is moved aside to
    // "<file>.corrupt-N", reported once, and replaced by a fresh empty store; Open still returns true.
    // Only if no store can be made at `file` at all does it return false; the store then falls back
    // to memory so the game keeps working for the session.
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

    // Each write is its own transaction: once it returns true, the value survives a killed process.
    // A write replaces any earlier value of the key, whatever its type. False (and an error in the
    // log) when the store refused the write. A NaN float is stored as nothing and reads as the default.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Folds the write-ahead log into the main file. Not needed for safety, since every write is
    // already durable; it leaves the main file complete on its own (a backup copies just that file).
    bool Save();

    // Called after each write that succeeded; a browser build saves its files to IndexedDB here.
    static inline void (*afterWrite)() = nullptr;

    // The process-wide store of the game. Until OpenDefault is called it lives in memory.
    static KeyValueStore& Default();
    // Opens the process-wide store at dataDir/"progress.db"; an empty dataDir opens it in memory.
    static bool OpenDefault(const std::filesystem::path& dataDir);

private:
    struct Db;
    std::unique_ptr<Db> db;
    std::filesystem::path file;
};

}  // namespace engine
