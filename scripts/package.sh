#!/usr/bin/env bash
# package.sh: builds the Release tree, the web page when emscripten is
# installed, and the Debian package build/tarvek_VERSION_amd64.deb (which
# installs with `apt install ./build/tarvek_*.deb`), then checks the package
# as tests/tools/package_test.sh does. The page goes into /usr/share/tarvek/web;
# `bash scripts/setup.sh --web` installs emscripten for it.
set -eu
cd "$(dirname "$0")/.."
bash scripts/build.sh
if command -v emcc >/dev/null; then
  bash scripts/web.sh
  export TARVEK_PACKAGE_WITH_WEB=1
elif [ -e build/web/index.html ]; then
  echo "package.sh: emscripten is not installed: the package takes the web page built earlier in build/web" >&2
else
  echo "package.sh: the web page is left out of the package: emscripten is not installed (bash scripts/setup.sh --web)" >&2
fi
(cd build && cpack -G DEB >/dev/null)
bash tests/tools/package_test.sh build .
ls build/tarvek_*_amd64.deb
