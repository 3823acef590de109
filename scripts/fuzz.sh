#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (the preset fuzz; clang comes
# from scripts/setup.sh --fuzz), seeds each corpus from the
# examples, the golden sources and the kept regression inputs, and runs
# every target for SECONDS (default 120). fuzz_run_a checks that every
# stage of a compilation computes what its syntax tree computes. A crash, a leak, undefined
# behaviour or an input that takes over a second fails the run; the input
# is left in build-fuzz/ to be kept under tests/fuzz/regressions/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
if ! command -v clang++ >/dev/null || ! dpkg -s libclang-rt-14-dev >/dev/null 2>&1; then
  echo "fuzz.sh: clang and its fuzzer runtime are missing: bash scripts/setup.sh --fuzz" >&2
  exit 2
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

seed() {  # seed TARGET PREFIX FILES...: copies files into the corpus, each after PREFIX
  local target=$1 prefix=$2
  shift 2
  mkdir -p "build-fuzz/corpus/$target"
  for f in "$@"; do
    [ -f "$f" ] || continue
    { printf "$prefix"; cat "$f"; } > "build-fuzz/corpus/$target/seed_$(basename "$f")_$(cksum < "$f" | cut -d' ' -f1)"
  done
}
a_sources=(examples/*.txt tests/golden/a/*.txt)
b_sources=(examples/b/*.txt tests/golden/b/*.txt)
seed fuzz_scan_a "" "${a_sources[@]}"
seed fuzz_parse_a "" "${a_sources[@]}"
seed fuzz_tarvek '\007' "${a_sources[@]}"
seed fuzz_tarvek '\000' "${a_sources[@]}"
seed fuzz_tarvek '\027' "${a_sources[@]}"
seed fuzz_tarvek '\217' "${a_sources[@]}"
seed fuzz_run_a '\007' "${a_sources[@]}"
seed fuzz_run_a '\000' "${a_sources[@]}"
seed fuzz_scan_b "" "${b_sources[@]}"
seed fuzz_zindel '\003' "${b_sources[@]}"

status=0
for target in fuzz_scan_a fuzz_parse_a fuzz_tarvek fuzz_run_a fuzz_scan_b fuzz_zindel; do
  case $target in *_b|fuzz_zindel) dict=tests/fuzz/lang_b.dict ;; *) dict=tests/fuzz/lang_a.dict ;; esac
  corpora=("build-fuzz/corpus/$target")
  [ -d "tests/fuzz/regressions/$target" ] && corpora+=("tests/fuzz/regressions/$target")
  echo "--- $target for $seconds s"
  if ! (cd build-fuzz && ./bin/$target -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
          -dict="../$dict" -artifact_prefix="./$target-" -print_final_stats=1 \
          "${corpora[@]/#/../}" 2>&1 | tail -n 12); then
    status=1
  fi
done
exit $status
