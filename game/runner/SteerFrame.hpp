// SteerFrame: where a steering finger points on the ground, and back. The camera rig follows the
// runner sideways; a finger read through the lens as it stands would point further out after every
// step the runner takes towards it, and the phone would chase its own camera. So the finger is
// read through the lens as it stands when it frames a runner on the road's centre line, on the
// runner's row of the screen: a finger that rests leaves the runner at rest, and the screen's
// centre is the road's centre. The screen's width spans the ground that the rig can show (its
// view from the centre widened by the box it may slide in), so the whole road stays in reach.
#pragma once

#include "engine/math/Vec.hpp"

namespace Orvane {

class Cam;

namespace SteerFrame {

// How far sideways the lens stands from where it frames a centred runner now.
float Drift(const Cam& cam);
// How much further than the centred lens shows the finger reaches: 1 + the box's half width over
// the half width of the ground in view at `at`.
float Gain(const Cam& cam, const engine::Vec3& at);
// The ground's x under a finger at screenX, at the depth and height of `at` (the runner).
float GroundX(const Cam& cam, float screenX, const engine::Vec3& at);
// The screen x of a finger that GroundX maps to groundX at the depth of `at`.
float ScreenX(const Cam& cam, float groundX, const engine::Vec3& at);

}  // namespace SteerFrame
}  // namespace Orvane
