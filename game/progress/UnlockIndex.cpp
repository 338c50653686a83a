/*
 * Turns an unlock schedule into JSON and back, tying it to the exact bytes of the map files. Make
 * stores each map's path and fingerprint beside the unlocks. Read computes the same fingerprints
 * again and gives a schedule only if the first count maps all match, then loads each entry's
 * picture, since the JSON holds just names and paths.
 */
#include "game/progress/UnlockIndex.hpp"

#include <cstring>
#include <fstream>
#include <filesystem>

#include "engine/resources/Resources.hpp"
#include "game/core/ResourcesManager.hpp"

namespace Orvane {

namespace {
std::string MapPath(int i) { return ResourcesManager::PATH_MAP + "Map" + std::to_string(i); }
// 16 digits padded with zeros, plus the terminator: 255 becomes 00000000000000ff. Make and Read
// compare these strings, so both have to format the same way.
std::string Hex(uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}
}  // namespace

uint64_t UnlockIndex::Fingerprint(const std::string& resourcePath) {
    auto file = engine::Resources::Resolve(resourcePath, {".json"});
    if (file.empty()) return 0;
    std::error_code ec;
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(file, ec)), '\0');
    std::ifstream in(file, std::ios::binary);
    if (ec || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return 0;
    // FNV-1a over 8-byte words (then the tail): a map's fingerprint costs a fraction of reading it.
    uint64_t h = 1469598103934665603ull ^ bytes.size();
    // A 20-byte file goes in as two 8-byte words and then four single bytes. The words are taken
    // in the machine's own byte order, so fingerprints compare only between machines that share
    // it.
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t w;
        // Copied rather than read through a cast pointer, which could break alignment and aliasing
        // rules.
        std::memcpy(&w, bytes.data() + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    return h;
}

// Stops at the first gap: with Map0, Map1 and Map3 on disk the answer is 2.
int UnlockIndex::CountMaps() {
    int n = 0;
    while (!engine::Resources::Resolve(MapPath(n), {".json"}).empty()) ++n;
    return n;
}

nlohmann::json UnlockIndex::Make(int count, const std::vector<AppUnlockInfo>& unlocks) {
    nlohmann::json maps = nlohmann::json::array(), entries = nlohmann::json::array();
    for (int i = 0; i < count; ++i) maps.push_back({{"path", MapPath(i)}, {"fnv", Hex(Fingerprint(MapPath(i)))}});
    for (const AppUnlockInfo& u : unlocks) entries.push_back({{"map", u.map}, {"app", u.appTemplate}});
    return {{"maps", maps}, {"unlocks", entries}};
}

std::optional<std::vector<AppUnlockInfo>> UnlockIndex::Read(const nlohmann::json& index, int count) {
    // at and get throw on a missing key or a wrong type, so one catch covers every malformed
    // index.
    try {
        const auto& maps = index.at("maps");
        // Made from more maps than the catalogue plays: their schedule starts with the catalogue's.
        if (!maps.is_array() || static_cast<int>(maps.size()) < count) return std::nullopt;
        for (int i = 0; i < count; ++i) {
            const auto& m = maps.at(static_cast<size_t>(i));
            if (m.at("path").get<std::string>() != MapPath(i) || m.at("fnv").get<std::string>() != Hex(Fingerprint(MapPath(i))))
                return std::nullopt;
        }
        std::vector<AppUnlockInfo> unlocks;
        for (const auto& e : index.at("unlocks")) {
            AppUnlockInfo u;
            u.map = e.at("map").get<std::string>();
            u.appTemplate = e.at("app").get<std::string>();
            // An index made from 30 maps and read with a count of 20 keeps the unlocks of Map0 to
            // Map19 and drops the rest.
            if (u.MapNumber() < 0 || u.MapNumber() >= count) continue;
            // One picture that does not load rejects the whole index, since a schedule with a hole
            // would pass for a complete one.
            if (!UnlockManager::ResolvePicture(u)) return std::nullopt;
            unlocks.push_back(std::move(u));
        }
        return unlocks;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // not an index of ours: build from the maps
    }
}

}  // namespace Orvane
