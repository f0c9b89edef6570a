#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test (as root, via apt-get),
# skipping what is already present.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  clang-format-14  # the project's formatter: another version formats some lines otherwise
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev
  libsdl2-dev libepoxy-dev libimgui-dev libopenal-dev fonts-dejavu-core libstb-dev
  python3-matplotlib
  clang libclang-rt-dev  # the fuzz preset: clang's libFuzzer and sanitizer runtimes
  libc++-dev libc++abi-dev  # the clang preset: clang's own standard library
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is present"
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
