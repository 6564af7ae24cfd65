"""Writes small data files of the demo's layout into a directory, the pictures through Pillow:
python3 write_capture_fixtures.py DIR [--short-map]"""
import sys
from pathlib import Path

from PIL import Image


def picture(path, width, height, pixel):
    image = Image.new("P", (width, height))
    image.putpalette([level for i in range(256) for level in (i, i, i)])
    image.putdata([pixel(x, y) for y in range(height) for x in range(width)])
    image.save(path, "BMP")


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    # Glyph cells: a frame of the code's own index around an empty inside; code 32 blank.
    picture(out / "font3.bmp", 256, 128,
            lambda x, y: 0 if y // 16 * 16 + x // 16 == 32 or (0 < x % 16 < 15 and 0 < y % 16 < 15)
            else y // 16 * 16 + x // 16)
    picture(out / "top.bmp", 8, 8, lambda x, y: 1)
    picture(out / "logo.bmp", 300, 40, lambda x, y: 0 if (x // 4 + y // 4) % 2 else 200 + x % 50)
    picture(out / "tile.bmp", 64, 64, lambda x, y: 1 + (x ^ y))
    picture(out / "skytile.bmp", 256, 256, lambda x, y: (x + y) % 256)
    rows = 170 if "--short-map" in sys.argv else 175
    entries = bytearray()
    for m in range(rows):
        for x in range(320):
            entries += bytes((x % 256, (m * 3) % 256, 255 - m))
    (out / "pisara.dat").write_bytes(bytes(entries))


main()
