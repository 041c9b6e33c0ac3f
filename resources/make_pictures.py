#!/usr/bin/python3
"""Draws every picture of the program into the folder of this script.

Run it through make-pictures.sh. Needs Debian's python3-cairo, python3-pil,
python3-numpy and the DejaVu and PT font packages.
"""
import math
import os
import struct
import sys

import cairo
import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

# The initial glyph, row by row, as the window layout gives it: '#' is black.
GLYPH_ROWS = """
.............###................
............#####...............
............#####...............
...........#######..............
...........###.###..............
...........###.###..............
..........####.####.............
..........###...###.............
.........####...####............
.........###.....###............
.........###.....###............
........####.....####...........
........###.......###...........
.......####.......####..........
.......####.......####..........
.......###.........###..........
......####.........####.........
......###...........###.........
.....###################........
.....###################........
.....###################........
....#####################.......
....####.............####.......
...####...............####......
...####...............####......
..####.................####.....
..####.................####.....
..####.................####.....
.####...................####....
.####...................####....
#####...................#####...
####.....................####...
""".split()
GLYPH_BLACK_COUNT = 276

# Buttons draw their picture with pure white as the transparent colour, so
# white that must stay visible is drawn one step darker.
PAPER = (254 / 255, 254 / 255, 254 / 255)
# The button face that transparent edges will be seen against.
BUTTON_FACE = 239

SANS = "DejaVu Sans"
SERIF = "DejaVu Serif"


def rgb(hex_colour):
    """Cairo colour triple from 0xRRGGBB."""
    return tuple(((hex_colour >> s) & 0xFF) / 255 for s in (16, 8, 0))


def glyph_black():
    assert len(GLYPH_ROWS) == 32 and all(len(r) == 32 for r in GLYPH_ROWS)
    cells = [(x, y) for y, row in enumerate(GLYPH_ROWS) for x, c in enumerate(row) if c == "#"]
    assert len(cells) == GLYPH_BLACK_COUNT, len(cells)
    return cells


def surface_rgba(surface):
    """Straight (not premultiplied) RGBA array of a cairo ARGB32 surface."""
    surface.flush()
    h, w, stride = surface.get_height(), surface.get_width(), surface.get_stride()
    buf = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = buf.reshape(h, w, 4).astype(np.float64)
    alpha = bgra[..., 3:4] / 255
    colour = np.where(alpha > 0, bgra[..., 2::-1] / np.maximum(alpha, 1e-9), 255)
    return np.concatenate([np.clip(colour, 0, 255), alpha * 255], axis=2)


def flatten(surface, edge_backdrop):
    """RGB image of a drawing over white, for the white-as-transparent rule.

    Fully transparent pixels become pure white. Partly covered edge pixels are
    blended toward the backdrop they will be seen on, and nothing drawn
    stays pure white, so the mask is exactly the untouched background.
    """
    rgba = surface_rgba(surface)
    alpha = rgba[..., 3:4] / 255
    out = rgba[..., :3] * alpha + edge_backdrop * (1 - alpha)
    out = np.rint(out).astype(np.uint8)
    covered = alpha[..., 0] >= 1 / 64
    out[~covered] = 255
    drawn_white = covered & np.all(out == 255, axis=2)
    out[drawn_white] = 254
    return Image.fromarray(out, "RGB")


def opaque(surface):
    """RGB image of a drawing that covers its whole surface."""
    return Image.fromarray(np.rint(surface_rgba(surface)[..., :3]).astype(np.uint8), "RGB")


def save_button_bmp(image, name, size):
    """A button picture: its lower-left pixel, the transparent colour, is white."""
    assert image.getpixel((0, size[1] - 1)) == (255, 255, 255), name
    save_bmp(image, name, size)


def save_bmp(image, name, size):
    assert image.size == size and image.mode == "RGB", (name, image.size, image.mode)
    path = os.path.join(HERE, name)
    image.save(path, "BMP")
    check_bmp(path, size)


def check_bmp(path, size):
    """Insists on an uncompressed, bottom-up, 24-bit bitmap with a 40-byte header."""
    with open(path, "rb") as f:
        data = f.read()
    w, h = size
    row = (w * 3 + 3) // 4 * 4
    assert data[:2] == b"BM" and struct.unpack_from("<I", data, 2)[0] == len(data), path
    offset, header = struct.unpack_from("<II", data, 10)
    width, height, planes, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    assert header == 40 and (width, height) == (w, h) and planes == 1, path
    assert bits == 24 and compression == 0 and offset == 54, path
    assert len(data) == 54 + row * h, path


