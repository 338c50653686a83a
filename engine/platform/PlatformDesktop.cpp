// The desktop build's platform functions: the window backend loaded from its plugin, the network
// probe and the (no-op) file persistence.
#include <dlfcn.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/PlatformPlugin.hpp"

namespace engine {

namespace {

void HostLog(int level, const char* text, size_t length) {
    Log::Write(static_cast<LogLevel>(level), std::string_view(text, length));
}

const PlatformPluginHost kHost{HostLog};

// Next to the binary (an installed game, the game in its build folder), then in the build's own
// folder (tests and tools built elsewhere in the tree).
std::vector<std::filesystem::path> PluginCandidates() {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) found.push_back(self.parent_path() / kPlatformPluginFile);
#ifdef RH_PLATFORM_PLUGIN_DIR
    found.push_back(std::filesystem::path(RH_PLATFORM_PLUGIN_DIR) / kPlatformPluginFile);
#endif
    return found;
}

// Loaded once and kept for the process: SDL must outlive every window.
PlatformPluginEntry LoadPlugin() {
    std::string reasons;
    for (const auto& file : PluginCandidates()) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            reasons += std::string("; ") + dlerror();
            continue;
        }
        if (auto entry = reinterpret_cast<PlatformPluginEntry>(dlsym(module, kPlatformPluginEntry))) return entry;
        reasons += "; " + file.string() + " has no entry point";
    }
    Log::Error("the window backend {} cannot be loaded{}", kPlatformPluginFile,
               reasons.empty() ? std::string(": it is not next to the game") : reasons);
    return nullptr;
}

}  // namespace

std::unique_ptr<Platform> MakeWindowPlatform() {
    static const PlatformPluginEntry entry = LoadPlugin();
    Platform* platform = entry ? entry(&kHost, PlatformPluginHost::kVersion) : nullptr;
    if (entry && !platform) Log::Error("the window backend {} is of another version of the game", kPlatformPluginFile);
    return std::unique_ptr<Platform>(platform);
}

void PersistFiles() {}

bool DeviceOnline() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return true;  // cannot tell: do not block the player
    bool online = false;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
            online = true;
    freeifaddrs(list);
    return online;
}

}  // namespace engine
