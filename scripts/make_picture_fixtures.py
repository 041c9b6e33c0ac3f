#!/usr/bin/python3
"""Writes the picture fixtures in tests/data/pictures.

Every BMP variant the decoder reads is written here byte by byte, with the
pixels it must decode to beside it as a PPM (P6) file: known by construction,
not by another decoder. JPEG and icon files come from ImageMagick, metafiles
are written byte by byte. Run it again after changing it; the output is
deterministic.
"""
import os
import struct
import subprocess
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "pictures")
W, H = 13, 7  # an odd width, so that rows of every depth need padding


def palette(n):
    return [((i * 67 + 13) % 256, (i * 151 + 29) % 256, (i * 23 + 200) % 256) for i in range(n)]


def widen(v, bits):
    """A channel of `bits` bits widened to 8 by repeating its bits."""
    if bits >= 8:
        return v >> (bits - 8)
    out, have = v << (8 - bits), bits
    while have < 8:
        out |= out >> have
        have *= 2
    return out & 0xFF


def write_ppm(name, rows):
    with open(os.path.join(OUT, name + ".ppm"), "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (len(rows[0]), len(rows)))
        for row in rows:
            for r, g, b in row:
                f.write(bytes((r, g, b)))


def pack_indices(row, bits):
    out, acc, n = bytearray(), 0, 0
    for v in row:
        acc = (acc << bits) | v
        n += bits
        if n == 8:
            out.append(acc)
            acc, n = 0, 0
    if n:
        out.append(acc << (8 - n))
    return bytes(out)


def info_header(size, width, height, bits, compression, image_size, colours_used, masks):
    h = struct.pack("<IiiHHIIiiII", size, width, height, 1, bits, compression, image_size,
                    2835, 2835, colours_used, 0)
    if size >= 52:
        m = list(masks or (0, 0, 0)) + [0]
        h += struct.pack("<III", *m[:3])
    if size >= 56:
        h += struct.pack("<I", m[3])
    if size >= 108:
        h += struct.pack("<I", 0x73524742) + bytes(36) + bytes(12)  # sRGB, endpoints, gamma
    if size >= 124:
        h += struct.pack("<IIII", 4, 0, 0, 0)  # intent, profile data, size, reserved
    assert len(h) == size, (size, len(h))
    return h


def write_bmp(name, header_size, bits, data_rows, pal=None, compression=0, top_down=False,
              masks=None, colours_used=0, pixel_data=None):
    """data_rows: packed rows, top row first; pixel_data replaces them (RLE)."""
    if pixel_data is None:
        stride = (W * bits + 31) // 32 * 4
        order = data_rows if top_down else data_rows[::-1]
        pixel_data = b"".join(r + bytes(stride - len(r)) for r in order)
    if header_size == 12:
        header = struct.pack("<IHHHH", 12, W, H, 1, bits)
        table = b"".join(bytes((b, g, r)) for r, g, b in (pal or []))
    else:
        header = info_header(header_size, W, -H if top_down else H, bits, compression,
                             len(pixel_data), colours_used, masks)
        table = b"".join(bytes((b, g, r, 0)) for r, g, b in (pal or []))
        if header_size == 40 and compression == 3:
            header += struct.pack("<III", *masks)
    offset = 14 + len(header) + len(table)
    data = b"BM" + struct.pack("<IHHI", offset + len(pixel_data), 0, 0, offset) + header + table + pixel_data
    with open(os.path.join(OUT, name + ".bmp"), "wb") as f:
        f.write(data)


def indexed(name, header_size, bits, colours=None, top_down=False):
    n = colours or (1 << bits)
    pal = palette(n)
    idx = [[(x * 5 + y * 3 + x * y) % n for x in range(W)] for y in range(H)]
    write_bmp(name, header_size, bits, [pack_indices(r, bits) for r in idx], pal,
              top_down=top_down, colours_used=colours or 0)
    write_ppm(name, [[pal[i] for i in r] for r in idx])


def rgb_pattern():
    return [[((x * 41 + y * 7) % 256, (y * 37 + x * 3) % 256, (x * y * 11 + 5) % 256)
             for x in range(W)] for y in range(H)]


def truecolour(name, header_size, bits, top_down=False, masks=None):
    """24 bits, or 32 plain or with 8-bit masks."""
    px = rgb_pattern()
    rows = []
    for row in px:
        if bits == 24:
            rows.append(b"".join(bytes((b, g, r)) for r, g, b in row))
        elif masks is None:
            rows.append(b"".join(bytes((b, g, r, 0x5A)) for r, g, b in row))
        else:
            shifts = [(m & -m).bit_length() - 1 for m in masks]
            rows.append(b"".join(struct.pack("<I", (r << shifts[0]) | (g << shifts[1]) | (b << shifts[2]))
                                 for r, g, b in row))
    write_bmp(name, header_size, bits, rows, compression=3 if masks else 0, top_down=top_down,
              masks=masks)
    write_ppm(name, px)


def sixteen(name, header_size, masks=None):
    m = masks or (0x7C00, 0x03E0, 0x001F)
    shifts = [(v & -v).bit_length() - 1 for v in m]
    widths = [bin(v).count("1") for v in m]
    vals = [[((x * 5 + y) % (1 << widths[0]), (x * 9 + y * 4) % (1 << widths[1]), (x + y * 7) % (1 << widths[2]))
             for x in range(W)] for y in range(H)]
    vals[0][0] = tuple((1 << w) - 1 for w in widths)  # a full channel must come out as 255
    rows = [b"".join(struct.pack("<H", (r << shifts[0]) | (g << shifts[1]) | (b << shifts[2])) for r, g, b in row)
            for row in vals]
    write_bmp(name, header_size, 16, rows, compression=3 if masks else 0, masks=masks)
    write_ppm(name, [[tuple(widen(c, w) for c, w in zip(p, widths)) for p in row] for row in vals])


def rle_encode_row(row, four):
    """Runs of two or more, absolute stretches of three or more."""
    out, x = bytearray(), 0
    while x < len(row):
        run = 1
        while x + run < len(row) and row[x + run] == row[x] and run < 255:
            run += 1
        if run >= 2:
            out += bytes((run, row[x] * 17 if four else row[x]))
            x += run
            continue
        end = x + 1
        while end < len(row) and (end + 1 >= len(row) or row[end + 1] != row[end]) and end - x < 255:
            end += 1
        stretch = row[x:end]
        if len(stretch) < 3:
            for v in stretch:
                out += bytes((1, v * 17 if four else v))
        else:
            body = pack_indices(stretch, 4) if four else bytes(stretch)
            out += bytes((0, len(stretch))) + body + bytes(len(body) % 2)
        x = end
    return bytes(out)


def rle(name, four, with_delta=False):
    bits = 4 if four else 8
    n = 16 if four else 40
    pal = palette(n)
    idx = [[((x // 3) * 7 + y * 5) % n if (x + y) % 4 else (x * 3 + y) % n for x in range(W)] for y in range(H)]
    data = bytearray()
    bottom_up = idx[::-1]
    for r, row in enumerate(bottom_up):
        if with_delta and r == 2:
            # Four pixels, then move 5 right and 2 up; the pixels passed over keep index 0.
            data += rle_encode_row(row[:4], four) + bytes((0, 2, 5, 2))
            skipped_to = 9
            data += rle_encode_row(bottom_up[4][skipped_to:], four)
            for i in range(4, W):
                row[i] = -1
            for i in range(W):
                bottom_up[3][i] = -1
            for i in range(skipped_to):
                bottom_up[4][i] = -1
            data += bytes((0, 0))
            continue
        if with_delta and r in (3, 4):
            continue
        data += rle_encode_row(row, four)
        data += bytes((0, 1)) if r == H - 1 else bytes((0, 0))
    write_bmp(name, 40, bits, None, pal, compression=2 if four else 1, colours_used=n, pixel_data=bytes(data))
    write_ppm(name, [[pal[max(i, 0)] for i in r] for r in bottom_up[::-1]])


def jpegs():
    src = os.path.join(OUT, "jpeg_source.ppm")
    w, h = 40, 24
    with open(src, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        for y in range(h):
            for x in range(w):
                f.write(bytes(((x * 6) % 256, (y * 10) % 256, ((x + y) * 4) % 256)))
    variants = {
        "baseline_colour.jpg": ["-quality", "92"],
        "progressive_colour.jpg": ["-quality", "92", "-interlace", "Plane"],
        "baseline_grey.jpg": ["-colorspace", "Gray", "-quality", "92"],
        "progressive_grey.jpg": ["-colorspace", "Gray", "-quality", "92", "-interlace", "Plane"],
        "cmyk.jpg": ["-colorspace", "CMYK", "-quality", "92"],
    }
    for out, args in variants.items():
        subprocess.run(["convert", src, "-strip", *args, os.path.join(OUT, out)], check=True)
    subprocess.run(["convert", src, "-resize", "16x16!", os.path.join(OUT, "icon.ico")], check=True)
    os.remove(src)


def metafiles():
    # A placeable Windows metafile of 2 by 1 inches (96 dpi: 192 by 96) with only its end record.
    body = struct.pack("<HHHIHIH", 1, 9, 0x300, 12, 0, 3, 0) + struct.pack("<IH", 3, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 2880, 1440, 1440, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    with open(os.path.join(OUT, "drawing.wmf"), "wb") as f:
        f.write(placeable + struct.pack("<H", checksum) + body)
    # An enhanced metafile whose frame is 50.8 by 25.4 mm (192 by 96 pixels).
    header = struct.pack("<II4i4iIIIIHHIIIii", 1, 88, 0, 0, 191, 95, 0, 0, 5080, 2540,
                         0x464D4520, 0x10000, 108, 2, 0, 0, 0, 0, 0, 1920, 1080)
    header += struct.pack("<ii", 508, 285)
    eof = struct.pack("<IIIII", 14, 20, 0, 16, 20)
    with open(os.path.join(OUT, "drawing.emf"), "wb") as f:
        f.write(header + eof)


def main():
    os.makedirs(OUT, exist_ok=True)
    indexed("core_1bit", 12, 1)
    indexed("core_4bit", 12, 4)
    indexed("core_8bit", 12, 8)
    truecolour("core_24bit", 12, 24)
    indexed("info_1bit", 40, 1)
    indexed("info_4bit", 40, 4)
    indexed("info_8bit", 40, 8)
    indexed("info_8bit_40colours", 40, 8, colours=40)
    sixteen("info_16bit_555", 40)
    sixteen("info_16bit_565", 40, (0xF800, 0x07E0, 0x001F))
    truecolour("info_24bit", 40, 24)
    truecolour("info_24bit_topdown", 40, 24, top_down=True)
    truecolour("info_32bit", 40, 32)
    truecolour("info_32bit_bitfields", 40, 32, masks=(0xFF000000, 0x00FF0000, 0x0000FF00))
    rle("info_rle8", four=False)
    rle("info_rle4", four=True)
    rle("info_rle8_delta", four=False, with_delta=True)
    sixteen("v4_16bit_565", 108, (0xF800, 0x07E0, 0x001F))
    truecolour("v4_24bit", 108, 24)
    truecolour("v5_32bit_bitfields", 124, 32, masks=(0x0000FF00, 0x00FF0000, 0xFF000000))
    indexed("v5_8bit_topdown", 124, 8, top_down=True)
    indexed("v5_4bit_topdown", 124, 4, top_down=True)
    jpegs()
    metafiles()


if __name__ == "__main__":
    sys.exit(main())
