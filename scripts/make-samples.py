#!/usr/bin/python3
"""Makes the sample set in Images/: every capital Russian letter in several fonts.

Each sample is a 32 by 32 bitmap, pure black on pure white, the letter centred
and scaled to fill the square as the initial glyph does, named by its letter:
"Ж_dejavu_serif_bold.bmp". Needs what `scripts/setup.sh art` installs.
"""
import os
import sys
import unicodedata

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "resources"))
from drawing import check_bmp  # noqa: E402

LETTERS = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
SIDE = 32
RENDER_SIZE = 320  # drawn this large, then reduced by averaging
# Every font's letters share one scale, which makes "Н" this many pixels tall,
# so a letter keeps its height among the others. A letter taller than the
# square (descenders, Ё's dots, Й's breve) is reduced to fit; a wider one is
# first narrowed, down to NARROWEST of its width, and only then reduced.
CAP_HEIGHT = 30
NARROWEST = 0.75

FONT_DIR = "/usr/share/fonts/truetype"
STYLES = {  # style name: font file, from Debian's font packages
    "dejavu_sans": "dejavu/DejaVuSans.ttf",
    "dejavu_sans_bold": "dejavu/DejaVuSans-Bold.ttf",
    "dejavu_serif": "dejavu/DejaVuSerif.ttf",
    "dejavu_serif_bold": "dejavu/DejaVuSerif-Bold.ttf",
    "dejavu_mono_bold": "dejavu/DejaVuSansMono-Bold.ttf",
    "liberation_sans_bold": "liberation/LiberationSans-Bold.ttf",
    "liberation_serif": "liberation/LiberationSerif-Regular.ttf",
    "free_sans": "freefont/FreeSans.ttf",
    "free_serif_bold": "freefont/FreeSerifBold.ttf",
    "pt_sans": "paratype/PTS55F.ttf",
    "pt_sans_italic": "paratype/PTS56F.ttf",
    "pt_serif_bold": "paratype/PTF75F.ttf",
}


def coverage(letter, font):
    """The letter's ink as a greyscale image, cropped to its ink."""
    canvas = Image.new("L", (RENDER_SIZE * 2, RENDER_SIZE * 2), 0)
    ImageDraw.Draw(canvas).text((RENDER_SIZE // 2, RENDER_SIZE // 2), letter, fill=255, font=font)
    box = canvas.getbbox()
    if box is None:
        raise SystemExit(f"{font.path}: no ink for {letter}")
    return canvas.crop(box)


def sample(letter, font, font_scale):
    ink = coverage(letter, font)
    scale_y = min(font_scale, SIDE / ink.height)
    scale_x = min(scale_y, SIDE / ink.width)
    if scale_x < NARROWEST * scale_y:
        scale_y = scale_x / NARROWEST
    w = max(1, min(SIDE, round(ink.width * scale_x)))
    h = max(1, min(SIDE, round(ink.height * scale_y)))
    small = ink.resize((w, h), Image.BOX)
    # Black where at least half of the pixel is ink: no grey anywhere.
    black = small.point(lambda v: 255 if v >= 128 else 0)
    out = Image.new("RGB", (SIDE, SIDE), (255, 255, 255))
    out.paste((0, 0, 0), ((SIDE - w) // 2, (SIDE - h) // 2), black)
    return out


def main():
    assert len(LETTERS) == 33
    folder = os.path.join(ROOT, "Images")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".bmp") and name[0] in LETTERS:
            os.remove(os.path.join(folder, name))
    for style, file in STYLES.items():
        font = ImageFont.truetype(os.path.join(FONT_DIR, file), RENDER_SIZE)
        font_scale = CAP_HEIGHT / coverage("Н", font).height
        for letter in LETTERS:
            assert unicodedata.normalize("NFC", letter) == letter
            image = sample(letter, font, font_scale)
            colours = {c for _, c in image.getcolors()}
            assert colours <= {(0, 0, 0), (255, 255, 255)}, (letter, style)
            path = os.path.join(folder, f"{letter}_{style}.bmp")
            image.save(path, "BMP")
            check_bmp(path, (SIDE, SIDE))
    print(f"{len(STYLES) * len(LETTERS)} samples in {folder}")


if __name__ == "__main__":
    sys.exit(main())
