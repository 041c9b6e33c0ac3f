#!/usr/bin/python3
"""Makes the handwriting samples in Images/рукопись/: the 33 capital Russian
letters as people write them, drawn from strokes.

Each letter has several forms: the print capital as a hand draws it and the
forms of the school copybook's cursive (Д with a descender loop, Т as "m", И
and Й as "u", Ш and Щ as "ш", the written З, Э, Ж, Ф, ...). Every sample is
one form drawn by a seeded generator with its own hand: a pen of 1 to 4
pixels, a slant, jitter of every point, uneven proportions, a flat or tall
box, bent strokes and ends that overshoot or stop short. It is then made as an imported picture is:
cut to the ink, scaled keeping the aspect so that its longer side is 30
pixels, centred on a white 32×32 page, black ink. Files are named
"Д_рука_петля_17.bmp": the letter, "рука", the form, the number.

Needs nothing but Python 3; the same script always writes the same files.
Usage: make-handwriting.py [FOLDER] [PER_LETTER] [SEED]
"""
import math
import os
import random
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIDE = 32
LONG_SIDE = 30
# Samples of each letter. Chosen on the shipped samples: the most (of 10,
# 20, 30, ... 180) with which a 20-pass whole-glyph network still reads the
# held-out fonts of Images/проверка as the goals ask (99 % in all, no letter
# more than one glyph worse than taught on fonts alone, 90 % and 70 % under
# 5 % and 10 % noise). More handwriting reads the script's own hands better
# and the fonts worse.
PER_LETTER = 10
SEED = 20240601
# Pens in pixels and how often each is taken.
PENS = [(1, 2), (2, 4), (3, 3), (4, 2)]
# One sample in EVERY is drawn in a written form: a quarter of people write
# capitals in cursive.
EVERY = 4


