#include "engine/app/InputScript.hpp"

#include "engine/platform/Platform.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

using nlohmann::json;

std::optional<int> ScriptKeyCode(const std::string& name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return KeyCode::Digit0 + (name[0] - '0');
    if (name == "Escape") return KeyCode::Escape;
    if (name == "Space") return KeyCode::Space;
    if (name == "Left") return KeyCode::Left;
    if (name == "Right") return KeyCode::Right;
    return std::nullopt;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot read the file";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), file, error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& file, std::string& error) {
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
        const json& e = list[i];
        std::string at = file + ": /events/" + std::to_string(i);
        auto fail = [&](const std::string& what) {
            error = at + ": " + what;
            return std::nullopt;
        };
        if (!e.is_object()) return fail("expected an object");
        ScriptedInput in;
        if (!e.contains("at") || !e["at"].is_number() || e["at"].get<double>() < 0)
            return fail("\"at\" must be a number of seconds, 0 or more");
        in.at = e["at"].get<double>();
        std::string type = e.value("type", "");
        if (type == "down") in.type = ScriptedInput::Type::Down;
        else if (type == "move") in.type = ScriptedInput::Type::Move;
        else if (type == "up") in.type = ScriptedInput::Type::Up;
        else if (type == "tap") in.type = ScriptedInput::Type::Tap;
        else if (type == "key") in.type = ScriptedInput::Type::Key;
        else return fail("\"type\" must be \"down\", \"move\", \"up\", \"tap\" or \"key\"");
        if (in.type == ScriptedInput::Type::Key) {
            auto code = e.contains("key") && e["key"].is_string() ? ScriptKeyCode(e["key"].get<std::string>()) : std::nullopt;
            if (!code) return fail("a key event needs \"key\": \"Escape\", \"Space\", \"Left\", \"Right\" or \"0\"..\"9\"");
            in.key = *code;
        } else if (in.type == ScriptedInput::Type::Tap) {
            if (!e.contains("target") || !e["target"].is_string() || e["target"].get<std::string>().empty())
                return fail("a tap needs \"target\", the end of an object path (\"MenuHome/bPlay\")");
            in.target = e["target"].get<std::string>();
        } else {
            if (!e.contains("x") || !e["x"].is_number() || !e.contains("y") || !e["y"].is_number())
                return fail("a pointer event needs numbers \"x\" and \"y\" (screen pixels)");
            in.x = e["x"].get<float>();
            in.y = e["y"].get<float>();
            if (e.contains("finger")) {
                if (!e["finger"].is_number_integer() || e["finger"].get<int>() < 0 || e["finger"].get<int>() > 9)
                    return fail("\"finger\" must be a whole number 0..9");
                in.finger = e["finger"].get<int>();
            }
        }
        script.events_.push_back(in);
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.at < b.at; });
    return script;
}

std::vector<ScriptedInput> InputScript::TakeDue(double time) {
    std::vector<ScriptedInput> out;
    while (next_ < events_.size() && events_[next_].at <= time + 1e-6) out.push_back(events_[next_++]);
    return out;
}

}  // namespace engine
