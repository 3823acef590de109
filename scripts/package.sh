#!/usr/bin/env bash
# package.sh: builds the Release tree and the Debian package
# build/tarvek_VERSION_amd64.deb, which installs with
# `apt install ./build/tarvek_*.deb`.
set -eu
cd "$(dirname "$0")/.."
bash scripts/build.sh
(cd build && cpack -G DEB >/dev/null)
ls build/tarvek_*_amd64.deb