def arc(cx, cy, rx, ry, start, end, steps=10):
    """Points of an ellipse from angle start to end, in degrees counter-
    clockwise with y pointing down (90 is the top)."""
    return [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
             cy - ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


def L(*points):
    """A stroke of straight lines between the points."""
    return ("L", list(points))


def S(*points):
    """A smooth stroke through the points."""
    return ("S", list(points))


def A(*args, **kw):
    """A stroke along an arc (see arc)."""
    return ("L", arc(*args, **kw))


def dot(x, y):
    return ("L", [(x, y)])


# Shapes shared by several letters, in a unit box: x 0..1 left to right, y 0
# at the capital's top to 1 on the baseline; descenders go below 1, marks
# above 0.
U_CUP = [S((0.05, 0.1), (0.12, 0.05), (0.2, 0.3), (0.22, 0.75), (0.4, 1.0), (0.65, 0.85), (0.8, 0.4), (0.82, 0.05)),
         S((0.82, 0.05), (0.8, 0.6), (0.85, 0.95), (0.98, 0.9))]
SHA_CUP = [S((0.0, 0.1), (0.06, 0.04), (0.12, 0.3), (0.13, 0.8), (0.25, 1.0), (0.4, 0.8), (0.47, 0.05)),
           S((0.47, 0.05), (0.48, 0.8), (0.62, 1.0), (0.78, 0.8), (0.84, 0.05)),
           S((0.84, 0.05), (0.84, 0.7), (0.88, 0.95), (1.0, 0.9))]
E_BACK = [S((0.15, 0.15), (0.4, 0.0), (0.75, 0.05), (0.95, 0.45), (0.75, 0.92), (0.4, 1.0), (0.1, 0.85))]
BREVE = A(0.5, -0.35, 0.2, 0.12, 200, 340, 6)
TWO_DOTS = [dot(0.3, -0.2), dot(0.7, -0.2)]


def with_marks(forms, marks):
    """Each form with marks above it."""
    return {name: strokes + marks for name, strokes in forms.items()}


# Each letter: its forms by name, each a list of strokes.
FORMS = {
    "А": {
        "печатная": [L((0.0, 1.0), (0.5, 0.0), (1.0, 1.0)), L((0.22, 0.62), (0.78, 0.62))],
        "прописная": [S((0.05, 0.95), (0.25, 0.6), (0.45, 0.15), (0.7, 0.0)), S((0.7, 0.0), (0.72, 0.6), (0.8, 0.98), (0.98, 0.9)),
                      L((0.2, 0.6), (0.78, 0.55))],
        "круглая": [A(0.4, 0.55, 0.38, 0.45, 80, 440, 14), S((0.78, 0.1), (0.78, 0.7), (0.85, 1.0), (0.98, 0.92))],
    },
    "Б": {
        "печатная": [L((0.9, 0.0), (0.1, 0.0), (0.1, 1.0)), S((0.1, 0.45), (0.6, 0.42), (0.9, 0.6), (0.85, 0.92), (0.5, 1.0), (0.1, 1.0))],
        "прописная": [S((0.95, 0.05), (0.75, 0.0), (0.45, 0.08), (0.2, 0.4), (0.1, 0.75), (0.35, 1.0), (0.7, 0.92), (0.8, 0.65),
                        (0.55, 0.45), (0.2, 0.6))],
        "петля": [S((0.3, 0.1), (0.6, 0.0), (0.95, 0.05)), S((0.45, 0.04), (0.3, 0.3), (0.15, 0.75), (0.35, 1.0), (0.75, 0.9),
                                                             (0.8, 0.6), (0.5, 0.5), (0.22, 0.65))],
    },
    "В": {
        "печатная": [L((0.1, 0.0), (0.1, 1.0)),
                     S((0.1, 0.0), (0.65, 0.02), (0.8, 0.25), (0.6, 0.47), (0.1, 0.48)),
                     S((0.1, 0.48), (0.75, 0.5), (0.92, 0.75), (0.7, 0.98), (0.1, 1.0))],
        "прописная": [S((0.3, 0.15), (0.3, 0.6), (0.2, 0.95), (0.05, 0.85)),
                      S((0.1, 0.2), (0.4, 0.0), (0.75, 0.05), (0.8, 0.3), (0.45, 0.48), (0.85, 0.6), (0.9, 0.85), (0.6, 1.0), (0.3, 0.95))],
        "строчная": [L((0.15, 0.0), (0.15, 1.0)), S((0.15, 0.0), (0.6, 0.05), (0.6, 0.45), (0.15, 0.5)),
                     S((0.15, 0.5), (0.8, 0.55), (0.8, 0.97), (0.15, 1.0))],
    },
    "Г": {
        "печатная": [L((0.95, 0.0), (0.1, 0.0), (0.1, 1.0))],
        "прописная": [S((0.05, 0.15), (0.3, 0.0), (0.6, 0.1), (0.95, 0.0)), S((0.5, 0.05), (0.45, 0.6), (0.35, 0.95), (0.1, 0.9))],
    },
    "Д": {
        "печатная": [L((0.3, 0.0), (0.15, 0.82)), L((0.3, 0.0), (0.8, 0.0), (0.8, 0.82)), L((0.0, 1.15), (0.0, 0.82), (1.0, 0.82), (1.0, 1.15))],
        "треугольник": [L((0.1, 0.82), (0.5, 0.0), (0.9, 0.82)), L((0.0, 1.15), (0.0, 0.82), (1.0, 0.82), (1.0, 1.15))],
        "петля": [A(0.45, 0.45, 0.38, 0.38, 60, 420, 14), S((0.82, 0.2), (0.82, 0.9), (0.7, 1.3), (0.4, 1.45), (0.2, 1.35), (0.35, 1.15), (0.9, 0.9))],
        "хвост": [A(0.45, 0.45, 0.38, 0.38, 60, 420, 14), S((0.82, 0.2), (0.8, 0.9), (0.6, 1.35), (0.25, 1.4))],
        "завиток": [S((0.2, 0.12), (0.5, 0.0), (0.75, 0.2), (0.8, 0.55), (0.6, 0.95), (0.3, 0.95), (0.2, 0.7), (0.45, 0.45), (0.8, 0.55))],
        "прописная": [S((0.15, 0.3), (0.35, 0.05), (0.6, 0.0), (0.7, 0.3), (0.6, 0.85)), L((0.6, 0.85), (0.05, 0.85)),
                      S((0.05, 0.85), (0.2, 1.0), (0.45, 0.95), (0.95, 0.85), (0.95, 1.12))],
    },
    "Е": {
        "печатная": [L((0.9, 0.0), (0.1, 0.0), (0.1, 1.0), (0.9, 1.0)), L((0.1, 0.5), (0.72, 0.5))],
        "прописная": [S((0.85, 0.12), (0.55, 0.0), (0.2, 0.1), (0.2, 0.4), (0.55, 0.5), (0.15, 0.6), (0.1, 0.9), (0.45, 1.0), (0.9, 0.88))],
        "эпсилон": [S((0.8, 0.1), (0.5, 0.02), (0.25, 0.2), (0.45, 0.48), (0.2, 0.65), (0.3, 0.95), (0.85, 0.92))],
    },
    "Ж": {
        "печатная": [L((0.5, 0.0), (0.5, 1.0)), L((0.0, 0.0), (0.5, 0.5), (0.0, 1.0)), L((1.0, 0.0), (0.5, 0.5), (1.0, 1.0))],
        "прописная": [L((0.5, 0.0), (0.5, 1.0)), S((0.05, 0.05), (0.3, 0.25), (0.35, 0.5), (0.3, 0.75), (0.05, 0.95)),
                      S((0.95, 0.05), (0.7, 0.25), (0.65, 0.5), (0.7, 0.75), (0.95, 0.95))],
        "скобки": [L((0.5, 0.0), (0.5, 1.0)), S((0.0, 0.1), (0.25, 0.05), (0.3, 0.45), (0.45, 0.5), (0.3, 0.55), (0.25, 0.95), (0.0, 0.9)),
                   S((1.0, 0.1), (0.75, 0.05), (0.7, 0.45), (0.55, 0.5), (0.7, 0.55), (0.75, 0.95), (1.0, 0.9))],
    },
    "З": {
        "печатная": [S((0.1, 0.12), (0.45, 0.0), (0.85, 0.12), (0.8, 0.4), (0.4, 0.5), (0.85, 0.62), (0.9, 0.9), (0.5, 1.0), (0.05, 0.88))],
        "петля": [S((0.1, 0.1), (0.45, 0.0), (0.8, 0.1), (0.75, 0.35), (0.4, 0.45), (0.8, 0.55), (0.85, 0.85), (0.6, 1.15), (0.3, 1.35),
                    (0.15, 1.25), (0.4, 1.05))],
        "прописная": [S((0.05, 0.25), (0.2, 0.05), (0.55, 0.0), (0.8, 0.2), (0.45, 0.48), (0.9, 0.7), (0.7, 0.98), (0.35, 1.0), (0.1, 0.85))],
    },
    "И": {
        "печатная": [L((0.1, 0.0), (0.1, 1.0), (0.9, 0.0), (0.9, 1.0))],
        "u": U_CUP,
        "прописная": [S((0.1, 0.05), (0.12, 0.7), (0.3, 1.0), (0.55, 0.8), (0.85, 0.05)), S((0.85, 0.05), (0.82, 0.95))],
    },
    "К": {
        "печатная": [L((0.1, 0.0), (0.1, 1.0)), L((0.9, 0.0), (0.1, 0.55)), L((0.3, 0.42), (0.9, 1.0))],
        "прописная": [S((0.2, 0.05), (0.22, 0.6), (0.15, 0.95), (0.02, 0.85)),
                      S((0.95, 0.1), (0.8, 0.0), (0.55, 0.25), (0.3, 0.5), (0.55, 0.6), (0.7, 0.95), (0.95, 0.95))],
        "строчная": [L((0.15, 0.0), (0.15, 1.0)), S((0.85, 0.05), (0.5, 0.4), (0.15, 0.52), (0.5, 0.6), (0.9, 1.0))],
    },
    "Л": {
        "печатная": [L((0.0, 1.0), (0.5, 0.0), (1.0, 1.0))],
        "крючок": [S((0.0, 0.9), (0.15, 1.0), (0.3, 0.7), (0.4, 0.2), (0.5, 0.0)), L((0.5, 0.0), (0.95, 1.0))],
        "п": [S((0.0, 0.95), (0.15, 0.95), (0.25, 0.5), (0.3, 0.0)), L((0.3, 0.0), (0.85, 0.0), (0.85, 1.0))],
        "прописная": [S((0.0, 0.85), (0.15, 1.0), (0.3, 0.85), (0.45, 0.3), (0.6, 0.0), (0.72, 0.15)), S((0.72, 0.15), (0.75, 0.7), (0.82, 1.0), (0.98, 0.9))],
    },
    "М": {
        "печатная": [L((0.05, 1.0), (0.05, 0.0), (0.5, 0.7), (0.95, 0.0), (0.95, 1.0))],
        "треугольники": [L((0.0, 1.0), (0.22, 0.0), (0.5, 0.75), (0.78, 0.0), (1.0, 1.0))],
        "прописная": [S((0.0, 0.9), (0.12, 1.0), (0.22, 0.6), (0.3, 0.0)), L((0.3, 0.0), (0.55, 0.75), (0.78, 0.0)),
                      S((0.78, 0.0), (0.8, 0.7), (0.88, 1.0), (1.0, 0.92))],
    },
    "Н": {
        "печатная": [L((0.1, 0.0), (0.1, 1.0)), L((0.9, 0.0), (0.9, 1.0)), L((0.1, 0.5), (0.9, 0.5))],
        "прописная": [S((0.25, 0.05), (0.25, 0.6), (0.15, 0.95), (0.0, 0.85)), S((0.15, 0.55), (0.5, 0.45), (0.85, 0.48)),
                      S((0.85, 0.0), (0.82, 0.6), (0.88, 1.0), (1.0, 0.92))],
    },
    "О": {
        "печатная": [A(0.5, 0.5, 0.5, 0.5, 90, 450, 16)],
        "петля": [("S", arc(0.5, 0.52, 0.48, 0.48, 80, 440, 16) + [(0.7, 0.1), (0.85, 0.0)])],
    },
    "П": {
        "печатная": [L((0.1, 1.0), (0.1, 0.0), (0.9, 0.0), (0.9, 1.0))],
        "n": [S((0.1, 1.0), (0.1, 0.4), (0.25, 0.05), (0.5, 0.0), (0.75, 0.05), (0.88, 0.4), (0.9, 1.0))],
        "прописная": [S((0.25, 0.1), (0.25, 0.6), (0.15, 0.95), (0.0, 0.85)), S((0.05, 0.15), (0.4, 0.0), (0.8, 0.05)),
                      S((0.8, 0.05), (0.78, 0.6), (0.85, 1.0), (1.0, 0.92))],
    },
    "Р": {
        "печатная": [L((0.15, 1.0), (0.15, 0.0)), S((0.15, 0.0), (0.7, 0.02), (0.9, 0.28), (0.7, 0.53), (0.15, 0.55))],
        "прописная": [S((0.3, 0.1), (0.3, 0.6), (0.2, 0.95), (0.05, 0.85)), S((0.1, 0.25), (0.4, 0.0), (0.8, 0.05), (0.85, 0.35), (0.5, 0.55), (0.3, 0.5))],
    },
    "С": {
        "печатная": [A(0.55, 0.5, 0.5, 0.5, 45, 315, 14)],
        "прописная": [S((0.75, 0.15), (0.85, 0.1), (0.7, 0.0), (0.35, 0.1), (0.1, 0.5), (0.3, 0.95), (0.65, 1.0), (0.95, 0.8))],
    },
    "Т": {
        "печатная": [L((0.0, 0.0), (1.0, 0.0)), L((0.5, 0.0), (0.5, 1.0))],
        "m": [S((0.0, 0.15), (0.08, 0.05), (0.12, 0.4), (0.12, 1.0)), S((0.12, 0.4), (0.25, 0.05), (0.4, 0.1), (0.45, 0.4), (0.47, 1.0)),
              S((0.47, 0.4), (0.6, 0.05), (0.78, 0.1), (0.82, 0.4), (0.83, 0.9), (1.0, 0.9))],
        "прописная": [S((0.0, 0.12), (0.3, 0.0), (0.6, 0.08), (1.0, 0.0)), S((0.2, 0.05), (0.2, 0.95)), S((0.5, 0.05), (0.5, 0.95)),
                      S((0.8, 0.05), (0.8, 0.8), (0.85, 1.0), (1.0, 0.92))],
    },
    "У": {
        "печатная": [L((0.0, 0.0), (0.5, 0.55)), L((1.0, 0.0), (0.25, 1.0))],
        "y": [S((0.05, 0.1), (0.12, 0.05), (0.18, 0.35), (0.3, 0.6), (0.55, 0.6), (0.75, 0.3), (0.8, 0.05)),
              S((0.8, 0.05), (0.78, 0.8), (0.6, 1.25), (0.35, 1.4), (0.2, 1.3), (0.45, 1.1), (0.9, 0.9))],
        "прямая": [L((0.0, 0.0), (0.5, 0.6)), S((1.0, 0.0), (0.6, 0.8), (0.35, 1.2), (0.1, 1.3))],
    },
    "Ф": {
        "печатная": [L((0.5, 0.0), (0.5, 1.0)), A(0.5, 0.5, 0.5, 0.32, 0, 360, 16)],
        "прописная": [S((0.5, -0.1), (0.5, 0.6), (0.45, 1.15)), A(0.3, 0.45, 0.25, 0.25, 0, 360, 12), A(0.7, 0.45, 0.25, 0.25, 180, 540, 12)],
        "строчная": [L((0.5, -0.15), (0.5, 1.15)), S((0.5, 0.25), (0.15, 0.2), (0.02, 0.5), (0.2, 0.75), (0.5, 0.72),
                                                       (0.8, 0.75), (0.98, 0.5), (0.85, 0.2), (0.5, 0.25))],
    },
    "Х": {
        "печатная": [L((0.0, 0.0), (1.0, 1.0)), L((1.0, 0.0), (0.0, 1.0))],
        "прописная": [S((0.0, 0.1), (0.15, 0.0), (0.35, 0.2), (0.65, 0.8), (0.85, 1.0), (1.0, 0.9)), L((0.9, 0.05), (0.1, 0.95))],
    },
    "Ц": {
        "печатная": [L((0.1, 0.0), (0.1, 0.85), (0.95, 0.85), (0.95, 1.15)), L((0.8, 0.0), (0.8, 0.85))],
        "u": [S((0.05, 0.1), (0.12, 0.05), (0.2, 0.3), (0.22, 0.65), (0.4, 0.85), (0.65, 0.72), (0.78, 0.4), (0.8, 0.05)),
              S((0.8, 0.05), (0.8, 0.8), (0.9, 0.88), (0.95, 1.15))],
        "прописная": [S((0.2, 0.05), (0.2, 0.7), (0.35, 0.85), (0.6, 0.8), (0.75, 0.05)), S((0.75, 0.05), (0.75, 0.85), (1.0, 0.85), (0.95, 1.2))],
    },
    "Ч": {
        "печатная": [L((0.1, 0.0), (0.1, 0.5), (0.9, 0.5)), L((0.9, 0.0), (0.9, 1.0))],
        "круглая": [S((0.1, 0.0), (0.12, 0.35), (0.35, 0.55), (0.7, 0.5), (0.88, 0.35)), L((0.88, 0.0), (0.88, 1.0))],
        "прописная": [S((0.0, 0.1), (0.1, 0.0), (0.18, 0.3), (0.35, 0.55), (0.65, 0.5), (0.82, 0.05)),
                      S((0.82, 0.05), (0.8, 0.7), (0.85, 1.0), (1.0, 0.92))],
    },
    "Ш": {
        "печатная": [L((0.05, 0.0), (0.05, 1.0), (0.95, 1.0), (0.95, 0.0)), L((0.5, 0.0), (0.5, 1.0))],
        "ш": SHA_CUP,
        "прописная": [S((0.05, 0.05), (0.05, 0.8), (0.15, 1.0), (0.3, 0.85), (0.5, 0.05)), S((0.5, 0.05), (0.5, 0.8), (0.62, 1.0),
                                                                                         (0.8, 0.85), (0.95, 0.05)),
                      S((0.95, 0.05), (0.93, 0.95))],
    },
    "Ъ": {
        "печатная": [L((0.0, 0.0), (0.3, 0.0), (0.3, 1.0)), S((0.3, 0.45), (0.75, 0.43), (0.98, 0.6), (0.95, 0.9), (0.7, 1.0), (0.3, 1.0))],
        "прописная": [S((0.0, 0.15), (0.15, 0.0), (0.35, 0.05), (0.35, 0.6), (0.3, 1.0)),
                      S((0.3, 1.0), (0.7, 1.0), (0.95, 0.8), (0.8, 0.5), (0.35, 0.55))],
    },
    "Ы": {
        "печатная": [L((0.1, 0.0), (0.1, 1.0)), S((0.1, 0.45), (0.45, 0.43), (0.65, 0.6), (0.62, 0.9), (0.45, 1.0), (0.1, 1.0)),
                     L((0.92, 0.0), (0.92, 1.0))],
        "прописная": [S((0.15, 0.05), (0.15, 0.95)), S((0.15, 1.0), (0.45, 1.0), (0.62, 0.8), (0.5, 0.5), (0.15, 0.55)),
                      S((0.88, 0.05), (0.86, 0.8), (0.9, 1.0), (1.0, 0.92))],
    },
    "Ь": {
        "печатная": [L((0.15, 0.0), (0.15, 1.0)), S((0.15, 0.45), (0.7, 0.43), (0.95, 0.6), (0.92, 0.9), (0.7, 1.0), (0.15, 1.0))],
        "прописная": [S((0.2, 0.08), (0.27, 0.0), (0.3, 0.5), (0.25, 1.0)), S((0.25, 1.0), (0.7, 1.0), (0.95, 0.75), (0.75, 0.5), (0.28, 0.6))],
    },
    "Э": {
        "печатная": [A(0.45, 0.5, 0.5, 0.5, 225, 495, 14), L((0.35, 0.5), (0.95, 0.5))],
        "прописная": E_BACK + [S((0.4, 0.5), (0.65, 0.48), (0.9, 0.5))],
    },
    "Ю": {
        "печатная": [L((0.05, 0.0), (0.05, 1.0)), L((0.05, 0.5), (0.35, 0.5)), A(0.68, 0.5, 0.32, 0.5, 0, 360, 14)],
        "прописная": [S((0.15, 0.05), (0.12, 0.6), (0.05, 0.95)), S((0.12, 0.5), (0.3, 0.45), (0.4, 0.45)),
                      A(0.7, 0.5, 0.28, 0.48, 120, 480, 14)],
    },
    "Я": {
        "печатная": [L((0.85, 1.0), (0.85, 0.0)), S((0.85, 0.0), (0.3, 0.02), (0.1, 0.28), (0.3, 0.53), (0.85, 0.55)),
                     L((0.5, 0.55), (0.05, 1.0))],
        "прописная": [S((0.85, 0.05), (0.4, 0.0), (0.12, 0.25), (0.35, 0.5), (0.82, 0.45)), S((0.82, 0.05), (0.8, 0.7), (0.85, 1.0), (1.0, 0.92)),
                      S((0.45, 0.5), (0.25, 0.9), (0.05, 1.0), (0.0, 0.9))],
    },
}
FORMS["Ё"] = with_marks(FORMS["Е"], TWO_DOTS)
FORMS["Й"] = with_marks(FORMS["И"], [BREVE])
FORMS["Щ"] = {name: strokes + [L((0.95, 0.95), (1.05, 1.0), (1.05, 1.25))] for name, strokes in FORMS["Ш"].items()}

LETTERS = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
# The forms of the print capital; the others are written forms.
PRINT = {"печатная", "треугольник", "треугольники"}
# The median width of each letter's ink to its height in the fonts of
# Images/ (marks and descenders included): a hand's letter is drawn about as
# wide, three quarters to four thirds of it.
WIDTHS = {"А": 0.90, "Б": 0.73, "В": 0.77, "Г": 0.70, "Д": 0.75, "Е": 0.76, "Ё": 0.59, "Ж": 1.07, "З": 0.69, "И": 0.80,
          "Й": 0.62, "К": 0.80, "Л": 0.87, "М": 1.00, "Н": 0.80, "О": 0.88, "П": 0.77, "Р": 0.73, "С": 0.77, "Т": 0.83,
          "У": 0.87, "Ф": 1.00, "Х": 0.90, "Ц": 0.72, "Ч": 0.77, "Ш": 1.07, "Щ": 1.00, "Ъ": 0.93, "Ы": 1.00, "Ь": 0.73,
          "Э": 0.74, "Ю": 1.03, "Я": 0.77}


def smooth(points, per=6):
    """A Catmull-Rom curve through the points."""
    if len(points) < 3:
        return points
    ext = [points[0]] + points + [points[-1]]
    out = []
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        for k in range(per):
            t = k / per
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                                    + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3) for j in range(2)))
    out.append(points[-1])
    return out


