"""Writes BMP files with real encoders (Pillow, ImageMagick) for the 8-bit reader's tests.

Usage: encode_bmps.py CONVERT OUTDIR

Every NAME.bmp the reader should read comes with NAME.expect, the encoder's own view of the
picture: width, height and colour count (32-bit little-endian each), the colour indices top row
first, then the colour table as 8-bit red, green, blue for that many entries.
"""
import random
import struct
import subprocess
import sys

from PIL import Image

convert, out = sys.argv[1], sys.argv[2]
rng = random.Random(1995)


def write_expect(name, image, colours):
    palette = image.getpalette()[: 3 * colours]
    with open(f"{out}/{name}.expect", "wb") as f:
        f.write(struct.pack("<III", image.width, image.height, colours))
        f.write(bytes(image.getdata()))
        f.write(bytes(palette))


def random_paletted(width, height, colours):
    image = Image.new("P", (width, height))
    image.putpalette([rng.randrange(256) for _ in range(3 * colours)])
    image.putdata([rng.randrange(colours) for _ in range(width * height)])
    return image


def pillow(name, width, height, colours):
    """An 8-bit picture saved by Pillow; the indices it was given are its view."""
    image = random_paletted(width, height, colours)
    image.save(f"{out}/{name}.bmp")
    write_expect(name, image, colours)


def distinct_colours_png(name, width, height, colours):
    """An RGB picture using `colours` distinct colours, for ImageMagick to turn into a palette."""
    table = [((k * 37) % 256, (k * 91) % 256, (k * 53 + 7) % 256) for k in range(colours)]
    assert len(set(table)) == colours
    data = [table[i % colours] for i in range(width * height)]
    rng.shuffle(data)
    image = Image.new("RGB", (width, height))
    image.putdata(data)
    path = f"{out}/{name}.png"
    image.save(path)
    return path, image


def magick(source, name, *options, prefix="BMP3:"):
    """ImageMagick's paletted BMP of `source`; BMP3: asks for the 40-byte info header."""
    path = f"{out}/{name}.bmp"
    subprocess.run([convert, source, "-type", "Palette", *options, prefix + path], check=True)
    return path


# Read by the reader.
pillow("pillow_64x48", 64, 48, 256)
pillow("pillow_16_colours", 8, 4, 16)  # colours-used 16, pixels from offset 118
pillow("pillow_256x256", 256, 256, 256)

png, rgb = distinct_colours_png("magick_source", 32, 20, 200)
bmp3 = magick(png, "magick_bmp3", "-compress", "None")
decoded = Image.open(bmp3)
assert decoded.mode == "P" and decoded.convert("RGB").tobytes() == rgb.tobytes()
write_expect("magick_bmp3", decoded, 256)  # ImageMagick writes a full table

# Outside the reader's layout.
magick(png, "magick_bmp5", "-compress", "None", prefix="")  # 124-byte info header
magick(png, "magick_rle", "-compress", "RLE")
few, _ = distinct_colours_png("magick_few_source", 8, 4, 12)
magick(few, "magick_4bit", "-compress", "None")
random_paletted(6, 3, 256).save(f"{out}/pillow_width_6.bmp")  # rows padded to 8 bytes
Image.new("RGB", (4, 4), (10, 20, 30)).save(f"{out}/pillow_rgb.bmp")
