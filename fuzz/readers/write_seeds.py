"""Writes small valid files to start each reader's fuzzing from, one folder a reader.

Usage: write_seeds.py GIFBUILD OUTDIR

Pillow writes the BMPs and the GIFs of minimum code size 8; giflib's gifbuild writes the GIFs of
smaller code sizes (Pillow always codes at 8 bits). Everything is seeded, so every build writes
the same bytes.
"""
import random
import struct
import subprocess
import sys
from pathlib import Path

from PIL import Image

gifbuild, out = sys.argv[1], Path(sys.argv[2])
rng = random.Random(6)


def folder(name):
    path = out / name
    path.mkdir(parents=True, exist_ok=True)
    return path


def paletted(width, height, colours):
    image = Image.new("P", (width, height))
    image.putpalette([rng.randrange(256) for _ in range(3 * colours)])
    image.putdata([rng.randrange(colours) for _ in range(width * height)])
    return image


def rgba(width, height):
    image = Image.new("RGBA", (width, height))
    image.putdata([tuple(rng.randrange(256) for _ in range(4)) for _ in range(width * height)])
    return image


def bmp8_sixteen_colours(width, height):
    """A bottom-up 8-bit BMP whose colour table has 16 entries (Pillow always writes 256)."""
    table = bytes(rng.randrange(256) for _ in range(64))
    pixels = bytes(rng.randrange(16) for _ in range(width * height))
    offset = 14 + 40 + len(table)
    header = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 16, 0)
    return header + info + table + pixels


def gifbuild_file(width, height, colours):
    """A GIF of `colours` random colours through gifbuild's text form."""
    lines = [f"screen width {width}", f"screen height {height}", f"screen colors {colours}",
             "screen background 0", "screen map"]
    lines += [f"\trgb {rng.randrange(256)} {rng.randrange(256)} {rng.randrange(256)}"
              for _ in range(colours)]
    lines += ["end", "image", f"image bits {width} by {height} hex"]
    for _ in range(height):
        lines.append("".join(f"{rng.randrange(colours):02x}" for _ in range(width)))
    done = subprocess.run([gifbuild], input="\n".join(lines).encode() + b"\n",
                          capture_output=True, check=True)
    return done.stdout


bmp = folder("load_bmp")
for width, height in [(4, 2), (8, 8)]:
    paletted(width, height, 256).save(bmp / f"pillow-{width}x{height}.bmp")
(bmp / "sixteen-colours.bmp").write_bytes(bmp8_sixteen_colours(8, 4))

bmp32 = folder("load_bmp32")
for width, height in [(3, 2), (8, 5)]:
    rgba(width, height).save(bmp32 / f"pillow-{width}x{height}.bmp")
bottom_up = bytearray((bmp32 / "pillow-3x2.bmp").read_bytes())
struct.pack_into("<i", bottom_up, 22, -2)  # the same rows taken as top-down
(bmp32 / "top-down-3x2.bmp").write_bytes(bottom_up)
struct.pack_into("<I", bottom_up, 34, 0)  # a size the reader computes
(bmp32 / "no-size-3x2.bmp").write_bytes(bottom_up)

gif = folder("load_gif")
paletted(16, 8, 256).save(gif / "pillow-16x8.gif", interlace=False)
paletted(40, 30, 16).save(gif / "pillow-40x30.gif", interlace=False)
# The last one fills the code table and clears it.
for colours, (width, height) in [(2, (8, 4)), (4, (16, 8)), (8, (12, 12)), (32, (20, 10)),
                                 (4, (211, 150))]:
    (gif / f"gifbuild-{colours}-{width}x{height}.gif").write_bytes(
        gifbuild_file(width, height, colours))

def packed_codes(m, codes):
    """Codes packed least significant bit first at the widths a GIF decoder expects."""
    clear, width, next_code, after_clear = 1 << m, m + 1, (1 << m) + 2, False
    bits, count = 0, 0
    for code in codes:
        bits |= code << count
        count += width
        if code == clear:
            width, next_code, after_clear = m + 1, clear + 2, True
        elif code != clear + 1:
            if not after_clear and next_code < 4096:
                next_code += 1
                if next_code == 1 << width and width < 12:
                    width += 1
            after_clear = False
    return bits.to_bytes((count + 7) // 8, "little")


def full_table_gif():
    """64 x 64 pixels at minimum code size 2: roots fill the table to its 4096th entry, then
    further 12-bit codes follow with no clear code, as some encoders write them."""
    data = packed_codes(2, [4] + [i % 4 for i in range(4091)] + [6, 4095, 1, 5])
    blocks = b"".join(bytes([len(data[i : i + 255])]) + data[i : i + 255]
                      for i in range(0, len(data), 255))
    screen = struct.pack("<HHBBB", 64, 64, 0x81, 0, 0)
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, 64, 64, 0)
    return b"GIF89a" + screen + bytes(range(12)) + image + b"\x02" + blocks + b"\x00\x3b"


(gif / "full-table-64x64.gif").write_bytes(full_table_gif())

whole = folder("load_file")
(whole / "text").write_bytes(b"plane map\r\n\x1a\x00\xff")
(whole / "picture.bmp").write_bytes((bmp / "pillow-4x2.bmp").read_bytes())