def densify(points, step=0.04):
    """The polyline with points no further apart than step."""
    out = [points[0]]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
        out += [(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n) for i in range(1, n + 1)]
    return out


def bent(line, bend, tremor, phase):
    """The polyline bowed sideways by bend at its middle (0 at its ends),
    with a small tremor."""
    if len(line) < 2:
        return line
    lengths = [0.0]
    for (x0, y0), (x1, y1) in zip(line, line[1:]):
        lengths.append(lengths[-1] + math.hypot(x1 - x0, y1 - y0))
    total = lengths[-1] or 1.0
    out = []
    for i, (x, y) in enumerate(line):
        a, b = line[max(0, i - 1)], line[min(len(line) - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        norm = math.hypot(dx, dy) or 1.0
        t = lengths[i] / total
        side = bend * math.sin(math.pi * t) + tremor * math.sin(phase + 40.0 * lengths[i])
        out.append((x - dy / norm * side, y + dx / norm * side))
    return out


def stretched(points, rng, reach):
    """The stroke's ends moved along it by up to reach, out or in: strokes
    of a quick hand overshoot or stop short of where they meet."""
    if len(points) < 2:
        return points
    out = list(points)
    for end, inner in ((0, 1), (-1, -2)):
        (x, y), (u, v) = out[end], out[inner]
        d = math.hypot(x - u, y - v) or 1.0
        k = rng.uniform(-0.5, 1.0) * reach / d
        out[end] = (x + (x - u) * k, y + (y - v) * k)
    return out


def hand_strokes(strokes, rng, width):
    """The form's strokes as one hand writes them: proportions, jitter,
    overshoot, bends, a box of about width to a height of 1, slant and turn,
    as polylines."""
    aspect = width * math.exp(rng.uniform(math.log(0.75), math.log(1.35)))
    slant = rng.uniform(-0.12, 0.4)
    turn = math.radians(rng.uniform(-6, 6))
    # Uneven proportions: the middle of the letter moved up or down, one
    # side made larger.
    middle = rng.uniform(-0.1, 0.1)
    lean = rng.uniform(-0.12, 0.12)
    jitter = rng.uniform(0.01, 0.05)
    reach = rng.uniform(0.0, 0.06)
    lines = []
    for kind, pts in strokes:
        dx, dy = rng.gauss(0, jitter), rng.gauss(0, jitter)
        moved = []
        for x, y in pts:
            y = y + middle * math.sin(math.pi * min(max(y, 0.0), 1.0))
            x = x * (1 + lean * (0.5 - y))
            moved.append((x + dx + rng.gauss(0, jitter), y + dy + rng.gauss(0, jitter)))
        line = densify(smooth(moved) if kind == "S" else stretched(moved, rng, reach))
        lines.append(bent(line, rng.gauss(0, 0.03), rng.uniform(0, 0.01), rng.uniform(0, 2 * math.pi)))
    xs = [x for line in lines for x, _ in line]
    ys = [y for line in lines for _, y in line]
    across = aspect * (max(ys) - min(ys)) / max(max(xs) - min(xs), 1e-9)
    out = []
    for line in lines:
        placed = []
        for x, y in line:
            x = x * across + slant * (1.0 - y)
            placed.append((x * math.cos(turn) - y * math.sin(turn), x * math.sin(turn) + y * math.cos(turn)))
        out.append(placed)
    return out


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    length = vx * vx + vy * vy
    t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / length))
    return math.hypot(px - ax - t * vx, py - ay - t * vy)


