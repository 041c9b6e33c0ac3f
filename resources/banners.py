"""The main window's banner, the About window's banner, and the icon's PNGs."""
import math
import os
import subprocess
import tempfile

import cairo

from drawing import HERE, new_surface, opaque, rgb, rounded_rect, save_bmp

TITLE_FONT = "PT Sans"
ICON_SVG = os.path.join(HERE, "velmikocr.svg")


def render_svg(path, size, out):
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), path, "-o", out], check=True)


def icon_surface(size):
    with tempfile.TemporaryDirectory() as tmp:
        png = os.path.join(tmp, "icon.png")
        render_svg(ICON_SVG, size, png)
        return cairo.ImageSurface.create_from_png(png)


def green_band(cr, w, h):
    grad = cairo.LinearGradient(0, 0, 0, h)
    grad.add_color_stop_rgb(0, *rgb(0x4CB85A))
    grad.add_color_stop_rgb(0.55, *rgb(0x2E8B3A))
    grad.add_color_stop_rgb(1, *rgb(0x1E6E2A))
    cr.rectangle(0, 0, w, h)
    cr.set_source(grad)
    cr.fill()
    cr.rectangle(0, 0, w, 1)
    cr.set_source_rgba(1, 1, 1, 0.35)
    cr.fill()


def network_pattern(cr, x0, x1, h):
    """Faint layers of nodes joined by links, to the right of the name."""
    layers = []
    x = x0
    counts = [3, 5, 4, 5, 3, 4]
    for i, count in enumerate(counts):
        layers.append([(x, h * (j + 1) / (count + 1)) for j in range(count)])
        x += (x1 - x0) / (len(counts) - 1)
    cr.set_line_width(1)
    cr.set_source_rgba(1, 1, 1, 0.16)
    for left, right in zip(layers, layers[1:]):
        for a in left:
            for b in right:
                cr.move_to(*a)
                cr.line_to(*b)
    cr.stroke()
    cr.set_source_rgba(1, 1, 1, 0.32)
    for layer in layers:
        for nx, ny in layer:
            cr.arc(nx, ny, 3.2, 0, 2 * math.pi)
            cr.fill()


def name_text(cr, x, baseline, size):
    """ "Velmik" in white and "OCR" in light yellow, with a soft shadow; returns the end x."""
    cr.select_font_face(TITLE_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    cr.set_font_size(size)
    parts = [("Velmik ", (1, 1, 1)), ("OCR", rgb(0xFFE680))]
    for dx, dy, alpha in ((1.5, 1.5, 0.35), (0, 0, 1)):
        px = x
        for text, colour in parts:
            cr.move_to(px + dx, baseline + dy)
            cr.set_source_rgba(*((0, 0.15, 0) if alpha < 1 else colour), alpha)
            cr.show_text(text)
            px += cr.text_extents(text)[4]
    return px


def paint_logo(cr, size, x, y):
    """The icon, lifted off the band by a soft shadow."""
    corner = size * 44 / 256
    for grow, alpha in ((1.5, 0.10), (0.5, 0.18)):
        rounded_rect(cr, x + 1.5 - grow, y + 2 - grow, size + 2 * grow, size + 2 * grow, corner + grow)
        cr.set_source_rgba(0, 0.1, 0, alpha)
        cr.fill()
    cr.set_source_surface(icon_surface(size), x, y)
    cr.paint()


# The banner's subtitle in each language of the interface, and its file.
SUBTITLES = (("нейронная сеть учится узнавать буквы", "banner.bmp"),
             ("a neural network learns to read letters", "banner_en.bmp"))


def make_banner(subtitle="нейронная сеть учится узнавать буквы", name="banner.bmp"):
    w, h = 781, 67
    surface, cr = new_surface(w, h)
    green_band(cr, w, h)
    network_pattern(cr, 612, 760, 65)
    paint_logo(cr, 51, 14, 7)
    end = name_text(cr, 78, 46, 38)
    cr.select_font_face(TITLE_FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    cr.set_font_size(17)
    cr.set_source_rgba(1, 1, 1, 0.9)
    cr.move_to(end + 22, 45)
    cr.show_text(subtitle)
    save_bmp(opaque(surface), name, (w, h))


def make_about_banner():
    w, h = 287, 33
    surface, cr = new_surface(w, h)
    green_band(cr, w, h)
    paint_logo(cr, 25, 6, 4)
    name_text(cr, 38, 24, 21)
    save_bmp(opaque(surface), "about_banner.bmp", (w, h))


# velmikocr.png serves as the 256-pixel size.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128)


def make_icon_png():
    render_svg(ICON_SVG, 256, os.path.join(HERE, "velmikocr.png"))
    # The sizes a desktop's hicolor theme looks for, installed beside the SVG.
    os.makedirs(os.path.join(HERE, "icons"), exist_ok=True)
    for size in ICON_SIZES:
        render_svg(ICON_SVG, size, os.path.join(HERE, "icons", f"{size}.png"))
