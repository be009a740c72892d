#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""window/Main.ui, the form the program is built from, holds the designer's
layout: the window's place, client size, caption, font and handler, and every
control's name, class, place, size, caption, tab order and handler, with no
control beside them.

    form_test.py [MAIN_UI]    window/Main.ui unless given"""

import os
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, passed, run  # noqa: E402
import design  # noqa: E402

MAIN_UI = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'window', 'Main.ui')


def prop(widget, name):
    """The value of a property as the form writes it: a number, a string, a
    rectangle (x, y, width, height), or None where the form does not set it."""
    found = widget.find(f"property[@name='{name}']")
    if found is None:
        return None
    value = found[0]
    if value.tag == 'rect':
        return tuple(int(value.find(k).text) for k in ('x', 'y', 'width', 'height'))
    if value.tag == 'number':
        return int(value.text)
    return value.text


def handlers(widget):
    """The events the form wires on widget, with their handlers."""
    return {p.get('name'): p[0].text for p in widget.findall('property')
            if p.get('name').startswith('On') and p.get('stdset') == '0'}


def check_window(ui, form):
    window = design.WINDOW
    check(ui.findtext('class') == window.cls, f'the form class is {ui.findtext("class")}, not {window.cls}')
    check(form.get('name') == window.name, f'the window is called {form.get("name")}, not {window.name}')
    x, y, width, height = prop(form, 'geometry')
    check((x, y) == design.FRAME_POSITION and (prop(form, 'Left'), prop(form, 'Top')) == design.FRAME_POSITION,
          f'the window is placed at {x}, {y} (Left, Top {prop(form, "Left")}, {prop(form, "Top")}), '
          f'not {design.FRAME_POSITION}')
    check((width, height) == design.CLIENT_SIZE, f'the client area is {width} x {height}, not {design.CLIENT_SIZE}')
    check(prop(form, 'windowTitle') == window.caption, f'the window\'s caption is {prop(form, "windowTitle")!r}')
    check(prop(form, 'FontHeight') == -design.FONT_PIXELS, f'the font\'s height is {prop(form, "FontHeight")}')
    check(handlers(form) == {window.event: window.handler}, f'the window wires {handlers(form)}')


def check_controls(ui, form):
    widgets = {w.get('name'): w for w in form.findall('widget')}
    wanted = {c.name for c in design.CONTROLS}
    check(set(widgets) == wanted, f'the form has {sorted(set(widgets) - wanted)} beside the design '
                                  f'and lacks {sorted(wanted - set(widgets))}')
    for c in design.CONTROLS:
        widget = widgets.get(c.name)
        if widget is None:
            continue
        check(widget.get('class') == c.cls, f'{c.name} is a {widget.get("class")}, not a {c.cls}')
        x, y, width, height = prop(widget, 'geometry')
        if c.cls == 'TLabel':
            # The form sizes a label to its caption in its own face, which
            # runs a little wider than the designer's, never narrower.
            check((x, y, height) == (c.x, c.y, c.height) and width >= c.width,
                  f'{c.name} is at {x}, {y}, {width} x {height}, not at {c.x}, {c.y}, '
                  f'{c.height} high and at least {c.width} wide')
        else:
            check((x, y, width, height) == c.rect, f'{c.name} is at {x, y, width, height}, not {c.rect}')
        check(prop(widget, 'text') == c.caption, f'{c.name}\'s caption is {prop(widget, "text")!r}, not {c.caption!r}')
        wired = {c.event: c.handler} if c.event else {}
        check(handlers(widget) == wired, f'{c.name} wires {handlers(widget)}, not {wired}')

    grid = widgets.get(design.GRID.name)
    if grid is not None:
        check(prop(grid, 'rowCount') == design.GRID.rows, f'the grid has {prop(grid, "rowCount")} rows')
        check(prop(grid, 'FixedCols') == design.GRID.fixed_cols, f'the grid fixes {prop(grid, "FixedCols")} columns')
        # The board, not the form, gives the grid its columns.
        check(prop(grid, 'columnCount') is None, f'the form sets {prop(grid, "columnCount")} columns')

    stops = [t.text for t in ui.findall('tabstops/tabstop')]
    order = [c.name for c in sorted((c for c in design.CONTROLS if c.tab is not None), key=lambda c: c.tab)]
    check(stops == order, f'the tab order is {stops}, not {order}')


def main():
    ui = ElementTree.parse(sys.argv[1] if len(sys.argv) > 1 else MAIN_UI).getroot()
    form = ui.find('widget')
    check_window(ui, form)
    check_controls(ui, form)
    if passed():
        print(f'the form holds the designer\'s layout: the window and {len(design.CONTROLS)} controls')


if __name__ == '__main__':
    run(main)
