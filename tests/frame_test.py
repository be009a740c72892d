#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The window's frame goes where the designer put it, as the X server has it:
with no window manager the window is its own frame; under one (openbox) the
frame is what the window manager wraps around it.

    frame_test.py PROGRAM"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, run  # noqa: E402
import design  # noqa: E402
from xsession import Session  # noqa: E402


def main():
    exe = sys.argv[1]
    for managed in (False, True):
        where = 'under a window manager' if managed else 'with no window manager'
        with Session(800, 800) as session:
            if managed:
                session.start_window_manager()
            program = session.start([exe])
            window = session.window_of(program)
            frame = session.frame(window)
            check(managed == (frame != window), f'{where}, the window has {"no" if managed else "a"} frame')
            left, top, _, _ = session.geometry(frame)
            check((left, top) == design.FRAME_POSITION, f'{where}, the frame is at {left}, {top}')
            check(session.close_program(program, window) == 0, f'{where}, closing did not end with status 0')


if __name__ == '__main__':
    run(main)
