#!/usr/bin/env bash
# Installs whichever Debian packages the build, the game and the tests need and are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libfreetype-dev libstb-dev libpng-dev zlib1g-dev libjpeg-dev
  libbox2d-dev libtinyxml-dev liblua5.3-dev libcurl4-openssl-dev libvorbis-dev
  googletest libgtest-dev libbenchmark-dev libcpp-httplib-dev libx11-dev xvfb xauth fonts-dejavu-core
  ccache
  # The check of the game's floors (tools/floors.py).
  python3
  # The sanitizer and fuzz builds: clang 14 with libFuzzer and the sanitizer runtimes, and
  # llvm-symbolizer for readable reports.
  clang libclang-rt-14-dev llvm
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
