#!/usr/bin/env bash
# Installs what is missing, builds the optimised game that ./play.sh starts and runs it headless
# for a moment (so the play command stays true), checks every map with the bot (tools/levels/check),
# builds the web version and plays it in headless chromium, then builds the sanitizer build and
# runs every test; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=$(nproc)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target runaway-handset
smoke=$(mktemp -d)
trap 'rm -rf "$smoke"' EXIT
build/release/game/runaway-handset --headless --seconds 2 --data-dir "$smoke" --resources "$PWD/resources" >/dev/null
echo "release game: started and ran headless"
# Every map of the catalogue: won by the bot, lost by doing nothing, and every level rule kept
# (its band of the human bot's fail rate, the spam and lane players losing, the sessions reaching level 30).
tools/levels/check --game build/release/game/runaway-handset --jobs "$jobs" --strict
# The web version, and its browser test in headless chromium (playwright-core from npm, no browser
# download: it drives the system's chromium).
./web.sh --build-only
(cd tests/web && { [ -d node_modules/playwright-core ] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund; } \
  && node --test)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
ctest --preset debug -j "$jobs"
