#!/usr/bin/env python3
"""Cuts the page's fonts down to the letters the game can show.

  subset_fonts.py --pyftsubset PATH --out DIR --text DIR... -- FONT...

Keeps Latin (with Latin-1 and Extended-A), general punctuation, currency signs, arrows and
geometric shapes, and every other character that the data files and the sources under the
--text folders contain, so a new text in the data never loses its letters.
"""
import argparse
import pathlib
import subprocess
import sys

RANGES = "U+0020-007E,U+00A0-017F,U+2000-206F,U+20A0-20CF,U+2190-21FF,U+25A0-25FF"
TEXT_SUFFIXES = {".json", ".cpp", ".hpp"}


def characters(folders):
    found = set()
    for folder in folders:
        for path in pathlib.Path(folder).rglob("*"):
            if path.suffix in TEXT_SUFFIXES and path.is_file():
                found.update(c for c in path.read_text(encoding="utf-8") if ord(c) > 0x7E)
    return "".join(sorted(found))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pyftsubset", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--text", nargs="+", required=True)
    parser.add_argument("fonts", nargs="+")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    text = characters(args.text)
    for font in args.fonts:
        target = out / pathlib.Path(font).name
        command = [args.pyftsubset, font, "--unicodes=" + RANGES, "--layout-features=*",
                   "--output-file=" + str(target)]
        if text:
            command.append("--text=" + text)
        result = subprocess.run(command, capture_output=True, text=True)
        if result.returncode != 0:
            sys.exit(f"subset_fonts: {font}: {result.stderr.strip()}")


if __name__ == "__main__":
    main()
