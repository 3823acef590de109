#!/usr/bin/env bash
# setup_fpc.sh CACHE: makes sure a Pascal compiler for 32-bit x86 and a way
# to run its programs are at hand: qemu-user from Debian, and the i386
# Free Pascal compiler with its run-time units unpacked into CACHE (they
# are downloaded, never installed: an i386 install would replace the
# machine's binutils). Prints the compiler's folder. Fails when the tools
# cannot be had.
set -eu
cache=$1
root="$cache/root"
compiler="$root/usr/lib/i386-linux-gnu/fpc/3.2.2/ppc386"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

if ! command -v qemu-i386 >/dev/null || ! command -v ld.bfd >/dev/null; then
  $sudo apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q qemu-user binutils >&2
fi

if [ ! -x "$compiler" ]; then
  mkdir -p "$cache"
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
  fi
  $sudo apt-get update -q >&2
  (cd "$cache" && apt-get download fp-compiler-3.2.2:i386 fp-units-rtl-3.2.2:i386 >&2)
  for deb in "$cache"/*.deb; do dpkg -x "$deb" "$root"; done
  rm -f "$cache"/*.deb
fi
[ -x "$compiler" ] || { echo "setup_fpc: no i386 Pascal compiler in $root" >&2; exit 1; }
dirname "$compiler"
