#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Starting the program loads no image-format plugin, no SVG library and no
MIME database: its icon is compiled in, and nothing at start-up has to find
out what kind of image a file holds. The window still carries the icon.

    startup_maps_test.py PROGRAM"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, run  # noqa: E402
from xsession import Session  # noqa: E402
from Xlib import Xatom  # noqa: E402

# What probing an image's format brings in, by a fragment of its path.
UNWANTED = [
    ('/imageformats/', 'an image-format plugin'),
    ('/iconengines/', 'an icon-engine plugin'),
    ('libQt6Svg', 'the SVG library'),
    ('libjpeg', 'the JPEG library'),
    ('/mime/', 'the MIME database'),
]


def main():
    with Session(800, 800) as session:
        program = session.start([sys.argv[1]])
        window = session.window_of(program)
        session.screenshot(window, 'started')  # painted and holding still: start-up is over
        with open(f'/proc/{program.pid}/maps') as f:
            mapped = sorted({line.split()[-1] for line in f if '/' in line})
        check(any('libQt6Widgets' in path for path in mapped), 'the maps show no Qt at all: ' + ', '.join(mapped))
        for fragment, what in UNWANTED:
            found = [path for path in mapped if fragment in path]
            check(not found, f'{what} is loaded: {", ".join(found)}')

        # _NET_WM_ICON: width, height, then the pixels; the 32 x 32 icon among them.
        icon = window.get_full_property(session.atom('_NET_WM_ICON'), Xatom.CARDINAL)
        check(icon is not None and len(icon.value) >= 2 + 32 * 32, 'the window has no icon')
        if icon is not None:
            sizes, at = [], 0
            while at + 2 <= len(icon.value):
                sizes.append((icon.value[at], icon.value[at + 1]))
                at += 2 + icon.value[at] * icon.value[at + 1]
            check((32, 32) in sizes, f'the window icon comes in {sizes}, not 32 x 32')
    print('start-up maps no image plugin, the window has its icon')


if __name__ == '__main__':
    run(main)