def new_surface(w, h):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    return surface, cairo.Context(surface)


def rounded_rect(cr, x, y, w, h, r):
    cr.new_sub_path()
    cr.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    cr.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    cr.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    cr.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    cr.close_path()


def text_centred(cr, text, cx, cy, family, size, bold=False, italic=False):
    """Draws text with its ink box centred on (cx, cy)."""
    cr.select_font_face(family,
                        cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)
    xb, yb, w, h, _, _ = cr.text_extents(text)
    cr.move_to(cx - w / 2 - xb, cy - h / 2 - yb)
    cr.show_text(text)


def ball(cr, cx, cy, r, light, mid, dark):
    """A shaded sphere lit from the upper left."""
    grad = cairo.RadialGradient(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r)
    grad.add_color_stop_rgb(0, *rgb(light))
    grad.add_color_stop_rgb(0.55, *rgb(mid))
    grad.add_color_stop_rgb(1, *rgb(dark))
    cr.arc(cx, cy, r, 0, 2 * math.pi)
    cr.set_source(grad)
    cr.fill()


# ---------------------------------------------------------------- glyph


def make_glyph():
    image = Image.new("RGB", (32, 32), (255, 255, 255))
    for x, y in glyph_black():
        image.putpixel((x, y), (0, 0, 0))
    pixels = list(image.getdata())
    assert pixels.count((0, 0, 0)) == GLYPH_BLACK_COUNT
    assert pixels.count((255, 255, 255)) == 32 * 32 - GLYPH_BLACK_COUNT
    save_bmp(image, "glyph.bmp", (32, 32))


# ------------------------------------------------------- button pictures


def make_ball(name, light, mid, dark):
    surface, cr = new_surface(43, 43)
    ball(cr, 21.5, 21.5, 19.5, light, mid, dark)
    save_button_bmp(flatten(surface, BUTTON_FACE), name, (43, 43))


def make_stop():
    surface, cr = new_surface(43, 43)
    cr.arc(21.5, 21.5, 20, 0, 2 * math.pi)
    cr.set_source_rgb(*rgb(0x9A1010))
    cr.fill()
    grad = cairo.RadialGradient(15, 13, 2, 21.5, 21.5, 19)
    grad.add_color_stop_rgb(0, *rgb(0xFF6A5A))
    grad.add_color_stop_rgb(0.6, *rgb(0xE0221A))
    grad.add_color_stop_rgb(1, *rgb(0xB81410))
    cr.arc(21.5, 21.5, 18.5, 0, 2 * math.pi)
    cr.set_source(grad)
    cr.fill()
    rounded_rect(cr, 8, 17, 27, 9, 1.5)
    cr.set_source_rgb(*PAPER)
    cr.fill()
    save_button_bmp(flatten(surface, BUTTON_FACE), "stop.bmp", (43, 43))


# A blocky letter A, the way a coarse scan shows it.
COARSE_A = """
...##...
..####..
..#..#..
.##..##.
.#....#.
.######.
##....##
#......#
#......#
""".split()


def coarse_letter():
    return {(x, y) for y, row in enumerate(COARSE_A) for x, c in enumerate(row) if c == "#"}


def draw_cells(cr, cells, x0, y0, cell, gap=1):
    for cx, cy in cells:
        cr.rectangle(x0 + cx * cell, y0 + cy * cell, cell - gap, cell - gap)
    cr.set_source_rgb(*rgb(0x202020))
    cr.fill()


def arrow(cr, x0, y0, x1, y1, width, head_len, head_half, colour):
    """A straight arrow from (x0, y0) with its head's tip at (x1, y1)."""
    ang = math.atan2(y1 - y0, x1 - x0)
    bx, by = x1 - head_len * math.cos(ang), y1 - head_len * math.sin(ang)
    cr.set_source_rgb(*colour)
    cr.set_line_width(width)
    cr.move_to(x0, y0)
    cr.line_to(bx + math.cos(ang), by + math.sin(ang))
    cr.stroke()
    px, py = -math.sin(ang) * head_half, math.cos(ang) * head_half
    cr.move_to(x1, y1)
    cr.line_to(bx + px, by + py)
    cr.line_to(bx - px, by - py)
    cr.close_path()
    cr.fill()


