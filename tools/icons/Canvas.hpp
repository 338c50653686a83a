// Canvas: a square RGBA picture painted with signed-distance shapes in a unit space (x right, y up,
// -1..1 across the picture), each edge antialiased over one pixel and laid over what is there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec.hpp"

namespace icons {

using engine::Color;
using engine::Vec2;

// A colour from "#RRGGBB" or "#RRGGBBAA" (the painter's own recipes: always well formed).
inline Color Hex(const char* text) {
    Color c;
    Color::FromHex(text, c);
    return c;
}

// A signed distance in unit space: negative inside the shape.
using Shape = std::function<float(Vec2)>;

Shape Circle(Vec2 centre, float radius);
Shape RoundedBox(Vec2 centre, Vec2 half, float radius);
// A thick line with round ends.
Shape Capsule(Vec2 a, Vec2 b, float radius);
// Any simple polygon, corners in order.
Shape Polygon(std::vector<Vec2> corners);
// An arc of `radius` about `centre`, `halfAngle` degrees either side of straight up, `width` thick,
// with round ends.
Shape Arc(Vec2 centre, float radius, float halfAngle, float width);
Shape Union(std::vector<Shape> shapes);
Shape Subtract(Shape from, Shape cut);
// Where both shapes are.
Shape Intersect(Shape a, Shape b);
// Grown (positive) or shrunk (negative) by `amount`.
Shape Grow(Shape s, float amount);
Shape Offset(Shape s, Vec2 by);
// Scaled by `factor` about the origin.
Shape Scale(Shape s, float factor);
// Turned `degrees` anticlockwise about the origin.
Shape Rotate(Shape s, float degrees);

class Canvas {
public:
    // `clear`: the colour of the fully transparent pixels (edges filter towards it).
    Canvas(int size, Color clear);
    int size() const { return size_; }

    void Fill(const Shape& shape, Color color);
    // Fills with a colour from `top` at y = 1 to `bottom` at y = -1.
    void FillGradient(const Shape& shape, Color top, Color bottom);
    bool WritePng(const std::string& file) const;

private:
    template <typename ColorAt>
    void Paint(const Shape& shape, ColorAt colorAt);
    int size_;
    std::vector<Color> pixels_;  // rows bottom to top
};

}  // namespace icons
