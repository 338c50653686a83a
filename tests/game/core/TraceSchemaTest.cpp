// The trace's schema (kTraceSchema) against what the game writes: every typed trace function
// writes a line of a listed form, a bot session writes nothing else, and the check itself tells
// unknown events, missing, extra and mistyped fields from good lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/AppOptions.hpp"
#include "engine/app/FrameTimes.hpp"
#include "engine/app/Trace.hpp"
#include "engine/log/Log.hpp"
#include "game/core/GameTrace.hpp"
#include "game/scene/GameApp.hpp"

using namespace Orvane;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One field of a trace line as the schema lists it; `choices` is filled only for
// TraceType::Choice.
struct Field {
    std::string name;
    TraceType type;
    std::set<std::string> choices;
};

// The fields of a form, from its "name:type name=a|b" text; empty type names an unknown type.
std::vector<Field> ParseFields(std::string_view text, std::string* error = nullptr) {
    static const std::map<std::string, TraceType> types = {{"string", TraceType::String}, {"int", TraceType::Int},
                                                           {"number", TraceType::Number}, {"bool", TraceType::Bool},
                                                           {"vec3", TraceType::Vec3}, {"numbers", TraceType::Numbers}};
    std::vector<Field> out;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) {
        // A word with '=' is a choice and is tested for first: "state=Home|Win" becomes the field
        // "state" with the choices "Home" and "Win". Other words need a colon and a type from the
        // table above.
        if (auto eq = word.find('='); eq != std::string::npos) {
            Field f{word.substr(0, eq), TraceType::Choice, {}};
            std::istringstream values(word.substr(eq + 1));
            for (std::string v; std::getline(values, v, '|');) f.choices.insert(v);
            out.push_back(f);
        } else if (auto colon = word.find(':'); colon != std::string::npos && types.count(word.substr(colon + 1))) {
            // Words that fit neither form are left out of the result, and without `error` nobody
            // hears of them. With several bad words, `error` names the last.
            out.push_back({word.substr(0, colon), types.at(word.substr(colon + 1)), {}});
        } else if (error) {
            *error = "bad field '" + word + "'";
        }
    }
    return out;
}

// Tells whether a value has the type its field asks for. Integers also pass as Number, so a speed
// may be written 2 or 25.0, but a value with a decimal point is no Int.
bool Fits(const json& v, const Field& f) {
    switch (f.type) {
        case TraceType::String: return v.is_string();
        // The string test comes first because get<std::string>() throws on other types.
        case TraceType::Choice: return v.is_string() && f.choices.count(v.get<std::string>());
        case TraceType::Int: return v.is_number_integer();
        case TraceType::Number: return v.is_number();
        case TraceType::Bool: return v.is_boolean();
        case TraceType::Vec3: return v.is_array() && v.size() == 3 && v[0].is_number() && v[1].is_number() && v[2].is_number();
        case TraceType::Numbers:
            // An empty array passes, as there is no element to object to.
            return v.is_array() && std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); });
    }
    return false;
}

// Why `line` is no form of the schema, or "" when it is one (`form`: the index of that form).
std::string Check(const json& line, size_t* form = nullptr) {
    // These guards go from the outside in. A line that could not be parsed is no object and stops
    // here, and each `contains` comes before the lookup, since reading a missing key of a const
    // json is undefined.
    if (!line.is_object()) return "not an object";
    if (!line.contains("frame") || !line["frame"].is_number_integer()) return "no integer frame";
    if (!line.contains("time") || !line["time"].is_number()) return "no time";
    if (!line.contains("event") || !line["event"].is_string()) return "no event";
    // This reason stands if no form has the event's name; otherwise each form that fails replaces
    // it with its own.
    std::string event = line["event"], why = "unknown event '" + event + "'";
    for (size_t i = 0; i < std::size(kTraceSchema); ++i) {
        // Several forms may share an event name, so the search goes on after a form that doesn't
        // fit and ends at the first that does.
        if (kTraceSchema[i].event != event) continue;
        std::vector<Field> fields = ParseFields(kTraceSchema[i].fields);
        // Holds one reason at a time, the last found. Unlisted fields are looked for after missing
        // and mistyped ones, so a line with both faults is reported for the unlisted field.
        std::string miss;
        for (const Field& f : fields)
            if (!line.contains(f.name)) miss = "no field '" + f.name + "'";
            else if (!Fits(line[f.name], f)) miss = "field '" + f.name + "' is " + line[f.name].dump();
        for (const auto& [key, value] : line.items()) {
            // These three belong to every line and were checked above, so the forms don't list
            // them.
            bool listed = key == "frame" || key == "time" || key == "event";
            for (const Field& f : fields) listed = listed || f.name == key;
            if (!listed) miss = "unlisted field '" + key + "'";
        }
        if (miss.empty()) {
            // `form` is written only on success; on failure the caller's value stays as it was.
            if (form) *form = i;
            return "";
        }
        why = event + ": " + miss;
    }
    return why;
}

