"""The initial glyph and the five button pictures."""
import math

import cairo
from PIL import Image

from drawing import (BUTTON_FACE, GLYPH_BLACK_COUNT, PAPER, SANS, arrow, ball, draw_cells,
                     flatten, glyph_black, new_surface, rgb, rounded_rect, save_bmp,
                     save_button_bmp, text_centred)


def make_glyph():
    image = Image.new("RGB", (32, 32), (255, 255, 255))
    for x, y in glyph_black():
        image.putpixel((x, y), (0, 0, 0))
    pixels = list(image.getdata())
    assert pixels.count((0, 0, 0)) == GLYPH_BLACK_COUNT
    assert pixels.count((255, 255, 255)) == 32 * 32 - GLYPH_BLACK_COUNT
    save_bmp(image, "glyph.bmp", (32, 32))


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

