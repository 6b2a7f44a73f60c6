#!/usr/bin/env python3
"""Turns game text files written in UTF-8 (any line ends) into the form the
game reads: Windows-1252 with CR LF after every line. Files that are not
valid UTF-8 are taken as converted already and left alone.

usage: tools/kvtool/scx.py FILE...
"""
import sys


def convert(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    out = "".join(line + "\r\n" for line in lines).encode("cp1252")
    if out != data:
        with open(path, "wb") as f:
            f.write(out)
    return True


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for p in sys.argv[1:]:
        if not convert(p):
            print(f"{p}: not UTF-8, left as it is", file=sys.stderr)
