#include "engine/app/InputScript.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/app/WidgetTap.hpp"
#include "engine/input/Input.hpp"
#include "engine/log/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/time/Time.hpp"

namespace engine {

using nlohmann::json;

std::optional<int> ScriptKeyCode(const std::string& name) {
    // Relies on the digit codes being consecutive: "5" becomes Digit0 + 5.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return KeyCode::Digit0 + (name[0] - '0');
    if (name == "Escape") return KeyCode::Escape;
    if (name == "Space") return KeyCode::Space;
    if (name == "Left") return KeyCode::Left;
    if (name == "Right") return KeyCode::Right;
    return std::nullopt;
}

namespace {

// A script is a few hundred events; anything this big is not one (or is /dev/zero).
constexpr size_t kMaxBytes = 4u << 20;
constexpr int kMaxFinger = 9;

// Reads the fields of one kind of event; an error text (without the place) or empty.
using FieldReader = std::string (*)(const json& e, ScriptedInput& in);

bool IsFinite(const json& j) { return j.is_number() && std::isfinite(j.get<double>()); }
// Far outside any screen, yet a float holds it (1e300, though finite, would not).
bool IsPixel(const json& j) { return IsFinite(j) && std::abs(j.get<double>()) <= 1e6; }

std::string ReadPointer(const json& e, ScriptedInput& in) {
    if (!e.contains("x") || !IsPixel(e["x"]) || !e.contains("y") || !IsPixel(e["y"]))
        return "a pointer event needs numbers \"x\" and \"y\" (screen pixels)";
    in.x = e["x"].get<float>();
    in.y = e["y"].get<float>();
    if (!e.contains("finger")) return {};
    // Compared as a double, so that a huge number is refused rather than wrapped to a small one.
    const json& f = e["finger"];
    double finger = f.is_number() ? f.get<double>() : -1;
    if (!f.is_number() || finger != std::floor(finger) || finger < 0 || finger > kMaxFinger)
        return "\"finger\" must be a whole number 0.." + std::to_string(kMaxFinger);
    in.finger = static_cast<int>(finger);
    return {};
}

std::string ReadKey(const json& e, ScriptedInput& in) {
    // A missing key, a key that is not a string and an unknown name all end as nullopt and share
    // one message.
    auto code = e.contains("key") && e["key"].is_string() ? ScriptKeyCode(e["key"].get<std::string>()) : std::nullopt;
    if (!code) return "a key event needs \"key\": \"Escape\", \"Space\", \"Left\", \"Right\" or \"0\"..\"9\"";
    in.key = *code;
    return {};
}

std::string ReadTap(const json& e, ScriptedInput& in) {
    if (!e.contains("target") || !e["target"].is_string() || e["target"].get<std::string>().empty())
        return "a tap needs \"target\", the end of an object path (\"MenuHome/bPlay\")";
    in.target = e["target"].get<std::string>();
    return {};
}

// The kinds of event a script may hold: a new kind is one more line here (and its reader).
struct Kind {
    const char* name;
    ScriptedInput::Type type;
    FieldReader read;
};
// ReadEvent looks types up here and KindNames builds its error text from the same rows, so the
// message follows the table.
const Kind kKinds[] = {
    {"down", ScriptedInput::Type::Down, ReadPointer},
    {"move", ScriptedInput::Type::Move, ReadPointer},
    {"up", ScriptedInput::Type::Up, ReadPointer},
    {"tap", ScriptedInput::Type::Tap, ReadTap},
    {"key", ScriptedInput::Type::Key, ReadKey},
};

std::string KindNames() {
    std::string names;
    for (const Kind& k : kKinds) names += std::string(names.empty() ? "" : ", ") + "\"" + k.name + "\"";
    return names;
}

// One event, or an error text (without the place).
std::string ReadEvent(const json& e, ScriptedInput& in) {
    if (!e.is_object()) return "expected an object";
    if (!e.contains("at") || !IsFinite(e["at"]) || e["at"].get<double>() < 0)
        return "\"at\" must be a number of seconds, 0 or more";
    in.at = e["at"].get<double>();
    // Looked up only after contains, because operator[] on a const object requires the key to
    // exist. A missing type stays null, matches no row and reaches the error at the end.
    const json* type = e.contains("type") ? &e["type"] : nullptr;
    for (const Kind& k : kKinds)
        if (type && type->is_string() && type->get<std::string>() == k.name) {
            in.type = k.type;
            return k.read(e, in);
        }
    return "\"type\" must be one of " + KindNames();
}

}  // namespace

namespace {

// What a file that is not a regular one is, for the message.
const char* KindOfSpecial(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISDIR(mode)) return "a folder";
    return "not a regular file";
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    // A script is a regular file. A named pipe nobody writes would block the open (and the first
    // frame) for ever, and a device may never end: both are refused before any read. The open
    // does not block either, and the file is checked again once open, in case it was swapped.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = file + ": " + KindOfSpecial(st.st_mode) + ", not an input script";
        return std::nullopt;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = file + ": cannot read the file";
        return std::nullopt;
    }
    std::string text, problem;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = file + ": " + KindOfSpecial(st.st_mode) + ", not an input script";
    } else {
        // Read in bounded pieces: a huge file must not fill the memory.
        char chunk[65536];
        ssize_t got = 0;
        while ((got = ::read(fd, chunk, sizeof chunk)) > 0 || (got < 0 && errno == EINTR)) {
            if (got < 0) continue;
            text.append(chunk, static_cast<size_t>(got));
            if (text.size() > kMaxBytes) {
                problem = file + ": larger than " + std::to_string(kMaxBytes >> 20) + " MB; not an input script";
                break;
            }
        }
        if (got < 0 && problem.empty()) problem = file + ": cannot read the file";
    }
    ::close(fd);
    if (!problem.empty()) {
        error = problem;
        return std::nullopt;
    }
    return Parse(text, file, error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& file, std::string& error) {
    // The false turns exceptions off: bad JSON comes back as a discarded value, tested next.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = file + ": malformed JSON";
        return std::nullopt;
    }
    if (!j.is_object() || !j.contains("events") || !j["events"].is_array()) {
        error = file + ": expected an object {\"events\": [...]}";
        return std::nullopt;
    }
    InputScript script;
    const json& list = j["events"];
    for (size_t i = 0; i < list.size(); ++i) {
        // A fresh value for each entry, so that fields an event leaves out take their defaults and
        // not those of the event before.
        ScriptedInput in;
        // One bad event rejects the whole script. The index is the position in the file, as
        // sorting comes later.
        if (std::string what = ReadEvent(list[i], in); !what.empty()) {
            error = file + ": /events/" + std::to_string(i) + ": " + what;
            return std::nullopt;
        }
        script.events_.push_back(in);
    }
    // Events may be listed in any order of time. Stability matters for equal times: a down and an
    // up both at 1.0 stay in the order written.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.at < b.at; });
    return script;
}

