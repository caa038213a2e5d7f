#!/usr/bin/env python3
"""Checks that src/ keeps its layers: the table layer includes no Qt, each
folder's CMakeLists.txt lists only its own files, and the folders include
one another without a cycle."""
import pathlib
import re
import sys

src = pathlib.Path(__file__).resolve().parent.parent / "src"
folders = sorted(p for p in src.iterdir() if p.is_dir())
problems = []

for path in (src / "table").iterdir():
    if path.suffix in (".h", ".cpp") and re.search(r"#include\s*<Q", path.read_text()):
        problems.append(f"{path.relative_to(src)} includes Qt")

for folder in folders:
    cmake = folder / "CMakeLists.txt"
    listed = re.findall(r"[\w./-]+\.(?:cpp|h|in)\b", cmake.read_text()) if cmake.exists() else []
    for name in listed:
        if "/" in name or not ((folder / name).exists() or (folder / (name + ".in")).exists()):
            problems.append(f"{cmake.relative_to(src)} lists {name}, not a file of its folder")

home = {p.name: folder.name for folder in folders for p in folder.iterdir()}
uses = {folder.name: set() for folder in folders}
for folder in folders:
    for path in folder.iterdir():
        if path.suffix in (".h", ".cpp"):
            for header in re.findall(r'#include\s*"([^"]+)"', path.read_text()):
                other = home.get(pathlib.Path(header).name)
                if other and other != folder.name:
                    uses[folder.name].add(other)


def cycle_from(folder, trail):
    if folder in trail:
        return trail[trail.index(folder):] + [folder]
    for other in sorted(uses[folder]):
        found = cycle_from(other, trail + [folder])
        if found:
            return found
    return None


for folder in uses:
    cycle = cycle_from(folder, [])
    if cycle:
        problems.append("include cycle: " + " -> ".join(cycle))
        break

for line in problems:
    print(line)
print("layout: " + ("; ".join(f"{f} uses {', '.join(sorted(u)) or 'nothing'}" for f, u in uses.items())))
sys.exit(1 if problems else 0)
