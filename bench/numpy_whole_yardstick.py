"""The whole-glyph network's teaching and recognition rule written with numpy
over float64 arrays, as well as we can: the weights held input by input (a
1024 x 33 array) so that the rows of the inputs that are not zero are taken
and put back whole, the outputs as one matrix product, the corrections as one
outer product. It rounds once per operation rather than as the network does,
so it is a yardstick of speed, not of results.

Usage: numpy_whole_yardstick.py INPUTS [runs]
INPUTS holds one line of 1024 digits per input set, 0 for 0.0 and d for
2^(1 - d); set g shows the letter of class g + 1. Prints the median
microseconds per teaching step and per recognition, as "TEACH RECOGNISE",
over at least 50 runs.
"""
import os
import sys
import time

# One thread of the matrix library: the benchmark gives each side one
# processor, where more threads would only take turns.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
import numpy as np  # noqa: E402

SIZE = 1024
LETTERS = 33
RATE = 0.5
WARM_UP_PASSES = 10
QUICK_RUNS = 50


def sigmoid(sums):
    with np.errstate(over="ignore"):
        return 1.0 / (1.0 + np.exp(-sums))


def teach(weights, inputs, letter_class):
    """weights[i, k] is weight i of neuron k; zero inputs change nothing."""
    lit = np.flatnonzero(inputs)
    levels = inputs[lit]
    rows = weights.take(lit, axis=0)
    errors = -sigmoid(levels @ rows)
    errors[letter_class - 1] += 1.0
    rows += np.multiply.outer(RATE * levels, errors)
    weights[lit] = rows


def recognise(weights, inputs):
    """The greatest output wins, the first on a tie."""
    return int(np.argmax(sigmoid(inputs @ weights))) + 1


def median_microseconds(op, weights, sets, runs):
    per_op = []
    for _ in range(runs):
        start = time.perf_counter()
        for g, inputs in enumerate(sets):
            op(weights, inputs, g + 1)
        per_op.append((time.perf_counter() - start) * 1e6 / len(sets))
    per_op.sort()
    return per_op[len(per_op) // 2]


def main():
    with open(sys.argv[1]) as f:
        sets = []
        for line in f:
            digits = np.frombuffer(line.strip().encode(), dtype=np.uint8).astype(np.int64) - ord("0")
            if digits.size:
                sets.append(np.where(digits == 0, 0.0, np.ldexp(1.0, 1 - digits)))
    runs = max(int(sys.argv[2]) if len(sys.argv) > 2 else 7, QUICK_RUNS)
    weights = np.random.default_rng(1).integers(0, 10, size=(SIZE, LETTERS)).astype(np.float64)
    for _ in range(WARM_UP_PASSES):
        for g, inputs in enumerate(sets):
            teach(weights, inputs, g + 1)
    teach_us = median_microseconds(teach, weights.copy(), sets, runs)
    recognise_us = median_microseconds(lambda w, inputs, _: recognise(w, inputs), weights.copy(), sets, runs)
    print(f"{teach_us:.1f} {recognise_us:.1f}")


if __name__ == "__main__":
    main()
