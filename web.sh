#!/usr/bin/env bash
# Installs what is missing, builds the web version (WebAssembly, in build/web/site) and serves it
# on a local port, printing the addresses to open: this machine's and, for a phone on the same
# network, the machine's network addresses.
#   ./web.sh [--port N] [--build-only]
set -euo pipefail
cd "$(dirname "$0")"
port=${PORT:-8080}
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --build-only) serve=0; shift ;;
    *) echo "usage: ./web.sh [--port N] [--build-only]" >&2; exit 2 ;;
  esac
done
scripts/deps.sh
export NODE_PATH=/usr/share/nodejs
# Bullet and SQLite for wasm, from Debian's sources, built once into a cache outside the clone.
libs=$(scripts/web-libs.sh | tail -n 1)
cmake --preset web -DRH_WEB_LIBS="$libs" >/dev/null
cmake --build --preset web -j "${JOBS:-$(nproc)}"
[ "$serve" = 1 ] || exit 0
exec node web/serve.mjs build/web/site --port "$port"
