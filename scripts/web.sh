#!/usr/bin/env bash
# web.sh [serve [PORT] | test | bench]: builds the web page into build/web/
# (the cores with emscripten in build-web/, the page's files beside them);
# serve: serves it on 127.0.0.1 (default port 8080) for trying;
# test: its tests in headless Chromium (screenshots in build/screenshots/web/);
# bench: its budgets (bench/web_budgets.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --web
# Debian's emscripten finds its optimiser's modules only through NODE_PATH
# when the node on the PATH is not Debian's.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [ ! -f build-web/build.ninja ]; then
  emcmake cmake --preset web >/dev/null
fi
cmake --build --preset web
mkdir -p build/web/examples
cp web/index.html web/style.css web/favicon.svg web/*.js build/web/
# The texts of the page in both languages, from the catalogue.
python3 core/texts/catalogue.py --js core/texts/catalogue.txt build/web/catalogue.js
cp build-web/web/tarvek.js build-web/web/tarvek.wasm build-web/web/zindel.js build-web/web/zindel.wasm build/web/
cp examples/Tarvek1.txt examples/Zindel.txt build/web/examples/
# Graphviz built for the web, which lays the pictures out, from npm (its
# version fixed by web/package-lock.json).
if [ ! -f web/node_modules/@viz-js/viz/dist/viz.js ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi
cp web/node_modules/@viz-js/viz/dist/viz.js build/web/graphviz.js

npm_ready() {  # installs the tests' npm packages from their lock file
  if [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

case "${1:-}" in
  serve)
    port=${2:-8080}
    echo "http://127.0.0.1:$port/"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
    ;;
  test)
    npm_ready
    if [ -f build/build.ninja ]; then
      cmake --build --preset release --target tarvek tarvek-dump zindel-dump
    else
      bash scripts/build.sh
    fi
    for file in tests/web/*.test.mjs; do node "$file"; done
    ;;
  bench)
    npm_ready
    node bench/web_budgets.mjs
    ;;
  "") ;;
  *) echo "usage: web.sh [serve [PORT] | test | bench]" >&2; exit 2 ;;
esac