def make_recognize():
    surface, cr = new_surface(155, 92)
    cells = coarse_letter()
    x0, y0, cell = 4, 8, 8
    draw_cells(cr, cells, x0, y0, cell)

    # The lens shows the cells under it magnified 1.35 times.
    lx, ly, lr = 50, 50, 17
    cr.save()
    cr.arc(lx, ly, lr, 0, 2 * math.pi)
    cr.clip()
    cr.set_source_rgb(*rgb(0xF4F9FF))
    cr.paint()
    cr.translate(lx, ly)
    cr.scale(1.35, 1.35)
    cr.translate(-lx, -ly)
    draw_cells(cr, cells, x0, y0, cell)
    glass = cairo.RadialGradient(lx - 8, ly - 9, 1, lx, ly, lr)
    glass.add_color_stop_rgba(0, 1, 1, 1, 0.55)
    glass.add_color_stop_rgba(1, *rgb(0x7FB2E5), 0.35)
    cr.identity_matrix()
    cr.set_source(glass)
    cr.paint()
    cr.restore()

    # Handle first, so the rim covers its joint.
    ang = math.radians(45)
    hx0, hy0 = lx + (lr + 1) * math.cos(ang), ly + (lr + 1) * math.sin(ang)
    hx1, hy1 = lx + (lr + 21) * math.cos(ang), ly + (lr + 21) * math.sin(ang)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(8)
    cr.set_source_rgb(*rgb(0x3A2A1A))
    cr.move_to(hx0 + 6 * math.cos(ang), hy0 + 6 * math.sin(ang))
    cr.line_to(hx1, hy1)
    cr.stroke()
    cr.set_line_width(5)
    cr.set_source_rgb(*rgb(0x7A5230))
    cr.move_to(hx0 + 6 * math.cos(ang), hy0 + 6 * math.sin(ang))
    cr.line_to(hx1, hy1)
    cr.stroke()
    cr.set_line_width(4)
    cr.set_source_rgb(*rgb(0x505A66))
    cr.move_to(hx0, hy0)
    cr.line_to(hx0 + 7 * math.cos(ang), hy0 + 7 * math.sin(ang))
    cr.stroke()
    cr.set_line_cap(cairo.LINE_CAP_BUTT)

    cr.arc(lx, ly, lr + 1.5, 0, 2 * math.pi)
    cr.set_line_width(4)
    cr.set_source_rgb(*rgb(0x4A5560))
    cr.stroke()
    cr.arc(lx, ly, lr + 1.5, math.radians(200), math.radians(290))
    cr.set_line_width(1.5)
    cr.set_source_rgb(*rgb(0xB8C4D0))
    cr.stroke()

    arrow(cr, 78, 46, 102, 46, 5, 10, 8, rgb(0x2E7D32))

    sx, sy, side = 104, 20, 46
    rounded_rect(cr, sx, sy, side, side, 6)
    grad = cairo.LinearGradient(0, sy, 0, sy + side)
    grad.add_color_stop_rgb(0, *rgb(0xFFF27A))
    grad.add_color_stop_rgb(1, *rgb(0xFFD21F))
    cr.set_source(grad)
    cr.fill_preserve()
    cr.set_line_width(1.5)
    cr.set_source_rgb(*rgb(0xB58900))
    cr.stroke()
    cr.set_source_rgb(0, 0, 0)
    text_centred(cr, "А", sx + side / 2, sy + side / 2, SANS, 38, bold=True)
    save_button_bmp(flatten(surface, BUTTON_FACE), "recognize.bmp", (155, 92))


def sheet(cr, x, y, w, h, angle, letter_cells):
    cr.save()
    cr.translate(x + w / 2, y + h / 2)
    cr.rotate(math.radians(angle))
    cr.rectangle(-w / 2 + 1.5, -h / 2 + 1.5, w, h)
    cr.set_source_rgba(0, 0, 0, 0.18)
    cr.fill()
    cr.rectangle(-w / 2, -h / 2, w, h)
    cr.set_source_rgb(*PAPER)
    cr.fill_preserve()
    cr.set_line_width(1)
    cr.set_source_rgb(*rgb(0x8A8F96))
    cr.stroke()
    if letter_cells:
        cell = 3.5
        draw_cells(cr, letter_cells, -14, -h / 2 + 5, cell, gap=0.5)
        cr.rectangle(-14, h / 2 - 8, 28, 1.5)
        cr.set_source_rgb(*rgb(0x8A8F96))
        cr.fill()
    cr.restore()


