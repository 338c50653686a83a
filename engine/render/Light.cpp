/*
 * Keeps one static list of the enabled lights: OnEnable appends, OnDisable and the destructor
 * remove, and main() returns the front, so disabling the first light promotes the next.
 */
#include "engine/render/Light.hpp"

#include <algorithm>

#include "engine/scene/Transform.hpp"

namespace engine {

namespace {
std::vector<Light*>& Enabled() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

Light::~Light() { std::erase(Enabled(), this); }

Vec3 Light::direction() const { return transform()->forward().Normalized(); }

Vec3 Light::DefaultDirection() { return (Quat::Euler(55, -40, 0) * Vec3::Forward()).Normalized(); }

Light* Light::main() { return Enabled().empty() ? nullptr : Enabled().front(); }

const std::vector<Light*>& Light::allLights() { return Enabled(); }

void Light::OnEnable() {
    auto& all = Enabled();
    // A repeated OnEnable keeps the light's place and doesn't list it twice.
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Light::OnDisable() { std::erase(Enabled(), this); }

void Light::Reflect(Fields& f) {
    f("color", color);
    f("intensity", intensity);
}

}  // namespace engine
