#!/usr/bin/env python3
"""Writes the factory presets (resources/presets/*.xml) and their manifest (resources/manifest.xml)
from the table of sounds in sounds.py and the output levels in levels.py.

Run from anywhere:  python3 tools/presets/make_presets.py
The output depends only on the tables, so running it twice gives the same bytes. With --check it
writes nothing and fails when a stored preset is not what the tables give.
"""

import os
import re
import sys
from xml.sax.saxutils import escape, quoteattr

sys.dont_write_bytecode = True  # keep the tool folder free of caches

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import layout  # noqa: E402
from levels import OUTPUT_GAIN  # noqa: E402
from sounds import CATEGORIES, INIT_NAME, SOUNDS  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PRESET_DIR = os.path.join(ROOT, "resources", "presets")
MANIFEST = os.path.join(ROOT, "resources", "manifest.xml")

# Factory files carry the state version they were made for (currentStateVersion in
# processor/state/StateMigration.h), so that no upgrade meant for older sounds touches them; a
# parameter a file leaves out loads at its default. Values equal to the defaults are left out.
STATE_VERSION = 4
BASELINE = {p.id: p.default for p in layout.PARAMETERS}
# The factory sounds were made with the character stages off unless a sound names an amount.
SOUND_DEFAULTS = {"character": 0}

MATRIX_SLOTS = 8
TARGETS = 8


def file_name(display_name):
    words = re.findall(r"[a-z0-9]+", display_name.lower())
    name = "_".join(words)
    if not name or name[0].isdigit():
        raise ValueError("%r gives no usable file name" % display_name)
    return name + ".xml"


def number_text(value):
    if isinstance(value, int) or float(value).is_integer():
        return str(int(value))
    return repr(round(float(value), 6))


def matrix_values(sound):
    """The matrix slots of a sound, from slot 2 on: slot 1 keeps the default velocity to amp."""
    values = {}
    routes = list(sound.get("mods", []))
    first_slot = 2
    if len(routes) > MATRIX_SLOTS - first_slot + 1:
        raise ValueError("%s: more routes than matrix slots" % sound["name"])
    for offset, route in enumerate(routes):
        slot = first_slot + offset
        values["mod%dSource" % slot] = route["source"]
        values["matrix%dMode" % slot] = route.get("mode", "up")
        values["matrix%dCurve" % slot] = route.get("curve", "lin")
        targets = route["targets"]
        if len(targets) > TARGETS:
            raise ValueError("%s: slot %d has more than %d targets" % (sound["name"], slot, TARGETS))
        for t in range(1, TARGETS + 1):
            dest, depth = targets[t - 1] if t <= len(targets) else ("off", 0)
            values["mod%dTarget%dDest" % (slot, t)] = dest
            values["mod%dTarget%dDepth" % (slot, t)] = depth
    return values


def macro_values(sound):
    """Macro targets of a sound that names its own macros; all eight targets are written so that
    none of the default routes stays behind."""
    values = {}
    for k, macro in enumerate(sound.get("macros") or [], start=1):
        targets = macro["targets"]
        if len(targets) > TARGETS:
            raise ValueError("%s: macro %d has more than %d targets" % (sound["name"], k, TARGETS))
        for t in range(1, TARGETS + 1):
            dest, depth = targets[t - 1] if t <= len(targets) else ("off", 0)
            values["macro%dTarget%dDest" % (k, t)] = dest
            values["macro%dTarget%dDepth" % (k, t)] = depth
    return values


def stored_values(sound, forced_ids):
    wanted = dict(SOUND_DEFAULTS)
    wanted.update(sound["params"])
    wanted.update(matrix_values(sound))
    wanted.update(macro_values(sound))
    if sound["name"] in OUTPUT_GAIN:
        wanted["outputGain"] = OUTPUT_GAIN[sound["name"]]
    for pid in wanted:
        if pid not in layout.BY_ID:
            raise ValueError("%s: unknown parameter %r" % (sound["name"], pid))
        if pid.startswith("macro") and pid.endswith("Value"):
            raise ValueError("%s: macro values start at 0 on every load; set targets instead" % sound["name"])
    stored = []
    for p in layout.PARAMETERS:
        if p.id in wanted:
            try:
                value = p.plain(wanted[p.id])
            except ValueError as error:
                raise ValueError("%s: %s" % (sound["name"], error)) from None
        elif p.id in forced_ids:
            value = BASELINE[p.id]
        else:
            continue
        if value != BASELINE[p.id] or p.id in forced_ids:
            stored.append((p.id, value))
    return stored


def pattern_steps(text):
    """Steps from a line such as "c2! . c3 c3~ - g1": a note name with octave (c2 = MIDI 36), "!" for an
    accent, "~" for a tie that holds the same note on from the step before, "." or "-" for a rest."""
    steps = []
    names = ["c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"]
    for token in text.split():
        if token in (".", "-"):
            steps.append(None)
            continue
        match = re.fullmatch(r"([a-g]#?)(-?\d)([!~]*)", token)
        if not match:
            raise ValueError("bad pattern step %r" % token)
        note = names.index(match.group(1)) + 12 * (int(match.group(2)) + 1)
        tie = "~" in match.group(3)
        previous = steps[-1] if steps else None
        if tie and (previous is None or previous["note"] != note):
            raise ValueError("a tie holds the note of the step before, so %r needs that same note before it" % token)
        steps.append({"note": note, "accent": "!" in match.group(3), "tie": tie})
    return steps


