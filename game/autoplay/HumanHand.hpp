// The human player's hand: its own dice, the steering finger that drags with a lag, overshoots
// and misses, and the timing of its taps. Plain arithmetic over the Profile's limits, so that the
// cost of each limit can be measured on its own.
#pragma once

#include <cstdint>

#include "game/autoplay/Profile.hpp"

namespace Orvane::Autoplay {

// The human's own random stream (never the game's): uniform in [0, 1) and normal (mean 0,
// deviation 1).
class Dice {
public:
    explicit Dice(uint64_t start) : state_(start) {}
    double Uniform();
    double Normal();

private:
    uint64_t state_;
};

// The steering finger, as the road's x it points at. It is pulled towards where the player wants
// the phone like a hand on a spring: no faster than a drag goes, a little past the point before it
// settles, and it comes to rest near the point rather than on it (each new move has its own miss).
class SteeringFinger {
public:
    // Moves of the wanted point shorter than this (metres) are a hand following its aim, not a
    // new move with a new miss.
    static constexpr float kNewMove = 0.3f;
    explicit SteeringFinger(const Profile& p)
        : dragSpeed_(p.dragSpeed), peak_(p.steerPeak), overshoot_(p.steerOvershoot), miss_(p.wobble) {}
    // The finger goes down at `x`.
    void PutDown(float x);
    // `dt` seconds later, towards `wanted`: where the finger points now.
    float Follow(float wanted, float dt, Dice& dice);

private:
    float dragSpeed_, peak_, overshoot_, miss_;
    float x_ = 0, speed_ = 0;
    float aim_ = 0, missBy_ = 0;  // the point of the present move, and by how much it is missed
};

// The pace a move of a couple of metres goes at on average, set off, sped up and settled (the
// road's metres a second).
float HandPace(const Profile& p);

// Seconds from the moment a tap is decided to the moment it lands: the lead it is decided with
// and `aimLater` (the moment it means), its spread around that moment, and now and then a late
// one. Never negative.
double TapDelay(const Profile& p, Dice& dice, double aimLater = 0);
// The lead a tap is decided with: far enough ahead that the spread falls early as often as late.
double TapLead(const Profile& p);

}  // namespace Orvane::Autoplay
