// rh-lint: loads every template under a resources folder and reports each problem with its file,
// place and expectation, checks that every text fits its rectangle and that every map can be played. Exit 1 when any template is
// broken. JSON under Data/ is plain data.
#include <cstdio>
#include <filesystem>

#include "engine/app/Registration.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "game/scene/GameRegistration.hpp"
#include "tools/lint/MapChecks.hpp"
#include "tools/lint/TextChecks.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rh-lint RESOURCES_DIR\n");
        return 2;
    }
    fs::path root = argv[1];
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "rh-lint: '%s' is not a folder\n", argv[1]);
        return 2;
    }
    engine::Log::SetStderrEnabled(false);
    engine::RegisterEngineComponents();
    Orvane::RegisterGameComponents();
    engine::Resources::SetRoots({root});
    int checked = 0, broken = 0;
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        fs::path rel = fs::relative(entry.path(), root);
        if (*rel.begin() == "Data") continue;
        std::string path = fs::path(rel).replace_extension().generic_string();
        std::vector<engine::TemplateError> errors;
        ++checked;
        auto t = engine::Template::LoadFile(entry.path().string(), path, errors);
        if (!t) {
            ++broken;
            for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
            if (errors.empty()) std::printf("%s: cannot be loaded\n", entry.path().c_str());
            continue;
        }
        auto unreadable = Orvane::CheckTexts(*t);
        for (auto& p : unreadable) std::printf("%s: text: %s\n", entry.path().c_str(), p.c_str());
        if (!unreadable.empty()) ++broken;
        // Maps are checked for what a level needs to be played.
        if (path.rfind("Maps/", 0) == 0) {
            auto problems = Orvane::CheckMap(*t);
            for (auto& p : problems) std::printf("%s: map: %s\n", entry.path().c_str(), p.c_str());
            if (!problems.empty()) ++broken;
        }
    }
    std::printf("%d templates checked, %d broken\n", checked, broken);
    return broken ? 1 : 0;
}
