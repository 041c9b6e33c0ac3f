#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the BMP and JPEG decoders and of the
# network-file loaders with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, and runs each in turn for the
# given number of seconds (default 60).
# Usage: scripts/fuzz.sh [SECONDS [HARNESS...]], HARNESS one of bmp, jpeg,
# netfile (default all three).
# Seeds: the picture fixtures in tests/data/pictures, network files written by
# the program's savers, and the inputs kept in tests/data/fuzz; what the
# fuzzer learns stays in build-fuzz/corpus, and any crashing input is written
# to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
names=("$@")
[ ${#names[@]} -eq 0 ] && names=(bmp jpeg netfile)
for name in "${names[@]}"; do
  case "$name" in
    bmp|jpeg|netfile) ;;
    *) echo "fuzz.sh: unknown harness '$name'" >&2; exit 2 ;;
  esac
done
bash scripts/setup.sh fuzz
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMIK_FUZZ=ON -DVELMIK_SANITIZE=ON >/dev/null
targets=()
for name in "${names[@]}"; do targets+=("fuzz_$name"); done
[[ " ${names[*]} " == *" netfile "* ]] && targets+=(netfile_seeds)
cmake --build build-fuzz -j 2 --target "${targets[@]}"

status=0
for name in "${names[@]}"; do
  seeds="build-fuzz/seeds/$name"
  corpus="build-fuzz/corpus/$name"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" build-fuzz/findings
  # A sound network file of the letter neurons is 270392 bytes.
  max_len=65536
  case "$name" in
    bmp) cp tests/data/pictures/*.bmp "$seeds"/ ;;
    jpeg) cp tests/data/pictures/*.jpg "$seeds"/ ;;
    netfile) build-fuzz/fuzz/netfile_seeds "$seeds"; max_len=280000 ;;
  esac
  cp tests/data/fuzz/"$name"-* "$seeds"/ 2>/dev/null || true
  echo "== fuzz_$name for $seconds s"
  build-fuzz/fuzz/fuzz_$name -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" "$corpus" "$seeds" || status=1
done
exit $status
