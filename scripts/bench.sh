#!/usr/bin/env bash
# Installs what is missing (numpy for the system Python), builds optimised, and
# prints the reference, fast path and numpy timings of teaching one sample and
# recognising one glyph, with the ratios, for the pixel network and for the
# whole-glyph network, on every instruction set this processor has (sse2,
# avx2, avx512: the fast path's kernels for each). Extra arguments: the
# number of runs.
#
# The machines here are noisy, and a slow spell would tilt a ratio if it fell
# on one side only: the numpy yardstick and the fast path are therefore timed
# by turns, BENCH_ROUNDS times (5 by default), numpy once before each set's
# fast path, and each side's figure is the median of its rounds. Their
# processors may differ in speed too (a busy neighbour on the same core), so
# both sides of a turn run on the same one, and the rounds go round the
# processors. The reference, far slower, is timed at the end.
#
# Then, for each kind, a 20-pass run of the command line's teaching over the
# shipped samples against the network's arithmetic alone for the same
# samples (bench/RunCost.cpp), on the processor's best set:
#   whole run: N samples/s, arithmetic M samples/s, run/arithmetic R
# BENCH_PART=runs prints only these; BENCH_PART=kernels only the timings above.
#
# Then the deep network: its teaching step and recognition beside the numpy
# float32 yardstick on one processor, and a 20-pass `teach --kind deep` over
# the shipped samples on two (goal: within 60 s); BENCH_PART=deep only these.
#
# Last, how fast the main window answers during a run of each kind, with and
# without the views window, on Qt's offscreen platform (bench/WindowResponse.cpp;
# goal: every probe within 100 ms), on all processors and then on two;
# BENCH_PART=window only these.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh bench
bash scripts/build.sh
bench="${BUILD_DIR:-build}/bench/velmikocr-bench"
run_cost="${BUILD_DIR:-build}/bench/velmikocr-run-cost"
rounds="${BENCH_ROUNDS:-5}"
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "BENCH_ROUNDS must be a positive number" >&2; exit 2; }
part="${BENCH_PART:-all}"
[[ "$part" =~ ^(all|runs|kernels|deep|window)$ ]] || { echo "BENCH_PART must be all, runs, kernels, deep or window" >&2; exit 2; }
runs() {
    echo "Runs of 20 passes over Images/, each against its arithmetic alone:"
    for kind in whole pixel; do
        "$run_cost" "$kind" Images 20
    done
}
deep() {
    local glyphs net cpus first
    glyphs="$(mktemp)"
    net="$(mktemp --suffix=.net)"
    "${BUILD_DIR:-build}/bench/velmikocr-deep-bench" --write-glyphs "$glyphs"
    first="$(taskset -c -p $$ | sed 's/.*: //' | tr ',-' '\n\n' | head -1)"
    read -r dt dr < <(taskset -c "$first" /usr/bin/python3 bench/numpy_deep_yardstick.py "$glyphs" "$@")
    taskset -c "$first" "${BUILD_DIR:-build}/bench/velmikocr-deep-bench" "$@" --numpy "$dt" "$dr"
    cpus="$(taskset -c -p $$ | sed 's/.*: //' | tr ',-' '\n\n' | head -2 | paste -sd,)"
    echo "20-pass teach --kind deep on processors $cpus (goal: within 60 s):"
    taskset -c "$cpus" "${BUILD_DIR:-build}/app/velmikocr-cli" teach --kind deep --passes 20 --samples Images \
        --out "$net" --force
    rm -f "$glyphs" "$net"
}
window() {
    local response="${BUILD_DIR:-build}/bench/velmikocr-window-response" cpus
    echo "The window's answers during a run, on processors $(taskset -c -p $$ | sed 's/.*: //'); $(uptime | sed 's/.*load/load/'):"
    QT_QPA_PLATFORM=offscreen "$response" Images
    cpus="$(taskset -c -p $$ | sed 's/.*: //' | tr ',' '\n' |
        awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c}' | head -2 | paste -sd,)"
    echo "The same on processors $cpus:"
    QT_QPA_PLATFORM=offscreen taskset -c "$cpus" "$response" Images
}
if [[ "$part" == window ]]; then
    window
    exit 0
fi
if [[ "$part" == runs ]]; then
    runs
    exit 0
fi
if [[ "$part" == deep ]]; then
    deep "$@"
    exit 0
fi
glyphs="$(mktemp)"
inputs="$(mktemp)"
trap 'rm -f "$glyphs" "$inputs"' EXIT
"$bench" --write-glyphs "$glyphs" --write-inputs "$inputs"
mapfile -t isas < <("$bench" --isas)

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

# figures[isa] holds, for every round, the nine figures of a turn:
# numpy teach, recognise, whole teach, whole recognise; fast path teach,
# recognise, both, whole teach, whole recognise.
declare -A figures
mapfile -t cpus < <(taskset -c -p $$ | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c}')
echo "round (processor) set: numpy teach, recognise, whole teach, whole recognise;" \
    "fast path teach, recognise, both, whole teach, whole recognise (us/op)"
for ((round = 1; round <= rounds; ++round)); do
    cpu="${cpus[(round - 1) % ${#cpus[@]}]}"
    for isa in "${isas[@]}"; do
        # The system Python, where Debian's python3-numpy lives.
        read -r nt nr < <(taskset -c "$cpu" /usr/bin/python3 bench/numpy_yardstick.py "$glyphs" "$@")
        read -r nwt nwr < <(taskset -c "$cpu" /usr/bin/python3 bench/numpy_whole_yardstick.py "$inputs" "$@")
        read -r ft fr fb fwt fwr < <(VELMIK_ISA="$isa" taskset -c "$cpu" "$bench" "$@" --fast-only)
        echo "$round ($cpu) $isa: $nt $nr $nwt $nwr; $ft $fr $fb $fwt $fwr"
        figures[$isa]+="$nt $nr $nwt $nwr $ft $fr $fb $fwt $fwr"$'\n'
    done
done

# The median of column $1 of a set's rounds.
column() { median $(printf '%s' "${figures[$2]}" | awk -v c="$1" 'NF {print $c}'); }
ratios=()
for isa in "${isas[@]}"; do
    echo
    report="$(VELMIK_ISA="$isa" "$bench" "$@" \
        --numpy "$(column 1 "$isa")" "$(column 2 "$isa")" "$(column 3 "$isa")" "$(column 4 "$isa")" \
        --fast "$(column 5 "$isa")" "$(column 6 "$isa")" "$(column 7 "$isa")" "$(column 8 "$isa")" \
        "$(column 9 "$isa")")"
    echo "$report"
    mapfile -t -O "${#ratios[@]}" ratios < <(grep 'faster than reference' <<<"$report")
done
echo
echo "All sets:"
printf '%s\n' "${ratios[@]}"
if [[ "$part" == all ]]; then
    echo
    runs
    echo
    deep "$@"
    echo
    window
fi
