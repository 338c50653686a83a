/*
 * Provides signed-distance shapes as closures and a canvas that samples them once per pixel.
 * Combining functions wrap other shapes, so a whole picture becomes one function from point to
 * distance; Paint turns that distance into edge coverage and blends the colour over the pixels.
 * WritePng then converts the floats to bytes.
 */
#include "tools/icons/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Png.hpp"

namespace icons {

namespace {
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float kPi = 3.14159265f;
}  // namespace

Shape Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Shape RoundedBox(Vec2 centre, Vec2 half, float radius) {
    return [=](Vec2 p) {
        // Measures from an inner box shrunk by the radius, so the radius must not exceed either
        // half size. With half (1, 0.5) and radius 0.2, the point (1.2, 0) gives q = (0.4, -0.3)
        // and a distance of 0.4 - 0.2 = 0.2.
        Vec2 q{std::fabs(p.x - centre.x) - (half.x - radius), std::fabs(p.y - centre.y) - (half.y - radius)};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}

Shape Capsule(Vec2 a, Vec2 b, float radius) {
    return [=](Vec2 p) {
        Vec2 ab = b - a, ap = p - a;
        // The floor on the divisor covers a equal to b, where t becomes 0 and the capsule is a
        // circle.
        float t = std::clamp(Dot(ap, ab) / std::max(Dot(ab, ab), 1e-9f), 0.0f, 1.0f);
        return Length(ap - ab * t) - radius;
    };
}

Shape Polygon(std::vector<Vec2> v) {
    // Distance to the nearest edge, signed by the crossing count (works for concave outlines too).
    return [v](Vec2 p) {
        // Squared distances are compared throughout, with one root at the end. There must be at
        // least one corner, and neighbouring corners must differ, since an edge's squared length
        // is a divisor.
        float d = Dot(p - v[0], p - v[0]);
        float sign = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            Vec2 e = v[j] - v[i], w = p - v[i];
            Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
            d = std::min(d, Dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape Arc(Vec2 centre, float radius, float halfAngle, float width) {
    const float limit = halfAngle * kPi / 180.0f;
    return [=](Vec2 p) {
        Vec2 q = p - centre;
        // Past either limit the nearest point stays at the arc's end, which makes the ends round.
        float angle = std::clamp(std::atan2(q.x, q.y), -limit, limit);  // 0 is straight up
        Vec2 nearest{radius * std::sin(angle), radius * std::cos(angle)};
        return Length(q - nearest) - width * 0.5f;
    };
}

Shape Union(std::vector<Shape> shapes) {
    return [shapes](Vec2 p) {
        // An empty union stays this far away everywhere, so it paints nothing.
        float d = 1e9f;
        for (auto& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

Shape Subtract(Shape from, Shape cut) {
    // Inside only where the point is inside the first shape and outside the cut, whose sign is
    // flipped.
    return [=](Vec2 p) { return std::max(from(p), -cut(p)); };
}

Shape Intersect(Shape a, Shape b) {
    return [=](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape Grow(Shape s, float amount) {
    return [=](Vec2 p) { return s(p) - amount; };
}

Shape Offset(Shape s, Vec2 by) {
    return [=](Vec2 p) { return s(p - by); };
}

Shape Scale(Shape s, float factor) {
    // Dividing the point enlarges the shape; multiplying the result brings the distance back to
    // unit space, so edges stay one pixel soft. The factor must be positive.
    return [=](Vec2 p) { return s(p / factor) * factor; };
}

Shape Rotate(Shape s, float degrees) {
    const float a = degrees * kPi / 180.0f, c = std::cos(a), sn = std::sin(a);
    // Turns the point backwards: at 90 degrees (0, 1) samples the shape at (1, 0), so its right
    // side appears on top.
    return [=](Vec2 p) { return s({c * p.x + sn * p.y, -sn * p.x + c * p.y}); };
}

Canvas::Canvas(int size, Color clear) : size_(size), pixels_(size_t(size) * size, clear.WithAlpha(0)) {}

template <typename ColorAt>
void Canvas::Paint(const Shape& shape, ColorAt colorAt) {
    const float pixel = 2.0f / size_;  // unit space per pixel
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            Vec2 p{(x + 0.5f) * pixel - 1, (y + 0.5f) * pixel - 1};
            // A pixel centre right on the edge gets 0.5, and half a pixel further in or out gives
            // 1 or 0.
            float coverage = std::clamp(0.5f - shape(p) / pixel, 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Color src = colorAt(p);
            float a = src.a * coverage;
            Color& dst = pixels_[size_t(y) * size_ + x];
            float outA = a + dst.a * (1 - a);
            // Straight alpha: colours are mixed by their weights, so edges keep their hue.
            auto mix = [&](float s, float d) { return outA > 0 ? (s * a + d * dst.a * (1 - a)) / outA : s; };
            // The new colour is complete before it is assigned, so mix still reads the old alpha
            // for each channel.
            dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
        }
}

void Canvas::Fill(const Shape& shape, Color color) {
    Paint(shape, [&](Vec2) { return color; });
}

void Canvas::FillGradient(const Shape& shape, Color top, Color bottom) {
    Paint(shape, [&](Vec2 p) { return Color::Lerp(bottom, top, std::clamp((p.y + 1) * 0.5f, 0.0f, 1.0f)); });
}

bool Canvas::WritePng(const std::string& file) const {
    std::vector<uint8_t> rgba(pixels_.size() * 4);
    // Clamping comes first because a value outside 0..1 would wrap around in a byte.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    for (size_t i = 0; i < pixels_.size(); ++i) {
        rgba[i * 4 + 0] = byte(pixels_[i].r);
        rgba[i * 4 + 1] = byte(pixels_[i].g);
        rgba[i * 4 + 2] = byte(pixels_[i].b);
        rgba[i * 4 + 3] = byte(pixels_[i].a);
    }
    return engine::WritePng(file, size_, size_, rgba, false);
}

}  // namespace icons