// Reads one JSON value from each line. Exceptions are turned off, so a broken line yields a
// discarded value that stays in the list and is then reported by Check as "not an object". A file
// that can't be opened gives an empty list, so callers must also check that something was written.
std::vector<json> ReadTrace(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line, nullptr, false));
    return out;
}

// Gives each test a directory of its own, named after the test and the process, so that tests run
// side by side don't write into each other's traces.
class TraceSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("rh-traceschema-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // A failed ASSERT leaves the test early with the trace still open, so it is closed here
        // before its directory is removed.
        engine::Trace::Close();
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

// Check passes no `error` to ParseFields, so a misspelt type in the schema would just drop its
// field there. This test is where such a word comes to light.
TEST(TraceSchema, EveryFormParses) {
    for (const TraceForm& form : kTraceSchema) {
        std::string error;
        ParseFields(form.fields, &error);
        EXPECT_EQ(error, "") << form.event;
        EXPECT_FALSE(form.meaning.empty()) << form.event;
    }
}

TEST(TraceSchema, TellsGoodLinesFromBadOnes) {
    struct Case {
        const char* line;
        const char* why;
    };
    // The expected text is the whole reason from Check, empty for a good line. Each bad line but
    // the last has a single fault, so its reason doesn't depend on the order in which fields are
    // tried.
    const Case cases[] = {
        {R"({"event":"state","frame":1,"state":"Home","time":0.5})", ""},
        {R"({"event":"quit","frame":1,"time":0})", ""},
        {R"({"event":"analytics","frame":1,"op":"OnGameFinished","complete":true,"score":3,"accepted":false,"time":0})", ""},
        {R"({"event":"sample","frame":1,"runner":[0,1.5,2],"speed":25.0,"state":"Playing","time":0})", ""},
        {R"({"event":"teleport","frame":1,"time":0})", "unknown event 'teleport'"},
        {R"({"event":"state","frame":1,"time":0})", "state: no field 'state'"},
        {R"({"event":"state","frame":1,"state":"Paused","time":0})", "state: field 'state' is \"Paused\""},
        {R"({"event":"state","frame":1,"state":"Home","mood":"glad","time":0})", "state: unlisted field 'mood'"},
        {R"({"event":"score","frame":1,"score":1.5,"time":0})", "score: field 'score' is 1.5"},
        {R"({"event":"haptic","frame":1,"kind":"soft","played":"yes","time":0})", "haptic: field 'played' is \"yes\""},
        {R"({"event":"sample","frame":1,"runner":[0,1],"speed":2,"state":"Home","time":0})", "sample: field 'runner' is [0,1]"},
        {R"({"event":"quit","time":0})", "no integer frame"},
        // An event of two forms: a line that is neither is named by the last one tried.
        {R"({"by":"player","event":"app","frame":1,"name":"BtJump","op":"introduced","time":0})",
         "app: unlisted field 'by'"},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(json::parse(c.line)), c.why) << c.line;
}

// Every typed function (the engine's two included) writes a line of its form, and every form is
// written by one: the bot session below meets only some of them.
TEST_F(TraceSchemaTest, EveryTypedFunctionWritesAListedForm) {
    // Without an open trace the calls below would leave nothing to check, so the test stops here
    // if opening fails.
    ASSERT_TRUE(engine::Trace::Open((dir_ / "t.jsonl").string()));
    engine::FrameSummary stats;
    stats.frames = 3;
    GameTrace::Start(7, false, "de");
    GameTrace::Stats(stats, true);
    GameTrace::Sample("Playing", {1, 2, 3}, 25.0f);
    GameTrace::State("Win");
    GameTrace::MapLaid("Maps/Map3", true, 30);
    GameTrace::Finish();
    GameTrace::Score(12);
    GameTrace::WinScore(120, 340);
    GameTrace::Skins("back", 0);
    GameTrace::SkinOnShow("browse", 2, true);
    // App is called twice with different operations and sources, so the number of lines is not the
    // number of forms.
    GameTrace::App("BtFire", "added", "gate");
    GameTrace::App("BtFire", "tapped", "player");
    GameTrace::AppIntroduced("BtFire", 4, "Tap to throw a fireball!");
    GameTrace::AppTapped("BtFire", engine::Vec2{120, 200}, std::array<float, 4>{100, 180, 50, 52});
    GameTrace::ObstacleDestroyed("Block3", "BtFire");
    GameTrace::ObstaclePassed("Block3", 0.42f);
    GameTrace::ObstacleClosing("Doors0");
    GameTrace::Helper("HHunter", "call");
    GameTrace::Screen("ScreenSettings", "shown");
    GameTrace::ScreenStep("ScreenSettings", "size", 2);
    GameTrace::Nuke("spawned", "Block3");
    GameTrace::Bonus("offer", "BtJump");
    GameTrace::BelowCourse(-10.5f, false);
    GameTrace::BatteryCut(3.5f);
    GameTrace::BatteryPickup(12.0f);
    GameTrace::BatteryEmpty();
    GameTrace::BatteryUpgrade(3);
    GameTrace::FinishRunEnded("home");
    GameTrace::Steer(120, 1.5f);
    GameTrace::Strike("BtElec", {0, 1, 0}, {0, 1, 30}, 30);
    GameTrace::Hit("Block3", {0, 0.5f, 90}, "Effects/Hit", 0.28f);
    GameTrace::AdHeld("interstitial", "spacing");
    GameTrace::BotTapWindow("BtJump", 0.24f);
    GameTrace::Pause("focus");
    GameTrace::Resume();
    GameTrace::Setting("Music", false);
    GameTrace::Language("ja");
    GameTrace::Sound("UIPop", 1.0f, 1.2f, true);
    GameTrace::Haptic("light", false);
    GameTrace::Ad("rewarded", true, true);
    GameTrace::AdNotice("no ad available");
    GameTrace::ConnectionRetry(true);
    GameTrace::Overlay("noConnection", true);
    GameTrace::AnalyticsStarted(3, true);
    GameTrace::AnalyticsFinished(false, 0.0f, true);
    GameTrace::Quit();
    // The two lines that don't come from GameTrace: one from the engine's trace, one from a log
    // warning.
    engine::Trace::Shown(1234.5);
    engine::Log::Warning("a log line");
    // The file is read back only after a successful close, so that all lines are in it.
    ASSERT_TRUE(engine::Trace::Close());
    std::vector<json> lines = ReadTrace(dir_ / "t.jsonl");
    // 46 GameTrace calls and the two engine lines make 48, one line for each call. A new trace
    // function needs a call above and a higher count here.
    ASSERT_EQ(lines.size(), 48u);
    // Indices of the forms met, not event names: two forms of one event have to be written
    // separately to count.
    std::set<size_t> written;
    for (const json& l : lines) {
        size_t form = 0;
        EXPECT_EQ(Check(l, &form), "") << l.dump();
        written.insert(form);
    }
    // The other direction: a form that no call above produced is reported, which catches entries
    // left in the schema after their function is gone.
    for (size_t i = 0; i < std::size(kTraceSchema); ++i)
        EXPECT_TRUE(written.count(i)) << "no function writes the form " << kTraceSchema[i].event << ": " << kTraceSchema[i].fields;
}

// A bot session of level after level (with the runner's samples) writes only listed forms.
TEST_F(TraceSchemaTest, ABotSessionWritesOnlyListedForms) {
    // A run without a window, with a fixed seed and the bot playing for 600 seconds. The data
    // directory lies inside the test's own, so the session starts without stored progress and
    // leaves none behind.
    engine::AppOptions o;
    o.headless = true;
    o.seconds = 600;
    o.seed = 1;
    o.autoplay = "smart";
    o.dataDir = (dir_ / "data").string();
    o.resources = RH_RESOURCES_DIR;
    o.trace = (dir_ / "session.jsonl").string();
    GameOptions g;
    // Asks for the runner's samples, which the list of expected events below includes.
    g.traceSamples = 5;
    {
        // The app lives only inside this block, so it is gone before its trace is read.
        GameApp app(o, g);
        ASSERT_TRUE(app.Boot());
        ASSERT_EQ(app.Run(), 0);
    }
    std::vector<json> lines = ReadTrace(dir_ / "session.jsonl");
    std::set<std::string> events;
    for (const json& l : lines) {
        EXPECT_EQ(Check(l), "") << l.dump();
        // value() throws on anything but an object, so a line that failed to parse is skipped
        // here; the check above has already reported it.
        if (l.is_object()) events.insert(l.value("event", ""));
    }
    // An empty trace would pass the loop above without a single check. These events show that the
    // session really started, played and quit.
    for (const char* e : {"start", "map", "state", "app", "obstacle", "helper", "sample", "ad", "sound", "quit"})
        EXPECT_TRUE(events.count(e)) << "the session wrote no '" << e << "' line";
}

}  // namespace
