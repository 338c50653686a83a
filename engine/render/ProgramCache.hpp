// ProgramCache: linked shader programs kept as the driver's own binaries in a folder, so a later
// start loads them instead of compiling GLSL again. Compiling is most of a software renderer's
// start-up work and memory (its GLSL front end stays resident once used); a binary loads in a
// fraction of a millisecond. Entries are named by program and keyed by the sources and the driver:
// a new driver or new sources miss, compile, and replace the entry. A file the driver refuses
// (damaged, from another build) is treated as a miss.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class ProgramCache {
public:
    // Where the binaries live; empty turns the cache off (the default, and headless).
    static inline std::filesystem::path directory;

    // The key of a program: its sources and the driver that compiles them.
    static uint64_t Key(const char* vertex, const char* fragment, const std::string& driver);
    // Links `program` from the entry `name` when it holds the binary of `key`; false on a miss.
    static bool Load(uint32_t program, const std::string& name, uint64_t key);
    // Stores the binary of a linked program as entry `name` (replacing the one of another key).
    static void Store(uint32_t program, const std::string& name, uint64_t key);

    // Removes what the folder holds besides the entries `names` (the binaries of programs no longer
    // built, which nothing would read again) and a live process's entry being written. Only regular
    // files directly in the folder go, and no link is followed: a folder that is a link is left be.
    static void DropOthers(const std::vector<std::string>& names);

    static std::filesystem::path EntryPath(const std::string& name);
};

}  // namespace engine
