#!/usr/bin/env bash
# package_test.sh BUILD_DIR SOURCE_DIR: makes the Debian package from the
# build tree, unpacks it into a scratch root with dpkg -x and runs the
# installed programs there: the files a user gets, and a compilation of an
# installed example that matches its golden output program.
set -eu
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/tarvek_*_amd64.deb)
dpkg-deb --info "$deb" | grep -q 'Depends: .*libqt6widgets6' || { echo "no dependency on the Qt 6 runtime"; exit 1; }
root=$work/root
dpkg -x "$deb" "$root"
failed=0
for f in usr/bin/tarvek usr/bin/zindel usr/bin/tarvek-dump usr/bin/zindel-dump \
         usr/lib/tarvek/libtarvek_window.so \
         usr/share/applications/tarvek.desktop usr/share/applications/zindel.desktop \
         usr/share/icons/hicolor/scalable/apps/tarvek.svg usr/share/icons/hicolor/scalable/apps/zindel.svg \
         usr/share/man/man1/tarvek.1 usr/share/man/man1/tarvek-dump.1 usr/share/man/man1/zindel-dump.1 \
         usr/share/tarvek/examples/Tarvek1.txt usr/share/tarvek/examples/Zindel.txt; do
  [ -e "$root/$f" ] || { echo "missing: $f"; failed=1; }
done
grep -qx 'Path=/usr/share/tarvek/examples' "$root/usr/share/applications/tarvek.desktop" || { echo "tarvek.desktop does not start in the examples"; failed=1; }
"$root/usr/bin/tarvek" --version | grep -q '^tarvek ' || { echo "no version"; failed=1; }
(cd "$root/usr/share/tarvek/examples" && "$root/usr/bin/tarvek" Tarvek1.txt "-O$work/out.asm" "-E$work/out.err")
cmp "$work/out.asm" "$src/tests/golden/examples/Tarvek1.asm" || { echo "the installed tarvek compiles otherwise"; failed=1; }
# The installed tarvek finds its window: offscreen it opens and waits.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/tarvek" >/dev/null 2>&1 || status=$?
[ "$status" = 124 ] || { echo "the installed window did not open (status $status)"; failed=1; }
if [ $failed = 0 ]; then echo "package: 1 passed, 0 failed"; else echo "package: 0 passed, 1 failed"; fi
exit $failed
