#!/usr/bin/env python3
"""Draws the program's tool-bar pictures as PNG files: each image a coloured square with a
short white label in a small pixel font. Run by hand after changing a label or a tool-bar
record; the pictures are committed.

    pictures.py [REPOSITORY]   (default: the repository this script lives in)
"""
import os
import re
import struct
import sys
import zlib

SIZE = 32

# 3 x 5 glyphs, rows top to bottom, "#" set.
FONT = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": [".##", "#..", "#..", "#..", ".##"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": [".##", "#..", "#.#", "#.#", ".##"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
    "L": ["#..", "#..", "#..", "#..", "###"], "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "O": [".#.", "#.#", "#.#", "#.#", ".#."], "P": ["##.", "#.#", "##.", "#..", "#.."],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"], "S": [".##", "#..", ".#.", "..#", "##."],
    "T": ["###", ".#.", ".#.", ".#.", ".#."], "U": ["#.#", "#.#", "#.#", "#.#", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "Y": ["#.#", "#.#", ".#.", ".#.", ".#."],
    "V": ["#.#", "#.#", "#.#", "#.#", ".#."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "?": ["##.", "..#", ".#.", "...", ".#."], ".": [".", ".", ".", ".", "#"],
}

DOCUMENT, PREVIEW, CALCULATION, VIEW, OPTIONS, HELP, POSITION, EDITION = (
    (31, 78, 140), (40, 120, 60), (120, 70, 20), (70, 70, 70), (110, 40, 110), (20, 100, 120), (150, 30, 30), (30, 90, 150))

# Tool-bar buttons by command: label and colour.
COMMANDS = {
    40006: ("ANG", DOCUMENT), 40005: ("AB", DOCUMENT), 40004: ("NR", DOCUMENT), 40003: ("SR", DOCUMENT),
    40026: ("ANG", PREVIEW), 40025: ("AB", PREVIEW), 40024: ("NR", PREVIEW), 40023: ("SR", PREVIEW),
    40206: ("UEB", CALCULATION), 40208: ("KOP", CALCULATION), 40209: ("DEL", CALCULATION),
    40200: ("ANZ", VIEW), 40201: ("AKT", VIEW), 54020: ("SYM", VIEW),
    40220: ("INI", OPTIONS), 40221: ("?", OPTIONS), 40222: ("RE", OPTIONS), 40223: ("LB", OPTIONS),
    40224: ("AN", OPTIONS), 57667: ("?", HELP), 57670: ("F1", HELP), 54018: ("SUP", HELP), 57664: ("I", HELP),
}

# Single bitmaps and icons: file below the repository, label and colour.
PICTURES = {
    "resources/res/bitmap/1000.png": ("NK", POSITION), "resources/res/bitmap/1001.png": ("PA", POSITION),
    "resources/res/bitmap/1002.png": ("STD", POSITION), "resources/res/bitmap/1003.png": ("AUF", POSITION),
    "resources/res/bitmap/1004.png": ("ZA", POSITION), "resources/res/bitmap/1019.png": ("ART", POSITION),
    "resources/res/icon/100.png": ("HB", DOCUMENT),
}
EDITION_BITMAPS = "resources/editions/e2018/program/bitmap/"
for number, label in ((1005, "12.1"), (1006, "12.2"), (1016, "12.3"), (1021, "12.4"), (1008, "12.5"),
                      (1010, "LP"), (1009, "14.3"), (1020, "21"), (1017, "22"), (1015, "11.3")):
    PICTURES[EDITION_BITMAPS + "%d.png" % number] = (label, EDITION)
# The position pictures of the older editions that the 2018 edition has not.
PICTURES["resources/editions/e2014/program/res/bitmap/1013.png"] = ("NBA", EDITION)
PICTURES["resources/editions/e2008/program/res/bitmap/1013.png"] = ("ABS", EDITION)

# Each program's icon: "HB" and the two-digit year of its edition, in the edition's colour.
# The 2018 edition's program shows the shared icon (resources/res/icon/100.png); every other
# edition of QV_EDITIONS has its own in resources/editions/<edition>/program/res/icon.
ICON_COLOURS = {"e2014": (30, 110, 70), "e2011": (130, 90, 20), "e2008": (90, 50, 130)}
SHARED_ICON_EDITION = "e2018"


def draw(label, colour):
    """One image as rows of RGB triples."""
    rows = [[colour] * SIZE for _ in range(SIZE)]
    for i in range(SIZE):  # a darker frame
        for x, y in ((i, 0), (i, SIZE - 1), (0, i), (SIZE - 1, i)):
            rows[y][x] = tuple(c // 2 for c in colour)
    scale = 2 if len(label) <= 4 else 1
    widths = [len(FONT[ch][0]) * scale for ch in label]
    left = (SIZE - (sum(widths) + scale * (len(label) - 1))) // 2
    top = (SIZE - 5 * scale) // 2
    for ch, width in zip(label, widths):
        for gy, line in enumerate(FONT[ch]):
            for gx, bit in enumerate(line):
                if bit == "#":
                    for dy in range(scale):
                        for dx in range(scale):
                            rows[top + gy * scale + dy][left + gx * scale + dx] = (255, 255, 255)
        left += width + scale
    return rows


def write_png(path, rows):
    width, height = len(rows[0]), len(rows)
    raw = b"".join(b"\0" + b"".join(struct.pack("BBB", *pixel) for pixel in row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def editions(repository):
    """QV_EDITIONS of the top-level CMakeLists.txt."""
    with open(os.path.join(repository, "CMakeLists.txt"), encoding="utf-8") as source:
        return re.search(r"^set\(QV_EDITIONS ([^)]*)\)", source.read(), re.MULTILINE).group(1).split()


def edition_icons(repository):
    """{path: (label, colour)} of the icon of each edition's program but the shared one's."""
    icons = {}
    for edition in editions(repository):
        if edition == SHARED_ICON_EDITION:
            continue
        if edition not in ICON_COLOURS:
            sys.exit("pictures.py: the edition %s of QV_EDITIONS has no icon colour: add one to ICON_COLOURS" % edition)
        path = "resources/editions/%s/program/res/icon/100.png" % edition
        icons[path] = ("HB" + edition[-2:], ICON_COLOURS[edition])
    return icons


def toolbar_records(repository):
    """The tool-bar records of the shared resource sources: {id: [commands]}."""
    records = {}
    folder = os.path.join(repository, "resources/program")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".resources"):
            with open(os.path.join(folder, name), encoding="utf-8") as source:
                text = re.sub(r"#[^\n]*", "", source.read())
            for number, body in re.findall(r"toolbar\s+(\d+)\s*\{([^}]*)\}", text):
                records[int(number)] = [int(word) for word in body.split() if word != "separator"]
    return records


def main():
    repository = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    for path, (label, colour) in {**PICTURES, **edition_icons(repository)}.items():
        write_png(os.path.join(repository, path), draw(label, colour))
    for number, commands in toolbar_records(repository).items():
        images = [draw(*COMMANDS[command]) for command in commands]
        strip = [sum((image[y] for image in images), []) for y in range(SIZE)]
        write_png(os.path.join(repository, "resources/res/bitmap/%d.png" % number), strip)


if __name__ == "__main__":
    main()
