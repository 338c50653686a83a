#!/usr/bin/env bash
# Builds the third-party libraries of the web version (Bullet's collision, dynamics and linear
# math; SQLite) for WebAssembly from Debian's source packages, into a cache outside the clone:
#   scripts/web-libs.sh [CACHE]   (default ${RH_WEB_CACHE:-~/.cache/runaway-handset/web})
# Prints the cache folder. A cache built from the same sources, compiler and flags is reused.
# The sources come through `apt-get source` with a source list of its own, made from the
# machine's apt sources as deb-src lines, so the machine's apt set-up stays as it was.
set -euo pipefail
cache=${1:-${RH_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/runaway-handset/web}}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
FLAGS="-O2 -DNDEBUG -w"
SQLITE_FLAGS="-DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0"
key="bullet=$(apt-cache policy libbullet-dev 2>/dev/null | awk '/Candidate/{print $2}') \
sqlite3=$(apt-cache policy libsqlite3-dev 2>/dev/null | awk '/Candidate/{print $2}') \
emcc=$(emcc --version 2>/dev/null | head -1) flags=$FLAGS $SQLITE_FLAGS"
if [ -f "$cache/stamp" ] && [ "$(cat "$cache/stamp")" = "$key" ]; then echo "$cache"; exit 0; fi

rm -rf "$cache"
mkdir -p "$cache/lib" "$cache/src"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# deb-src lines for every deb source of the machine (one-line and deb822 formats).
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
      { types = uris = suites = comps = signed = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^#/ || $i !~ /:/) continue
          k = $i; sub(/:.*/, "", k); v = $i; sub(/^[^:]*:[ \t]*/, "", v)
          if (k == "Types") types = v; else if (k == "URIs") uris = v; else if (k == "Suites") suites = v
          else if (k == "Components") comps = v; else if (k == "Signed-By") signed = v
        }
        if (types !~ /(^| )deb( |$)/) next
        n = split(uris, U, " "); m = split(suites, S, " ")
        for (a = 1; a <= n; a++) for (b = 1; b <= m; b++)
          printf "deb-src%s %s %s %s\n", (signed != "" ? " [signed-by=" signed "]" : ""), U[a], S[b], comps
      }' "$f"
  done
} >"$work/sources.list"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial"
APT=(apt-get -q -o Dir::Etc::SourceList="$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
     -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")
# As root apt would hand the download to its own user, who cannot enter this private folder.
[ "$(id -u)" -ne 0 ] || APT+=(-o APT::Sandbox::User=root)
"${APT[@]}" update >/dev/null
(cd "$work" && "${APT[@]}" source bullet sqlite3 >/dev/null 2>&1)

bullet=$(find "$work" -maxdepth 1 -type d -name 'bullet-*' | head -1)
sqlite=$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)
[ -n "$bullet" ] && [ -n "$sqlite" ] || { echo "web-libs: apt-get source gave no sources" >&2; exit 1; }

# Only what the game uses of Bullet: collision, dynamics and linear math, one unit each.
mkdir -p "$cache/include/bullet"
cp -r "$bullet/src/"{LinearMath,BulletCollision,BulletDynamics,btBulletCollisionCommon.h,btBulletDynamicsCommon.h} \
  "$cache/include/bullet/"
for unit in LinearMath BulletCollision BulletDynamics; do
  echo "$unit"
done | xargs -P "$(nproc)" -I{} sh -c "em++ $FLAGS -I'$bullet/src' -c '$bullet/src/bt{}All.cpp' -o '$work/{}.o' \
  && emar rcs '$cache/lib/lib{}.a' '$work/{}.o'"

# SQLite's single-file amalgamation, made by its own build (tclsh).
(cd "$sqlite" && ./configure --quiet >/dev/null && make -s sqlite3.c >/dev/null)
cp "$sqlite/sqlite3.h" "$cache/include/"
emcc $FLAGS $SQLITE_FLAGS -c "$sqlite/sqlite3.c" -o "$work/sqlite3.o"
emar rcs "$cache/lib/libsqlite3.a" "$work/sqlite3.o"

echo "$key" >"$cache/stamp"
echo "$cache"
