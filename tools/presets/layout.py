"""The synth's parameters as the preset tool needs them: ids, ranges, steps, defaults, choices.

Read from parameter_table.json, the export of the parameter table (parameters/ParameterTable.h)
that a test keeps in step with it. The tool uses it to write choices by name, to leave out values
equal to their default and to refuse a value outside its range.
"""

import json
import os

FLOAT, CHOICE, BOOL = "float", "choice", "bool"

with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "parameter_table.json"), encoding="utf-8") as _file:
    _TABLE = json.load(_file)

CHOICES = _TABLE["choices"]
DESTINATIONS = CHOICES["modDestination"]

# The parameter a destination stands for, as a macro's stored "dest" names it. The factory files
# name it for the destinations that move a sound's settings live, and leave it empty for the
# envelope stage times and the macros (destinations 35 to 54), as they always have.
_UNNAMED_DESTINATIONS = range(35, 55)
DESTINATION_PARAMETERS = {d["choice"]: d["parameter"] for d in _TABLE["destinations"]
                          if d["parameter"] and d["index"] not in _UNNAMED_DESTINATIONS}


class Parameter:
    def __init__(self, row):
        self.id, self.kind = row["id"], row["kind"]
        self.default = row["default"]
        if self.kind == FLOAT:
            self.start, self.end, self.step = row["start"], row["end"], row["step"]
            self.choices = None
        elif self.kind == CHOICE:
            self.choices = CHOICES[row["choices"]]
            self.start, self.end, self.step = 0, len(self.choices) - 1, 1
        else:
            self.choices = None
            self.start, self.end, self.step = 0, 1, 1

    def plain(self, value):
        """The stored number for a value written in the table (a choice may be given by its text)."""
        if self.kind == CHOICE and isinstance(value, str):
            if value not in self.choices:
                raise ValueError("%s: no choice %r (choices: %s)" % (self.id, value, ", ".join(self.choices)))
            return self.choices.index(value)
        if self.kind == BOOL:
            if not isinstance(value, bool) and value not in (0, 1):
                raise ValueError("%s: %r is not on or off" % (self.id, value))
            return 1 if value else 0
        if isinstance(value, bool) or not isinstance(value, (int, float)):
            raise ValueError("%s: %r is not a number" % (self.id, value))
        if not self.start <= value <= self.end:
            raise ValueError("%s: %r is outside %g..%g" % (self.id, value, self.start, self.end))
        if self.step and value != int(value):
            raise ValueError("%s: %r is not a whole step" % (self.id, value))
        return value


PARAMETERS = [Parameter(row) for row in _TABLE["parameters"]]
BY_ID = {p.id: p for p in PARAMETERS}
