#!/usr/bin/env python3
"""Gives 64 factory presets (every flagship, then the others taken in turn from each category)
a preview image and draws each one from the preset's own values: two cycles of oscillator 1's
phase-distortion wave (bent by its DCW and drive, brightened by the filter cutoff), the amp
envelope beneath it, and the category's colour.

Writes resources/previews/<stem>_preview.png and adds <preview src="<stem>_preview.png"/> to the
manifest's entries (left alone where one is already present). Standard library only.

Run from anywhere:  python3 tools/presets/make_previews.py
"""

import math
import pathlib
import re
import struct
import xml.etree.ElementTree as ET
import sys
import zlib

sys.dont_write_bytecode = True  # keep the tool folder free of caches
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import layout  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "resources"
PREVIEWS = RESOURCES / "previews"
WIDTH, HEIGHT = 192, 108
PREVIEW_COUNT = 64

# The parameters drawn, at their defaults: a preset file stores only what differs from them.
DRAWN = ["osc1Wave", "osc1DcwDepth", "osc1Level", "osc2Wave", "osc2Level", "osc2DcwDepth", "filterCutoff", "filterReso",
         "drive", "ampAttack", "ampDecay", "ampSustain", "ampRelease"]
DEFAULTS = {pid: float(layout.BY_ID[pid].default) for pid in DRAWN}

CATEGORY_HUES = {
    "init": 0.13, "bass-reese": 0.60, "bass-sub": 0.66, "bass-mid": 0.04, "bass-motion": 0.52,
    "bass-resonant": 0.88, "leads": 0.16, "plucks": 0.32, "textures": 0.75, "percussion": 0.08,
    "fx": 0.95, "performance": 0.45,
}


def hsv(h, s, v):
    i = int(h * 6.0) % 6
    f = h * 6.0 - int(h * 6.0)
    p, q, t = v * (1 - s), v * (1 - f * s), v * (1 - (1 - f) * s)
    r, g, b = [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]
    return int(r * 255), int(g * 255), int(b * 255)


def preset_values(stem):
    values = dict(DEFAULTS)
    root = ET.parse(RESOURCES / "presets" / (stem + ".xml")).getroot()
    for param in root.iter("PARAM"):
        key = param.get("id")
        if key in values:
            try:
                values[key] = float(param.get("value"))
            except (TypeError, ValueError):
                pass
    return values


def pd_sample(wave, dcw, phase):
    """One sample of a phase-distortion wave: the phase is bent by an amount that DCW opens."""
    wave = int(wave) % 10
    bend = 0.5 - 0.46 * dcw
    phase %= 1.0
    if wave in (0, 4):      # saw-like: a knee moved towards the start
        warped = phase * 0.5 / bend if phase < bend else 0.5 + (phase - bend) * 0.5 / (1.0 - bend)
    elif wave in (1, 2):    # square-like: two knees
        half = phase * 2.0 % 1.0
        knee = bend if wave == 1 else bend * 0.5
        w = half * 0.5 / knee if half < knee else 0.5
        warped = w * 0.5 + (0.5 if phase >= 0.5 else 0.0)
    elif wave == 3:         # double sine
        warped = phase * 2.0 if phase < 0.5 else 2.0 - phase * 2.0
    else:                   # resonant families: a window times a faster cosine
        ratio = 1.0 + 7.0 * dcw * (1.0 + (wave - 5) * 0.4)
        window = 1.0 - phase if wave in (5, 8) else (1.0 - abs(phase * 2.0 - 1.0))
        return math.cos(2.0 * math.pi * phase * ratio) * window
    return -math.cos(2.0 * math.pi * warped)


