// What every map must hold to be playable: a "Gates" child whose gates hand out apps that exist,
// side roads with waypoints, exactly one finish line and a water volume.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Template;
}

namespace Orvane {
// Problems found in a map template, each a sentence; empty when the map is sound.
std::vector<std::string> CheckMap(const engine::Template& map);
}
