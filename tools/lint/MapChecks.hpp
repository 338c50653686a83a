// What every map must hold to be playable: a "Gates" child whose gates hand out apps that exist,
// side roads with waypoints, exactly one finish line, a water volume, and call markers that call a
// helper onto a call screen.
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
