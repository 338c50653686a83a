/*
 * Tests the app layer from the command line to the frame loop: option parsing, material loading,
 * the trace, frame statistics and scripted input. Most tests feed small hand-made data and compare
 * with values worked out by hand; the long-run statistics test compares with a sorted list
 * instead. Time, the log, the trace and the resource roots are reached through static calls, so
 * several tests reset or restore that shared state. The last test swaps in a platform whose clock
 * it moves itself, to tell real waits from game time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <vector>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/app/App.hpp"
#include "engine/app/AppOptions.hpp"
#include "engine/app/FrameTimes.hpp"
#include "engine/app/InputScript.hpp"
#include "engine/app/MaterialLibrary.hpp"
#include "engine/app/Trace.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/render/Material.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/log/Log.hpp"
#include "engine/time/Time.hpp"

using namespace engine;

namespace {

// Builds an argv with a program name in front, as main would get it. The pointers lead into
// `args`, which is taken by value and outlives the call. An empty result means the options were
// read; a number is the exit code to stop with.
std::optional<int> Parse(std::vector<std::string> args, AppOptions& o) {
    args.insert(args.begin(), "game");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o);
}

TEST(CommandLine, ReadsOptionsAndRejectsBadOnesWithUsageErrors) {
    AppOptions o;
    EXPECT_FALSE(Parse({"--headless", "--frames", "5", "--seed", "9", "--quit-on-state", "Win,Lose", "--size", "300x600",
                        "--msaa", "2"}, o));
    EXPECT_EQ(o.msaa, 2);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(*o.frames, 5);
    EXPECT_EQ(o.seed, 9u);
    EXPECT_EQ(o.quitOnStates, (std::vector<std::string>{"Win", "Lose"}));
    EXPECT_EQ(o.width, 300);
    // The option comes first in each row because the loop looks for args[0] in the error text.
    // Some rows are malformed ("x", "300"), others well formed but out of bounds ("0", "3x3").
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames", "x"}, {"--frames", "0"}, {"--seconds", "-1"}, {"--size", "300"}, {"--size", "3x3"},
        {"--msaa", "3"}};
    for (auto& args : bad) {
        AppOptions b;
        // Captured for each case, so one case's message can't satisfy the next one's check.
        testing::internal::CaptureStderr();
        auto code = Parse(args, b);
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(code) << args[0];
        EXPECT_EQ(*code, 2) << args[0];
        EXPECT_NE(err.find(args[0]), std::string::npos) << err;  // names the option
    }
}

TEST(MaterialLibrary, ARenderQueueOutsideItsRangeIsRefusedWithThePlace) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::path(testing::TempDir()) / ("rh-materials-" + std::to_string(getpid()));
    fs::create_directories(dir / "Data");
    // 2^32 + 2001 was read as 2001 without a word.
    std::ofstream(dir / "Data" / "Materials.json") << R"([{"name": "QueueKept", "color": "#FF0000", "queue": 2450},
        {"name": "QueueRefused", "color": "#FF0000", "queue": 4294969297}])";
    Resources::SetRoots({dir});
    std::string said;
    Log::SetStderrEnabled(false);
    // The sink gathers the log text for the last check. It holds a reference to `said`, so it is
    // removed before the test ends.
    int sink = Log::AddSink([&](LogLevel, std::string_view text) { said += std::string(text) + "\n"; });
    // Both materials count as loaded: a bad queue costs the entry its queue, not its place in the
    // library.
    EXPECT_EQ(LoadMaterialLibrary("Data/Materials"), 2);
    Log::RemoveSink(sink);
    Log::SetStderrEnabled(true);
    fs::remove_all(dir);
    EXPECT_EQ(Materials::Get("QueueKept")->renderQueue, 2450);
    // The refused value falls back to the Geometry queue instead of wrapping to 2001.
    EXPECT_EQ(Materials::Get("QueueRefused")->renderQueue, RenderQueue::Geometry);
    // /1/queue points at the second array entry, as indices start at 0.
    EXPECT_NE(said.find("Data/Materials: /1/queue: expected an integer from 0 to 5000"), std::string::npos) << said;
}

TEST(AppLoop, RunsSimulatedFramesAndQuitsOnAState) {
    AppOptions o;
    o.headless = true;
    o.seconds = 1.0;
    App app(o);
    EXPECT_EQ(app.Run(), 0);
    // One simulated second at 60 frames a second.
    EXPECT_EQ(Time::frameCount, 60);
    AppOptions q;
    q.headless = true;
    q.quitOnStates = {"Win"};
    App other(q);
    other.NotifyState("Home");
    // A state outside the quit list must not end the run.
    EXPECT_FALSE(other.quitRequested());
    other.NotifyState("Win");
    EXPECT_TRUE(other.quitRequested());
}

TEST(Trace, WritesOneJsonObjectALineWithFrameTimeAndLogLines) {
    std::string file = testing::TempDir() + "trace.jsonl";
    ASSERT_TRUE(Trace::Open(file));
    Trace::Write({{"event", "state"}, {"state", "Home"}});
    // Only stderr is muted; the log line must still reach the trace.
    Log::SetStderrEnabled(false);
    Log::Info("hello {}", 1);
    Log::SetStderrEnabled(true);
    Trace::Close();
    std::ifstream in(file);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    // Two lines: the state event written directly and the log call, in that order.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "state");
    EXPECT_TRUE(lines[0].contains("frame"));
    EXPECT_TRUE(lines[0].contains("time"));
    EXPECT_EQ(lines[1]["event"], "log");
    EXPECT_EQ(lines[1]["text"], "hello 1");
}

TEST(FrameTimes, PercentilesAreNearestRanksInMilliseconds) {
    FrameTimes stats;
    // An empty set must give a summary too, without dividing by zero frames.
    EXPECT_EQ(stats.Summary().frames, 0u);
    // 100 frames of 1..100 ms in shuffled order, and one spike.
    for (int i = 0; i < 100; ++i) stats.Add(((i * 37) % 100 + 1) / 1000.0);
    // The second argument is the moment of the frame, which comes back as worstAt.
    stats.Add(0.5, 12.5);
    FrameSummary s = stats.Summary();
    EXPECT_EQ(s.frames, 101u);
    // 37 and 100 share no factor, so the loop above adds each of 1..100 ms once. With the spike
    // there are 101 times: the median is rank ceil(50.5) = 51, p90 is rank ceil(90.9) = 91 and p99
    // rank ceil(99.99) = 100, each equal to its value in ms. The tolerances allow about 1 %.
    EXPECT_NEAR(s.median, 51, 0.51);
    EXPECT_NEAR(s.p90, 91, 0.91);
    EXPECT_NEAR(s.p99, 100, 1.0);
    EXPECT_DOUBLE_EQ(s.worst, 500);
    EXPECT_DOUBLE_EQ(s.worstAt, 12.5);
    // 1 + 2 + ... + 100 ms is 5.050 s; with the 0.5 s spike, 101 frames in 5.55 s make about 18.2
    // a second.
    EXPECT_NEAR(s.fps, 101 / (5.050 + 0.5), 1e-9);
    EXPECT_NE(s.ToString().find("worst 500.00 ms"), std::string::npos) << s.ToString();
}

// The summary keeps a histogram, not every frame: on a long run with a realistic spread (mostly
// vsync'd frames, a slow tail and rare stalls) every percentile stays within 1 % of the exact one.
TEST(FrameTimes, PercentilesOfALongRunAreWithinOnePercentOfExact) {
    FrameTimes stats;
    std::vector<double> all;
    // A fixed seed gives the same engine sequence on each run.
    std::mt19937 rng(7);
    std::lognormal_distribution<double> vsync(std::log(0.0166), 0.08);
    std::exponential_distribution<double> tail(40.0);
    std::uniform_real_distribution<double> pick(0, 1);
    for (int i = 0; i < 200000; ++i) {
        double r = pick(rng);
        // About 90 % of frames lie around 16.6 ms, 9.9 % start at 20 ms with a mean of 25 ms on
        // top, and 0.1 % are stalls of 0.2 to 1.2 s.
        double t = r < 0.9 ? vsync(rng) : r < 0.999 ? 0.02 + tail(rng) : 0.2 + pick(rng);
        stats.Add(t);
        all.push_back(t);
    }
    std::sort(all.begin(), all.end());
    // Nearest rank on the sorted list: p = 0.5 of 200000 is rank 100000, index 99999; p = 1 is the
    // last element.
    auto exact = [&](double p) { return all[static_cast<size_t>(std::ceil(p * all.size())) - 1]; };
    for (double p : {0.01, 0.25, 0.5, 0.75, 0.9, 0.95, 0.99, 0.999, 1.0})
        EXPECT_NEAR(stats.Percentile(p), exact(p), 0.01 * exact(p)) << "p = " << p;
    FrameSummary s = stats.Summary();
    EXPECT_EQ(s.frames, all.size());
    EXPECT_NEAR(s.median, exact(0.5) * 1000, 0.01 * exact(0.5) * 1000);
    EXPECT_NEAR(s.p99, exact(0.99) * 1000, 0.01 * exact(0.99) * 1000);
    // The worst time is compared as exact, with none of the 1 % allowance.
    EXPECT_DOUBLE_EQ(s.worst, all.back() * 1000);
}

// Times outside the histogram's range (a frame under 10 us, a 3-minute stall) stay exact at the ends.
TEST(FrameTimes, ExtremeTimesAreKeptAtTheEnds) {
    FrameTimes stats;
    for (int i = 0; i < 10; ++i) stats.Add(2e-6);
    stats.Add(180.0);
    // Eleven times in all: the median is rank ceil(5.5) = 6, still one of the ten short frames.
    EXPECT_DOUBLE_EQ(stats.Percentile(0.5), 2e-6);
    EXPECT_DOUBLE_EQ(stats.Percentile(1.0), 180.0);
    EXPECT_DOUBLE_EQ(stats.Summary().worst, 180000.0);
}

TEST(FrameTimes, StartUpIsTheFirstFrameAndTheFramesOfTheFirstWallSecond) {
    FrameTimes stats;
    stats.Add(0.5);                                 // a slow first frame
    for (int i = 0; i < 5; ++i) stats.Add(0.125);   // the first second ends after four of these
    for (int i = 0; i < 50; ++i) stats.Add(0.016);  // later frames are not the start's
    FrameSummary s = stats.Summary();
    EXPECT_DOUBLE_EQ(s.first, 500);
    // The first frame starts at 0, the next ones at 0.5, 0.625, 0.75 and 0.875 s: five. The one
    // starting at exactly 1.0 s is no longer counted.
    EXPECT_EQ(s.firstSecondFrames, 5u);  // frames begun within the first second
    EXPECT_DOUBLE_EQ(s.firstSecondWorst, 500);
}

TEST(InputScript, ParsesSortsAndHandsOutDueEvents) {
    std::string error;
    // The file lists the events at 2, 1 and 1.5 s, out of order on purpose.
    auto s = InputScript::Parse(R"({"events": [{"at": 2, "type": "tap", "target": "MenuHome/bPlay"},
        {"at": 1, "type": "down", "x": 10, "y": 20, "finger": 1}, {"at": 1.5, "type": "up", "x": 10, "y": 20}]})",
                                "in.json", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->TakeDue(0.5).size(), 0u);
    auto due = s->TakeDue(1.6);
    ASSERT_EQ(due.size(), 2u);
    // Finger 1 belongs to the event at 1 s, so it coming first shows the sorting.
    EXPECT_EQ(due[0].finger, 1);
    EXPECT_EQ(due[1].type, ScriptedInput::Type::Up);
    // Events already handed out don't come back: only the tap at 2 s is left.
    EXPECT_EQ(s->TakeDue(5)[0].target, "MenuHome/bPlay");
    EXPECT_TRUE(s->finished());
}

TEST(InputScript, KeyEventsNameTheBackKeyAndTheDigits) {
    std::string error;
    auto s = InputScript::Parse(R"({"events": [{"at": 2, "type": "key", "key": "Escape"},
        {"at": 1, "type": "key", "key": "3"}]})", "in.json", error);
    ASSERT_TRUE(s) << error;
    auto due = s->TakeDue(5);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].type, ScriptedInput::Type::Key);
    // Digit keys have consecutive codes, so "3" is Digit0 + 3. It comes first because it is due at
    // 1 s.
    EXPECT_EQ(due[0].key, KeyCode::Digit0 + 3);
    EXPECT_EQ(due[1].key, KeyCode::Escape);
}

// Fed frame by frame: pointer events and keys reach the input when due (none before the first
// frame), a tap waits for its widget, and one whose widget never comes fails the run after a second.
TEST(InputScript, FeedsDueEventsAndFailsATapWithoutItsWidget) {
    std::string error;
    auto s = InputScript::Parse(R"({"events": [{"at": 0, "type": "down", "x": 10, "y": 20, "finger": 1},
        {"at": 0, "type": "key", "key": "Escape"}, {"at": 0.1, "type": "tap", "target": "Nowhere/bPlay"}]})",
                                "in.json", error);
    ASSERT_TRUE(s) << error;
    // The clock is static and may carry frames from an earlier test; Feed's behaviour before the
    // first frame needs a count of zero.
    Time::Reset();
    Scene scene;
    Input* input = Input::Install(scene);
    EXPECT_TRUE(s->Feed(scene, *input));  // before the first frame: nothing taken
    scene.Tick(1.0 / 60);
    ASSERT_EQ(Time::frameCount, 1);
    // Had the first Feed pushed the press, this tick would have made the pointer.
    EXPECT_EQ(input->GetPointer(1), nullptr);
    EXPECT_TRUE(s->Feed(scene, *input));
    scene.Tick(1.0 / 60);  // the input phase handles what was pushed
    ASSERT_NE(input->GetPointer(1), nullptr);
    EXPECT_EQ(input->GetPointer(1)->position, (Vec2{10, 20}));
    EXPECT_TRUE(input->GetKeyUp(KeyCode::Escape));
    bool failed = false;
    // The 3 s limit ends the loop if Feed never fails, and the check after it then reports that.
    while (!failed && Time::time < 3) {
        failed = !s->Feed(scene, *input);
        if (!failed) scene.Tick(1.0 / 60);
    }
    EXPECT_TRUE(failed);
    EXPECT_GT(Time::time, 0.1 + InputScript::kTapPatience);
    // The tap is due at 0.1 s and may wait for kTapPatience; the extra 0.05 s allows three frames
    // of 1/60 s.
    EXPECT_LT(Time::time, 0.1 + InputScript::kTapPatience + 0.05);
    Time::Reset();
}

TEST(InputScript, MalformedFilesNameThePlace) {
    // Each pair is a script and a piece of the message it must cause. In the last one the first
    // event is valid, so the place has to be /events/1.
    const std::pair<const char*, const char*> cases[] = {
        {"[", "malformed JSON"},
        {R"({"moves": []})", "expected an object"},
        {R"({"events": [{"type": "down", "x": 1, "y": 2}]})", "/events/0: \"at\""},
        {R"({"events": [{"at": 1, "type": "swipe"}]})", "/events/0: \"type\""},
        {R"({"events": [{"at": 1, "type": "tap"}]})", "needs \"target\""},
        {R"({"events": [{"at": 1, "type": "key", "key": "F13"}]})", "a key event needs \"key\""},
        {R"({"events": [{"at": 1, "type": "key"}]})", "a key event needs \"key\""},
        {R"({"events": [{"at": 1, "type": "down", "x": "a", "y": 2}]})", "\"x\" and \"y\""},
        {R"({"events": [{"at": 0, "type": "up", "x": 1, "y": 1}, {"at": 1, "type": "down", "x": 1, "y": 1, "finger": -2}]})",
         "/events/1: \"finger\""},
    };
    for (auto [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, "in.json", error));
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // rfind at position 0 is a starts-with test: the message opens with the file's name.
        EXPECT_EQ(error.rfind("in.json", 0), 0u);
    }
}

}  // namespace

namespace {

// A window's clock the test sets: real time, not the simulated frame.
class ClockPlatform final : public Platform {
public:
    // Stands still until the test moves it, so each wait is exactly as long as asked.
    double now = 0;
    bool Open(const WindowOptions&) override { return true; }
    void Close() override {}
    bool hasGraphics() const override { return true; }
    int width() const override { return 100; }
    int height() const override { return 200; }
    void PollEvents(std::vector<PlatformEvent>&) override {}
    void SwapBuffers() override {}
    double Now() const override { return now; }
};

}  // namespace

TEST(AppLoop, AWaitBetweenFramesIsAFrameGapNotGameTime) {
    App app(AppOptions{});  // a window's real clock: no length, no screenshot
    auto owned = std::make_unique<ClockPlatform>();
    // The app takes ownership below; this pointer stays usable for as long as the app keeps the
    // platform.
    ClockPlatform* clock = owned.get();
    app.SetPlatform(std::move(owned));
    std::vector<float> gaps;
    app.onEvents = [&](const std::vector<PlatformEvent>& events) {
        for (const PlatformEvent& e : events)
            if (e.type == PlatformEvent::Type::FrameGap) gaps.push_back(e.x);
    };
    // How far the clock moves, whether a FrameGap event is due, and the time the game should then
    // advance.
    struct Step {
        double wait;
        bool gap;
        double stepped;
    };
    // A wait of exactly kFrameGap is still an ordinary frame, while 0.26 s is a gap. After a gap
    // the game advances one nominal frame, be it 0.26 or 30 s long; the final 0.02 s shows normal
    // stepping return.
    const Step steps[] = {{1.0 / 60, false, 1.0 / 60}, {0.1, false, 0.1}, {App::kFrameGap, false, App::kFrameGap},
                          {0.26, true, App::kNominalFrame}, {30.0, true, App::kNominalFrame}, {0.02, false, 0.02}};
    // Gives the first measured wait a frame to count from.
    ASSERT_TRUE(app.RunFrame());
    for (const Step& s : steps) {
        gaps.clear();
        clock->now += s.wait;
        ASSERT_TRUE(app.RunFrame());
        EXPECT_EQ(gaps.size(), s.gap ? 1u : 0u) << "after " << s.wait << " s";
        // EXPECT_EQ doesn't stop the test, so an absent event must not lead to reading gaps[0].
        if (s.gap && !gaps.empty()) {
            EXPECT_NEAR(gaps[0], s.wait, 1e-3);
        }
        EXPECT_NEAR(Time::unscaledDeltaTime, s.stepped, 1e-6) << "after " << s.wait << " s";
    }
}
