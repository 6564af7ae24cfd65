#!/usr/bin/env python3
"""The layers of src/, as their includes keep them: each folder includes only the folders below
it, nothing includes a host but the host itself, and the shared folders include no header of a
host's system (SDL, curses, termios, poll, futex, emscripten). Prints one line per broken rule
and exits 1; exits 0 when all hold. Usage: include_rules.py SRC_DIR"""
import pathlib
import re
import sys

# The folders of src/ each folder may include, besides its own. A folder not named here is not
# allowed to exist: a new one must be given its place.
MAY_INCLUDE = {
    "pc": set(),
    "gfx": {"pc"},
    "fx": {"gfx", "pc"},
    "viewer": {"pc"},
    "snd": {"pc"},
    "snd/native": {"snd", "pc", "viewer"},
    "snd/browser": {"snd", "pc"},
    "launch": {"viewer", "pc"},
    "demo": {"fx", "gfx", "pc", "snd"},
    "host/native": {"demo", "fx", "gfx", "launch", "pc", "snd", "snd/native", "viewer"},
    "host/browser": {"demo", "fx", "gfx", "pc", "snd", "snd/browser", "viewer"},
    "host/null": {"pc"},
}

# The system headers that only a host (or a sound system's own host part) may include.
HOST_SYSTEM = re.compile(
    r"^(SDL[^/]*\.h|SDL2/.*|n?curses\.h|termios\.h|poll\.h|sys/poll\.h|linux/futex\.h|"
    r"emscripten\.h|emscripten/.*)$")
SHARED = {"pc", "gfx", "fx", "viewer", "snd", "launch", "demo"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(path, src):
    parts = path.relative_to(src).parts[:-1]
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if name in MAY_INCLUDE:
            return name
    return "/".join(parts)


def included_folder(header):
    parts = header.split("/")[:-1]
    for depth in (2, 1):
        name = "/".join(parts[:depth])
        if name in MAY_INCLUDE:
            return name
    return None


def broken_rules(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        folder = folder_of(path, src)
        if folder not in MAY_INCLUDE:
            yield f"{path.relative_to(src)}: the folder {folder}/ has no place in the layers"
            continue
        for number, line in enumerate(path.read_text().splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, header = match.groups()
            where = f"{path.relative_to(src)}:{number}"
            if kind == "<":
                if folder in SHARED and HOST_SYSTEM.match(header):
                    yield f"{where}: {folder}/ includes the host's <{header}>"
                continue
            target = included_folder(header)
            if target is None or target == folder:
                continue
            if target not in MAY_INCLUDE[folder]:
                yield f"{where}: {folder}/ includes {header}, of {target}/"


def main():
    src = pathlib.Path(sys.argv[1])
    broken = list(broken_rules(src))
    for line in broken:
        print(line)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
