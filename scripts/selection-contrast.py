#!/usr/bin/env python3
"""Checks from two screenshots that a selection stands out.

Usage: selection-contrast.py BEFORE.png AFTER.png [MINIMUM]

BEFORE shows the grid before a block was selected, AFTER with it. Among the
pixels that changed, the most common colour of AFTER is the selection's fill
and the most common colour of BEFORE the cells' background there. Their
contrast ratio (as the web's accessibility guidelines define it) must be at
least MINIMUM (default 1.4, the editor's own minimum). Needs ImageMagick's
convert, which turns each PNG into a plain PPM.
"""
import collections
import subprocess
import sys


def pixels(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    # Binary PPM: "P6", width, height, maximum, then the RGB bytes.
    fields = data.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    body = fields[4]
    return width, height, [tuple(body[i:i + 3]) for i in range(0, width * height * 3, 3)]


def luminance(colour):
    def linear(channel):
        value = channel / 255
        return value / 12.92 if value <= 0.04045 else ((value + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def contrast(a, b):
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


def main():
    before_path, after_path = sys.argv[1], sys.argv[2]
    minimum = float(sys.argv[3]) if len(sys.argv) > 3 else 1.4
    width, height, before = pixels(before_path)
    size_after = pixels(after_path)
    if size_after[:2] != (width, height):
        sys.exit("the screenshots differ in size")
    after = size_after[2]
    changed = [(old, new) for old, new in zip(before, after) if old != new]
    if len(changed) < 200:
        print(f"only {len(changed)} pixels changed: no block was selected")
        return 1
    fill, fill_count = collections.Counter(new for _, new in changed).most_common(1)[0]
    background = collections.Counter(old for old, _ in changed).most_common(1)[0][0]
    ratio = contrast(fill, background)
    print(f"selection fill rgb{fill} ({fill_count} of {len(changed)} changed pixels) on "
          f"rgb{background}: contrast {ratio:.2f}, at least {minimum} needed")
    return 0 if ratio >= minimum else 1


if __name__ == "__main__":
    sys.exit(main())
