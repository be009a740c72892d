# SPDX-License-Identifier: MIT
"""The main window as the designer laid it out, which the tests hold it to:
the table in design.txt, which the C++ tests read as well."""

import collections
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'design.txt')

Window = collections.namedtuple('Window', 'name cls left top width height caption event handler')
Grid = collections.namedtuple('Grid', 'name columns rows fixed_cols')


class Control(collections.namedtuple('Control', 'name cls x y width height caption tab event handler')):
    """A child control; x and y from the client area's top-left corner,
    caption, tab, event and handler None where it has none."""

    @property
    def rect(self):
        return self.x, self.y, self.width, self.height

    @property
    def corner(self):
        return self.x, self.y

    @property
    def centre(self):
        """Where a test clicks it: its middle pixel, as Qt's QRect::center()."""
        return self.x + (self.width - 1) // 2, self.y + (self.height - 1) // 2


def _read(path=TABLE):
    rows = collections.defaultdict(list)
    with open(path, encoding='utf-8') as table:
        for line in table:
            if line.strip() and not line.startswith('#'):
                kind, *fields = line.split()
                rows[kind].append([None if f == '-' else int(f) if f.isdigit() else f for f in fields])
    (window,), ((client_width, client_height),), ((font,),), (grid,) = (
        rows['window'], rows['client'], rows['font'], rows['grid'])
    return Window(*window), (client_width, client_height), font, Grid(*grid), [Control(*c) for c in rows['control']]


WINDOW, CLIENT_SIZE, FONT_PIXELS, GRID, CONTROLS = _read()
FRAME_POSITION = WINDOW.left, WINDOW.top


def control(name):
    """The control of that name."""
    return next(c for c in CONTROLS if c.name == name)


def corner(name):
    return control(name).corner


def button_centres():
    """Where a test clicks each button, by its caption."""
    return {c.caption: c.centre for c in CONTROLS if c.cls == 'TButton'}
