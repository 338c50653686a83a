// rh-lint: loads every template under a resources folder and reports each problem with its file,
// place and expectation, checks that every text fits its rectangle, is drawn at least 12 px high on
// a 390x844 phone and stands out from what is behind it, that every map can be played, that every
// font can be read, and that the string tables agree with English and the font. Exit 1 when any
// template or font is broken. JSON under Data/ is plain data.
//   rh-lint RESOURCES_DIR [--unlock-index FILE]   also checks that FILE holds the maps' schedule
//   rh-lint RESOURCES_DIR --write-unlock-index FILE   writes the schedule of the maps there (the build)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/app/Registration.hpp"
#include "engine/log/Log.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/resources/Template.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Strings.hpp"
#include "game/progress/UnlockIndex.hpp"
#include "game/progress/UnlockManager.hpp"
#include "game/scene/GameRegistration.hpp"
#include "tools/lint/MapChecks.hpp"
#include "tools/lint/StringChecks.hpp"
#include "tools/lint/TextChecks.hpp"
#include "tools/lint/ContrastChecks.hpp"

namespace fs = std::filesystem;

namespace {

// The schedule built from the whole numbered maps under the roots.
std::vector<Orvane::AppUnlockInfo> ScheduleFromMaps(int count) {
    std::vector<std::shared_ptr<engine::Template>> maps;
    for (int i = 0; i < count; ++i) maps.push_back(engine::Resources::Load<engine::Template>("Maps/Map" + std::to_string(i)));
    return Orvane::UnlockManager::Build(maps);
}

int WriteUnlockIndex(const fs::path& file) {
    int count = Orvane::UnlockIndex::CountMaps();
    auto index = Orvane::UnlockIndex::Make(count, ScheduleFromMaps(count));
    fs::create_directories(file.parent_path());
    fs::path tmp = file.string() + ".tmp";
    if (!(std::ofstream(tmp) << index.dump(1) << "\n")) {
        std::fprintf(stderr, "rh-lint: cannot write '%s'\n", tmp.c_str());
        return 1;
    }
    fs::rename(tmp, file);
    return 0;
}

// 0 problems when the index holds exactly the schedule of the maps on disk.
int CheckUnlockIndex(const fs::path& file) {
    std::ifstream in(file);
    auto j = nlohmann::json::parse(in, nullptr, false);
    int count = Orvane::UnlockIndex::CountMaps();
    auto fromIndex = j.is_discarded() ? std::nullopt : Orvane::UnlockIndex::Read(j, count);
    if (!fromIndex) {
        std::printf("%s: unlock index: missing, malformed or made from other maps (rebuild to refresh it)\n", file.c_str());
        return 1;
    }
    if (*fromIndex != ScheduleFromMaps(count)) {
        std::printf("%s: unlock index: differs from the schedule of the maps\n", file.c_str());
        return 1;
    }
    return 0;
}

// Empty when the font loads as the game would load it, else why it does not.
std::string FontProblem(const fs::path& file) {
    std::string said;
    int sink = engine::Log::AddSink([&](engine::LogLevel, std::string_view text) { said = std::string(text); });
    auto font = engine::Font::Load(file.string());
    engine::Log::RemoveSink(sink);
    if (font) return "";
    // The loader's line names the file ("font 'F': why"); the report names it already.
    size_t why = said.find("': ");
    return why == std::string::npos ? (said.empty() ? "cannot be read" : said) : said.substr(why + 3);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path index, writeIndex;
    if (argc == 4 && !std::strcmp(argv[2], "--unlock-index")) index = argv[3];
    else if (argc == 4 && !std::strcmp(argv[2], "--write-unlock-index")) writeIndex = argv[3];
    else if (argc != 2) {
        std::fprintf(stderr, "usage: rh-lint RESOURCES_DIR [--unlock-index FILE | --write-unlock-index FILE]\n");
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
    // Texts are measured with the game's font: the folder's own, else the one the game ships.
    if (engine::Resources::Resolve(engine::Font::kDefaultFont, {".ttf"}).empty())
        engine::Font::defaultFile = std::string(RH_SHIPPED_RESOURCES) + "/" + engine::Font::kDefaultFont + ".ttf";
    if (!writeIndex.empty()) return WriteUnlockIndex(writeIndex);
    const Orvane::ReadingView view = Orvane::ReadingView::FromResources();
    int checked = 0, broken = 0;
    // With string tables, each is checked against English and the font, and every text is
    // measured in every language.
    std::optional<engine::StringTable> english;
    std::vector<std::string> languages = {""};
    if (fs::is_directory(root / "Strings")) {
        english = engine::Strings::LoadTable("en");
        languages.clear();
        for (const engine::Language& l : engine::Strings::Languages()) languages.push_back(l.code);
        std::vector<std::string> problems = Orvane::CheckStringTables();
        if (auto font = engine::Font::Default()) {
            auto missing = Orvane::CheckStringGlyphs(*font);
            problems.insert(problems.end(), missing.begin(), missing.end());
        }
        ++checked;
        for (const std::string& p : problems) std::printf("%s: strings: %s\n", (root / "Strings").c_str(), p.c_str());
        if (!problems.empty()) ++broken;
    }
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ttf") {
            ++checked;
            if (auto problem = FontProblem(entry.path()); !problem.empty()) {
                ++broken;
                std::printf("%s: font: %s\n", entry.path().c_str(), problem.c_str());
            }
            continue;
        }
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
        std::vector<std::string> unreadable;
        std::set<std::string> said;
        // CheckTexts first: it lays the overlays out on the reference screen.
        for (const std::string& lang : languages) {
            if (!lang.empty()) engine::Strings::SetLanguage(lang);
            for (std::string& p : Orvane::CheckTexts(*t, english ? &*english : nullptr))
                if (said.insert(p).second) unreadable.push_back(std::move(p));
        }
        if (english) engine::Strings::SetLanguage("en");
        for (auto& p : Orvane::CheckTextSizes(*t, path, view)) unreadable.push_back(p);
        for (auto& p : Orvane::CheckTextContrast(*t)) unreadable.push_back(p);
        for (auto& p : unreadable) std::printf("%s: text: %s\n", entry.path().c_str(), p.c_str());
        if (!unreadable.empty()) ++broken;
        // Maps are checked for what a level needs to be played.
        if (path.rfind("Maps/", 0) == 0) {
            auto problems = Orvane::CheckMap(*t);
            for (auto& p : problems) std::printf("%s: map: %s\n", entry.path().c_str(), p.c_str());
            if (!problems.empty()) ++broken;
        }
    }
    if (!index.empty()) broken += CheckUnlockIndex(index);
    std::printf("%d templates and fonts checked, %d broken\n", checked, broken);
    return broken ? 1 : 0;
}
