"""Drawing helpers shared by the picture scripts: colours, shapes, text, bitmap output."""
import math
import os
import struct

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
