#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing;
# with --web, also those of the web page and its tests (emscripten, node,
# npm and Chromium); with --fuzz, clang and its fuzzer runtime. It runs
# from the README's two commands (demo.sh, test.sh), from web.sh and from
# CI; the other scripts only build.
set -eu
packages=(g++ cmake ninja-build libgtest-dev libbenchmark-dev libxxhash-dev qt6-base-dev qt6-svg-dev libgraphviz-dev qt6-translations-l10n python3 time graphviz
          lintian desktop-file-utils appstream man-db)
case "${1:-}" in
  --web)
    packages+=(emscripten chromium)
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
    ;;
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  "") ;;
  *) echo "usage: setup.sh [--web|--fuzz]" >&2; exit 2 ;;
esac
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
