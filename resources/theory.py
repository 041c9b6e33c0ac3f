"""The theory sheet: one page that explains the network, shown on the Theory tab."""
import math
import os

import cairo

from drawing import HERE, SANS, SERIF, glyph_black, new_surface, opaque, rgb, rounded_rect

WIDTH, HEIGHT = 728, 436

LINE = rgb(0x2E8B3A)
FAINT = rgb(0x7DBE86)
INK = rgb(0x1A1A1A)
COLUMN_FILL = rgb(0xFFE680)
COLUMN_EDGE = rgb(0xC9A100)

# The glyph: 4 sheet pixels for each glyph pixel.
GX, GY, CELL = 46, 84, 4
GSIDE = 32 * CELL

# Neuron rows: three neurons, the ellipsis, the last neuron.
ROWS = [96, 164, 232, 300, 368]
ELLIPSIS_ROW = 3
NEURON_X, NEURON_R = 368, 23
W_POINT = (262, 232)

COLUMN_W = 56
COLUMNS = [  # centre x, heading, values by row
    (482, "A", ["5", "7", "0", None, "1"]),
    (558, "U", ["1", "0", "0", None, "0"]),
    (650, "∂ = U − A", ["−4", "−7", "0", None, "−1"]),
]


def font(cr, size, family=SANS, bold=False, italic=False):
    cr.select_font_face(family,
                        cairo.FONT_SLANT_ITALIC if italic else cairo.FONT_SLANT_NORMAL,
                        cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(size)


def show(cr, text, x, y, anchor="centre"):
    """Draws text on the baseline y: centred on x, or starting or ending at x."""
    xb, _, w, _, adv, _ = cr.text_extents(text)
    if anchor == "centre":
        x -= xb + w / 2
    elif anchor == "end":
        x -= adv
    cr.move_to(x, y)
    cr.show_text(text)


def show_middle(cr, text, x, y, anchor="centre"):
    """Like show, with the digits' height centred on y."""
    _, yb, _, h, _, _ = cr.text_extents("0")
    show(cr, text, x, y - yb - h / 2, anchor)


def arrow_head(cr, x, y, angle, length=11, half=4.5):
    cr.move_to(x, y)
    cr.line_to(x - length * math.cos(angle) - half * math.sin(angle),
               y - length * math.sin(angle) + half * math.cos(angle))
    cr.line_to(x - length * math.cos(angle) + half * math.sin(angle),
               y - length * math.sin(angle) - half * math.cos(angle))
    cr.close_path()
    cr.fill()


def line_arrow(cr, x0, y0, x1, y1, colour, width=2, dashed=False, head=True):
    """A line, with an arrow head whose tip is at (x1, y1)."""
    angle = math.atan2(y1 - y0, x1 - x0)
    end = (6 if dashed else 9) if head else 0
    cr.set_source_rgb(*colour)
    cr.set_line_width(width)
    cr.set_dash([1.5, 4.5] if dashed else [])
    cr.move_to(x0, y0)
    cr.line_to(x1 - end * math.cos(angle), y1 - end * math.sin(angle))
    cr.stroke()
    cr.set_dash([])
    if head:
        arrow_head(cr, x1, y1, angle, *((8, 3.5) if dashed else (11, 4.5)))


def dimension(cr, x0, y0, x1, y1, label):
    """A double-headed dimension arrow with its label in a gap at the middle."""
    angle = math.atan2(y1 - y0, x1 - x0)
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    gap = 16
    cr.set_source_rgb(*LINE)
    cr.set_line_width(1.5)
    cr.move_to(x0, y0)
    cr.line_to(mx - gap * math.cos(angle), my - gap * math.sin(angle))
    cr.move_to(mx + gap * math.cos(angle), my + gap * math.sin(angle))
    cr.line_to(x1, y1)
    cr.stroke()
    arrow_head(cr, x1, y1, angle, 9, 3.5)
    arrow_head(cr, x0, y0, angle + math.pi, 9, 3.5)
    cr.set_source_rgb(*INK)
    font(cr, 17, bold=True)
    show_middle(cr, label, mx, my)


def draw_glyph(cr):
    cr.set_source_rgb(*INK)
    for x, y in glyph_black():
        cr.rectangle(GX + x * CELL, GY + y * CELL, CELL, CELL)
    cr.fill()
    cr.set_source_rgb(*LINE)
    cr.set_line_width(2)
    cr.rectangle(GX - 1, GY - 1, GSIDE + 2, GSIDE + 2)
    cr.stroke()
    dimension(cr, GX - 18, GY + GSIDE, GX - 18, GY, "32")
    dimension(cr, GX, GY + GSIDE + 18, GX + GSIDE, GY + GSIDE + 18, "32")
    cr.set_line_width(1)
    cr.set_source_rgb(*FAINT)
    cr.move_to(GX - 26, GY - 1)
    cr.line_to(GX - 4, GY - 1)
    cr.move_to(GX - 26, GY + GSIDE + 1)
    cr.line_to(GX - 4, GY + GSIDE + 1)
    cr.move_to(GX - 1, GY + GSIDE + 4)
    cr.line_to(GX - 1, GY + GSIDE + 26)
    cr.move_to(GX + GSIDE + 1, GY + GSIDE + 4)
    cr.line_to(GX + GSIDE + 1, GY + GSIDE + 26)
    cr.stroke()


def neuron(cr, cx, cy):
    cr.arc(cx + 2, cy + 3, NEURON_R, 0, 2 * math.pi)
    cr.set_source_rgba(0, 0, 0, 0.15)
    cr.fill()
    grad = cairo.RadialGradient(cx - 7, cy - 8, 2, cx, cy, NEURON_R)
    grad.add_color_stop_rgb(0, *rgb(0xFAFAFA))
    grad.add_color_stop_rgb(0.5, *rgb(0xB4B8BC))
    grad.add_color_stop_rgb(1, *rgb(0x6E7378))
    cr.arc(cx, cy, NEURON_R, 0, 2 * math.pi)
    cr.set_source(grad)
    cr.fill()


def vertical_dots(cr, x, y, colour=INK, spacing=9, r=2.2):
    cr.set_source_rgb(*colour)
    for dy in (-spacing, 0, spacing):
        cr.arc(x, y + dy, r, 0, 2 * math.pi)
        cr.fill()


def column(cr, cx, top, bottom):
    rounded_rect(cr, cx - COLUMN_W / 2, top, COLUMN_W, bottom - top, 8)
    grad = cairo.LinearGradient(cx - COLUMN_W / 2, 0, cx + COLUMN_W / 2, 0)
    grad.add_color_stop_rgb(0, *rgb(0xFFF3B0))
    grad.add_color_stop_rgb(1, *COLUMN_FILL)
    cr.set_source(grad)
    cr.fill_preserve()
    cr.set_source_rgb(*COLUMN_EDGE)
    cr.set_line_width(1.5)
    cr.stroke()


def draw_inputs(cr):
    """X from the glyph to W, fanning out to every neuron; dotted: the other inputs."""
    wx, wy = W_POINT
    start = (GX + GSIDE + 2, GY + GSIDE / 2)
    others = [((GX + GSIDE + 2, GY + 22), (wx - 6, wy - 46)),
              ((GX + GSIDE + 2, GY + GSIDE - 22), (wx - 6, wy + 46))]
    for (sx, sy), (px, py) in others:
        line_arrow(cr, sx, sy, px, py, FAINT, 1.5, dashed=True, head=False)
        for row, y in enumerate(ROWS):
            if row != ELLIPSIS_ROW:
                line_arrow(cr, px, py, NEURON_X - NEURON_R - 3, y, FAINT, 1.3, dashed=True)
    line_arrow(cr, start[0], start[1], wx, wy, LINE, 2.5, head=False)
    for row, y in enumerate(ROWS):
        if row != ELLIPSIS_ROW:
            angle = math.atan2(y - wy, NEURON_X - wx)
            line_arrow(cr, wx, wy, NEURON_X - NEURON_R * math.cos(angle) - 2,
                       y - NEURON_R * math.sin(angle), LINE, 2)
    cr.set_source_rgb(*LINE)
    cr.arc(wx, wy, 5, 0, 2 * math.pi)
    cr.fill()
    cr.set_source_rgb(*INK)
    font(cr, 26, SERIF, bold=True, italic=True)
    mx = (start[0] + wx) / 2
    my = (start[1] + wy) / 2
    show(cr, "X", mx + 4, my - 12)
    show(cr, "W", wx - 8, wy + 32)


def draw_outputs(cr):
    top, bottom = ROWS[0] - 30, ROWS[-1] + 30
    for cx, heading, values in COLUMNS:
        column(cr, cx, top, bottom)
        cr.set_source_rgb(*INK)
        font(cr, 26 if len(heading) == 1 else 24, SERIF, bold=True, italic=True)
        show(cr, heading, cx, top - 14)
        font(cr, 22, bold=True)
        for y, value in zip(ROWS, values):
            if value is None:
                vertical_dots(cr, cx, y)
            else:
                show_middle(cr, value, cx, y)
    left_of_a = COLUMNS[0][0] - COLUMN_W / 2
    for row, y in enumerate(ROWS):
        if row != ELLIPSIS_ROW:
            neuron(cr, NEURON_X, y)
            line_arrow(cr, NEURON_X + NEURON_R + 3, y, left_of_a - 4, y, LINE, 2)
    vertical_dots(cr, NEURON_X, ROWS[ELLIPSIS_ROW], rgb(0x6E7378), 10, 3)
    cr.set_source_rgb(*INK)
    font(cr, 20, bold=True)
    show_middle(cr, "1024", NEURON_X + 14, ROWS[ELLIPSIS_ROW], anchor="start")


def draw_target(cr):
    """A = the target vector of the letter A."""
    values = ["1", "0", "0", None, "0"]
    step, cx, top = 28, GX + 100, GY + GSIDE + 48
    column(cr, cx, top, top + step * len(values) + 8)
    cr.set_source_rgb(*INK)
    font(cr, 20, bold=True)
    for i, value in enumerate(values):
        y = top + 4 + step * i + step / 2
        if value is None:
            vertical_dots(cr, cx, y, spacing=6, r=1.8)
        else:
            show_middle(cr, value, cx, y)
    font(cr, 30, SERIF, bold=True, italic=True)
    show_middle(cr, "A =", cx - COLUMN_W / 2 - 14, top + (step * len(values) + 8) / 2, anchor="end")


def make_theory():
    surface, cr = new_surface(WIDTH, HEIGHT)
    cr.set_source_rgb(1, 1, 1)
    cr.paint()
    draw_inputs(cr)
    draw_glyph(cr)
    draw_outputs(cr)
    draw_target(cr)
    image = opaque(surface)
    path = os.path.join(HERE, "theory.jpg")
    image.save(path, "JPEG", quality=95, subsampling=0, progressive=False, optimize=False)
    check_baseline_jpeg(path)


def check_baseline_jpeg(path):
    """Insists on a baseline (SOF0) JPEG of three components at the sheet's size."""
    with open(path, "rb") as f:
        data = f.read()
    i = data.index(b"\xff\xc0")
    height, width, components = data[i + 5] << 8 | data[i + 6], data[i + 7] << 8 | data[i + 8], data[i + 9]
    assert (width, height, components) == (WIDTH, HEIGHT, 3), (width, height, components)
    assert b"\xff\xc2" not in data[:i], path