def make_teach():
    surface, cr = new_surface(145, 101)

    # A stack of sample sheets, the top one showing a letter.
    sheet(cr, 5, 42, 40, 50, -10, None)
    sheet(cr, 10, 38, 40, 50, 6, None)
    sheet(cr, 7, 40, 40, 50, -2, coarse_letter())

    # The computer: monitor, stand and keyboard.
    mx, my, mw, mh = 78, 6, 62, 50
    rounded_rect(cr, mx, my, mw, mh, 4)
    cr.set_source_rgb(*rgb(0x3C4148))
    cr.fill()
    rounded_rect(cr, mx + 4, my + 4, mw - 8, mh - 10, 2)
    screen = cairo.LinearGradient(0, my, 0, my + mh)
    screen.add_color_stop_rgb(0, *rgb(0x9FD3FF))
    screen.add_color_stop_rgb(1, *rgb(0x3D8FD6))
    cr.set_source(screen)
    cr.fill()
    cr.rectangle(mx + mw / 2 - 5, my + mh, 10, 8)
    cr.set_source_rgb(*rgb(0x555B63))
    cr.fill()
    rounded_rect(cr, mx + mw / 2 - 18, my + mh + 7, 36, 5, 2)
    cr.fill()
    kx, ky = 80, 75
    cr.move_to(kx + 4, ky)
    cr.line_to(kx + 58, ky)
    cr.line_to(kx + 62, ky + 14)
    cr.line_to(kx, ky + 14)
    cr.close_path()
    cr.set_source_rgb(*rgb(0x555B63))
    cr.fill()
    cr.set_source_rgb(*rgb(0xD8DCE0))
    for row in range(3):
        for col in range(9):
            cr.rectangle(kx + 6 + col * 6 - row * 0.6 + (row * 1.2), ky + 2 + row * 4, 4, 2.5)
    cr.fill()

    # The smiling face on the screen.
    fx, fy, fr = mx + mw / 2, my + 4 + (mh - 10) / 2, 14
    ball(cr, fx, fy, fr, 0xFFF9B0, 0xFFE030, 0xE0A800)
    cr.set_source_rgb(*rgb(0x3A2A00))
    cr.arc(fx - 5, fy - 4, 2, 0, 2 * math.pi)
    cr.fill()
    cr.arc(fx + 5, fy - 4, 2, 0, 2 * math.pi)
    cr.fill()
    cr.set_line_width(2)
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.arc(fx, fy + 0.5, 8, math.radians(25), math.radians(155))
    cr.stroke()

    # The teacher's stick points at the screen; its yellow tag names the letter.
    sx0, sy0, sx1, sy1 = 42, 97, 92, 44
    cr.set_line_cap(cairo.LINE_CAP_ROUND)
    cr.set_line_width(5)
    cr.set_source_rgb(*rgb(0x5A3A1A))
    cr.move_to(sx0, sy0)
    cr.line_to(sx1, sy1)
    cr.stroke()
    cr.set_line_width(3)
    grad = cairo.LinearGradient(sx0, sy0, sx1, sy1)
    grad.add_color_stop_rgb(0, *rgb(0xA0682E))
    grad.add_color_stop_rgb(1, *rgb(0xD9A066))
    cr.set_source(grad)
    cr.move_to(sx0, sy0)
    cr.line_to(sx1, sy1)
    cr.stroke()
    tx, ty = sx0 + 0.45 * (sx1 - sx0), sy0 + 0.45 * (sy1 - sy0)
    cr.set_line_width(1)
    cr.set_source_rgb(*rgb(0x6B5A2A))
    cr.move_to(tx, ty)
    cr.line_to(tx + 8, ty + 6)
    cr.stroke()
    cr.save()
    cr.translate(tx + 8, ty + 6)
    cr.rotate(math.radians(-12))
    cr.move_to(0, 0)
    cr.line_to(18, -2)
    cr.line_to(22, 7)
    cr.line_to(18, 16)
    cr.line_to(0, 14)
    cr.close_path()
    cr.set_source_rgb(*rgb(0xFFD21F))
    cr.fill_preserve()
    cr.set_line_width(1)
    cr.set_source_rgb(*rgb(0xA07800))
    cr.stroke()
    cr.set_source_rgb(0, 0, 0)
    text_centred(cr, "А", 9, 7, SANS, 12, bold=True)
    cr.restore()
    save_button_bmp(flatten(surface, BUTTON_FACE), "teach.bmp", (145, 101))


def main():
    make_glyph()
    make_stop()
    make_ball("ball_blue.bmp", 0xF4FBFF, 0xA3D5FA, 0x5A9EDB)
    make_ball("ball_green.bmp", 0xF4FFF2, 0xA6E6A0, 0x55AE5A)
    make_recognize()
    make_teach()


if __name__ == "__main__":
    sys.exit(main())
