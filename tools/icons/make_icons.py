#!/usr/bin/env python3
"""Draws the program's interface icons and its product icon as SVG files in resources/icons/.

Interface icons: 24 by 24 units, 2-unit strokes with round caps and joins, all ink in
"currentColor" so that the program can recolour them. The product icon: 1024 by 1024, one
colour. Run from anywhere:  python3 tools/icons/make_icons.py
"""

import pathlib

OUT = pathlib.Path(__file__).resolve().parents[2] / "resources" / "icons"

HEADER = ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" fill="none" '
          'stroke="currentColor" stroke-width="2" stroke-linecap="round" stroke-linejoin="round">')


def dot(x, y, r=1.2):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="currentColor" stroke="none"/>'


def path(d):
    return f'<path d="{d}"/>'


ICONS = {
    "search": [f'<circle cx="10.5" cy="10.5" r="6.5"/>', path("M15.5 15.5L20.5 20.5")],
    "settings": ['<circle cx="12" cy="12" r="3"/>', '<circle cx="12" cy="12" r="6.5"/>',
                 path("M12 2.5v3M12 18.5v3M2.5 12h3M18.5 12h3M5.3 5.3l2.1 2.1M16.6 16.6l2.1 2.1"
                      "M5.3 18.7l2.1-2.1M16.6 7.4l2.1-2.1")],
    "save": ['<rect x="4" y="4" width="16" height="16" rx="2"/>', path("M8 4v5h7V4M8 20v-6h8v6")],
    "x": [path("M6 6L18 18M18 6L6 18")],
    "chevron-left": [path("M15 5l-7 7 7 7")],
    "chevron-right": [path("M9 5l7 7-7 7")],
    "chevron-down": [path("M5 9l7 7 7-7")],
    "menu": [path("M4 6h16M4 12h16M4 18h16")],
    "play": [path("M7 4.5v15L19 12z")],
    "pause": ['<rect x="6" y="5" width="4" height="14" rx="1"/>', '<rect x="14" y="5" width="4" height="14" rx="1"/>'],
    "skip-back": [path("M18 5v14L8 12zM6 5v14")],
    "skip-forward": [path("M6 5v14l10-7zM18 5v14")],
    "dice-5": ['<rect x="4" y="4" width="16" height="16" rx="3"/>',
               dot(8.5, 8.5), dot(15.5, 8.5), dot(12, 12), dot(8.5, 15.5), dot(15.5, 15.5)],
    "shuffle": [path("M3 7h4c5 0 5 10 10 10h4M3 17h4c5 0 5-10 10-10h4M18 4l3 3-3 3M18 14l3 3-3 3")],
    "refresh-ccw": [path("M4.5 13.5A7.7 7.7 0 1 0 6.4 6.6M4 3.5V9h5.5")],
    "folder-open": [path("M4 19V6h5l2 2h7v3M4 19l3-8h14l-3 8z")],
    "trash": [path("M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13M10 11v6M14 11v6")],
    "copy": ['<rect x="8" y="8" width="12" height="12" rx="2"/>', path("M16 8V5a1 1 0 0 0-1-1H5a1 1 0 0 0-1 1v10a1 1 0 0 0 1 1h3")],
    "link-2": [path("M9 17H7a5 5 0 0 1 0-10h2M15 7h2a5 5 0 0 1 0 10h-2M8 12h8")],
    "pencil-line": [path("M12 20h8M15 5l4 4M5 15L15 5l4 4-10 10H5z")],
    "info": ['<circle cx="12" cy="12" r="9"/>', path("M12 11v6"), dot(12, 7.5)],
    "triangle-alert": [path("M12 3.5L21.5 20h-19z"), path("M12 9.5v5"), dot(12, 17.2)],
}

# The product's own mark: a phase-distortion cycle (a cosine whose phase is bent into a saw)
# inside a rounded square, in the brand colour.
PRODUCT_ICON = """<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024" viewBox="0 0 1024 1024">
  <rect x="72" y="72" width="880" height="880" rx="196" fill="none" stroke="#DBED56" stroke-width="56"/>
  <path d="M200 640 C 260 640, 270 330, 330 330 C 350 330, 365 420, 380 520 C 400 640, 430 690, 470 690
           C 530 690, 540 330, 600 330 C 620 330, 635 420, 650 520 C 670 640, 700 690, 740 690 L 824 690"
        fill="none" stroke="#DBED56" stroke-width="64" stroke-linecap="round" stroke-linejoin="round"/>
  <circle cx="824" cy="690" r="40" fill="#DBED56"/>
  <rect x="200" y="780" width="624" height="40" rx="20" fill="#DBED56"/>
</svg>
"""


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, parts in ICONS.items():
        (OUT / f"{name}.svg").write_text(HEADER + "".join(parts) + "</svg>\n", encoding="utf-8")
    (OUT / "icon.svg").write_text(PRODUCT_ICON, encoding="utf-8")
    print(f"{len(ICONS) + 1} icons written to {OUT}")


if __name__ == "__main__":
    main()
