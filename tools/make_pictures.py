#!/usr/bin/env python3
"""Writes the small fixture pictures of the picture tests.

Every file is built here byte by byte (no image library), so the pixel
values the tests expect are exactly the ones written below. Run from the
repository root:

    tools/make_pictures.py [OUTPUT_FOLDER]

The default folder is world/testgames/pictures/game, where the committed
copies live; the unit tests read them from there.
"""
import os
import struct
import sys
import zlib

OUT = sys.argv[1] if len(sys.argv) > 1 else "world/testgames/pictures/game"

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
MAGENTA, WHITE, BLACK = (255, 0, 255), (255, 255, 255), (0, 0, 0)


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


# --- PNG ---------------------------------------------------------------------

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour_type, rows, extra=b""):
    """rows: one list of samples per row (already per channel)."""
    raw = b""
    for row in rows:
        raw += b"\x00"  # filter: none
        if depth == 16:
            raw += b"".join(struct.pack(">H", s) for s in row)
        elif depth == 8:
            raw += bytes(row)
        else:  # pack low-depth samples, first sample in the high bits
            per_byte = 8 // depth
            packed = bytearray()
            for i in range(0, len(row), per_byte):
                byte = 0
                group = row[i:i + per_byte]
                for k in range(per_byte):
                    byte = (byte << depth) | (group[k] if k < len(group) else 0)
                packed.append(byte)
            raw += bytes(packed)
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def png_interlaced(width, height, rows):
    """8-bit RGBA with Adam7 interlacing; rows: lists of (r, g, b, a)."""
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    raw = b""
    for x0, y0, dx, dy in passes:
        if x0 >= width or y0 >= height:
            continue  # an empty pass is left out
        for y in range(y0, height, dy):
            raw += b"\x00" + bytes(flat(rows[y][x] for x in range(x0, width, dx)))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 1)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def flat(pixels):
    return [s for p in pixels for s in p]


# 4 x 1 RGBA: opaque black, alpha 127 over black, alpha 0, alpha 200 orange.
# After the alpha is inverted these are 0, 128, 255 and 55.
RGBA_ROW = [(0, 0, 0, 255), (0, 0, 0, 127), (10, 20, 30, 0), (200, 100, 50, 200)]

# 100 x 50 red door with a magenta window at 40..59 x 20..29.
def door_pixels():
    rows = []
    for y in range(50):
        row = []
        for x in range(100):
            row.append(MAGENTA if 40 <= x < 60 and 20 <= y < 30 else RED)
        rows.append(flat(row))
    return rows


