// rh-icons OUTDIR: paints every app icon as OUTDIR/Apps/<App>.png and the tutorial finger as
// OUTDIR/Finger.png, and the incoming call's pictures as OUTDIR/Helpers/<Name>.png (RGBA,
// 192 x 192).
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/icons/CallPictures.hpp"
#include "tools/icons/Icons.hpp"

namespace fs = std::filesystem;

namespace {
constexpr int kSize = 192;

bool Write(const icons::Canvas& canvas, const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!ec && canvas.WritePng(file.string())) return true;
    std::fprintf(stderr, "rh-icons: cannot write %s\n", file.c_str());
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rh-icons OUTDIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    bool ok = true;
    for (const auto& recipe : icons::AppIcons())
        ok &= Write(icons::PaintAppIcon(recipe, kSize), out / (recipe.file + ".png"));
    ok &= Write(icons::PaintFinger(kSize), out / "Finger.png");
    for (const auto& recipe : icons::CallPictures())
        ok &= Write(icons::PaintAppIcon(recipe, kSize), out / (recipe.file + ".png"));
    return ok ? 0 : 1;
}
