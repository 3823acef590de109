#!/usr/bin/env bash
# expect_output.sh STATUS TEXT COMMAND...: runs COMMAND and checks that it
# exits with STATUS and prints exactly TEXT (with \n for line ends).
set -u
status=$1 text=$2
shift 2
actual=$("$@")
code=$?
expected=$(printf '%b' "$text")
if [ "$code" != "$status" ] || [ "$actual" != "$expected" ]; then
  printf 'expected status %s and:\n%s\ngot status %s and:\n%s\n' "$status" "$expected" "$code" "$actual"
  exit 1
fi
