#!/usr/bin/env bash
# without_qt.sh: builds the batch compiler and the tools as on a machine
# without Qt, into build-noqt/, and compiles an example with them.
set -eu
cd "$(dirname "$0")/.."
cmake --preset without-qt >/dev/null
cmake --build --preset without-qt
out=build-noqt/loop.asm
rm -f "$out"
build-noqt/bin/tarvek examples/loop.txt "-O$out" -Ebuild-noqt/loop.err
cmp "$out" tests/golden/examples/loop.asm
build-noqt/bin/zindel-dump examples/b/fold.txt >/dev/null
if [ -e build-noqt/bin/zindel ] || [ -e build-noqt/bin/libtarvek_window.so ]; then
  echo "a window was built without Qt" >&2
  exit 1
fi
echo "without Qt: 1 passed, 0 failed"
