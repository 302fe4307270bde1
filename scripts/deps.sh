#!/usr/bin/env bash
# Installs the Debian packages the project needs. Safe to run again: it only
# calls apt-get when something is missing.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config
  # a compiler cache: a rebuild of unchanged sources (another branch, a clean tree) is nearly free
  ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-nanum
  # screenshots are written with libpng directly (render/), at its fastest compression
  libpng-dev
  # the fallback font for what the Korean one lacks ("﹏", "︿" of the update step's messages)
  fonts-droid-fallback
  libzip-dev libsecret-1-dev libcpp-httplib-dev libfmt-dev
  # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer and the sanitizers' runtimes
  clang-14 libclang-rt-14-dev
  # the pictures and sounds, made into the client's files by tools/art_import (scripts/setup.sh)
  wesnoth-1.16-data flare-game
  # a virtual X server for the tests that run the program in a real window (tests/window/)
  xvfb
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
