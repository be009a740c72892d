#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Takes docs/screenshot.png: the real window on its own X server after a
game played in a pattern, which the prediction learns and the random guess
cannot, with the pointer off the window. Needs a build (./dev play or ./dev
test), Xvfb, python3-xlib and imagemagick.

    scripts/screenshot.py [PROGRAM [OUT.png]]"""

import os
import shutil
import sys
import time

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
sys.path.insert(0, os.path.join(TOP, 'tests', 'support'))
import design  # noqa: E402
from xsession import Session  # noqa: E402

# P, LK, HK five times over: the prediction is right 12 times in 15, the
# random guess 7 times.
MOVES = ('P', 'LK', 'HK') * 5


def main():
    exe = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, 'build', 'app', 'movepredictor')
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(TOP, 'docs', 'screenshot.png')
    buttons = design.button_centres()
    with Session(800, 800) as session:
        program = session.start([exe])
        window = session.window_of(program)
        for move in MOVES:
            session.click(window, *buttons[move])
            time.sleep(0.1)
        shutil.copy(session.screenshot(window, 'board'), out)
    print('wrote', out)


if __name__ == '__main__':
    main()
