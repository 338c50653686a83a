// rh-icons OUTDIR: paints every app icon as OUTDIR/Apps/<App>.png, the tutorial finger as
// OUTDIR/Finger.png (RGBA, 192 x 192), the counter badge as OUTDIR/Apps/Badge.png (96 x 96), the
// screens' buttons and pictures under OUTDIR/Screens and OUTDIR/Bonus (the pictures 256 x 256), and
// the incoming call's pictures as OUTDIR/Helpers/<Name>.png (192 x 192).
// rh-icons --page OUTDIR: paints the web page's icons as OUTDIR/Icon-192.png, Icon-512.png and
// Icon-512-maskable.png (`rh-icons --page web/icons`).
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "tools/icons/CallPictures.hpp"
#include "tools/icons/Icons.hpp"
#include "tools/icons/PageIcons.hpp"
#include "tools/icons/Pictures.hpp"

namespace fs = std::filesystem;

namespace {
constexpr int kSize = 192;
constexpr int kPictureSize = 256;

bool Write(const icons::Canvas& canvas, const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!ec && canvas.WritePng(file.string())) return true;
    std::fprintf(stderr, "rh-icons: cannot write %s\n", file.c_str());
    return false;
}

bool WritePageIcons(const fs::path& out) {
    return Write(icons::PaintPageIcon(192, false), out / "Icon-192.png") &&
           Write(icons::PaintPageIcon(512, false), out / "Icon-512.png") &&
           Write(icons::PaintPageIcon(512, true), out / "Icon-512-maskable.png");
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--page") return WritePageIcons(argv[2]) ? 0 : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: rh-icons OUTDIR | rh-icons --page OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    bool ok = true;
    for (const auto& recipe : icons::AppIcons())
        ok &= Write(icons::PaintAppIcon(recipe, kSize), out / (recipe.file + ".png"));
    for (const auto& recipe : icons::ScreenButtons())
        ok &= Write(icons::PaintAppIcon(recipe, kSize), out / (recipe.file + ".png"));
    for (const auto& picture : icons::ScreenPictures())
        ok &= Write(picture.paint(kPictureSize), out / (picture.file + ".png"));
    ok &= Write(icons::PaintFinger(kSize), out / "Finger.png");
    ok &= Write(icons::PaintBadge(kSize / 2), out / "Apps" / "Badge.png");
    for (const auto& recipe : icons::CallPictures())
        ok &= Write(icons::PaintAppIcon(recipe, kSize), out / (recipe.file + ".png"));
    return ok ? 0 : 1;
}