def render(lines, pen):
    """The strokes drawn with a pen of pen pixels, cut to their ink, scaled
    keeping the aspect so that the longer side is LONG_SIDE, centred on the
    page: rows of 0 (white) and 1 (ink)."""
    xs = [x for line in lines for x, _ in line]
    ys = [y for line in lines for _, y in line]
    width, height = max(xs) - min(xs), max(ys) - min(ys)
    scale = (LONG_SIDE - pen) / max(width, height, 1e-9)
    ox = (SIDE - width * scale) / 2 - min(xs) * scale
    oy = (SIDE - height * scale) / 2 - min(ys) * scale
    radius = pen / 2 + 0.05
    page = [[0] * SIDE for _ in range(SIDE)]
    for line in lines:
        pts = [(ox + x * scale, oy + y * scale) for x, y in line]
        segments = list(zip(pts, pts[1:])) or [(pts[0], pts[0])]
        for (ax, ay), (bx, by) in segments:
            for y in range(max(0, int(min(ay, by) - radius)), min(SIDE, int(max(ay, by) + radius) + 2)):
                for x in range(max(0, int(min(ax, bx) - radius)), min(SIDE, int(max(ax, bx) + radius) + 2)):
                    if not page[y][x] and segment_distance(x + 0.5, y + 0.5, ax, ay, bx, by) <= radius:
                        page[y][x] = 1
    return page


