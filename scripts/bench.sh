#!/usr/bin/env bash
# Installs what is missing (numpy for the system Python), builds optimised, and
# prints the reference, fast path and numpy timings of teaching one sample and
# recognising one glyph, with the ratios, for the text's network and for the
# whole-glyph network. Extra arguments: the number of runs.
#
# The machines here are noisy, and a slow spell would tilt a ratio if it fell
# on one side only: the numpy yardstick and the fast path are therefore timed
# by turns, BENCH_ROUNDS times (5 by default), and each side's figure is the
# median of its rounds. Their processors may differ in speed too (a busy
# neighbour on the same core), so both sides of a round run on the same one,
# and the rounds go round the processors. The reference, far slower, is timed
# once at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench
bash scripts/build.sh
bench="${BUILD_DIR:-build}/bench/velmikocr-bench"
rounds="${BENCH_ROUNDS:-5}"
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "BENCH_ROUNDS must be a positive number" >&2; exit 2; }
glyphs="$(mktemp)"
inputs="$(mktemp)"
trap 'rm -f "$glyphs" "$inputs"' EXIT
"$bench" --write-glyphs "$glyphs" --write-inputs "$inputs"

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

numpy_teach=() numpy_recognise=() fast_teach=() fast_recognise=() fast_both=()
numpy_whole_teach=() numpy_whole_recognise=() fast_whole_teach=() fast_whole_recognise=()
mapfile -t cpus < <(taskset -c -p $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c}')
echo "round (processor): numpy teach, recognise, whole teach, whole recognise;" \
    "fast path teach, recognise, both, whole teach, whole recognise (us/op)"
for ((round = 1; round <= rounds; ++round)); do
    cpu="${cpus[(round - 1) % ${#cpus[@]}]}"
    # The system Python, where Debian's python3-numpy lives.
    read -r nt nr < <(taskset -c "$cpu" /usr/bin/python3 bench/numpy_yardstick.py "$glyphs" "$@")
    read -r nwt nwr < <(taskset -c "$cpu" /usr/bin/python3 bench/numpy_whole_yardstick.py "$inputs" "$@")
    read -r ft fr fb fwt fwr < <(taskset -c "$cpu" "$bench" "$@" --fast-only)
    echo "$round ($cpu): $nt $nr $nwt $nwr; $ft $fr $fb $fwt $fwr"
    numpy_teach+=("$nt") numpy_recognise+=("$nr")
    numpy_whole_teach+=("$nwt") numpy_whole_recognise+=("$nwr")
    fast_teach+=("$ft") fast_recognise+=("$fr") fast_both+=("$fb")
    fast_whole_teach+=("$fwt") fast_whole_recognise+=("$fwr")
done
"$bench" "$@" --numpy "$(median "${numpy_teach[@]}")" "$(median "${numpy_recognise[@]}")" \
    "$(median "${numpy_whole_teach[@]}")" "$(median "${numpy_whole_recognise[@]}")" \
    --fast "$(median "${fast_teach[@]}")" "$(median "${fast_recognise[@]}")" "$(median "${fast_both[@]}")" \
    "$(median "${fast_whole_teach[@]}")" "$(median "${fast_whole_recognise[@]}")"
