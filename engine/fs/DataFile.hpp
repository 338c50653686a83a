// DataFile: writing inside the game's data folder without ever following a link. Whatever the
// game writes there (the progress store and its companions, the analytics lines, the stored shader
// programs) is opened with O_NOFOLLOW, and the folders below the data folder are opened with
// O_DIRECTORY | O_NOFOLLOW: a link found in the place of a file or folder is renamed to
// "<name>.link-N" (its target untouched), reported once in the log, and a real file or folder takes
// its place. The data folder itself is the player's choice (it may well be a link) and is trusted.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFile {
public:
    // A file descriptor closed on destruction; -1 when the open failed.
    class Fd {
    public:
        Fd() = default;
        explicit Fd(int fd) : fd_(fd) {}
        ~Fd();
        Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
        Fd& operator=(Fd&& o) noexcept;
        Fd(const Fd&) = delete;
        Fd& operator=(const Fd&) = delete;
        int get() const { return fd_; }
        explicit operator bool() const { return fd_ >= 0; }

    private:
        int fd_ = -1;
    };

    // True if `path` itself (not what it points to) is a symbolic link.
    static bool IsLink(const std::filesystem::path& path);
    // Moves a link standing at `path` aside (renamed, never followed) and reports it. True when no
    // link is left there: none was there, or it was moved.
    static bool SetAsideLink(const std::filesystem::path& path);

    // Opens the folder `folder`, creating it when missing; a link in its place is set aside first.
    // Its parent is trusted (the data folder, or a folder opened the same way).
    static Fd OpenFolder(const std::filesystem::path& folder);
    // Opens `file` with `flags` (O_WRONLY, O_CREAT, O_APPEND...) plus O_NOFOLLOW; a link in its place
    // is set aside and the open tried again. errno tells why a failed open failed.
    static Fd Open(const std::filesystem::path& file, int flags, mode_t mode = 0644);

    // Reads the whole of `file` (at most `limit` bytes) into `bytes`, its folder opened with
    // OpenFolder and the file itself never followed: a link in its place is set aside, and what is
    // no regular file (a pipe, a device) is not read. False when there is nothing to read.
    static bool Read(const std::filesystem::path& file, std::string& bytes, std::uintmax_t limit);

    // Appends `bytes` to `file`. Once the file would pass `rotateAt` bytes it is renamed to
    // "<file>.1" (replacing the previous one) and a fresh file is begun, so the two never hold much
    // more than twice that. What is no regular file (a pipe, a device) is refused, never waited on.
    // False (errno set) when the bytes could not be written.
    static bool Append(const std::filesystem::path& file, std::string_view bytes, std::uintmax_t rotateAt);

    // Replaces `file` as a whole: the bytes go to a temporary file beside it that is renamed over
    // it, so a reader sees the old file or the new one, never half of one. Its folder is opened
    // with OpenFolder. False (errno set) when it could not be written.
    static bool Replace(const std::filesystem::path& file, std::string_view bytes);
};

}  // namespace engine
