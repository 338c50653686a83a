// The game binary as a hostile user drives it: bad command lines and bad input files are usage
// errors (exit 2) that name the place, outputs that cannot be written fail the run, damaged
// resources are named, and every launch draws its own seed unless one is given.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/scene/SpawnGame.hpp"

namespace fs = std::filesystem;

namespace {

using testing_support::GameRun;
using testing_support::ReadAll;

class GameBinary : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run side by side out of each other's
        // folders.
        dir = fs::path(::testing::TempDir()) / ("rh-cli-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game with `args` (plus a fresh data folder, the resources and, unless given, seed 1).
    GameRun Run(std::vector<std::string> args, const std::string& resources = RH_RESOURCES_DIR, bool fixedSeed = true,
                std::vector<std::string> env = {}) {
        std::vector<std::string> all = {RH_BINARY_DIR "/game/runaway-handset", "--resources", resources};
        bool seeded = false, placed = false;
        for (auto& a : args) {
            seeded = seeded || a == "--seed";
            placed = placed || a == "--data-dir";
        }
        if (!placed) all.insert(all.end(), {"--data-dir", (dir / "data").string()});
        if (!seeded && fixedSeed) all.insert(all.end(), {"--seed", "1"});
        all.insert(all.end(), args.begin(), args.end());
        // A run that fell back to the player's data folder would find it here, not in the real one.
        env.push_back("XDG_DATA_HOME=" + (dir / "player").string());
        return testing_support::SpawnGame(all, dir / "stderr.txt", env);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    // A resources folder like the real one, with `replaced` files (relative paths) of its own.
    fs::path ResourcesWith(const std::vector<std::pair<std::string, std::string>>& replaced) {
        fs::path root = dir / "resources";
        for (auto& entry : fs::recursive_directory_iterator(RH_RESOURCES_DIR)) {
            fs::path rel = fs::relative(entry.path(), RH_RESOURCES_DIR);
            if (entry.is_directory()) fs::create_directories(root / rel);
            else fs::create_symlink(entry.path(), root / rel);
        }
        for (auto& [rel, bytes] : replaced) {
            fs::remove(root / rel);
            std::ofstream(root / rel, std::ios::binary) << bytes;
        }
        return root;
    }
    std::vector<nlohmann::json> TraceLines(const fs::path& trace) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(trace);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
        return lines;
    }
    fs::path dir;
};

// One row of a table of failing launches, used for usage errors and for failed outputs alike.
struct BadCall {
    std::vector<std::string> args;
    int code;
    std::string named;  // what the message must name
};

}  // namespace

TEST_F(GameBinary, BadCommandLinesAreUsageErrorsNamingTheOption) {
    const std::string shot = (dir / "shot.png").string();
    const BadCall calls[] = {
        {{"--headless", "--seconds", "nan"}, 2, "--seconds"},
        {{"--headless", "--seconds", "inf"}, 2, "--seconds"},
        {{"--headless", "--seconds", "-inf"}, 2, "--seconds"},
        {{"--headless", "--screenshot", shot, "--screenshot-at", "nan"}, 2, "--screenshot-at"},
        {{"--headless", "--trace-samples", "nan"}, 2, "--trace-samples"},
        {{"--headless", "--trace-samples", "1e999"}, 2, "--trace-samples"},
        {{"--headless", "--quit-on-state", "Winn"}, 2, "Home,Playing,Lose,Win"},
        {{"--headless", "--quit-on-state", "Win,lose"}, 2, "lose"},
        {{"--screenshot", shot, "--screenshot-at", "5", "--seconds", "2"}, 2, "--screenshot-at"},
        {{"--screenshot", shot, "--screenshot-at", "1", "--frames", "30"}, 2, "--screenshot-at"},
        // An empty value would mean the default: the player's own data folder, no trace, no picture.
        {{"--headless", "--frames", "2", "--data-dir", ""}, 2, "--data-dir"},
        {{"--headless", "--frames", "2", "--trace", ""}, 2, "--trace"},
        {{"--frames", "2", "--screenshot", ""}, 2, "--screenshot"},
        {{"--headless", "--frames", "2", "--input", ""}, 2, "--input"},
        {{"--headless", "--frames", "2", "--msaa", ""}, 2, "--msaa"},
        {{"--headless", "--frames", "2", "--autoplay", ""}, 2, "--autoplay"},
        // A screenshot time with no screenshot to take.
        {{"--headless", "--frames", "2", "--screenshot-at", "0.01"}, 2, "--screenshot"},
        // Seeds outside 0..2^64-1 were clamped to 2^64-1 without a word.
        {{"--headless", "--frames", "2", "--seed", "18446744073709551616"}, 2, "--seed"},
        {{"--headless", "--frames", "2", "--seed", "-1"}, 2, "--seed"},
        {{"--headless", "--frames", "2", "--seed", "1e3"}, 2, "--seed"},
        {{"--headless", "--frames", "2", "--seed", "+7"}, 2, "--seed"},
        {{"--headless", "--frames", "2", "--lang", "de_DE"}, 2, "the languages are: en, zh, ja, ko, es, pt-BR, de, fr, ru"},
        {{"--headless", "--frames", "2", "--lang", ""}, 2, "--lang"},
        // A trace that cannot even be opened is refused before the run.
        {{"--headless", "--frames", "2", "--trace", (dir / "no-such-folder" / "t").string()}, 2, "no-such-folder"},
    };
    for (const BadCall& c : calls) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        GameRun out = Run(c.args);
        EXPECT_EQ(out.code, c.code) << out.err;
        EXPECT_NE(out.err.find(c.named), std::string::npos) << out.err;
    }
    EXPECT_FALSE(fs::exists(dir / "player")) << "a run used the player's data folder";
}

