// UnlockIndex: the unlock schedule written to a small file next to the maps at build time
// (Maps/Unlocks in the generated content), so the first frame reads a few lines instead of
// building every map. Each map's file is fingerprinted: an index whose maps differ from the ones
// on disk (a map edited, added or removed since) is not used, and the schedule is built from the
// maps themselves.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/progress/UnlockManager.hpp"

namespace Orvane {

class UnlockIndex {
public:
    static inline const std::string PATH = "Maps/Unlocks";
    // FNV-1a of the file behind a resource path ("Maps/Map3"); 0 when there is none.
    static uint64_t Fingerprint(const std::string& resourcePath);
    // The index of a schedule built from the numbered maps Maps/Map0 .. Map(count-1).
    static nlohmann::json Make(int count, const std::vector<AppUnlockInfo>& unlocks);
    // The schedule of the first `count` maps held by an index, when it was made from them as they
    // are on disk now (and perhaps from more maps after them).
    static std::optional<std::vector<AppUnlockInfo>> Read(const nlohmann::json& index, int count);
    // The numbered maps on disk: Maps/Map0, Map1, ... until one is missing.
    static int CountMaps();
};

}  // namespace Orvane
