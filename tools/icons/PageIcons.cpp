/*
 * Paints the web page's icon in two layers, a sky gradient and then the phone, whose parts are all
 * sized by one scale so that it can shrink as a whole for the maskable variant.
 */
#include "tools/icons/PageIcons.hpp"

namespace icons {

namespace {

// The phone leaning into its run, with its screen, its camera dot and speed lines behind it.
void PaintPhone(Canvas& canvas, float scale) {
    // Parts are placed upright and then turned about the same origin, which keeps screen and
    // camera aligned with the body.
    const Shape body = Scale(Rotate(RoundedBox({0, 0}, {0.34f, 0.6f}, 0.12f), -14), scale);
    const Shape screen = Scale(Rotate(RoundedBox({0, -0.03f}, {0.27f, 0.47f}, 0.06f), -14), scale);
    const Shape camera = Scale(Rotate(Circle({0, 0.53f}, 0.03f), -14), scale);
    const Shape lines = Scale(Union({Capsule({-0.9f, 0.25f}, {-0.52f, 0.25f}, 0.045f),
                                     Capsule({-0.98f, 0.0f}, {-0.5f, 0.0f}, 0.045f),
                                     Capsule({-0.86f, -0.25f}, {-0.54f, -0.25f}, 0.045f)}),
                              scale);
    canvas.Fill(lines, Color::White());
    canvas.Fill(Offset(body, {0.03f * scale, -0.05f * scale}), Color(0, 0, 0, 0.22f));
    canvas.Fill(body, Hex("#263446"));
    canvas.FillGradient(screen, Hex("#FFD27A"), Hex("#FF8A3D"));
    canvas.Fill(camera, Hex("#5B6B80"));
}

}  // namespace

Canvas PaintPageIcon(int size, bool maskable) {
    Canvas canvas(size, Hex("#BFE4FF"));
    // Half sides of 1.5 push the sky's edges outside the picture. At 0.72 the speed lines reach
    // about 0.74 from the centre, within the 0.8 circle.
    const Shape sky = maskable ? RoundedBox({0, 0}, {1.5f, 1.5f}, 0) : RoundedBox({0, 0}, {0.94f, 0.94f}, 0.3f);
    canvas.FillGradient(sky, Hex("#9FD5FF"), Hex("#E9F6FF"));
    PaintPhone(canvas, maskable ? 0.72f : 0.9f);
    return canvas;
}

}  // namespace icons
