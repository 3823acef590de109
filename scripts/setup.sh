#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing;
# with --web, also those of the web page and its tests (emscripten, node,
# npm and Chromium).
set -eu
packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev libxxhash-dev qt6-base-dev python3 time
          lintian desktop-file-utils appstream man-db)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten chromium)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
