#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb server for its duration
# (for the windowed render test and screenshots on machines without a desktop).
#   scripts/with-xvfb.sh ctest --preset debug -R XWindow
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
command -v Xvfb >/dev/null || { echo "with-xvfb: Xvfb is not installed (scripts/deps.sh)" >&2; exit 1; }
tmp=$(mktemp -d)
mkfifo "$tmp/display"
# Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
server=$!
cleanup() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT
read -r number <"$tmp/display"
status=0
DISPLAY=":$number" "$@" || status=$?
exit "$status"
