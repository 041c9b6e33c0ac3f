#!/usr/bin/python3
"""Draws every picture of the program into the folder of this script.

Run it through make-pictures.sh. Needs Debian's python3-cairo, python3-pil,
python3-numpy, librsvg2-bin and the DejaVu font packages.
"""
import sys

import banners
import buttons
import theory


def main():
    buttons.make_glyph()
    buttons.make_stop()
    buttons.make_ball("ball_blue.bmp", 0xF4FBFF, 0xA3D5FA, 0x5A9EDB)
    buttons.make_ball("ball_green.bmp", 0xF4FFF2, 0xA6E6A0, 0x55AE5A)
    buttons.make_recognize()
    buttons.make_teach()
    theory.make_theory()
    for subtitle, name in banners.SUBTITLES:
        banners.make_banner(subtitle, name)
    banners.make_about_banner()
    banners.make_icon_png()


if __name__ == "__main__":
    sys.exit(main())