TEST_F(GameBinary, OutputsThatCannotBeWrittenFailTheRun) {
    const std::string missing = (dir / "no-such-folder" / "x").string();
    const BadCall calls[] = {
        {{"--headless", "--seconds", "0.5", "--trace", "/dev/full"}, 1, "/dev/full"},
        {{"--seconds", "0.5", "--screenshot", "/dev/full", "--screenshot-at", "0.2"}, 1, "/dev/full"},
        {{"--seconds", "0.5", "--screenshot", missing, "--screenshot-at", "0.2"}, 1, missing},
        // The run ends on entering Home, long before the screenshot was due.
        {{"--seconds", "5", "--screenshot", missing, "--screenshot-at", "4", "--quit-on-state", "Home"}, 1,
         "no screenshot"},
    };
    for (const BadCall& c : calls) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        GameRun out = Run(c.args);
        EXPECT_EQ(out.code, c.code) << out.err;
        EXPECT_NE(out.err.find(c.named), std::string::npos) << out.err;
    }
}

TEST_F(GameBinary, BadInputFilesAreUsageErrorsNamingTheFileAndThePlace) {
    const std::pair<std::string, std::string> files[] = {
        {R"({"events": [{"at": 1, "type": 3}]})", "/events/0: \"type\""},
        {R"({"events": [{"at": "1", "type": "tap", "target": "bPlay"}]})", "/events/0: \"at\""},
        {R"({"events": [{"at": 1, "type": "down", "x": true, "y": 2}]})", "/events/0: a pointer event"},
        {R"({"events": [{"at": 1, "type": "down", "x": 1e300, "y": 2}]})", "/events/0: a pointer event"},
        {R"({"events": [{"at": 1, "type": "tap", "target": 5}]})", "/events/0: a tap needs"},
        {R"({"events": [{"at": 1, "type": "up", "x": 1, "y": 1, "finger": 10}]})", "/events/0: \"finger\""},
        {R"({"events": [{"at": 1, "type": "up", "x": 1, "y": 1, "finger": 4294967296}]})", "/events/0: \"finger\""},
        {R"({"events": [{"at": 1, "type": "up", "x": 1, "y": 1, "finger": 1.5}]})", "/events/0: \"finger\""},
        {R"({"events": [{"at": 0, "type": "up", "x": 1, "y": 1}, {"at": -1, "type": "up", "x": 1, "y": 1}]})",
         "/events/1: \"at\""},
        {R"({"events": {"at": 1}})", "expected an object {\"events\""},
    };
    int n = 0;
    for (auto& [text, place] : files) {
        SCOPED_TRACE(text);
        fs::path file = Write("input" + std::to_string(n++) + ".json", text);
        GameRun out = Run({"--headless", "--seconds", "1", "--input", file.string()});
        EXPECT_EQ(out.code, 2) << out.err;
        EXPECT_NE(out.err.find(file.string() + ": " + place), std::string::npos) << out.err;
    }
    // Endless input, or input that may never come, is refused before the first frame (a named
    // pipe nobody writes blocked the game for ever in its open).
    const fs::path fifo = dir / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, std::string> specials[] = {
        {"/dev/zero", "/dev/zero: a device, not an input script"},
        {fifo.string(), fifo.string() + ": a named pipe, not an input script"},
        {dir.string(), dir.string() + ": a folder, not an input script"},
    };
    for (auto& [file, said] : specials) {
        SCOPED_TRACE(file);
        GameRun out = Run({"--headless", "--seconds", "1", "--input", file});
        EXPECT_EQ(out.code, 2);
        EXPECT_NE(out.err.find(said), std::string::npos) << out.err;
    }
}

