"""The deep network's teaching step and recognition written with numpy over
float32 arrays, as well as we can: each 3x3 convolution as one matrix product
over the glyph's 3x3 patches (im2col), its gradients as two more and the
patches' gradient added back at the nine offsets, 2x2 max pooling by
reshaping, the dense layers as matrix products, and SGD with momentum over
every parameter. It rounds as numpy's BLAS does, not as the network does, so
it is a yardstick of speed, not of results.

Usage: numpy_deep_yardstick.py GLYPHS [runs]
GLYPHS holds one line of 1024 digits per glyph, 1 for ink and 0 for white;
glyph g shows the letter of class g + 1. Prints the median microseconds per
teaching step and per recognition, as "TEACH RECOGNISE", over at least 50
runs.
"""
import os
import sys
import time

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
import numpy as np  # noqa: E402

SIDE, C1, C2, HIDDEN, LETTERS = 32, 8, 16, 64, 33
RATE, MOMENTUM = np.float32(0.001), np.float32(0.9)
QUICK_RUNS = 50
WARM_UP_PASSES = 3


def patches(padded, side):
    """(side, side, 9 * channels): the 3x3 patch of every output pixel."""
    return np.concatenate([padded[ky:ky + side, kx:kx + side] for ky in range(3) for kx in range(3)], axis=2)


def pool(sums):
    side, _, c = sums.shape
    a = np.maximum(sums, 0).reshape(side // 2, 2, side // 2, 2, c)
    pooled = a.max(axis=(1, 3))
    mask = a == pooled[:, None, :, None, :]
    return pooled, mask


def unpool(grad, mask, sums):
    side, _, c = sums.shape
    g = (mask * grad[:, None, :, None, :]).reshape(side, side, c)
    return g * (sums > 0)


class Net:
    def __init__(self):
        rng = np.random.default_rng(1)
        shapes = [(9, C1), (C1,), (9 * C1, C2), (C2,), (SIDE * SIDE // 16 * C2, HIDDEN), (HIDDEN,),
                  (HIDDEN, LETTERS), (LETTERS,)]
        self.p = [(rng.standard_normal(s) * np.sqrt(2.0 / s[0]) if len(s) == 2 else np.zeros(s)).astype(np.float32)
                  for s in shapes]
        self.v = [np.zeros_like(p) for p in self.p]

    def forward(self, glyph):
        w1, b1, w2, b2, w3, b3, w4, b4 = self.p
        x0 = np.pad(glyph.reshape(SIDE, SIDE, 1), ((1, 1), (1, 1), (0, 0)))
        cols1 = patches(x0, SIDE)
        s1 = cols1 @ w1 + b1
        a1, m1 = pool(s1)
        x1 = np.pad(a1, ((1, 1), (1, 1), (0, 0)))
        cols2 = patches(x1, SIDE // 2)
        s2 = cols2 @ w2 + b2
        a2, m2 = pool(s2)
        f = a2.reshape(-1)
        hs = f @ w3 + b3
        h = np.maximum(hs, 0)
        z = h @ w4 + b4
        e = np.exp(z - z.max())
        return e / e.sum(), (cols1, s1, m1, cols2, s2, m2, f, hs, h)

    def teach(self, glyph, letter_class):
        w1, b1, w2, b2, w3, b3, w4, b4 = self.p
        prob, (cols1, s1, m1, cols2, s2, m2, f, hs, h) = self.forward(glyph)
        dz = prob.copy()
        dz[letter_class - 1] -= 1
        dh = (w4 @ dz) * (hs > 0)
        df = w3 @ dh
        ds2 = unpool(df.reshape(SIDE // 4, SIDE // 4, C2), m2, s2)
        dcols2 = ds2 @ w2.T
        dx1 = np.zeros((SIDE // 2 + 2, SIDE // 2 + 2, C1), np.float32)
        for k in range(9):
            ky, kx = divmod(k, 3)
            dx1[ky:ky + SIDE // 2, kx:kx + SIDE // 2] += dcols2[:, :, k * C1:(k + 1) * C1]
        ds1 = unpool(dx1[1:-1, 1:-1], m1, s1)
        grads = [cols1.reshape(-1, 9).T @ ds1.reshape(-1, C1), ds1.sum(axis=(0, 1)),
                 cols2.reshape(-1, 9 * C1).T @ ds2.reshape(-1, C2), ds2.sum(axis=(0, 1)),
                 np.outer(f, dh), dh, np.outer(h, dz), dz]
        for p, v, g in zip(self.p, self.v, grads):
            v *= MOMENTUM
            v += g
            p -= RATE * v

    def recognise(self, glyph):
        return int(np.argmax(self.forward(glyph)[0])) + 1


def median_microseconds(op, glyphs, runs):
    per_op = []
    for _ in range(runs):
        start = time.perf_counter()
        for g, glyph in enumerate(glyphs):
            op(glyph, g + 1)
        per_op.append((time.perf_counter() - start) * 1e6 / len(glyphs))
    per_op.sort()
    return per_op[len(per_op) // 2]


def main():
    with open(sys.argv[1]) as f:
        glyphs = [(np.frombuffer(line.strip().encode(), dtype=np.uint8) - ord("0")).astype(np.float32)
                  for line in f if line.strip()]
    runs = max(int(sys.argv[2]) if len(sys.argv) > 2 else 7, QUICK_RUNS)
    net = Net()
    for _ in range(WARM_UP_PASSES):
        for g, glyph in enumerate(glyphs):
            net.teach(glyph, g + 1)
    teach_us = median_microseconds(net.teach, glyphs, runs)
    recognise_us = median_microseconds(lambda glyph, _: net.recognise(glyph), glyphs, runs)
    print(f"{teach_us:.1f} {recognise_us:.1f}")


if __name__ == "__main__":
    main()
