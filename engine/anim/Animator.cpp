/*
 * Runs a state machine whose states play clips of periodic offsets over captured rest poses. Bind
 * turns the names in the template data into indices, with -1 for none, and records the rest pose
 * of the transforms the clips move. Update then works on those indices: it advances the clocks,
 * takes at most one transition, sums the clips' offsets per target and writes the result. Triggers
 * and bools set by game code wait in params_ until CheckTransitions reads them. The indices point
 * into the public vectors, so a change to those needs a new Bind before the next Update.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>

#include "engine/anim/AnimatorSystem.hpp"
#include "engine/log/Log.hpp"
#include "engine/scene/GameObject.hpp"

namespace engine {

namespace {
// Compared before any state lookup, so a state with this name could be entered but never named as
// a transition's source.
constexpr std::string_view kAny = "Any";
}

const EnumInfo& EnumTraits<AnimParameterType>::Info() {
    // Keep the entries in the enum's order: FindParam indexes this list by the enum's number for
    // its warning.
    static const EnumInfo info{"AnimParameterType",
                               {{"Trigger", int(AnimParameterType::Trigger)},
                                {"Bool", int(AnimParameterType::Bool)},
                                {"Float", int(AnimParameterType::Float)}}};
    return info;
}

void AnimParameter::Reflect(Fields& f) {
    f("name", name);
    f("type", type);
    f("defaultBool", defaultBool);
    f("defaultFloat", defaultFloat);
}

void AnimState::Reflect(Fields& f) {
    f("name", name);
    f("clip", clip);
    f("loop", loop);
    f("speed", speed);
}

void AnimTransition::Reflect(Fields& f) {
    f("from", from);
    f("to", to);
    f("trigger", trigger);
    // The template keys here are "bool" and "value", unlike the member names.
    f("bool", boolName);
    f("value", boolValue);
    f("exitTime", exitTime);
    f("duration", duration);
}

void Animator::Reflect(Fields& f) {
    f("parameters", parameters);
    f("clips", clips);
    f("states", states);
    f("transitions", transitions);
    f("defaultState", defaultState);
    f("speed", speed);
}

void RegisterAnimComponents() { ComponentRegistry::Register<Animator>("Animator"); }

// ---------------------------------------------------------------------------------- lifecycle

void Animator::OnCreate() {
    // A template copy is complete here; an animator built in code binds on its first update.
    if (!clips.empty() || !states.empty()) Bind();
}

// Enabling does not reset anything: bindings, state and times survive OnDisable, so the animator
// carries on where it stopped.
void Animator::OnEnable() {
    if (AnimatorSystem* s = AnimatorSystem::Of(*scene())) s->Add(*this);
}

void Animator::OnDisable() {
    if (AnimatorSystem* s = scene()->GetSystem<AnimatorSystem>()) s->Remove(*this);
}

// ---------------------------------------------------------------------------------- binding

Transform* Animator::Resolve(const std::string& path) const {
    if (path.empty() || path == ".") return transform();
    return transform()->Find(path);
}

// Gives each transform one binding, however many channels or clips move it, so that their offsets
// add up in one place and its rest pose is read once.
int Animator::BindTarget(Transform* t) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].target.get() == t) return int(i);
    Binding b;
    b.target = t;
    b.restPosition = t->localPosition();
    b.restRotation = t->localRotation();
    b.restScale = t->localScale();
    bindings_.push_back(b);
    return int(bindings_.size() - 1);
}

// Matches by name alone, so the first entry's type stands when the same name is added again.
int Animator::AddParam(const std::string& name, AnimParameterType type) {
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == name) return int(i);
    params_.push_back({name, type});
    return int(params_.size() - 1);
}

void Animator::Bind() {
    // Offsets already written must come off before the rest poses are read again, or they would
    // become part of the new rest pose and pile up with each call.
    if (bound_) RestorePose();
    bound_ = true;
    bindings_.clear();
    channelTargets_.assign(clips.size(), {});
    for (size_t c = 0; c < clips.size(); ++c) {
        for (const AnimChannel& ch : clips[c].channels) {
            Transform* t = Resolve(ch.path);
            if (!t) {
                Log::Warning("animator of '{}': clip '{}' names no object '{}'", name(), clips[c].name, ch.path);
                // A missing object still takes a slot, since Accumulate pairs channels and targets
                // by position.
                channelTargets_[c].push_back(-1);
                continue;
            }
            int b = BindTarget(t);
            bool rotates = ch.kind == AnimChannelKind::Swing || ch.kind == AnimChannelKind::Spin;
            // Marks which parts any clip moves. The others are never written, so other code can
            // drive, say, the position of an object that only swings.
            bindings_[size_t(b)].position |= ch.kind == AnimChannelKind::Bob;
            bindings_[size_t(b)].rotation |= rotates;
            bindings_[size_t(b)].scale |= ch.kind == AnimChannelKind::Squash;
            channelTargets_[c].push_back(b);
        }
    }
    stateClips_.clear();
    for (const AnimState& s : states) {
        int clip = s.clip.empty() ? -1 : ClipIndex(s.clip);
        if (!s.clip.empty() && clip < 0)
            Log::Warning("animator of '{}': state '{}' names no clip '{}'", name(), s.name, s.clip);
        stateClips_.push_back(clip);
    }

    // Declared parameters go in before the transitions add theirs, so a declared type and default
    // win; one known only from a transition starts false.
    params_.clear();
    for (const AnimParameter& p : parameters) {
        Param& q = params_[size_t(AddParam(p.name, p.type))];
        q.defaultBool = q.b = p.defaultBool;
        q.defaultFloat = q.f = p.defaultFloat;
    }
    links_.clear();
    for (const AnimTransition& tr : transitions) {
        Link link{tr.from == kAny ? -1 : StateIndex(tr.from), StateIndex(tr.to), -1, -1, tr.boolValue, tr.exitTime,
                  tr.duration};
        // A from of -1 means either "Any" or a name that was not found; this test drops the second
        // kind, which would otherwise act as a transition from any state.
        if ((tr.from != kAny && link.from < 0) || link.to < 0) {
            Log::Warning("animator of '{}': transition '{}' -> '{}' names an unknown state", name(), tr.from, tr.to);
            continue;
        }
        if (!tr.trigger.empty()) link.trigger = AddParam(tr.trigger, AnimParameterType::Trigger);
        if (!tr.boolName.empty()) link.boolParam = AddParam(tr.boolName, AnimParameterType::Bool);
        // Without a condition the link would be taken at the first check that reaches it, so it is
        // dropped.
        if (link.trigger < 0 && link.boolParam < 0 && tr.exitTime < 0) {
            Log::Warning("animator of '{}': transition '{}' -> '{}' has no condition", name(), tr.from, tr.to);
            continue;
        }
        links_.push_back(link);
    }
    default_ = defaultState.empty() ? (states.empty() ? -1 : 0) : StateIndex(defaultState);
    if (!defaultState.empty() && default_ < 0)
        Log::Warning("animator of '{}': no default state '{}'", name(), defaultState);
    // No state is current until the next Update enters the default one.
    current_ = previous_ = -1;
    time_ = 0;
}

void Animator::RestorePose() {
    for (Binding& b : bindings_)
        if (Transform* t = b.target.get()) {
            if (b.position) t->setLocalPosition(b.restPosition);
            if (b.rotation) t->setLocalRotation(b.restRotation);
            if (b.scale) t->setLocalScale(b.restScale);
        }
}

// Returns to the rest poses captured earlier rather than reading new ones. The default state is
// current at once, but its clip is not posed until the next Update.
void Animator::Rebind() {
    if (!bound_) Bind();
    RestorePose();
    for (Param& p : params_) {
        p.b = p.defaultBool;
        p.f = p.defaultFloat;
    }
    EnterDefault();
}

int Animator::StateIndex(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return int(i);
    return -1;
}

int Animator::ClipIndex(std::string_view n) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == n) return int(i);
    return -1;
}

// ---------------------------------------------------------------------------------- parameters

Animator::Param* Animator::FindParam(std::string_view n, AnimParameterType type, bool warn) {
    // Binding here keeps a value set before the first update: if Update bound later, Bind would
    // rebuild params_ and lose it.
    if (!bound_) Bind();
    for (Param& p : params_)
        if (p.name == n && p.type == type) return &p;
    // Said once per name: game code may set a flag every frame that this animator does not use.
    if (warn && std::find(warned_.begin(), warned_.end(), n) == warned_.end()) {
        warned_.emplace_back(n);
        Log::Warning("animator of '{}' has no {} parameter '{}'", name(),
                     EnumTraits<AnimParameterType>::Info().values[size_t(type)].first, n);
    }
    return nullptr;
}

// Looks by name only and cannot bind, so the getters give false or 0 before the first Bind.
// GetBool on a trigger tells whether it is still pending.
const Animator::Param* Animator::FindParam(std::string_view n) const {
    for (const Param& p : params_)
        if (p.name == n) return &p;
    return nullptr;
}

// The trigger stays set until a transition consumes it, or until ResetTrigger, Rebind or Bind
// clears it.
void Animator::SetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimParameterType::Trigger, true)) p->b = true;
}

void Animator::ResetTrigger(std::string_view n) {
    if (Param* p = FindParam(n, AnimParameterType::Trigger, true)) p->b = false;
}

void Animator::SetBool(std::string_view n, bool value) {
    if (Param* p = FindParam(n, AnimParameterType::Bool, true)) p->b = value;
}

bool Animator::GetBool(std::string_view n) const {
    const Param* p = FindParam(n);
    return p && p->b;
}

void Animator::SetFloat(std::string_view n, float value) {
    if (Param* p = FindParam(n, AnimParameterType::Float, true)) p->f = value;
}

float Animator::GetFloat(std::string_view n) const {
    const Param* p = FindParam(n);
    return p ? p->f : 0.0f;
}

// ---------------------------------------------------------------------------------- evaluation

const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 ? states[size_t(current_)].name : none;
}

// Only a non-looping state is held at its clip's length: with length 0.5, time 0.8 gives 0.5.
// Looping time is not wrapped, because the channels repeat at their own frequencies.
double Animator::ClipTime(int state, double time) const {
    int clip = stateClips_[size_t(state)];
    if (clip < 0 || states[size_t(state)].loop) return time;
    return std::min(time, double(clips[size_t(clip)].length));
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    int clip = stateClips_[size_t(current_)];
    float length = clip < 0 ? 0 : clips[size_t(clip)].length;
    // Keeps growing past 1: 1.25 s in a 0.5 s clip gives 2.5. With no clip or no length it is 1,
    // so an exitTime of up to 1 passes at once.
    return length > 0 ? float(time_ / length) : 1.0f;
}

void Animator::EnterDefault() {
    current_ = default_;
    previous_ = -1;
    time_ = 0;
}

void Animator::Update(float dt) {
    if (!bound_) Bind();
    if (current_ < 0) {
        // The first update spends no time: the default state is posed at 0. Without a default
        // state, no pose is written.
        EnterDefault();
        if (current_ < 0) return;
    } else {
        double step = double(dt) * speed;
        time_ += step * states[size_t(current_)].speed;
        if (previous_ >= 0) {
            previousTime_ += step * states[size_t(previous_)].speed;
            // The fade follows the animator's speed but not the states' own. With dt 0.02, speed 2
            // and state speed 0.5, the state's time gains 0.02 and the fade 0.04.
            blendElapsed_ += float(step);
            if (blendElapsed_ >= blendDuration_) previous_ = -1;
        }
    }
    // Runs before the pose is written, so a transition without a fade shows its new state in this
    // same update.
    CheckTransitions();
    ApplyPose();
}

void Animator::CheckTransitions() {
    float normalized = normalizedTime();
    // Transitions from any state are looked at first.
    for (bool fromAny : {true, false}) {
        // Links are tried in template order and the first whose conditions all hold wins.
        for (const Link& link : links_) {
            if ((link.from < 0) != fromAny || (!fromAny && link.from != current_)) continue;
            // Without this, an "Any" link on a bool would restart its own target at every update
            // while the bool holds.
            if (fromAny && link.to == current_ && link.trigger < 0) continue;
            if (link.exitTime >= 0 && normalized < link.exitTime) continue;
            if (link.trigger >= 0 && !params_[size_t(link.trigger)].b) continue;
            if (link.boolParam >= 0 && params_[size_t(link.boolParam)].b != link.boolValue) continue;
            StartTransition(link);
            return;
        }
    }
}

void Animator::StartTransition(const Link& link) {
    if (link.trigger >= 0) params_[size_t(link.trigger)].b = false;  // a trigger is used once
    // Only two states blend at a time. A transition taken during a fade drops the state that was
    // fading out and fades from the one that was current.
    if (link.duration > 0 && current_ >= 0) {
        previous_ = current_;
        previousTime_ = time_;
        blendDuration_ = link.duration;
        blendElapsed_ = 0;
    } else {
        previous_ = -1;
    }
    current_ = link.to;
    time_ = 0;
}

void Animator::Accumulate(int state, double time, float weight) {
    int clip = stateClips_[size_t(state)];
    // A state without a clip adds nothing, so fading to it shrinks the other state's offsets
    // towards the rest pose.
    if (clip < 0 || weight <= 0) return;
    double t = ClipTime(state, time);
    const auto& channels = clips[size_t(clip)].channels;
    const auto& targets = channelTargets_[size_t(clip)];
    for (size_t i = 0; i < channels.size() && i < targets.size(); ++i)
        if (targets[i] >= 0) bindings_[size_t(targets[i])].offset.Add(channels[i], t, weight);
}

void Animator::ApplyPose() {
    // Offsets are built afresh from zero and applied to the rest pose, so errors do not build up
    // from frame to frame.
    for (Binding& b : bindings_) b.offset = PoseOffset{};
    // For a 0.2 s fade, 0.05 s in gives w = 0.25: the old state weighs 0.75 and the new one 0.25.
    float w = previous_ >= 0 && blendDuration_ > 0 ? std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f) : 1.0f;
    if (previous_ >= 0) Accumulate(previous_, previousTime_, 1 - w);
    Accumulate(current_, time_, w);
    for (Binding& b : bindings_) {
        Transform* t = b.target.get();
        if (!t) continue;
        // Covers every bound target, not just those of the current clip, so parts that only
        // another clip moves go back to rest.
        if (b.position) t->setLocalPosition(b.restPosition + b.offset.position);
        if (b.rotation) t->setLocalRotation(b.restRotation * b.offset.rotation);
        if (b.scale) t->setLocalScale(Vec3::Scale(b.restScale, b.offset.scale));
    }
}

}  // namespace engine
