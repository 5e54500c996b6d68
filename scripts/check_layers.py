#!/usr/bin/env python3
"""Checks that the folders of app/ include each other only downward.

Reads the order in app/layers.txt, then every #include "..." of every source
and header under app/ that lands on another folder's file. An include that
goes up a layer, sideways between two feature folders, or sideways within a
shared layer to a folder named later on its line fails, naming the file and
line. So does any pair of folders that include each other, even two parts of
one feature: no list of exceptions is kept.

  check_layers.py [--app DIR] [--print-all] [--mutual]

The mutual folder pairs are counted three times: over the units layers.txt
declares (sub-folders named there count on their own), over the top folders
(a top folder holds several layers in its sub-folders, so these are shown,
not failed), and over every folder that holds files.
"""

import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TOP_UNIT = "app"  # the files directly in app/: the entry point and the shell


def read_layers(path):
    """Returns [(name, apart, [unit...])] bottom-up."""
    layers = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            head, sep, rest = line.partition(":")
            if not sep:
                sys.exit(f"{path}:{number}: expected 'layer: folder folder ...'")
            head = head.strip()
            apart = head.endswith("(apart)")
            name = head.replace("(apart)", "").strip()
            layers.append((name, apart, rest.split()))
    return layers


def unit_of(rel, units):
    """The declared unit a path under app/ belongs to: the longest declared
    folder that holds it, else its top folder (TOP_UNIT for files in app/)."""
    parts = rel.split("/")
    if len(parts) == 1:
        return TOP_UNIT
    for depth in range(len(parts) - 1, 0, -1):
        candidate = "/".join(parts[:depth])
        if candidate in units:
            return candidate
    return parts[0]


def folder_of(rel):
    """The folder under app/ that holds a file (TOP_UNIT for app/ itself)."""
    head = rel.rpartition("/")[0]
    return head or TOP_UNIT


def resolve(app, including_dir, target):
    """The path under app/ an include names, or None when it lands outside."""
    for base in (including_dir, app):
        full = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(full):
            rel = os.path.relpath(full, app)
            return None if rel.startswith("..") else rel.replace(os.sep, "/")
    return None


def scan(app):
    """Yields (file, line, target, included path) for every include that
    lands on a file under app/."""
    for directory, subdirs, files in os.walk(app):
        subdirs.sort()
        for name in sorted(files):
            if not name.endswith((".h", ".cpp", ".hpp", ".inc")):
                continue
            full = os.path.join(directory, name)
            rel = os.path.relpath(full, app).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if m:
                        landed = resolve(app, directory, m.group(1))
                        if landed:
                            yield rel, number, m.group(1), landed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", default=os.path.join(os.path.dirname(__file__), "..", "app"))
    parser.add_argument("--print-all", action="store_true",
                        help="print every crossing as 'from -> to: file' lines")
    parser.add_argument("--mutual", action="store_true",
                        help="name the declared units and the folders that include each other")
    args = parser.parse_args()
    app = os.path.normpath(args.app)
    layers_path = os.path.join(app, "layers.txt")

    layers = read_layers(layers_path)
    place = {}  # unit -> (layer index, position on its line)
    for index, (name, apart, units) in enumerate(layers):
        for position, unit in enumerate(units):
            if unit in place:
                sys.exit(f"{layers_path}: {unit} is named twice")
            place[unit] = (index, position)

    problems = []
    folders = sorted(d for d in os.listdir(app) if os.path.isdir(os.path.join(app, d)))
    for folder in folders:
        if folder not in place:
            problems.append(f"{layers_path}: the folder {folder}/ is in no layer")
    if TOP_UNIT not in place:
        problems.append(f"{layers_path}: the files of app/ itself ({TOP_UNIT}) are in no layer")
    if problems:
        print("\n".join(problems))
        return 1
    planned = [u for u in place if u != TOP_UNIT and "/" in u and not os.path.isdir(os.path.join(app, u))]
    if planned and not args.print_all:
        print("named in the order, not made yet: " + " ".join(sorted(planned)))

    def describe(unit):
        return f"{unit} ({layers[place[unit][0]][0]})"

    def fault(a, b):
        la, pa = place[a]
        lb, pb = place[b]
        if lb > la:
            return f"goes up from {describe(a)} to {describe(b)}"
        if lb == la:
            if layers[la][1]:
                if a.split("/")[0] == b.split("/")[0]:
                    return None  # the parts of one feature
                return f"goes sideways from the feature {a} to the feature {b}"
            if pb > pa:
                return f"goes sideways in {layers[la][0]} from {a} to {b}, named after it"
        return None

    shown = os.path.basename(app)
    found = set()
    folder_edges = defaultdict(set)  # top folders
    unit_edges = defaultdict(set)  # the declared units
    dir_edges = defaultdict(set)  # every folder that holds files, app/ itself as TOP_UNIT
    new = []
    for rel, number, target, landed in scan(app):
        a, b = unit_of(rel, place), unit_of(landed, place)
        da, db = folder_of(rel), folder_of(landed)
        if da != db:
            dir_edges[da].add(db)
        if "/" in rel and "/" in landed:
            ta, tb = rel.split("/")[0], landed.split("/")[0]
            if ta != tb:
                folder_edges[ta].add(tb)
        if a == b:
            continue
        unit_edges[a].add(b)
        why = fault(a, b)
        if not why:
            continue
        key = f"{a} -> {b}: {rel}"
        found.add(key)
        new.append(f"{shown}/{rel}:{number}: #include \"{target}\" {why}")

    if args.print_all:
        print("\n".join(sorted(found)))
        return 0

    def mutual_pairs(edges):
        return sorted((a, b) for a in edges for b in edges[a] if a < b and a in edges.get(b, ()))

    mutual_folders = mutual_pairs(folder_edges)
    mutual_units = mutual_pairs(unit_edges)
    mutual_dirs = mutual_pairs(dir_edges)

    for line in new:
        print(line)
    for a, b in mutual_dirs:
        print(f"the folders {a}/ and {b}/ include each other")
    print(f"crossings: {len(found)}; "
          f"mutual folder pairs: {len(mutual_units)} of the declared units, "
          f"{len(mutual_folders)} of the top folders, "
          f"{len(mutual_dirs)} of all folders")
    if args.mutual:
        for a, b in mutual_units:
            print(f"mutual: {a} <-> {b}")
        for a, b in mutual_dirs:
            print(f"mutual folders: {a} <-> {b}")
    if new:
        print(f"{len(new)} includes break the order of {layers_path}")
    return 1 if new or mutual_dirs else 0


if __name__ == "__main__":
    sys.exit(main())
