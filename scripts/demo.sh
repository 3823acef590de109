#!/usr/bin/env bash
# Builds the compiler, compiles a bundled example in a batch run and shows
# the output program and the error log (both Windows-1251 on disk).
set -eu
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
mkdir -p build/demo
set +e
build/bin/tarvek examples/loop.txt -Obuild/demo/loop.asm -Ebuild/demo/loop.err
status=$?
set -e
echo "--- tarvek examples/loop.txt: exit status $status"
echo "--- output program build/demo/loop.asm:"
iconv -f CP1251 -t UTF-8 build/demo/loop.asm | tr -d '\r'
echo "--- error log build/demo/loop.err:"
iconv -f CP1251 -t UTF-8 build/demo/loop.err | tr -d '\r'
