#!/usr/bin/env bash
# run_golden.sh DUMP SOURCE [BASE]: runs DUMP on SOURCE (with the options
# listed in BASE.opt, if any) and compares standard output and the exit
# status with BASE.out, whose last line is "== exit N". BASE defaults to
# SOURCE without its extension. With UPDATE_GOLDEN=1 it rewrites BASE.out.
set -u
dump=$1 src=$2
base=${3:-${src%.*}}
opts=()
[ -f "$base.opt" ] && read -r -a opts < "$base.opt"
actual=$("$dump" "${opts[@]}" "$src"; echo "== exit $?")
if [ "${UPDATE_GOLDEN:-0}" = 1 ]; then
  printf '%s\n' "$actual" > "$base.out"
  exit 0
fi
diff -u "$base.out" <(printf '%s\n' "$actual")
