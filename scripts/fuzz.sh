#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the BMP and JPEG decoders with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, and runs
# each in turn for the given number of seconds (default 60).
# Seeds: the picture fixtures in tests/data/pictures and the inputs kept in
# tests/data/fuzz; what the fuzzer learns stays in build-fuzz/corpus, and any
# crashing input is written to build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
bash scripts/setup.sh fuzz
cmake -S . -B build-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMIK_FUZZ=ON -DVELMIK_SANITIZE=ON >/dev/null
cmake --build build-fuzz -j 2 --target fuzz_bmp fuzz_jpeg

status=0
for name in bmp jpeg; do
  seeds="build-fuzz/seeds/$name"
  corpus="build-fuzz/corpus/$name"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" build-fuzz/findings
  case "$name" in
    bmp) cp tests/data/pictures/*.bmp "$seeds"/ ;;
    jpeg) cp tests/data/pictures/*.jpg "$seeds"/ ;;
  esac
  cp tests/data/fuzz/"$name"-* "$seeds"/ 2>/dev/null || true
  echo "== fuzz_$name for $seconds s"
  build-fuzz/fuzz/fuzz_$name -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$name-" "$corpus" "$seeds" || status=1
done
exit $status
