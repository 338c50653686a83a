// A scripted input file (--input FILE): pointer events and widget taps replayed at simulated times.
//   {"events": [{"at": 1.0, "type": "down", "x": 300, "y": 400, "finger": 1},
//               {"at": 1.2, "type": "tap", "target": "MenuHome/bPlay"},
//               {"at": 2.0, "type": "key", "key": "Escape"}]}
// Screen pixels, origin bottom left. Keys: "Escape" (the back key), "Space", "Left", "Right" and
// the digits "0".."9" (the app keys); a key event is a press and its release. A malformed file is a usage error naming the place.
// Fed frame by frame (Feed): pointer events and keys go to the input as they fall due; a tap acts
// on the first frame its widget is on screen, and fails the run after a second without it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Input;
class Scene;

struct ScriptedInput {
    enum class Type { Down, Move, Up, Tap, Key };
    double at = 0;
    Type type = Type::Down;
    float x = 0, y = 0;
    int finger = 0;
    std::string target;  // for taps: the end of the path of an active object
    int key = 0;         // for keys: a KeyCode
};

// The KeyCode of a key's name in a script ("Escape", "5"), or nothing for an unknown name.
std::optional<int> ScriptKeyCode(const std::string& name);

class InputScript {
public:
    // Parses the file; on failure returns nothing and sets `error` ("file: /events/3/at: ...").
    static std::optional<InputScript> Load(const std::string& file, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& file, std::string& error);

    static constexpr double kTapPatience = 1.0;  // simulated seconds a tap waits for its widget

    // Events due by `time` that were not handed out yet, in file order (stable by time).
    std::vector<ScriptedInput> TakeDue(double time);
    // Hands the events due by the game's clock to `input` (taps to the widgets of `scene`); before
    // the first frame nothing in the scene has started, so taps due then wait. False (with the
    // error logged) when a tap found no widget in time: the run is then a usage error.
    bool Feed(Scene& scene, Input& input);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<ScriptedInput>& events() const { return events_; }

private:
    std::vector<ScriptedInput> events_;
    size_t next_ = 0;
    std::vector<ScriptedInput> waitingTaps_;
};

}  // namespace engine