def preset_xml(sound, forced_ids):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<PARAMS quarlowStateVersion="%d">' % STATE_VERSION]
    for pid, value in stored_values(sound, forced_ids):
        lines.append('  <PARAM id="%s" value="%s"/>' % (pid, number_text(value)))
    macros = sound.get("macros")
    if macros:
        if len(macros) != 4:
            raise ValueError("%s: name all four macros" % sound["name"])
        lines.append("  <MACROS>")
        for index, macro in enumerate(macros):
            dest, depth = macro["targets"][0] if macro["targets"] else ("off", 0)
            lines.append('    <MACRO index="%d" name=%s dest=%s depth="%s"/>'
                         % (index, quoteattr(macro["name"]),
                            quoteattr(layout.DESTINATION_PARAMETERS.get(dest, "")), number_text(depth)))
        lines.append("  </MACROS>")
    pattern = sound.get("pattern")
    if pattern:
        steps = pattern_steps(pattern["steps"])
        if not 1 <= len(steps) <= 128:
            raise ValueError("%s: a pattern holds 1 to 128 steps" % sound["name"])
        lines.append('  <PATTERN stepCount="%d">' % len(steps))
        velocity = pattern.get("velocity", 0.72)
        for index, step in enumerate(steps):
            if step is None:
                continue
            lines.append('    <STEP index="%d" note="%d" tie="%d" accent="%d" vel="%s"/>'
                         % (index, step["note"], step["tie"], step["accent"], number_text(velocity)))
        lines.append("  </PATTERN>")
    lines.append("</PARAMS>")
    return "\n".join(lines) + "\n"


def manifest_xml():
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<presetManifest version="1">']
    for category in CATEGORIES:
        members = [s for s in SOUNDS if s["category"] == category["id"]]
        lines.append('  <category id=%s name=%s displayCount="%d">'
                     % (quoteattr(category["id"]), quoteattr(category["name"]), len(members)))
        for sound in members:
            flagship = ' flagship="true"' if sound.get("flagship") else ""
            lines.append('    <preset xml=%s displayName=%s%s tags=%s>'
                         % (quoteattr(file_name(sound["name"])), quoteattr(sound["name"]), flagship,
                            quoteattr(sound["tags"])))
            lines.append("      <description>%s</description>" % escape(sound["description"]))
            if sound.get("tryThis"):
                lines.append("      <tryThis>")
                for action in sound["tryThis"]:
                    lines.append("        <action>%s</action>" % escape(action))
                lines.append("      </tryThis>")
            lines.append("    </preset>")
        lines.append("  </category>")
    lines.append("</presetManifest>")
    return "\n".join(lines) + "\n"


def check_table():
    names = [s["name"] for s in SOUNDS]
    if len(set(names)) != len(names):
        raise ValueError("display names must be unique")
    files = [file_name(n) for n in names]
    if len(set(files)) != len(files):
        raise ValueError("file names must be unique")
    if SOUNDS[0]["name"] != INIT_NAME:
        raise ValueError("the init sound comes first")
    category_ids = [c["id"] for c in CATEGORIES]
    for s in SOUNDS:
        if s["category"] not in category_ids:
            raise ValueError("%s: unknown category %r" % (s["name"], s["category"]))
        if s["name"] != s["name"].lower():
            raise ValueError("%s: display names are lower case" % s["name"])
    for category in CATEGORIES:
        members = [s for s in SOUNDS if s["category"] == category["id"]]
        flagships = [s for s in members if s["flagship"]]
        if len(members) != category["count"] or len(flagships) != category["flagships"]:
            raise ValueError("%s holds %d sounds with %d flagships, expected %d with %d"
                             % (category["id"], len(members), len(flagships), category["count"],
                                category["flagships"]))
    with_actions = [s for s in SOUNDS if s["tryThis"]]
    if len(with_actions) != 9 or any(len(s["tryThis"]) != 2 for s in with_actions):
        raise ValueError("nine sounds carry two try-this actions each")
    order = [category_ids.index(s["category"]) for s in SOUNDS]
    if order != sorted(order):
        raise ValueError("sounds are listed category by category")
    unknown = set(OUTPUT_GAIN) - set(names)
    if unknown:
        raise ValueError("levels for unknown sounds: %s" % ", ".join(sorted(unknown)))


def check_presets(forced_ids):
    """Whether the stored presets are exactly what the tables give; names the ones that are not."""
    expected = {file_name(sound["name"]): preset_xml(sound, forced_ids) for sound in SOUNDS}
    stored = {name for name in os.listdir(PRESET_DIR) if name.endswith(".xml")}
    differing = sorted(stored - set(expected)) + sorted(set(expected) - stored)
    for name in sorted(stored & set(expected)):
        with open(os.path.join(PRESET_DIR, name), encoding="utf-8", newline="") as f:
            if f.read() != expected[name]:
                differing.append(name)
    for name in differing:
        print("not as the tables give it: resources/presets/%s" % name)
    return not differing


def main():
    check_table()
    init = SOUNDS[0]
    # Whatever the init sound sets is written into every preset too, so that a sound never
    # depends on having been loaded over the init sound or over the plain defaults.
    forced_ids = {pid for pid, _ in stored_values(init, set())}
    if sys.argv[1:] == ["--check"]:
        sys.exit(0 if check_presets(forced_ids) else 1)
    os.makedirs(PRESET_DIR, exist_ok=True)
    written = set()
    for sound in SOUNDS:
        name = file_name(sound["name"])
        with open(os.path.join(PRESET_DIR, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(preset_xml(sound, forced_ids))
        written.add(name)
    for stale in sorted(set(os.listdir(PRESET_DIR)) - written):
        if stale.endswith(".xml"):
            os.remove(os.path.join(PRESET_DIR, stale))
    with open(MANIFEST, "w", encoding="utf-8", newline="\n") as f:
        f.write(manifest_xml())
    print("wrote %d presets and the manifest" % len(SOUNDS))


if __name__ == "__main__":
    main()
