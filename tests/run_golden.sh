#!/usr/bin/env bash
# run_golden.sh DUMP SOURCE: runs DUMP on SOURCE (with the options listed in
# SOURCE's .opt file, if any) and compares standard output and the exit
# status with SOURCE's .out file, whose last line is "== exit N".
# With UPDATE_GOLDEN=1 it rewrites the .out file instead.
set -u
dump=$1 src=$2
base=${src%.txt}
opts=()
[ -f "$base.opt" ] && read -r -a opts < "$base.opt"
actual=$("$dump" "${opts[@]}" "$src"; echo "== exit $?")
if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
  printf '%s\n' "$actual" > "$base.out"
  exit 0
fi
diff -u "$base.out" <(printf '%s\n' "$actual")