def bmp(page):
    """A 24-bit BMP of the page, black ink on white."""
    stride = (SIDE * 3 + 3) // 4 * 4
    rows = b"".join(b"".join(b"\0\0\0" if v else b"\xff\xff\xff" for v in row) + b"\0" * (stride - SIDE * 3)
                    for row in reversed(page))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def pen_of(rng):
    total = sum(weight for _, weight in PENS)
    pick = rng.uniform(0, total)
    for pen, weight in PENS:
        pick -= weight
        if pick <= 0:
            return pen
    return PENS[-1][0]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "Images", "рукопись")
    per_letter = int(sys.argv[2]) if len(sys.argv) > 2 else PER_LETTER
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else SEED
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".bmp"):
            os.remove(os.path.join(folder, name))
    for index, letter in enumerate(LETTERS):
        rng = random.Random(seed * 100 + index)
        forms = sorted(FORMS[letter].items())
        print_forms = [form for form in forms if form[0] in PRINT]
        written_forms = [form for form in forms if form[0] not in PRINT]
        for n in range(1, per_letter + 1):
            # A quarter of the samples in a written form, the rest as print.
            family = written_forms if (n % EVERY == 0 and written_forms) or not print_forms else print_forms
            form, strokes = family[(n // EVERY if family is written_forms else n - n // EVERY) % len(family)]
            page = render(hand_strokes(strokes, rng, WIDTHS[letter]), pen_of(rng))
            with open(os.path.join(folder, "%s_рука_%s_%d.bmp" % (letter, form, n)), "wb") as out:
                out.write(bmp(page))
    print("%d samples in %s" % (per_letter * len(LETTERS), folder))


if __name__ == "__main__":
    main()
