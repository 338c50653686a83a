/*
 * Opens, reads, appends to and replaces files so that a symbolic link standing at the final name
 * is renamed aside instead of followed. Read and Replace open the folder once through OpenFolder
 * and work relative to that descriptor, so a later change to the folder's path cannot redirect
 * them; Open and Append use the full path. Failures come back as false or an empty Fd, with the
 * reason often left in errno, hence the saving of errno around logging, closing and cleanup.
 */
#include "engine/fs/DataFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/log/Log.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool IsLinkAt(int dir, const char* name) {
    struct stat st {};
    return fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

// Does not follow the name, so a dangling link counts as taken and a rename cannot overwrite it.
bool ExistsAt(int dir, const std::string& name) {
    struct stat st {};
    return fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

std::string LinkTarget(int dir, const char* name) {
    char buf[4096];
    ssize_t n = readlinkat(dir, name, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("?");
}

// Renames the link `name` in the folder `dir` to the first "<name>.link-N" not taken. `shown` is
// the path the report names.
bool SetAsideLinkAt(int dir, const std::string& name, const fs::path& shown) {
    if (!IsLinkAt(dir, name.c_str())) return true;
    std::string target = LinkTarget(dir, name.c_str());
    std::string aside;
    // With "save.link-1" already there, n = 2 yields "save.link-2", so links kept earlier survive.
    for (int n = 1;; ++n) {
        aside = name + ".link-" + std::to_string(n);
        if (!ExistsAt(dir, aside)) break;
    }
    int saved = 0;
    bool moved = renameat(dir, name.c_str(), dir, aside.c_str()) == 0;
    if (!moved) saved = errno;
    if (moved) {
        Log::Warning("data folder: '{}' is a link (to '{}'), never followed: it was kept aside as '{}' and a file "
                     "of the game's own takes its place",
                     shown.string(), target, aside);
    } else {
        Log::Warning("data folder: '{}' is a link (to '{}'), never followed, and it cannot be moved aside ({}): "
                     "nothing is written there",
                     shown.string(), target, std::generic_category().message(saved));
        // Logging may change errno, and Open's callers read the rename's failure from it.
        errno = saved;
    }
    return moved;
}

std::string Name(const fs::path& p) { return p.filename().string(); }
// A bare name has no parent, and an empty path cannot be opened, so the current folder stands in.
std::string Folder(const fs::path& p) { return p.has_parent_path() ? p.parent_path().string() : "."; }

bool WriteAll(int fd, std::string_view bytes) {
    // A write may be partial: if 60 of 100 bytes are accepted, the next turn sends the remaining
    // 40. A result of 0 counts as failure, so the loop cannot spin.
    while (!bytes.empty()) {
        ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

DataFile::Fd::~Fd() {
    if (fd_ >= 0) close(fd_);
}

DataFile::Fd& DataFile::Fd::operator=(Fd&& o) noexcept {
    // Self-assignment must not close the descriptor being kept; clearing the source leaves a
    // single owner, so it is closed once.
    if (this != &o) {
        if (fd_ >= 0) close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

bool DataFile::IsLink(const fs::path& path) { return IsLinkAt(AT_FDCWD, path.c_str()); }

bool DataFile::SetAsideLink(const fs::path& path) {
    if (!IsLink(path)) return true;
    Fd dir(open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // SetAsideLinkAt checks for the link again inside the opened folder, as the name may have
    // changed since the first check.
    return dir && SetAsideLinkAt(dir.get(), Name(path), path);
}

DataFile::Fd DataFile::OpenFolder(const fs::path& folder) {
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    // The worst ordinary case takes all three turns: the first finds a link and moves it aside,
    // the second finds nothing and creates the folder, the third opens it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Fd fd(open(folder.c_str(), flags));
        if (fd) return fd;
        if (errno == ENOENT) {
            // EEXIST means something else created the name in between; the next turn finds out
            // what it is.
            if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return {};
        } else if ((errno == ELOOP || errno == ENOTDIR) && IsLink(folder)) {
            if (!SetAsideLink(folder)) return {};
        } else {
            return {};
        }
    }
    return {};
}

DataFile::Fd DataFile::Open(const fs::path& file, int flags, mode_t mode) {
    flags |= O_NOFOLLOW | O_CLOEXEC;
    Fd fd(open(file.c_str(), flags, mode));
    // O_NOFOLLOW makes open fail with ELOOP on a link. After the move the name is free, so the
    // retry succeeds only if `flags` has O_CREAT or a file has appeared there.
    if (!fd && errno == ELOOP && SetAsideLink(file)) fd = Fd(open(file.c_str(), flags, mode));
    return fd;
}

bool DataFile::Append(const fs::path& file, std::string_view bytes, std::uintmax_t rotateAt) {
    // Non-blocking, so that a pipe in its place (nobody reading) is refused instead of waited on.
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK;
    Fd fd = Open(file, flags);
    if (!fd) return false;
    struct stat st {};
    if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = EINVAL;
        return false;
    }
    // With rotateAt 100, a file of 90 bytes rotates before 20 more, while one of 80 is filled to
    // exactly 100. An empty file is not rotated, so an oversized first write still lands whole.
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) + bytes.size() > rotateAt) {
        fs::path previous = file;
        previous += ".1";
        // rename() replaces a link at the previous file's name without following it; moving it
        // aside first only makes sure it is reported.
        if (SetAsideLink(previous) && rename(file.c_str(), previous.c_str()) == 0) {
            // The old descriptor still refers to the renamed file, so the name must be opened
            // again to begin the fresh one. If the rename failed, the append goes on in the
            // current file.
            fd = Open(file, flags);
            if (!fd) return false;
        }
    }
    return WriteAll(fd.get(), bytes);
}

bool DataFile::Read(const fs::path& file, std::string& bytes, std::uintmax_t limit) {
    Fd dir = OpenFolder(file.parent_path());
    if (!dir) return false;
    const std::string name = Name(file);
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Fd in(openat(dir.get(), name.c_str(), flags));
    if (!in && errno == ELOOP && SetAsideLinkAt(dir.get(), name, file)) return false;
    struct stat st {};
    // The size is checked before `bytes` is resized, so a file over the limit costs no memory and
    // leaves `bytes` untouched.
    if (!in || fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > limit)
        return false;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = read(in.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // The file may have shrunk since fstat; the unread tail is cut off. An empty file gives false.
    bytes.resize(got);
    return got > 0;
}

bool DataFile::Replace(const fs::path& file, std::string_view bytes) {
    Fd dir = OpenFolder(file.parent_path());
    if (!dir) return false;
    const std::string name = Name(file);
    const std::string temporary = name + ".tmp" + std::to_string(getpid());  // two games at once write apart
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    Fd out(openat(dir.get(), temporary.c_str(), flags, 0644));
    if (!out && errno == EEXIST) {  // left by a killed start, or planted: removing a link spares its target
        unlinkat(dir.get(), temporary.c_str(), 0);
        out = Fd(openat(dir.get(), temporary.c_str(), flags, 0644));
    }
    if (!out) return false;
    bool written = WriteAll(out.get(), bytes);
    // Closing the descriptor may overwrite the errno of a failed write.
    int saved = errno;
    out = Fd();
    // The existing name is touched only after every byte is written, so a failed write leaves the
    // old file in place. Both names are in the same folder, which lets the rename swap them in one
    // step.
    if (written && SetAsideLinkAt(dir.get(), name, file) &&
        renameat(dir.get(), temporary.c_str(), dir.get(), name.c_str()) == 0)
        return true;
    // After a failed write its own errno is restored; otherwise errno already holds the failure of
    // the move aside or the rename. Either must outlast the unlink.
    if (!written) errno = saved;
    saved = errno;
    unlinkat(dir.get(), temporary.c_str(), 0);
    errno = saved;
    return false;
}

}  // namespace engine
