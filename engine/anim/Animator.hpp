// Animator: a small state machine of procedural clips, described in the template.
//
//   "components": [{"type": "Animator", "defaultState": "Idle",
//     "clips": [{"name": "Run", "length": 0.5, "channels": [
//         {"path": "Body", "kind": "Bob", "axis": [0, 1, 0], "amplitude": 0.05, "frequency": 4},
//         {"path": "Body/LegL", "kind": "Swing", "axis": [1, 0, 0], "angle": 30, "frequency": 2},
//         {"path": "Body/LegR", "kind": "Swing", "axis": [1, 0, 0], "angle": 30, "frequency": 2, "phase": 180}]}],
//     "states": [{"name": "Idle"}, {"name": "Run", "clip": "Run"}],
//     "transitions": [{"from": "Idle", "to": "Run", "bool": "Run", "value": true, "duration": 0.1},
//                     {"from": "Run", "to": "Idle", "bool": "Run", "value": false, "duration": 0.1}]}]
//
// The animated transforms' rest poses are taken when the animator is created (or first updated);
// every evaluation writes rest pose + the clips' offsets, blended across a transition. The
// AnimatorSystem updates every live animator after LateUpdate with the frame's scaled time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimClip.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {

enum class AnimParameterType { Trigger, Bool, Float };

template <>
struct EnumTraits<AnimParameterType> {
    static const EnumInfo& Info();
};

struct AnimParameter {
    std::string name;
    AnimParameterType type = AnimParameterType::Trigger;
    bool defaultBool = false;
    float defaultFloat = 0;
    void Reflect(Fields& f);
};

struct AnimState {
    std::string name;
    std::string clip;  // empty: no motion (the rest pose)
    bool loop = true;  // otherwise the clip plays once and holds its last pose
    float speed = 1;
    void Reflect(Fields& f);
};

// Taken when every condition given holds: the trigger is set (and is then consumed), the bool has
// the value, the state has played to exitTime (normalised: 1 is the clip's end). A transition from
// "Any" never restarts the current state unless a trigger asks for it.
struct AnimTransition {
    std::string from = "Any";
    std::string to;
    std::string trigger;
    std::string boolName;
    bool boolValue = true;
    float exitTime = -1;  // below 0: none
    float duration = 0;   // seconds of cross-fade
    void Reflect(Fields& f);
};

class Transform;

class Animator final : public Component {
public:
    // --- template data ------------------------------------------------------------------------------
    std::vector<AnimParameter> parameters;  // optional: transitions declare the ones they use
    std::vector<AnimClip> clips;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;  // empty: the first state
    float speed = 1;

    void Reflect(Fields& f) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    // --- parameters ---------------------------------------------------------------------------------
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // Back to the default state, parameters at their defaults and every animated transform at its rest pose.
    void Rebind();
    // Takes the rest poses from the transforms as they stand now and indexes the data; call it after
    // changing clips, states or transitions in code.
    void Bind();
    // Advances by dt * speed, takes at most one transition and writes the pose. (The per-frame hook
    // Update() stays the component's empty one: the AnimatorSystem drives animators after LateUpdate.)
    void Update(float dt);
    using Component::Update;

    // --- state --------------------------------------------------------------------------------------
    // Name of the current state (the target of a running transition), or empty before the first update.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    // Seconds played in the current state (its own speed included).
    double stateTime() const { return time_; }
    // stateTime over the clip's length: 1 at the end of the first play.
    float normalizedTime() const;
    bool IsInTransition() const { return previous_ >= 0; }

private:
    struct Binding {
        Ref<Transform> target;
        Vec3 restPosition;
        Quat restRotation;
        Vec3 restScale;
        bool position = false, rotation = false, scale = false;
        PoseOffset offset;
    };
    struct Param {
        std::string name;
        AnimParameterType type;
        bool b = false;
        float f = 0;
        bool defaultBool = false;
        float defaultFloat = 0;
    };
    struct Link {  // a transition with its names resolved
        int from, to, trigger, boolParam;
        bool boolValue;
        float exitTime, duration;
    };

    Param* FindParam(std::string_view name, AnimParameterType type, bool warn);
    const Param* FindParam(std::string_view name) const;
    int AddParam(const std::string& name, AnimParameterType type);
    int StateIndex(std::string_view name) const;
    int ClipIndex(std::string_view name) const;
    Transform* Resolve(const std::string& path) const;
    int BindTarget(Transform* t);
    void EnterDefault();
    void CheckTransitions();
    void StartTransition(const Link& link);
    void ApplyPose();
    void Accumulate(int state, double time, float weight);
    void RestorePose();
    double ClipTime(int state, double time) const;

    bool bound_ = false;
    std::vector<Binding> bindings_;
    std::vector<std::vector<int>> channelTargets_;  // clip -> channel -> binding (or -1)
    std::vector<int> stateClips_;                    // state -> clip (or -1)
    std::vector<Param> params_;
    std::vector<Link> links_;
    std::vector<std::string> warned_;
    int default_ = -1;
    int current_ = -1;
    double time_ = 0;
    int previous_ = -1;  // the state being faded out
    double previousTime_ = 0;
    float blendDuration_ = 0, blendElapsed_ = 0;
};

// Registers "Animator" with the component registry, for templates.
void RegisterAnimComponents();

}  // namespace engine
