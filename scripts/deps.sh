#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, skipping those already there.
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config g++ clang
  libbullet-dev libsdl2-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libopenal-dev libopenal1 libvorbis-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  python3 emscripten tcl dpkg-dev chromium nodejs
  libclang-rt-14-dev  # libFuzzer and clang's sanitizer runtimes (the fuzz targets of the clang-debug preset)
)
# Some machines' node comes with its own npm; Debian's is a package of its own.
command -v npm >/dev/null || PACKAGES+=(npm)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
