#!/usr/bin/env python3
"""A "hand" for the collection-round demo: stroke templates of the 33 letters,
each drawn slanted, resized, moved and wobbly by a seeded generator, printed as
xdotool commands over the magnified view (9 screen pixels a glyph pixel).

Usage: hand.py SEED VIEW_X VIEW_Y
Prints 33 lines, one a letter in the alphabet's order: the xdotool arguments
that draw its strokes, with WIN where the main window's id goes.
"""
import math
import random
import sys


def arc(cx, cy, rx, ry, start, end, steps=12):
    """Points of an ellipse from angle start to end (degrees, y pointing up)."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy - ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


def bowl(left, right, top=0.45):
    """The lower bowl of Б, Ъ, Ы, Ь: from (left, top) round to (left, 1)."""
    mid = (top + 1) / 2
    return [(left, top), (right - 0.3 * (right - left), top), (right, top + 0.25 * (1 - top)),
            (right + 0.02, mid + 0.02), (right - 0.05, 1 - 0.1 * (1 - top)), (right - 0.3 * (right - left), 1),
            (left, 1)]


def lowered(strokes, top=0.18):
    """A letter squeezed under room for its marks above."""
    return [[(u, top + v * (1 - top)) for u, v in stroke] for stroke in strokes]


E = [[(0.9, 0), (0.1, 0), (0.1, 1), (0.9, 1)], [(0.1, 0.5), (0.72, 0.5)]]
I = [[(0.1, 0), (0.1, 1), (0.9, 0), (0.9, 1)]]

# Each letter as strokes of points in a unit box, y pointing down.
LETTERS = [
    ("А", [[(0, 1), (0.5, 0), (1, 1)], [(0.22, 0.62), (0.78, 0.62)]]),
    ("Б", [[(0.92, 0), (0.08, 0), (0.08, 1)], bowl(0.08, 0.92)]),
    ("В", [[(0.08, 0), (0.08, 1)],
           [(0.08, 0), (0.6, 0), (0.85, 0.1), (0.88, 0.25), (0.8, 0.4), (0.55, 0.47), (0.08, 0.47)],
           [(0.55, 0.47), (0.88, 0.55), (0.95, 0.73), (0.88, 0.92), (0.6, 1), (0.08, 1)]]),
    ("Г", [[(0.95, 0), (0.12, 0), (0.12, 1)]]),
    ("Д", [[(0.3, 0), (0.25, 0.55), (0.1, 0.82)], [(0.3, 0), (0.85, 0), (0.85, 0.82)],
           [(0.02, 1), (0.02, 0.82), (0.98, 0.82), (0.98, 1)]]),
    ("Е", E),
    ("Ё", lowered(E) + [[(0.3, 0), (0.33, 0.03)], [(0.65, 0), (0.68, 0.03)]]),
    ("Ж", [[(0.5, 0), (0.5, 1)], [(0.02, 0), (0.45, 0.5), (0.02, 1)], [(0.98, 0), (0.55, 0.5), (0.98, 1)]]),
    ("З", [[(0.1, 0.12), (0.4, 0), (0.75, 0.05), (0.86, 0.22), (0.75, 0.4), (0.4, 0.48)],
           [(0.4, 0.48), (0.8, 0.55), (0.9, 0.75), (0.78, 0.93), (0.45, 1), (0.1, 0.9)]]),
    ("И", I),
    ("Й", lowered(I) + [[(0.3, 0), (0.5, 0.08), (0.7, 0)]]),
    ("К", [[(0.1, 0), (0.1, 1)], [(0.9, 0), (0.14, 0.52), (0.9, 1)]]),
    ("Л", [[(0.05, 1), (0.3, 0.2), (0.4, 0), (0.9, 0), (0.9, 1)]]),
    ("М", [[(0.05, 1), (0.1, 0), (0.5, 0.7), (0.9, 0), (0.95, 1)]]),
    ("Н", [[(0.1, 0), (0.1, 1)], [(0.9, 0), (0.9, 1)], [(0.1, 0.5), (0.9, 0.5)]]),
    ("О", [arc(0.5, 0.5, 0.45, 0.5, 90, 450, 16)]),
    ("П", [[(0.1, 1), (0.1, 0), (0.9, 0), (0.9, 1)]]),
    ("Р", [[(0.1, 1), (0.1, 0), (0.6, 0), (0.88, 0.1), (0.92, 0.27), (0.85, 0.42), (0.6, 0.5), (0.1, 0.5)]]),
    ("С", [arc(0.55, 0.5, 0.45, 0.5, 40, 320, 14)]),
    ("Т", [[(0.02, 0), (0.98, 0)], [(0.5, 0), (0.5, 1)]]),
    ("У", [[(0.05, 0), (0.5, 0.6)], [(0.95, 0), (0.45, 0.85), (0.3, 1), (0.12, 0.98)]]),
    ("Ф", [[(0.5, 0), (0.5, 1)], arc(0.5, 0.42, 0.47, 0.26, 0, 360, 14)]),
    ("Х", [[(0.05, 0), (0.95, 1)], [(0.95, 0), (0.05, 1)]]),
    ("Ц", [[(0.1, 0), (0.1, 0.85), (0.85, 0.85), (0.85, 0)], [(0.85, 0.85), (1, 0.85), (1, 1)]]),
    ("Ч", [[(0.1, 0), (0.12, 0.35), (0.3, 0.5), (0.88, 0.5)], [(0.88, 0), (0.88, 1)]]),
    ("Ш", [[(0.05, 0), (0.05, 1), (0.95, 1), (0.95, 0)], [(0.5, 0), (0.5, 1)]]),
    ("Щ", [[(0.05, 0), (0.05, 0.85), (0.88, 0.85), (0.88, 0)], [(0.46, 0), (0.46, 0.85)],
           [(0.88, 0.85), (1, 0.85), (1, 1)]]),
    ("Ъ", [[(0, 0), (0.3, 0), (0.3, 1)], bowl(0.3, 0.95)]),
    ("Ы", [[(0.05, 0), (0.05, 1)], bowl(0.05, 0.66), [(0.93, 0), (0.93, 1)]]),
    ("Ь", [[(0.15, 0), (0.15, 1)], bowl(0.15, 0.88)]),
    ("Э", [arc(0.45, 0.5, 0.45, 0.5, 140, -140, 14), [(0.35, 0.5), (0.9, 0.5)]]),
    ("Ю", [[(0.05, 0), (0.05, 1)], [(0.05, 0.5), (0.36, 0.5)], arc(0.68, 0.5, 0.3, 0.5, 90, 450, 14)]),
    ("Я", [[(0.9, 1), (0.9, 0), (0.4, 0), (0.12, 0.1), (0.08, 0.27), (0.15, 0.42), (0.4, 0.5), (0.9, 0.5)],
           [(0.45, 0.5), (0.05, 1)]]),
]


def resampled(points, step):
    """The stroke with a point at least every step units, so a wobble bends it."""
    out = [points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
        out += [(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n) for i in range(1, n + 1)]
    return out


def hand(letter_strokes, rng):
    """The letter's strokes in glyph pixels as this hand writes it this time."""
    slant = rng.uniform(0.12, 0.32)
    sx, sy = rng.uniform(0.78, 1.05), rng.uniform(0.82, 1.04)
    turn = math.radians(rng.uniform(-5, 5))
    dx, dy = rng.uniform(-2, 2), rng.uniform(-1.5, 1.5)
    strokes = []
    for stroke in letter_strokes:
        points = []
        phase, amplitude = rng.uniform(0, 6.3), rng.uniform(0.3, 0.8)
        for i, (u, v) in enumerate(resampled(stroke, 0.12)):
            x = (u - 0.5) * 18 * sx
            y = (v - 0.5) * 24 * sy
            x += slant * -y
            x, y = x * math.cos(turn) - y * math.sin(turn), x * math.sin(turn) + y * math.cos(turn)
            x += amplitude * math.sin(phase + 0.9 * i) + rng.gauss(0, 0.25)
            y += amplitude * math.cos(phase + 0.7 * i) + rng.gauss(0, 0.25)
            points.append((min(31.4, max(0.0, 16 + x + dx)), min(31.4, max(0.0, 16 + y + dy))))
        strokes.append(points)
    return strokes


def main():
    seed, view_x, view_y = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(seed)
    for _, strokes in LETTERS:
        args = []
        for stroke in hand(strokes, rng):
            screen = [(view_x + int(9 * x), view_y + int(9 * y)) for x, y in stroke]
            args += ["mousemove", "--window", "WIN", str(screen[0][0]), str(screen[0][1]), "mousedown", "1"]
            for x, y in screen[1:]:
                args += ["sleep", "0.01", "mousemove", "--window", "WIN", str(x), str(y)]
            args += ["sleep", "0.03", "mouseup", "1", "sleep", "0.05"]
        print(" ".join(args))


if __name__ == "__main__":
    main()
