"""Writes 8-bit BMP pictures of the sizes the demo must refuse, named NAME-WxH.bmp, into DIR."""
import sys
from pathlib import Path

from PIL import Image

SIZES = {
    "font3": [(252, 128), (260, 128), (256, 124)],
    "logo": [(296, 100), (300, 196)],
    "tile": [(60, 64), (64, 60)],
    "skytile": [(252, 256), (256, 252)],
}

out = Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
for name, sizes in SIZES.items():
    for width, height in sizes:
        picture = Image.new("P", (width, height), 7)
        picture.putpalette([level for i in range(256) for level in (i, i, i)])
        picture.save(out / f"{name}-{width}x{height}.bmp")
