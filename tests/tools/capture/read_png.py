"""Reads a frame PNG with Pillow and writes its palette (768 bytes) and colour indices (64000
bytes) to OUT; fails unless it is a 320 x 200 indexed picture of 256 entries whose pHYs chunk
shows each pixel 5 wide for 6 tall (4:3):
python3 read_png.py PNG OUT"""
import sys

from PIL import Image

image = Image.open(sys.argv[1])
image.load()
if image.mode != "P" or image.size != (320, 200) or len(image.getpalette()) != 768:
    sys.exit(f"{sys.argv[1]}: {image.mode} {image.size}, {len(image.getpalette())} palette bytes")
if image.info.get("aspect") != (6, 5):
    sys.exit(f"{sys.argv[1]}: pixel aspect {image.info.get('aspect')}, not 6 across for 5 down")
with open(sys.argv[2], "wb") as out:
    out.write(bytes(image.getpalette()))
    out.write(image.tobytes())
