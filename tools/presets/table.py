"""Building blocks of the sound table: categories, and helpers that keep each sound readable."""

import math

# The browser's categories in order, with how many sounds and flagships each holds.
CATEGORIES = [
    {"id": "init", "count": 6, "flagships": 0, "name": "INIT"},
    {"id": "bass-reese", "count": 8, "flagships": 1, "name": "BASS \u00b7 REESE"},
    {"id": "bass-sub", "count": 8, "flagships": 1, "name": "BASS \u00b7 SUB"},
    {"id": "bass-mid", "count": 9, "flagships": 1, "name": "BASS \u00b7 MID"},
    {"id": "bass-motion", "count": 9, "flagships": 1, "name": "BASS \u00b7 MOTION"},
    {"id": "bass-resonant", "count": 7, "flagships": 1, "name": "BASS \u00b7 RESONANT"},
    {"id": "leads", "count": 16, "flagships": 2, "name": "LEADS"},
    {"id": "plucks", "count": 14, "flagships": 2, "name": "PLUCKS"},
    {"id": "textures", "count": 18, "flagships": 2, "name": "TEXTURES \u00b7 PADS"},
    {"id": "percussion", "count": 8, "flagships": 1, "name": "PERCUSSION"},
    {"id": "fx", "count": 12, "flagships": 1, "name": "FX"},
    {"id": "performance", "count": 13, "flagships": 2, "name": "PERFORMANCE"},
]

INIT_NAME = "init clean"


def sound(name, category, description, tags, flagship=False, try_this=(), mods=(), macros=None, pattern=None,
          **params):
    """One factory sound: its parameters that differ from the defaults (choices by their text), matrix
    routes from slot 2 on (slot 1 keeps velocity to amp), four named macros with
    their targets, and a sequencer pattern."""
    return {"name": name, "category": category, "description": description, "tags": tags,
            "flagship": flagship, "tryThis": list(try_this), "mods": list(mods), "macros": macros,
            "pattern": pattern, "params": params}


def mod(source, *targets, mode="up", curve="lin"):
    """A matrix route: a source, its mode and curve, and (destination, depth) pairs."""
    return {"source": source, "targets": list(targets), "mode": mode, "curve": curve}


def macro(name, *targets):
    """A macro: its display name and (destination, depth) pairs."""
    return {"name": name, "targets": list(targets)}


def seq(steps, velocity=0.72):
    """A sequencer pattern: one token per step (see make_presets.pattern_steps)."""
    return {"steps": steps, "velocity": velocity}


LFO_SYNC_DIVISIONS = ["1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12", "1/16", "1/24", "1/32"]


def sync_rate(division):
    """The "lfo1Rate" knob value that selects a note division while "lfo1Sync" is on: the knob's
    normalised position picks one of ten divisions, so the value sits at that division's position."""
    start, end = 0.05, 20.0
    skew = math.log(0.5) / math.log((math.sqrt(start * end) - start) / (end - start))
    position = LFO_SYNC_DIVISIONS.index(division) / (len(LFO_SYNC_DIVISIONS) - 1)
    return round(start + (end - start) * position ** (1.0 / skew), 4)
