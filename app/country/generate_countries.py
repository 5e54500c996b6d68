#!/usr/bin/env python3
"""Writes the built-in country names and ISO codes from the iso-codes data
(Debian's iso_3166-1.json) as a C++ table, sorted by English name."""

import json
import sys


def c_string(text):
    out = []
    for b in text.encode("utf-8"):
        if b in (0x5C, 0x22):
            out.append("\\" + chr(b))
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def main():
    src, dst = sys.argv[1], sys.argv[2]
    with open(src, encoding="utf-8") as f:
        entries = json.load(f)["3166-1"]
    rows = sorted(((e.get("common_name") or e["name"], e["alpha_2"]) for e in entries),
                  key=lambda r: r[0].casefold())
    lines = ["// Generated from the iso-codes data; do not edit."]
    lines += ["{%s, %s}," % (c_string(code), c_string(name)) for name, code in rows]
    content = "\n".join(lines) + "\n"
    try:
        with open(dst, encoding="utf-8") as f:
            if f.read() == content:
                return
    except OSError:
        pass
    with open(dst, "w", encoding="utf-8") as f:
        f.write(content)


if __name__ == "__main__":
    main()
