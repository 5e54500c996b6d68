#!/usr/bin/env python3
"""Writes the built-in country names and ISO codes from the iso-codes data
(Debian's iso_3166-1.json) with their calling codes (lines "<ISO> <code> <main>"
from libphonenumber, made by calling_codes_tool) as a C++ table, sorted by
English name. Places without a calling code of their own are left out."""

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
    src, codes, dst = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(src, encoding="utf-8") as f:
        entries = json.load(f)["3166-1"]
    calling = {}
    is_main = {}
    with open(codes, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                calling[parts[0]] = int(parts[1])
                is_main[parts[0]] = len(parts) > 2 and parts[2] == "1"
    rows = sorted(((e.get("common_name") or e["name"], e["alpha_2"]) for e in entries
                   if calling.get(e["alpha_2"], 0) > 0),
                  key=lambda r: r[0].casefold())
    lines = ["// Generated from the iso-codes data and libphonenumber; do not edit."]
    lines += ["{%s, %s, %d, %s}," % (c_string(code), c_string(name), calling[code],
                                      "true" if is_main.get(code) else "false") for name, code in rows]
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