// The position only moves forward, so each event is handed out once, and a long frame returns
// everything it passed. The tolerance lets an event at 1.0 fire when the summed clock reads
// 0.9999999.
std::vector<ScriptedInput> InputScript::TakeDue(double time) {
    std::vector<ScriptedInput> out;
    while (next_ < events_.size() && events_[next_].at <= time + 1e-6) out.push_back(events_[next_++]);
    return out;
}

bool InputScript::Feed(Scene& scene, Input& input) {
    using T = PlatformEvent::Type;
    if (Time::frameCount < 1) return true;
    for (const ScriptedInput& e : TakeDue(Time::time)) {
        if (e.type == ScriptedInput::Type::Key) {
            input.Push({T::KeyDown, 0, 0, 0, e.key});
            input.Push({T::KeyUp, 0, 0, 0, e.key});
            continue;
        }
        if (e.type != ScriptedInput::Type::Tap) {
            T type = e.type == ScriptedInput::Type::Down ? T::PointerDown
                     : e.type == ScriptedInput::Type::Move ? T::PointerMove
                                                            : T::PointerUp;
            input.Push({type, e.finger, e.x, e.y, 0});
            continue;
        }
        waitingTaps_.push_back(e);
    }
    std::vector<ScriptedInput> still;
    for (const ScriptedInput& e : waitingTaps_) {
        GameObject* target = FindActiveByPathEnd(scene, e.target);
        if (target && TapWidget(scene, *target)) continue;
        if (Time::time > e.at + kTapPatience) {
            Log::Error("scripted tap at {}s: no active object whose path ends with '{}'", e.at, e.target);
            return false;
        }
        still.push_back(e);
    }
    waitingTaps_.swap(still);
    return true;
}

}  // namespace engine
