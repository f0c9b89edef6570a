#!/usr/bin/env bash
# Installs Debian's emscripten and builds the libraries the browser build links (SDL2, Bullet,
# SQLite, Dear ImGui, GoogleTest) to WebAssembly, from Debian's own source packages, once: the
# result is kept in a cache folder named after the packages' versions, which the next run (and a
# later clone on the same machine) reuses. Prints that folder on its last line.
#
#   ROOFTOP_WEB_CACHE  where the cache lives (default ~/.cache/rooftop-race/web-deps)
#   ROOFTOP_WEB_JOBS   parallel compiles (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

packages=(emscripten dpkg-dev tcl xz-utils googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}" >&2
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
fi

# Debian's emcc runs its tools with the node on PATH, which does not look in Debian's own module
# folder.
export NODE_PATH=/usr/share/nodejs
jobs=${ROOFTOP_WEB_JOBS:-$(nproc)}

# The source packages of the very versions installed for the desktop build: their binary
# packages' versions, less a rebuild suffix (+bN).
source_version() {
  apt-cache show --no-all-versions "$1" 2>/dev/null |
    awk '/^Source:/ && $3 { gsub(/[()]/, "", $3); v = $3 } /^Version:/ && !v { v = $2 } END { print v }' |
    sed -E 's/\+b[0-9]+$//'
}
declare -A sources=([libsdl2]=libsdl2-dev [bullet]=libbullet-dev [sqlite3]=libsqlite3-dev
                    [imgui]=libimgui-dev)
versions=()
key="emcc-$(dpkg-query -W -f='${Version}' emscripten)"
for src in libsdl2 bullet sqlite3 imgui; do
  v=$(source_version "${sources[$src]}")
  if [ -z "$v" ]; then
    echo "web-deps: apt knows no version of ${sources[$src]} (run apt-get update)" >&2
    exit 1
  fi
  versions+=("$src=$v")
  key="$key-$src-$v"
done
key="$key-gtest-$(dpkg-query -W -f='${Version}' googletest)"
# A change to how the libraries are built makes a new cache entry too.
key="$key-recipe-$(sha256sum "$root/scripts/web-deps.sh" | cut -c1-12)"
key=$(echo "$key" | tr -c 'A-Za-z0-9._=+\n-' '_')

cache=${ROOFTOP_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/rooftop-race/web-deps}
prefix="$cache/$key"
if [ -f "$prefix/done" ]; then
  echo "web-deps: reusing $prefix" >&2
  echo "$prefix"
  exit 0
fi

work="$cache/work-$$"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include" "$prefix/lib"
trap 'rm -rf "$work"' EXIT
started=$SECONDS

# apt-get source through a private configuration with the system's archive as deb-src: the
# system's own apt settings and lists stay as they are.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
if [ -f /etc/apt/sources.list ]; then
  sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list >"$apt_dir/sources.list"
else
  : >"$apt_dir/sources.list"
fi
cat >"$apt_dir/apt.conf" <<EOF
Dir::State::Lists "$apt_dir/lists";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$apt_dir";
Dir::Cache::archives "$apt_dir/archives";
Dir::Etc::SourceList "$apt_dir/sources.list";
Dir::Etc::SourceParts "$apt_dir/sources.list.d";
Debug::NoLocking "true";
APT::Sandbox::User "$(id -un)";
EOF
export APT_CONFIG="$apt_dir/apt.conf"
echo "web-deps: fetching the sources of ${versions[*]}" >&2
apt-get update -qq >&2
(cd "$work" && apt-get source -qq "${versions[@]}" >&2)
unset APT_CONFIG
srcdir() { find "$work" -maxdepth 1 -type d -name "$1-*" | head -n1; }
# Waits for the compiles started in the background; fails when one did.
pids=()
wait_all() {
  local pid status=0
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  pids=()
  return $status
}

flags=(-O2 -fno-exceptions)

echo "web-deps: SQLite" >&2
sqlite=$(srcdir sqlite3)
(cd "$sqlite" && ./configure -q >/dev/null && make -s sqlite3.c >/dev/null)
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$sqlite/sqlite3.c" -o "$work/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
cp "$sqlite/sqlite3.h" "$sqlite/sqlite3ext.h" "$prefix/include/"

echo "web-deps: Bullet" >&2
bullet=$(srcdir bullet)
for unit in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
  em++ -O2 -w -I"$bullet/src" -c "$bullet/src/$unit.cpp" -o "$work/$unit.o" &
  pids+=($!)
done
wait_all
emar rcs "$prefix/lib/libbullet.a" "$work"/bt*All.o
mkdir -p "$prefix/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)

echo "web-deps: SDL2" >&2
sdl=$(srcdir libsdl2)
# Only what the game uses: video with its events and timers. Sound goes through OpenAL.
emcmake cmake -S "$sdl" -B "$work/sdl-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF \
  -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
  -DSDL_MISC=OFF -DSDL_THREADS=OFF -DSDL_LOADSO=OFF >/dev/null
cmake --build "$work/sdl-build" -j "$jobs" >/dev/null
cmake --install "$work/sdl-build" >/dev/null

echo "web-deps: Dear ImGui" >&2
imgui=$(srcdir imgui)
mkdir -p "$prefix/include/imgui" "$work/imgui"
imgui_units=(imgui imgui_draw imgui_tables imgui_widgets misc/cpp/imgui_stdlib
             backends/imgui_impl_sdl backends/imgui_impl_opengl3)
for unit in "${imgui_units[@]}"; do
  em++ -O2 -w -DIMGUI_IMPL_OPENGL_ES3 -I"$imgui" -I"$imgui/backends" -I/usr/include/stb \
    -I"$prefix/include/SDL2" -c "$imgui/$unit.cpp" -o "$work/imgui/$(basename "$unit").o" &
  pids+=($!)
done
wait_all
emar rcs "$prefix/lib/libimgui.a" "$work"/imgui/*.o
cp "$imgui"/*.h "$imgui/misc/cpp/imgui_stdlib.h" "$imgui/backends/imgui_impl_sdl.h" \
  "$imgui/backends/imgui_impl_opengl3.h" "$prefix/include/imgui/"
[ -f "$imgui/backends/imgui_impl_opengl3_loader.h" ] &&
  cp "$imgui/backends/imgui_impl_opengl3_loader.h" "$prefix/include/imgui/"

echo "web-deps: GoogleTest" >&2
emcmake cmake -S /usr/src/googletest -B "$work/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_CXX_FLAGS=-w -Dgtest_disable_pthreads=ON >/dev/null
cmake --build "$work/gtest-build" -j "$jobs" >/dev/null
cmake --install "$work/gtest-build" >/dev/null

echo "web-deps: stb" >&2
# Debian's libstb holds the image readers' and writers' code; here it is compiled from its headers.
printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >"$work/stb.c"
emcc -O2 -w -I/usr/include/stb -c "$work/stb.c" -o "$work/stb.o"
emar rcs "$prefix/lib/libstb.a" "$work/stb.o"

# The header-only libraries the desktop build takes from /usr/include (not the whole folder: its
# C library headers are not emscripten's).
for header in nlohmann CLI stb; do ln -sfn "/usr/include/$header" "$prefix/include/$header"; done

echo "$key" >"$prefix/done"
echo "web-deps: built in $((SECONDS - started)) s into $prefix" >&2
echo "$prefix"
