/*
 * Keeps the driver's binaries of linked GL programs on disk, one file per program name, so that a
 * later start can skip compiling. Key hashes the shader sources and the driver string; Store
 * writes that key in front of the binary, and Load accepts an entry only when the key matches. A
 * false from Load means the program still has to be compiled. DropOthers clears the folder of
 * files that belong to none of the given names. An empty directory setting turns all of this off.
 */
#include "engine/render/ProgramCache.hpp"

#include <GLES3/gl3.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/fs/DataFile.hpp"
#include "engine/log/Log.hpp"

#include <fmt/format.h>

namespace engine {

namespace {

// Entry layout: magic, key, the driver's binary format, the payload's size, the payload.
constexpr char kMagic[8] = {'R', 'H', 'P', 'R', 'O', 'G', '1', '\n'};
// 16 MiB. Store and Load apply the same limit, so an entry is not written that Load would reject
// for its size.
constexpr uint32_t kMaxPayload = 16u << 20;

// Written to disk as raw bytes: 8 + 8 + 4 + 4 = 24. Changing the fields or their order changes the
// file format, so kMagic must change with them.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t format;
    uint32_t size;
};

// FNV-1a, continuing from h, so several pieces can be chained into one hash.
uint64_t Fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Asks the driver, so a GL context must be current whenever a directory is set.
bool Available() {
#ifdef __EMSCRIPTEN__
    return false;  // WebGL has no program binaries
#else
    if (ProgramCache::directory.empty()) return false;
    // Starts at zero so that a query that sets nothing counts as no support.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

// "<entry>.tmp<pid>" is an entry being written (DataFile::Replace): kept while its writer runs.
bool BeingWritten(const std::string& file, const std::vector<std::string>& entries) {
    // For entry "sky.bin", the file "sky.bin.tmp123" gives pid 123. A leftover whose writer has
    // ended returns false and may be deleted.
    for (const std::string& entry : entries) {
        const std::string prefix = entry + ".tmp";
        if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string pid = file.substr(prefix.size());
        // At most nine digits, so the number fits a 32-bit pid and stol cannot overflow.
        if (!std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }) || pid.size() > 9)
            return false;
        // Signal 0 delivers nothing and only tests whether the process exists. EPERM means it
        // does, but belongs to another user.
        return kill(pid_t(std::stol(pid)), 0) == 0 || errno == EPERM;
    }
    return false;
}

}  // namespace

// The driver string is hashed too, as a binary is only good for the driver that made it. The parts
// must not be null, since strlen reads them.
uint64_t ProgramCache::Key(const char* vertex, const char* fragment, const std::string& driver) {
    uint64_t h = 1469598103934665603ull;
    const char zero = 0;
    for (const char* part : {vertex, fragment, driver.c_str()}) {
        h = Fnv(h, part, std::strlen(part));
        h = Fnv(h, &zero, 1);  // keeps "ab"+"c" apart from "a"+"bc"
    }
    return h;
}

// Names are those of programs, without the ".bin". With an empty list, each regular file in the
// folder is removed.
void ProgramCache::DropOthers(const std::vector<std::string>& names) {
    if (directory.empty()) return;
    // Fails, and so deletes nothing, when the folder itself is a link. The checks and deletions
    // below go through this descriptor, so they stay in the folder opened here even if its path
    // changes.
    const int folder = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    // The listing takes over the descriptor it is given and closes it in closedir, so it gets a
    // duplicate and folder stays usable.
    DIR* listing = fdopendir(dup(folder));
    if (!listing) {
        close(folder);
        return;
    }
    std::vector<std::string> entries;
    for (const std::string& name : names) entries.push_back(EntryPath(name).filename().string());
    std::vector<std::string> dropped;
    while (const dirent* e = readdir(listing)) {
        const std::string file = e->d_name;
        struct stat st {};
        // Links are examined rather than followed, so they are skipped along with subfolders and
        // whatever else is not a regular file.
        if (file == "." || file == ".." || std::find(entries.begin(), entries.end(), file) != entries.end() ||
            BeingWritten(file, entries) || fstatat(folder, file.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        if (unlinkat(folder, file.c_str(), 0) == 0) dropped.push_back(file);
    }
    closedir(listing);
    close(folder);
    if (!dropped.empty())
        Log::Info("stored programs: {} file(s) no program reads removed from '{}' ({})", dropped.size(),
                  directory.string(), fmt::join(dropped, ", "));
}

std::filesystem::path ProgramCache::EntryPath(const std::string& name) { return directory / (name + ".bin"); }

bool ProgramCache::Load(uint32_t program, const std::string& name, uint64_t key) {
    if (!Available()) return false;
    std::string entry;
    if (!DataFile::Read(EntryPath(name), entry, sizeof(Header) + kMaxPayload) || entry.size() < sizeof(Header))
        return false;
    Header h{};
    // Copied out because the string's bytes need not be aligned for a Header.
    std::memcpy(&h, entry.data(), sizeof h);
    // A different key means the sources or the driver changed. The last test catches a truncated
    // payload; its subtraction cannot wrap, as the entry was found to hold at least a header.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.key != key || h.size == 0 || h.size > kMaxPayload ||
        entry.size() - sizeof h < h.size)
        return false;
    // The driver may still refuse the binary, so the link status decides the result.
    glProgramBinary(program, h.format, entry.data() + sizeof h, static_cast<GLsizei>(h.size));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    while (glGetError() != GL_NO_ERROR) {}  // a refused format is a miss, not a frame error
    if (!ok) Log::Info("program '{}': the driver refused its stored binary; compiling it", name);
    return ok != 0;
}

void ProgramCache::Store(uint32_t program, const std::string& name, uint64_t key) {
    if (!Available()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<uint32_t>(length) > kMaxPayload) return;
    std::vector<char> payload(static_cast<size_t>(length));
    GLenum format = 0;
    // Sets length to the bytes really written, which may be fewer than the buffer holds; the
    // header and the entry use that value.
    glGetProgramBinary(program, length, &length, &format, payload.data());
    if (glGetError() != GL_NO_ERROR || length <= 0) return;

    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.key = key;
    h.format = format;
    h.size = static_cast<uint32_t>(length);
    std::string entry(reinterpret_cast<const char*>(&h), sizeof h);
    entry.append(payload.data(), static_cast<size_t>(length));
    // A whole entry or none: another start reading it never sees half a file. The folder and the
    // entry are never followed where a link stands in their place (the folder is the player's).
    if (!DataFile::Replace(EntryPath(name), entry))
        Log::Info("program '{}': cannot store its binary in '{}' ({}): it is compiled at every start", name,
                  directory.string(), std::generic_category().message(errno));
}

}  // namespace engine
