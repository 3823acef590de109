#!/usr/bin/env bash
# fpc_run.sh FPCDIR DIR INPUT...: compiles DIR/p.pas with the i386 Pascal
# compiler in FPCDIR (run under qemu), links it with the machine's linker,
# runs the program once per INPUT and prints the first line of each
# output. On a compile or link failure it prints the compiler's messages
# and exits 1.
set -u
fpcdir=$1 dir=$2
shift 2
cd "$dir" || exit 1
if ! timeout 120 qemu-i386 "$fpcdir/ppc386" -n -Mdelphi -Rintel -s \
     "-Fu$fpcdir/units/i386-linux/rtl" -FE. p.pas > fpc.log 2>&1; then
  echo "COMPILE ERROR"; cat fpc.log; exit 1
fi
if ! sh ppas.sh > link.log 2>&1; then
  echo "LINK ERROR"; cat link.log; exit 1
fi
for input in "$@"; do
  out=$(printf '%s\n' "$input" | timeout 20 qemu-i386 ./p 2>&1 | head -n 1 | tr -d '\r')
  printf '%s\n' "${out:-NO OUTPUT}"
done
