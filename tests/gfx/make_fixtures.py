"""Writes GIF and 32-bit BMP files with real encoders, and Pillow's decoding of each, for the
readers' tests.

Usage: make_fixtures.py GIFBUILD CONVERT OUTDIR

Encoders: giflib's gifbuild (minimum code sizes 2 to 8), ImageMagick's convert and Pillow (which
always codes at 8 bits). The GIF reader takes no extension blocks, so the graphic control
extension ImageMagick writes in front of every image is cut out; nothing else of any file is
changed. Top-down BMPs are made from the encoders' bottom-up files by reversing the rows and
negating the height, as no encoder at hand writes them.

manifest.txt lists "gif NAME", "bmp32 NAME" and "bmp24 NAME" lines. NAME.ref holds Pillow's view:
  gif:   width, height, colour-table entries (int32 LE each), the table as 8-bit red, green,
         blue, then the colour indices top row first;
  bmp32: width, height as the file has them (int32 LE), then the pixel data the file must hold,
         in file order: blue, green, red, alpha, rows as the file stores them.
The GIFs' code streams are walked here to make sure the set holds what it is meant to: every
minimum code size from 2 to 8, table resets and full 12-bit tables from every encoder, and codes
that straddle data sub-blocks.
"""
import random
import struct
import subprocess
import sys
from pathlib import Path

from PIL import Image

gifbuild, convert, out = sys.argv[1], sys.argv[2], Path(sys.argv[3])
out.mkdir(parents=True, exist_ok=True)
rng = random.Random(3005)
manifest = []
streams = {}  # GIF name -> (encoder, what its code stream holds)


def colour_table(count):
    """Distinct colours, never grey (Pillow would open a grey-palette GIF as a grey image)."""
    table = set()
    while len(table) < count:
        r, g, b = rng.randrange(256), rng.randrange(256), rng.randrange(256)
        if not r == g == b:
            table.add((r, g, b))
    return sorted(table)


def indices(kind, width, height, colours):
    if kind == "noise":
        return [rng.randrange(colours) for _ in range(width * height)]
    # Runs of a few lengths: long strings, repeated ones, and the code just being defined.
    data = []
    while len(data) < width * height:
        data += [rng.randrange(colours)] * rng.choice([1, 2, 7, 40, 300])
    return data[: width * height]


# --- GIF structure -------------------------------------------------------------------------------

def sub_blocks(data, pos):
    """The bytes of the sub-blocks starting at `pos`, their lengths, and the position behind."""
    payload, lengths = bytearray(), []
    while data[pos]:
        lengths.append(data[pos])
        payload += data[pos + 1 : pos + 1 + data[pos]]
        pos += 1 + data[pos]
    return bytes(payload), lengths, pos + 1


def fit_subset(data):
    """The file with the extension blocks in front of the first image cut out; checks that the
    image has no local colour table and is not interlaced."""
    assert data[:3] == b"GIF" and data[10] & 0x80, "no global colour table"
    table_end = 13 + 3 * (2 << (data[10] & 7))
    pos = table_end
    while data[pos] == 0x21:
        _, _, pos = sub_blocks(data, pos + 2)
    assert data[pos] == 0x2C, "no image descriptor"
    assert data[pos + 9] & 0xC0 == 0, "local colour table or interlacing"
    return data[:table_end] + data[pos:]


def walk_codes(data):
    """What the first image's code stream holds: its minimum code size, the number of clear codes
    after the first code, the largest count of table entries, whether a code straddles two
    sub-blocks."""
    pos = 13 + 3 * (2 << (data[10] & 7)) + 10
    m = data[pos]
    payload, lengths, _ = sub_blocks(data, pos + 1)
    block_ends, end = set(), 0
    for length in lengths:
        end += 8 * length
        block_ends.add(end)
    bits = int.from_bytes(payload, "little")
    clear, size, next_code, first = 1 << m, m + 1, (1 << m) + 2, True
    position, resets, most, straddles = 0, 0, next_code, False
    while position + size <= 8 * len(payload):
        code = (bits >> position) & ((1 << size) - 1)
        straddles |= any(position < e < position + size for e in block_ends)
        position += size
        if code == clear:
            resets += position > size
            size, next_code, first = m + 1, clear + 2, True
            continue
        if code == clear + 1:
            break
        if not first and next_code < 4096:
            next_code += 1
            most = max(most, next_code)
            if next_code == 1 << size and size < 12:
                size += 1
        first = False
    return {"m": m, "resets": resets, "full": most >= 4095, "straddles": straddles}


def add_gif(name, encoder, data):
    data = fit_subset(data)
    (out / f"{name}.gif").write_bytes(data)
    image = Image.open(out / f"{name}.gif")
    assert image.mode == "P", f"{name}: Pillow opened it as {image.mode}"
    entries = 2 << (data[10] & 7)
    palette = image.getpalette()[: 3 * entries]
    palette += [0] * (3 * entries - len(palette))
    with open(out / f"{name}.ref", "wb") as f:
        f.write(struct.pack("<iiI", image.width, image.height, entries))
        f.write(bytes(palette))
        f.write(bytes(image.getdata()))
    streams[name] = (encoder, walk_codes(data))
    manifest.append(f"gif {name}")


def gifbuild_gif(name, width, height, colours, kind):
    lines = [f"screen width {width}", f"screen height {height}", f"screen colors {colours}",
             "screen background 0", "screen map"]
    lines += [f"\trgb {r} {g} {b}" for r, g, b in colour_table(colours)]
    lines += ["end", "image", f"image bits {width} by {height} hex"]
    data = indices(kind, width, height, colours)
    for row in range(height):
        lines.append("".join(f"{i:02x}" for i in data[row * width : (row + 1) * width]))
    done = subprocess.run([gifbuild], input=("\n".join(lines) + "\n").encode(),
                          capture_output=True, check=True)
    add_gif(name, "gifbuild", done.stdout)


