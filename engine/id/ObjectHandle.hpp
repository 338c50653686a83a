// The weak handle's value: {slot, generation} in the process-wide slot table that engine/scene
// keeps (HandleTable). Below scene and routine both, so that a routine names its owner without
// knowing what owns it.
#pragma once

#include <cstdint>
#include <functional>

namespace engine {

struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    constexpr explicit operator bool() const { return slot != 0; }
    constexpr bool operator==(const Handle&) const = default;
    uint64_t Key() const { return (uint64_t(slot) << 32) | generation; }
};

}  // namespace engine

template <>
struct std::hash<engine::Handle> {
    size_t operator()(const engine::Handle& h) const noexcept { return std::hash<uint64_t>{}(h.Key()); }
};
