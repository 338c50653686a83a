#include "game/autoplay/HumanHand.hpp"

#include <algorithm>
#include <cmath>

#include "engine/time/Random.hpp"

namespace Orvane::Autoplay {

namespace {
constexpr double kTau = 6.283185307179586;
constexpr float kPi = 3.14159265f;
// The finger's spring is worked in steps no longer than this (seconds), so a long frame stays calm.
constexpr float kFingerStep = 1.0f / 240;
}  // namespace

double Dice::Uniform() { return static_cast<double>(engine::SplitMix64(state_) >> 11) / static_cast<double>(1ull << 53); }

double Dice::Normal() {
    // Box-Muller, one of the pair.
    double u = std::max(Uniform(), 1e-12), w = Uniform();
    return std::sqrt(-2 * std::log(u)) * std::cos(kTau * w);
}

void SteeringFinger::PutDown(float x) { x_ = aim_ = x, speed_ = 0, missBy_ = 0; }

float SteeringFinger::Follow(float wanted, float dt, Dice& dice) {
    if (std::fabs(wanted - aim_) > kNewMove) missBy_ = miss_ * static_cast<float>(dice.Normal());
    aim_ = wanted;
    float target = wanted + missBy_;
    // A damped spring whose step answer peaks `steerPeak` seconds after the move began, that far
    // past the point: the damping ratio from the overshoot, the stiffness from the time to the peak.
    float over = std::clamp(overshoot_, 1e-4f, 0.9f);
    float logOver = std::log(over);
    float zeta = -logOver / std::sqrt(kPi * kPi + logOver * logOver);
    float omega = kPi / (std::max(peak_, 0.02f) * std::sqrt(1 - zeta * zeta));
    float cap = std::max(dragSpeed_, 0.1f);
    for (float left = std::max(dt, 0.0f); left > 1e-6f; left -= kFingerStep) {
        float h = std::min(left, kFingerStep);
        speed_ += (omega * omega * (target - x_) - 2 * zeta * omega * speed_) * h;
        speed_ = std::clamp(speed_, -cap, cap);
        x_ += speed_ * h;
    }
    return x_;
}

float HandPace(const Profile& p) {
    // Two metres reached at the peak time, unless the drag's top speed holds it back.
    constexpr float kTypicalMove = 2;
    return std::min(kTypicalMove / std::max(p.steerPeak, 0.02f), 0.6f * p.dragSpeed);
}

double TapLead(const Profile& p) { return 2.0 * p.tapError; }

double TapDelay(const Profile& p, Dice& dice, double aimLater) {
    double delay = TapLead(p) + aimLater + p.tapError * dice.Normal();
    if (dice.Uniform() < p.lateShare) delay += p.lateBy * (0.5 + dice.Uniform());
    return std::max(0.0, delay);
}

}  // namespace Orvane::Autoplay
