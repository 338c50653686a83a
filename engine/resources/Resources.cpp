/*
 * Finds files under a list of root folders and turns them into shared resources through loaders
 * registered per type. Load and LoadAll end up in LoadAny, which looks in the cache, then for a
 * loader, then for the file with Resolve, and stores what the loader returns. The roots, loaders,
 * cache and record of failures live in one State reached through state(). Roots and loaders must
 * be set before the first load that needs them. LoadText and LoadJson read files through Resolve
 * and cache nothing.
 */
#include "engine/resources/Resources.hpp"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "engine/log/Log.hpp"

namespace fs = std::filesystem;

namespace engine {

namespace {
struct Loader {
    std::vector<std::string> extensions;
    Resources::LoadFn fn;
};
struct State {
    std::vector<fs::path> roots;
    std::unordered_map<std::type_index, Loader> loaders;
    // The type is part of the key, so one path can be cached as two kinds. Load casts the void
    // pointer back to the same T that chose the key.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::map<std::pair<std::type_index, std::string>, bool> failed;  // report a bad file once
};
State& state() {
    // Built on the first call, so a loader registered during static initialisation finds it ready.
    static State s;
    return s;
}

// Resource paths never leave the resources folders.
bool SafeRelative(const std::string& path) {
    if (path.empty()) return false;
    fs::path p(path);
    if (p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

// "Map2" < "Map10": digits compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit((unsigned char)a[i]) && std::isdigit((unsigned char)b[j])) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && std::isdigit((unsigned char)a[i2])) ++i2;
            while (j2 < b.size() && std::isdigit((unsigned char)b[j2])) ++j2;
            // Eighteen digits fit in 64 bits, so stoull can't overflow on a longer run.
            unsigned long long x = std::stoull(a.substr(i, std::min<size_t>(i2 - i, 18)));
            unsigned long long y = std::stoull(b.substr(j, std::min<size_t>(j2 - j, 18)));
            if (x != y) return x < y;
            i = i2;
            j = j2;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // Reached when one name runs out, so the shorter goes first: "Map" before "Map2".
    return a.size() - i < b.size() - j;
}
}  // namespace

void Resources::SetRoots(std::vector<fs::path> roots) {
    state().roots = std::move(roots);
    // New roots can give a path another file, so what was loaded from the old ones is dropped.
    ClearCache();
}

void Resources::AddRoot(const fs::path& root) {
    auto& r = state().roots;
    if (std::find(r.begin(), r.end(), root) == r.end()) r.push_back(root);
}

const std::vector<fs::path>& Resources::roots() { return state().roots; }

fs::path Resources::Resolve(const std::string& path, const std::vector<std::string>& extensions) {
    if (!SafeRelative(path)) return {};
    // Root order beats extension order: the first root with a match under one of the extensions
    // wins.
    for (const fs::path& root : state().roots)
        for (const std::string& ext : extensions) {
            fs::path f = root / (path + ext);
            std::error_code ec;
            if (fs::is_regular_file(f, ec)) return f;
        }
    return {};
}

void Resources::AddLoader(std::type_index kind, std::vector<std::string> extensions, LoadFn fn) {
    state().loaders[kind] = {std::move(extensions), std::move(fn)};
}

std::shared_ptr<void> Resources::LoadAny(std::type_index kind, const std::string& rawPath) {
    State& s = state();
    std::string path = rawPath.rfind("res:", 0) == 0 ? rawPath.substr(4) : rawPath;
    auto key = std::make_pair(kind, path);
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto loader = s.loaders.find(kind);
    if (loader == s.loaders.end()) {
        Log::Error("no loader for resources of kind {} ('{}')", kind.name(), path);
        return nullptr;
    }
    fs::path file = Resolve(path, loader->second.extensions);
    if (file.empty()) {
        if (!s.failed[key]) Log::Error("resource '{}' not found", path);
        // A failure silences the log but isn't cached as a result: the next load looks for the
        // file again, so one that appears later is found.
        s.failed[key] = true;
        return nullptr;
    }
    std::string error;
    std::shared_ptr<void> r = loader->second.fn(file, error);
    if (!r) {
        if (!s.failed[key]) Log::Error("cannot load '{}': {}", file.string(), error);
        s.failed[key] = true;
        return nullptr;
    }
    s.cache[key] = r;
    return r;
}

std::vector<std::string> Resources::List(std::type_index kind, const std::string& folder) {
    State& s = state();
    std::vector<std::string> out;
    auto loader = s.loaders.find(kind);
    if (loader == s.loaders.end() || (!folder.empty() && !SafeRelative(folder))) return out;
    for (const fs::path& root : s.roots) {
        fs::path dir = root / folder;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
            if (!entry.is_regular_file()) continue;
            std::string ext = entry.path().extension().string();
            if (std::find(loader->second.extensions.begin(), loader->second.extensions.end(), ext) ==
                loader->second.extensions.end())
                continue;
            // Relative to the root and not to dir, so the result keeps the folder and can be
            // passed to Load: "Maps/Map3" and not "Map3".
            fs::path rel = fs::relative(entry.path(), root, ec);
            rel.replace_extension();
            std::string p = rel.generic_string();
            // A file present under two roots, or with two extensions, is listed once; Resolve's
            // order then decides which one Load reads.
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
        }
    }
    std::sort(out.begin(), out.end(), NaturalLess);
    return out;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    // The exact name is tried first here, while LoadJson tries its extension first.
    fs::path file = Resolve(path, {"", ".txt"});
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    fs::path file = Resolve(path, {".json", ""});
    if (file.empty()) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, malformed text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("'{}' is not valid JSON", file.string());
        return std::nullopt;
    }
    return j;
}

void Resources::UnloadUnused() {
    // A count of 1 is the cache's own hold.
    std::erase_if(state().cache, [](auto& kv) { return kv.second.use_count() == 1; });
}

void Resources::UnloadUnused(const std::string& path) {
    // The path is matched as the cache stores it, without "res:".
    std::erase_if(state().cache, [&](auto& kv) { return kv.first.second == path && kv.second.use_count() == 1; });
}

void Resources::ClearCache() {
    state().cache.clear();
    state().failed.clear();
}

}  // namespace engine
