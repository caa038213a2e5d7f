#!/usr/bin/env python3
"""Checks that src/ keeps its layers: each folder uses only the folders below
it, the table layer includes no Qt, the layers below the widgets link no Qt
Widgets, each folder's CMakeLists.txt lists its own files and only those,
each file for one kind of system has its twin for the other, and the
folders include one another without a cycle."""
import pathlib
import re
import sys

src = pathlib.Path(__file__).resolve().parent.parent / "src"
folders = sorted(p for p in src.iterdir() if p.is_dir())
problems = []

# From the bottom up; a folder may use only those before it.
LAYERS = ["table", "system", "document", "widgets", "forms", "app"]
# Their libraries, as the other folders link them.
LIBRARIES = {"Table": "table", "System": "system", "Document": "document", "Widgets": "widgets",
             "Forms": "forms"}
for folder in folders:
    if folder.name not in LAYERS:
        problems.append(f"{folder.name} is no known layer: add it to LAYERS")

for path in (src / "table").iterdir():
    if path.suffix in (".h", ".cpp") and re.search(r"#include\s*<Q", path.read_text()):
        problems.append(f"{path.relative_to(src)} includes Qt")

for folder in folders:
    cmake = folder / "CMakeLists.txt"
    listed = re.findall(r"[\w./-]+\.(?:cpp|h|in)\b", cmake.read_text()) if cmake.exists() else []
    for name in listed:
        if "/" in name or not ((folder / name).exists() or (folder / (name + ".in")).exists()):
            problems.append(f"{cmake.relative_to(src)} lists {name}, not a file of its folder")
    for path in sorted(folder.iterdir()):
        if path.suffix in (".h", ".cpp") and path.name not in listed:
            problems.append(f"{cmake.relative_to(src)} does not list {path.name}")

# A file for one kind of system (Name_unix.cpp, Name_win.cpp, as Qt names
# them) has its twin for the other, behind the same Name.h.
PLATFORMS = ("_unix", "_win")
for path in sorted(src.glob("*/*.cpp")):
    for platform in PLATFORMS:
        if path.stem.endswith(platform):
            base = path.stem[: -len(platform)]
            for other in PLATFORMS:
                if not (path.parent / f"{base}{other}.cpp").exists():
                    problems.append(f"{path.relative_to(src)} has no {base}{other}.cpp")
            if not (path.parent / f"{base}.h").exists():
                problems.append(f"{path.relative_to(src)} has no {base}.h")

for folder in folders:
    cmake = folder / "CMakeLists.txt"
    if folder.name not in LAYERS or not cmake.exists():
        continue
    text = cmake.read_text()
    below_widgets = LAYERS.index(folder.name) < LAYERS.index("widgets")
    for linked in re.findall(r"target_link_libraries\([^)]*\)", text):
        for name in re.findall(r"[\w:]+", linked):
            if below_widgets and name == "Qt6::Widgets":
                problems.append(f"{folder.name} links Qt Widgets")
            other = LIBRARIES.get(name)
            if other and LAYERS.index(other) >= LAYERS.index(folder.name) and other != folder.name:
                problems.append(f"{folder.name} links {name}, a layer not below it")

home = {p.name: folder.name for folder in folders for p in folder.iterdir()}
uses = {folder.name: set() for folder in folders}
for folder in folders:
    for path in folder.iterdir():
        if path.suffix in (".h", ".cpp"):
            for header in re.findall(r'#include\s*"([^"]+)"', path.read_text()):
                other = home.get(pathlib.Path(header).name)
                if other and other != folder.name:
                    uses[folder.name].add(other)


for folder, used in uses.items():
    for other in sorted(used):
        if folder in LAYERS and other in LAYERS and LAYERS.index(other) > LAYERS.index(folder):
            problems.append(f"{folder} uses {other}, a layer above it")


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