TEST_F(GameBinary, ATapAtTheVeryStartActsOnTheFirstFrameWithItsWidget) {
    fs::path input = Write("tap.json", R"({"events": [{"at": 0, "type": "tap", "target": "MenuHome/bPlay"}]})");
    fs::path trace = dir / "trace.jsonl";
    GameRun out = Run({"--headless", "--seconds", "3", "--input", input.string(), "--quit-on-state", "Playing",
                       "--trace", trace.string()});
    EXPECT_EQ(out.code, 0) << out.err;
    bool playing = false;
    for (auto& line : TraceLines(trace)) playing = playing || (line.value("event", "") == "state" && line.value("state", "") == "Playing");
    EXPECT_TRUE(playing) << "the tap was dropped";
}

// A window (through the window backend's plugin) traces the moment its first frame is shown, once,
// and leaves the stored programs for the next start; a headless run shows nothing.
TEST_F(GameBinary, AWindowTracesItsFirstFrameShownOnceAndStoresItsPrograms) {
    auto shown = [&](std::vector<std::string> args) {
        fs::path trace = dir / "shown.jsonl";
        args.insert(args.end(), {"--frames", "3", "--trace", trace.string()});
        GameRun out = Run(args);
        EXPECT_EQ(out.code, 0) << out.err;
        std::vector<int> frames;
        bool started = false;
        for (auto& line : TraceLines(trace)) {
            started = started || line.value("event", "") == "start";
            if (line.value("event", "") == "shown") {
                EXPECT_TRUE(started) << "shown before the start line";
                EXPECT_GT(line.value("monotonicMs", 0.0), 0.0);
                frames.push_back(line.value("frame", -1));
            }
        }
        return frames;
    };
    EXPECT_EQ(shown({}), std::vector<int>{1});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "data" / "shaders"), fs::directory_iterator()), 2);
    EXPECT_EQ(shown({}), std::vector<int>{1}) << "from the stored programs";
    EXPECT_TRUE(shown({"--headless"}).empty());
}

TEST_F(GameBinary, EveryLaunchDrawsItsOwnSeedAndTheTraceNamesIt) {
    auto seedOf = [&](std::vector<std::string> args, bool fixedSeed) -> uint64_t {
        fs::path trace = dir / "seed.jsonl";
        args.insert(args.end(), {"--headless", "--frames", "1", "--trace", trace.string()});
        GameRun out = Run(args, RH_RESOURCES_DIR, fixedSeed);
        EXPECT_EQ(out.code, 0) << out.err;
        for (auto& line : TraceLines(trace))
            if (line.value("event", "") == "start") return line.value("seed", uint64_t{0});
        ADD_FAILURE() << "no start line";
        return 0;
    };
    EXPECT_EQ(seedOf({"--seed", "42"}, true), 42u);
    EXPECT_EQ(seedOf({"--seed", "18446744073709551615"}, true), 18446744073709551615u);
    // Past the catalogue a restart must draw a new map: two launches, two seeds.
    EXPECT_NE(seedOf({}, false), seedOf({}, false));
}

