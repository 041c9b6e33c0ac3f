#!/usr/bin/python3
"""Makes the sample set in Images/: every capital Russian letter in several fonts.

Each sample is a 32 by 32 bitmap, pure black on pure white, the letter centred
and scaled to fill the square as the initial glyph does, named by its letter:
"Ж_dejavu_serif_bold.bmp". The held-out fonts go to Images/проверка/печать/ as
drawn and to Images/проверка/штрих/ thinned to one-pixel strokes, where no
teaching run over Images/ finds them. Needs what `scripts/setup.sh art` installs.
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

FONT_DIR = "/usr/share/fonts"
# Taught: every "bmp" entry of Images/. Style name: font file, from Debian's
# font packages (never fonts-urw-base35, nor fonts-uralic, whose faces are
# drawn after the same designs).
STYLES = {
    "dejavu_sans": "truetype/dejavu/DejaVuSans.ttf",
    "dejavu_sans_bold": "truetype/dejavu/DejaVuSans-Bold.ttf",
    "dejavu_sans_condensed": "truetype/dejavu/DejaVuSansCondensed.ttf",
    "dejavu_sans_extralight": "truetype/dejavu/DejaVuSans-ExtraLight.ttf",
    "dejavu_serif": "truetype/dejavu/DejaVuSerif.ttf",
    "dejavu_serif_bold": "truetype/dejavu/DejaVuSerif-Bold.ttf",
    "dejavu_serif_italic": "truetype/dejavu/DejaVuSerif-Italic.ttf",
    "dejavu_mono_bold": "truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "liberation_sans_bold": "truetype/liberation/LiberationSans-Bold.ttf",
    "liberation_sans_narrow": "truetype/liberation/LiberationSansNarrow-Regular.ttf",
    "liberation_serif": "truetype/liberation/LiberationSerif-Regular.ttf",
    "liberation_serif_italic": "truetype/liberation/LiberationSerif-Italic.ttf",
    "liberation_mono": "truetype/liberation/LiberationMono-Regular.ttf",
    "free_sans": "truetype/freefont/FreeSans.ttf",
    "free_sans_bold_oblique": "truetype/freefont/FreeSansBoldOblique.ttf",
    "free_serif_bold": "truetype/freefont/FreeSerifBold.ttf",
    "free_serif_italic": "truetype/freefont/FreeSerifItalic.ttf",
    "free_mono": "truetype/freefont/FreeMono.ttf",
    "pt_sans": "truetype/paratype/PTS55F.ttf",
    "pt_sans_italic": "truetype/paratype/PTS56F.ttf",
    "pt_sans_narrow_bold": "truetype/paratype/PTN77F.ttf",
    "pt_sans_caption": "truetype/paratype/PTC55F.ttf",
    "pt_serif_bold": "truetype/paratype/PTF75F.ttf",
    "pt_serif_italic": "truetype/paratype/PTF56F.ttf",
    "pt_mono": "truetype/paratype/PTM55F.ttf",
    "cmu_serif": "truetype/cmu/cmunrm.ttf",
    "cmu_sans": "truetype/cmu/cmunss.ttf",
    "cmu_typewriter": "truetype/cmu/cmuntt.ttf",
    "cmu_italic": "truetype/cmu/cmunti.ttf",
    "old_standard": "truetype/fonts-oldstandard/OldStandard-Regular.ttf",
    "eb_garamond": "opentype/ebgaramond/EBGaramond12-Regular.otf",
    "stix_bold": "opentype/stix/STIXGeneral-Bold.otf",
    "doulos": "truetype/doulos/DoulosSIL-Regular.ttf",
    "carlito": "truetype/crosextra/Carlito-Regular.ttf",
    "noto_sans_mono_bold": "truetype/noto/NotoSansMono-Bold.ttf",
    "stix_italic": "opentype/stix/STIXGeneral-Italic.otf",
    "cantarell_bold": "opentype/cantarell/Cantarell-Bold.otf",
    "jura": "opentype/jura/Jura-Regular.otf",
    "yanone_kaffeesatz": "opentype/yanone-kaffeesatz/YanoneKaffeesatz-Regular.otf",
    "go": "fonts-go/Go-Regular.ttf",
    "go_mono_bold": "fonts-go/Go-Mono-Bold.ttf",
    "hack": "truetype/hack/Hack-Regular.ttf",
    "jetbrains_mono_italic": "truetype/jetbrains-mono/JetBrainsMono-Italic.ttf",
    "mononoki_bold": "truetype/mononoki/mononoki-Bold.ttf",
    "anonymous_pro": "truetype/anonymous-pro/Anonymous Pro.ttf",
    "andika": "truetype/andika/Andika-Regular.ttf",
    "steve_hand": "truetype/sjfonts/SteveHand.ttf",
}
# Held out: never taught, for measuring what teaching gives on fonts it has
# not seen. Each is shipped in print form (печать/) and thinned to strokes
# one pixel wide (штрих/), under the same names.
HELD_OUT = {
    "open_sans": "truetype/open-sans/OpenSans-Regular.ttf",
    "libertine_bold": "opentype/linux-libertine/LinLibertine_RB.otf",
    "charis_italic": "truetype/charis/CharisSIL-Italic.ttf",
    "fira_code": "truetype/firacode/FiraCode-Regular.ttf",
    "comfortaa": "truetype/comfortaa/Comfortaa-Regular.ttf",
    "roboto_condensed_bold": "truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
}
HELD_OUT_DIR = "проверка"
PRINT_DIR = "печать"
STROKE_DIR = "штрих"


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


def thinned(image):
    """The black strokes of a black-on-white image thinned to one pixel
    (Zhang and Suen's two subiterations, repeated until nothing changes)."""
    ink = [[image.getpixel((x, y)) == (0, 0, 0) for x in range(SIDE)] for y in range(SIDE)]

    def at(x, y):
        return 0 <= x < SIDE and 0 <= y < SIDE and ink[y][x]

    changed = True
    while changed:
        changed = False
        for step in (0, 1):
            drop = []
            for y in range(SIDE):
                for x in range(SIDE):
                    if not ink[y][x]:
                        continue
                    # P2..P9 clockwise from north.
                    p = [at(x, y - 1), at(x + 1, y - 1), at(x + 1, y), at(x + 1, y + 1),
                         at(x, y + 1), at(x - 1, y + 1), at(x - 1, y), at(x - 1, y - 1)]
                    b = sum(p)
                    a = sum(1 for i in range(8) if not p[i] and p[(i + 1) % 8])
                    if step == 0:
                        side = not (p[0] and p[2] and p[4]) and not (p[2] and p[4] and p[6])
                    else:
                        side = not (p[0] and p[2] and p[6]) and not (p[0] and p[4] and p[6])
                    if 2 <= b <= 6 and a == 1 and side:
                        drop.append((x, y))
            for x, y in drop:
                ink[y][x] = False
            changed = changed or bool(drop)
    out = Image.new("RGB", (SIDE, SIDE), (255, 255, 255))
    for y in range(SIDE):
        for x in range(SIDE):
            if ink[y][x]:
                out.putpixel((x, y), (0, 0, 0))
    return out


def save(image, path):
    colours = {c for _, c in image.getcolors()}
    assert colours <= {(0, 0, 0), (255, 255, 255)}, path
    image.save(path, "BMP")
    check_bmp(path, (SIDE, SIDE))


def font_samples(file):
    """Each letter of the font as a sample; refuses a font that lacks one."""
    font = ImageFont.truetype(os.path.join(FONT_DIR, file), RENDER_SIZE)
    missing = bytes(font.getmask("\uE000"))
    font_scale = CAP_HEIGHT / coverage("Н", font).height
    for letter in LETTERS:
        assert unicodedata.normalize("NFC", letter) == letter
        if bytes(font.getmask(letter)) == missing:
            raise SystemExit(f"{file}: no {letter}")
        yield letter, sample(letter, font, font_scale)


def clear(folder):
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.endswith(".bmp") and name[0] in LETTERS:
            os.remove(os.path.join(folder, name))


def main():
    assert len(LETTERS) == 33
    assert not set(STYLES) & set(HELD_OUT)
    folder = os.path.join(ROOT, "Images")
    printed = os.path.join(folder, HELD_OUT_DIR, PRINT_DIR)
    strokes = os.path.join(folder, HELD_OUT_DIR, STROKE_DIR)
    for f in (folder, printed, strokes):
        clear(f)
    for style, file in STYLES.items():
        for letter, image in font_samples(file):
            save(image, os.path.join(folder, f"{letter}_{style}.bmp"))
    for style, file in HELD_OUT.items():
        for letter, image in font_samples(file):
            save(image, os.path.join(printed, f"{letter}_{style}.bmp"))
            save(thinned(image), os.path.join(strokes, f"{letter}_{style}.bmp"))
    print(f"{len(STYLES) * len(LETTERS)} samples in {folder}, "
          f"{len(HELD_OUT) * len(LETTERS)} in each of {printed} and {strokes}")

if __name__ == "__main__":
    sys.exit(main())