def convert_gif(name, width, height, colours, kind):
    """ImageMagick turns an RGB picture of exactly `colours` colours into a GIF."""
    table = colour_table(colours)
    source = Image.new("RGB", (width, height))
    source.putdata([table[i] for i in indices(kind, width, height, colours)])
    source.save(out / f"{name}-source.ppm")
    subprocess.run([convert, out / f"{name}-source.ppm", out / f"{name}-convert.gif"], check=True)
    add_gif(name, "convert", (out / f"{name}-convert.gif").read_bytes())


def pillow_gif(name, width, height, colours, kind):
    image = Image.new("P", (width, height))
    image.putpalette([c for rgb in colour_table(colours) for c in rgb])
    image.putdata(indices(kind, width, height, colours))
    image.save(out / f"{name}-pillow.gif", interlace=False)
    add_gif(name, "pillow", (out / f"{name}-pillow.gif").read_bytes())


for colours in [2, 4, 8, 16, 32, 64, 128, 256]:
    gifbuild_gif(f"gifbuild-{colours}", 37, 23, colours, "noise")
gifbuild_gif("gifbuild-4-runs", 301, 97, 4, "runs")
gifbuild_gif("gifbuild-4-noise", 211, 150, 4, "noise")
gifbuild_gif("gifbuild-256-noise", 200, 160, 256, "noise")
for colours in [4, 16, 128]:
    convert_gif(f"convert-{colours}", 41, 29, colours, "noise")
convert_gif("convert-8-runs", 320, 120, 8, "runs")
convert_gif("convert-256-noise", 190, 170, 256, "noise")
pillow_gif("pillow-256", 33, 21, 256, "noise")
pillow_gif("pillow-6", 250, 90, 6, "runs")
pillow_gif("pillow-256-noise", 180, 150, 256, "noise")

seen_m = {walk["m"] for _, walk in streams.values()}
assert seen_m >= set(range(2, 9)), f"minimum code sizes seen: {sorted(seen_m)}"
for encoder in ["gifbuild", "convert", "pillow"]:
    walks = [walk for enc, walk in streams.values() if enc == encoder]
    assert any(w["resets"] for w in walks), f"{encoder}: no table reset"
    assert any(w["full"] for w in walks), f"{encoder}: no full table"
    assert any(w["straddles"] for w in walks), f"{encoder}: no code across sub-blocks"


# --- 32-bit BMP ----------------------------------------------------------------------------------

def top_down(bottom_up):
    """The same picture stored top row first: rows reversed, height negated."""
    data = bytearray(bottom_up)
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    row = 4 * width
    rows = [data[offset + r * row : offset + (r + 1) * row] for r in range(height)]
    data[offset : offset + row * height] = b"".join(reversed(rows))
    struct.pack_into("<i", data, 22, -height)
    return bytes(data)


def add_bmp32(name, data, source):
    """Pillow's decoding of the file, in file order; alpha from `source` where Pillow drops it."""
    (out / f"{name}.bmp").write_bytes(data)
    width, height = struct.unpack_from("<ii", data, 18)
    image = Image.open(out / f"{name}.bmp")
    assert image.size == source.size
    decoded = image.convert("RGB").load()
    alpha = (image if image.mode == "RGBA" else source).getchannel("A").load()
    assert all(decoded[x, y] == source.load()[x, y][:3]
               for x in range(width) for y in range(abs(height)))
    pixels = bytearray()
    for file_row in range(abs(height)):
        y = height - 1 - file_row if height > 0 else file_row
        for x in range(width):
            r, g, b = decoded[x, y]
            pixels += bytes([b, g, r, alpha[x, y]])
    with open(out / f"{name}.ref", "wb") as f:
        f.write(struct.pack("<ii", width, height))
        f.write(pixels)
    manifest.append(f"bmp32 {name}")


def rgba_source(width, height):
    image = Image.new("RGBA", (width, height))
    image.putdata([tuple(rng.randrange(256) for _ in range(4)) for _ in range(width * height)])
    return image


for width, height in [(5, 3), (64, 48)]:
    source = rgba_source(width, height)
    source.save(out / f"source-{width}x{height}.png")
    source.save(out / f"pillow-{width}x{height}-encoded.bmp")
    pillow = (out / f"pillow-{width}x{height}-encoded.bmp").read_bytes()
    add_bmp32(f"pillow-{width}x{height}", pillow, source)
    add_bmp32(f"pillow-{width}x{height}-top-down", top_down(pillow), source)
    subprocess.run([convert, out / f"source-{width}x{height}.png",
                    out / f"convert-{width}x{height}-encoded.bmp"], check=True)
    magick = (out / f"convert-{width}x{height}-encoded.bmp").read_bytes()
    add_bmp32(f"convert-{width}x{height}", magick, source)
    add_bmp32(f"convert-{width}x{height}-top-down", top_down(magick), source)

# A 24-bit file, which the 32-bit reader refuses.
Image.new("RGB", (6, 4), (200, 100, 50)).save(out / "source-24.png")
subprocess.run([convert, out / "source-24.png", "-define", "bmp:format=bmp3",
                out / "convert-24.bmp"], check=True)
manifest.append("bmp24 convert-24")

(out / "manifest.txt").write_text("\n".join(manifest) + "\n")
