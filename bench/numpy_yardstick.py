"""The teaching and recognition rule of the network written with numpy over
float64 arrays, as a user would write it: whole-array operations on the ink
rows only. It rounds once per operation rather than as the network does, so
it is a yardstick of speed, not of results.

Usage: numpy_yardstick.py GLYPHS [runs]
GLYPHS holds one line of 1024 digits per glyph, 1 for ink; glyph g shows the
letter of class g + 1. Prints the median microseconds per teaching step and
per recognition, as "TEACH RECOGNISE", over at least 50 runs.
"""
import sys
import time

import numpy as np

SIZE = 1024
WARM_UP_PASSES = 10
QUICK_RUNS = 50


def row_sums(rows):
    # einsum sums contiguous rows several times faster than sum(axis=1) here.
    return np.einsum("ij->i", rows)


def sigmoid(sums):
    with np.errstate(over="ignore"):
        return 1.0 / (1.0 + np.exp(-sums))


def teach(weights, ink, letter_class):
    """One sample: only ink neurons have non-zero corrections."""
    rows = weights[ink]
    outputs = sigmoid(row_sums(rows))
    targets = (ink == letter_class - 1).astype(np.float64)
    rows += (0.5 * (targets - outputs))[:, None]
    weights[ink] = rows


def recognise(weights, ink):
    """White neurons output 0.5; the greatest output wins, the first on a tie."""
    outputs = np.full(SIZE, 0.5)
    outputs[ink] = sigmoid(row_sums(weights[ink]))
    return int(np.argmax(outputs)) + 1


def median_microseconds(op, weights, inks, runs):
    per_op = []
    for _ in range(runs):
        start = time.perf_counter()
        for g, ink in enumerate(inks):
            op(weights, ink, g + 1)
        per_op.append((time.perf_counter() - start) * 1e6 / len(inks))
    per_op.sort()
    return per_op[len(per_op) // 2]


def main():
    with open(sys.argv[1]) as f:
        inks = [np.flatnonzero(np.frombuffer(line.strip().encode(), dtype=np.uint8) == ord("1"))
                for line in f if line.strip()]
    # As many runs as the fast path gets: the median of many is steadier.
    runs = max(int(sys.argv[2]) if len(sys.argv) > 2 else 7, QUICK_RUNS)
    weights = np.random.default_rng(1).integers(0, 10, size=(SIZE, SIZE)).astype(np.float64)
    for _ in range(WARM_UP_PASSES):
        for g, ink in enumerate(inks):
            teach(weights, ink, g + 1)
    teach_us = median_microseconds(teach, weights.copy(), inks, runs)
    recognise_us = median_microseconds(lambda w, ink, _: recognise(w, ink), weights.copy(), inks, runs)
    print(f"{teach_us:.1f} {recognise_us:.1f}")


if __name__ == "__main__":
    main()