// --lang, else the first locale variable set (LC_ALL, LC_MESSAGES, LANG), else English; the
// trace's start line names the language.
TEST_F(GameBinary, TheLanguageComesFromLangThenTheLocale) {
    struct Case {
        std::vector<std::string> args;
        std::string all, messages, lang, chosen;
    } cases[] = {
        {{"--lang", "ko"}, "de_DE.UTF-8", "fr_FR", "es_ES", "ko"},
        {{}, "de_DE.UTF-8", "fr_FR", "es_ES", "de"},
        {{}, "", "fr_FR.UTF-8", "es_ES", "fr"},
        {{}, "", "", "pt_BR.UTF-8", "pt-BR"},
        {{}, "", "", "zh_CN.UTF-8", "zh"},
        {{}, "", "", "", "en"},
        {{}, "C", "ja_JP", "ja_JP", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.all + "|" + c.messages + "|" + c.lang);
        fs::path trace = dir / "lang.jsonl";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--headless", "--frames", "1", "--trace", trace.string()});
        GameRun out = Run(args, RH_RESOURCES_DIR, true, {"LC_ALL=" + c.all, "LC_MESSAGES=" + c.messages, "LANG=" + c.lang});
        ASSERT_EQ(out.code, 0) << out.err;
        std::string language;
        for (auto& line : TraceLines(trace))
            if (line.value("event", "") == "start") language = line.value("language", "");
        EXPECT_EQ(language, c.chosen);
    }
}

TEST_F(GameBinary, DamagedResourcesAreNamed) {
    // A truncated UI font stops the game with the file named, before any text is laid out.
    std::string font = ReadAll(RH_RESOURCES_DIR "/Fonts/GameSans-Bold.ttf");
    fs::path cut = ResourcesWith({{"Fonts/GameSans-Bold.ttf", font.substr(0, font.size() / 3)}});
    GameRun broken = Run({"--headless", "--frames", "2"}, cut.string());
    EXPECT_EQ(broken.code, 1) << broken.err;
    EXPECT_NE(broken.err.find("Fonts/GameSans-Bold.ttf"), std::string::npos) << broken.err;
}

namespace {
// Every transform position in `j` set to `v`.
void SetPositions(nlohmann::json& j, double v) {
    if (j.is_object() && j.contains("transform") && j["transform"].is_object() && j["transform"].contains("p"))
        j["transform"]["p"] = {v, v, v};
    if (j.is_structured())
        for (auto& child : j) SetPositions(child, v);
}
}  // namespace

TEST_F(GameBinary, NumbersNoFieldCanHoldStopTheGameWithTheFileAndThePlace) {
    std::string main = ReadAll(RH_RESOURCES_DIR "/Scenes/Main.json");
    auto withMaps = [&](const std::string& n) {
        std::string text = main;
        size_t at = text.find("\"numberMaps\": 30");
        EXPECT_NE(at, std::string::npos);
        return text.replace(at, std::string("\"numberMaps\": 30").size(), "\"numberMaps\": " + n);
    };
    auto map = nlohmann::json::parse(ReadAll(RH_RESOURCES_DIR "/Maps/Map0.json"));
    SetPositions(map, 1e39);  // an infinity as a float: the runner fell for ever
    const struct {
        const char* file;
        std::string text;
        std::string said;
        int code;  // the main scene stops the game; a map is refused like any broken map
    } cases[] = {
        // A catalogue this large aborted on an uncaught bad_alloc; a billion logged for ever.
        {"Scenes/Main.json", withMaps("2147483647"), "numberMaps: expected an integer from 0 to 1000", 1},
        {"Scenes/Main.json", withMaps("1000000000"), "numberMaps: expected an integer from 0 to 1000", 1},
        {"Maps/Map0.json", map.dump(), "/transform/p/0: expected a number from", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        fs::path resources = ResourcesWith({{c.file, c.text}});
        GameRun out = Run({"--headless", "--seconds", "3", "--input",
                           Write("play.json", R"({"events": [{"at": 0.5, "type": "tap", "target": "MenuHome/bPlay"}]})")
                               .string()},
                          resources.string());
        EXPECT_EQ(out.code, c.code) << out.err;  // no abort
        EXPECT_NE(out.err.find(c.file + std::string("': ")), std::string::npos) << out.err;
        EXPECT_NE(out.err.find(c.said), std::string::npos) << out.err;
        fs::remove_all(resources);
    }
}

TEST_F(GameBinary, AMapWithoutItsMapComponentIsReportedWithTheFile) {
    fs::path resources = ResourcesWith({{"Maps/Map0.json", "{}"}});
    fs::path trace = dir / "trace.jsonl";
    GameRun out = Run({"--headless", "--frames", "3", "--trace", trace.string()}, resources.string());
    EXPECT_NE(out.err.find("Maps/Map0.json': /: expected a Map component"), std::string::npos) << out.err;
    bool traced = false;
    for (auto& line : TraceLines(trace))
        traced = traced || (line.value("event", "") == "log" && line.value("text", "").find("Map0.json") != std::string::npos);
    EXPECT_TRUE(traced);
}