def jpeg_blocks(blocks):
    """A 16 x 16 baseline JPEG of four solid 8 x 8 blocks (row-major colours).

    With every quantiser 1 a solid block has only its DC coefficient,
    8 x (value - 128), so no DCT is needed and the decoder gives back the
    block's colour up to the colour conversion's rounding."""
    def ycc(rgb):
        r, g, b = rgb
        y = 0.299 * r + 0.587 * g + 0.114 * b
        cb = 128 - 0.168736 * r - 0.331264 * g + 0.5 * b
        cr = 128 + 0.5 * r - 0.418688 * g - 0.081312 * b
        return [max(0, min(255, int(round(v)))) for v in (y, cb, cr)]

    dc_bits = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
    dc_vals = list(range(12))
    codes, code, k = {}, 0, 0
    for length in range(1, 17):
        for _ in range(dc_bits[length - 1]):
            codes[dc_vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    ac_bits = [1] + [0] * 15  # one code "0": end of block
    bits = []

    def put(value, length):
        for i in range(length - 1, -1, -1):
            bits.append((value >> i) & 1)

    pred = [0, 0, 0]
    for colour in blocks:
        for comp, v in enumerate(ycc(colour)):
            dc = 8 * (v - 128)
            diff = dc - pred[comp]
            pred[comp] = dc
            size = abs(diff).bit_length()
            put(*codes[size])
            if size:
                put(diff if diff >= 0 else diff + (1 << size) - 1, size)
            put(0, 1)  # end of block
    while len(bits) % 8:
        bits.append(1)
    data = bytearray()
    for i in range(0, len(bits), 8):
        byte = int("".join(map(str, bits[i:i + 8])), 2)
        data.append(byte)
        if byte == 0xFF:
            data.append(0)

    def marker(code, payload):
        return b"\xff" + bytes([code]) + struct.pack(">H", len(payload) + 2) + payload

    out = b"\xff\xd8"
    out += marker(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += marker(0xDB, b"\x00" + b"\x01" * 64)
    out += marker(0xC0, struct.pack(">BHHB", 8, 16, 16, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    out += marker(0xC4, b"\x00" + bytes(dc_bits) + bytes(dc_vals))
    out += marker(0xC4, b"\x10" + bytes(ac_bits) + b"\x00")
    out += marker(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00")
    return out + bytes(data) + b"\xff\xd9"


def bmp(width, height, pixel):
    """24-bit Windows bitmap; pixel(x, y) gives (r, g, b) from the top."""
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in range(height - 1, -1, -1):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\x00" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 54) + header + rows


def gif(width, height, frames, palette):
    """GIF with one image per frame (each a list of palette indices).

    The pixels are coded with a clear code before every index, so the code
    table never grows and no compression is needed."""
    out = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x91, 0, 0)
    out += b"".join(bytes(c) for c in palette)
    for indices in frames:
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02"
        codes = []
        for i in indices:
            codes += [4, i]
        codes.append(5)
        acc, nbits, data = 0, 0, bytearray()
        for c in codes:
            acc |= c << nbits
            nbits += 3
            while nbits >= 8:
                data.append(acc & 0xFF)
                acc >>= 8
                nbits -= 8
        if nbits:
            data.append(acc & 0xFF)
        for i in range(0, len(data), 255):
            block = data[i:i + 255]
            out += bytes([len(block)]) + bytes(block)
        out += b"\x00"
    return out + b"\x3b"


def main():
    os.makedirs(OUT, exist_ok=True)
    # Colour with alpha: the blend values.
    write("alfa.png", png(4, 1, 8, 6, [flat(RGBA_ROW)]))
    # The same pixels and one opaque blue, interlaced.
    write("entrelacada.png", png_interlaced(5, 1, [RGBA_ROW + [(0, 0, 255, 255)]]))
    # Palette with a transparency chunk: red opaque, green transparent,
    # magenta without an entry (opaque).
    plte = chunk(b"PLTE", bytes(RED + GREEN + MAGENTA))
    trns = chunk(b"tRNS", bytes([255, 0]))
    write("paleta.png", png(3, 1, 8, 3, [[0, 1, 2]], plte + trns))
    # A 2-bit palette: packed pixels.
    write("paleta2.png", png(5, 1, 2, 3, [[2, 1, 0, 1, 2]], plte))
    # Grey: 8-bit, 2-bit, with alpha, 16-bit.
    write("cinza.png", png(3, 1, 8, 0, [[0, 100, 255]]))
    write("cinza2.png", png(4, 1, 2, 0, [[0, 1, 2, 3]]))
    write("cinzalfa.png", png(2, 1, 8, 4, [[60, 255, 60, 0]]))
    # 16-bit RGB and 16-bit grey with alpha.
    write("rgb16.png", png(2, 1, 16, 2, [[0xFFFF, 0x8080, 0x0000, 0x1234, 0x5678, 0x9ABC]]))
    write("cinza16.png", png(1, 1, 16, 4, [[0x4000, 0x7F7F]]))
    # The door: a plain RGB picture with a magenta window.
    door = png(100, 50, 8, 2, door_pixels())
    write("porta.png", door)
    # Broken PNGs: cut in the middle of the pixel data; pixel data garbled
    # (right checksums, so only the decoder notices); no PNG at all.
    write("cortada.png", door[:len(door) // 2])
    bad = zlib.compress(b"\x00" * 10, 9)[:-4] + b"\xde\xad\xbe\xef"
    ihdr = struct.pack(">IIBBBBB", 100, 50, 8, 2, 0, 0, 0)
    write("estragada.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", bad) +
          chunk(b"IEND", b""))
    write("texto.png", b"isto nao e uma figura\r\n")
    # JPEG: red, green / blue, white blocks.
    write("sala.jpg", jpeg_blocks([RED, GREEN, BLUE, WHITE]))
    # BMP: 8 x 4, left half blue, right half magenta.
    write("porta.bmp", bmp(8, 4, lambda x, y: BLUE if x < 4 else MAGENTA))
    # The overlay: 10 x 10 green square with a magenta centre.
    write("hud.bmp", bmp(10, 10, lambda x, y: MAGENTA if 3 <= x < 7 and 3 <= y < 7 else GREEN))
    # A window background: 900 x 420, dark blue.
    write("fundo.png", png(900, 420, 8, 2, [flat([(16, 32, 64)] * 900)] * 420))
    # GIF with two images: green, then blue.
    write("anim.gif", gif(4, 4, [[1] * 16, [2] * 16], [BLACK, GREEN, BLUE, WHITE]))


if __name__ == "__main__":
    main()