class Canvas:
    def __init__(self, width, height, colour):
        self.width, self.height = width, height
        self.pixels = [list(colour) + [255] for _ in range(width * height)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            p = self.pixels[y * self.width + x]
            for i in range(3):
                p[i] = int(p[i] + (colour[i] - p[i]) * min(alpha, 1.0))

    def disc(self, cx, cy, radius, colour, alpha=1.0):
        for y in range(int(cy - radius - 1), int(cy + radius + 2)):
            for x in range(int(cx - radius - 1), int(cx + radius + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, colour, alpha * max(0.0, min(1.0, radius + 0.5 - d)))

    def polyline(self, points, radius, colour, alpha=1.0):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            steps = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
            for s in range(steps + 1):
                t = s / steps
                self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, radius, colour, alpha)

    def png(self):
        rows = b"".join(b"\x00" + bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width] for v in p)
                        for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def draw_preview(values, hue):
    background = hsv(hue, 0.45, 0.13)
    canvas = Canvas(WIDTH, HEIGHT, background)

    # The amp envelope as a soft hill along the bottom: attack, decay to sustain, hold, release.
    a, d, s, r = (max(0.001, values["ampAttack"]), max(0.001, values["ampDecay"]),
                  values["ampSustain"], max(0.001, values["ampRelease"]))
    total = a + d + 0.35 * (a + d + r) + r
    scale = (WIDTH - 16) / total
    env_points = [(8, 0.0), (8 + a * scale, 1.0), (8 + (a + d) * scale, s),
                  (8 + (total - r) * scale, s), (8 + total * scale, 0.0)]
    base, height = HEIGHT - 8, 26
    for x in range(8, WIDTH - 8):
        level = 0.0
        for (x0, l0), (x1, l1) in zip(env_points, env_points[1:]):
            if x0 <= x <= x1 and x1 > x0:
                level = l0 + (l1 - l0) * (x - x0) / (x1 - x0)
        for y in range(int(base - level * height), base):
            canvas.blend(x, y, hsv(hue, 0.5, 0.5), 0.35)
    canvas.polyline([(x, base - l * height) for x, l in env_points], 0.8, hsv(hue, 0.35, 0.8), 0.8)

    # Oscillator 1 (and 2 when audible), bent by DCW and drive, bright as the filter is open.
    cutoff = max(20.0, min(20000.0, values["filterCutoff"]))
    brightness = 0.45 + 0.55 * math.log(cutoff / 20.0) / math.log(1000.0)
    drive = 1.0 + values["drive"] / 6.0
    mid, amp = 38, 26
    layers = [(values["osc1Wave"], values["osc1DcwDepth"], 1.0)]
    if values["osc2Level"] > -60.0:
        layers.insert(0, (values["osc2Wave"], values["osc2DcwDepth"], 0.45))
    for wave, dcw, alpha in layers:
        points = []
        for i in range(WIDTH - 15):
            phase = 2.0 * i / (WIDTH - 16)
            sample = math.tanh(pd_sample(wave, dcw, phase) * drive) / math.tanh(drive)
            points.append((8 + i, mid - amp * sample))
        canvas.polyline(points, 1.1 + 0.6 * values["filterReso"], hsv(hue, 0.55, brightness), alpha)
    return canvas.png()


def choose_presets(manifest_root):
    categories = [[(p.get("xml"), p.get("flagship", "").strip().lower() in ("1", "true", "yes")) for p in c.iter("preset")]
                  for c in manifest_root.iter("category")]
    chosen = [xml for presets in categories for xml, flagship in presets if flagship]
    queues = [[xml for xml, flagship in presets if not flagship] for presets in categories]
    while len(chosen) < PREVIEW_COUNT and any(queues):
        for queue in queues:
            if queue and len(chosen) < PREVIEW_COUNT:
                chosen.append(queue.pop(0))
    return chosen


def add_preview_sources(manifest_text, chosen):
    def add(match):
        block = match.group(0)
        xml = re.search(r'xml="([^"]+)"', block).group(1)
        if xml not in chosen or "<preview " in block:
            return block
        indent = re.search(r'\n(\s*)</preset>', block).group(1)
        src = xml[:-4] + "_preview.png"
        return block.replace("\n" + indent + "</preset>",
                             '\n' + indent + '  <preview src="' + src + '"/>\n' + indent + "</preset>")
    return re.sub(r"<preset [^>]*[^/]>.*?</preset>", add, manifest_text, flags=re.S)


def main():
    manifest_path = RESOURCES / "manifest.xml"
    root = ET.parse(manifest_path).getroot()
    chosen = choose_presets(root)
    hue_of = {p.get("xml"): CATEGORY_HUES.get(c.get("id"), 0.5) for c in root.iter("category") for p in c.iter("preset")}

    PREVIEWS.mkdir(exist_ok=True)
    for xml in chosen:
        stem = xml[:-4]
        (PREVIEWS / (stem + "_preview.png")).write_bytes(draw_preview(preset_values(stem), hue_of[xml]))

    text = manifest_path.read_text(encoding="utf-8")
    manifest_path.write_text(add_preview_sources(text, chosen), encoding="utf-8")
    print(f"{len(chosen)} previews written to {PREVIEWS.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
