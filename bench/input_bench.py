#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Input to frame on a real X server: from the button release that XTest puts
in to the last damage the window's repaint makes on the screen, for the
program and for the stock-Qt window (stock_window), each in its own process
on one private Xvfb display, clicked in turn on the same seeded random
buttons. Wall time; the median of each and their ratio.

    input_bench.py PROGRAM STOCK_WINDOW [CLICKS]    300 of each unless given"""

import os
import random
import select
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'support'))
import design  # noqa: E402
from xsession import Session  # noqa: E402
from Xlib import X  # noqa: E402
from Xlib.ext import damage, xtest  # noqa: E402

# The buttons' centres in the client area, as the designer laid them out.
BUTTONS = [design.button_centres()[caption] for caption in ('P', 'LK', 'HK')]
QUIET = 0.04  # no damage for this long: the frame is done


def settle(session, quiet=QUIET):
    """Reads damage until there has been none for quiet seconds; the time the
    last one came, or None."""
    x = session.x
    last = None
    deadline = time.monotonic() + quiet
    while True:
        while x.pending_events():
            event = x.next_event()
            if event.type == session.damage_event:
                last = time.monotonic()
                x.damage_subtract(event.damage)
                deadline = last + quiet
        left = deadline - time.monotonic()
        if left <= 0:
            return last
        select.select([x.fileno()], [], [], left)


def main():
    program, stock = sys.argv[1], sys.argv[2]
    clicks = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    with Session(1400, 800) as session:
        x = session.x
        if not x.has_extension('DAMAGE'):
            raise SystemExit('input_bench: the X server has no DAMAGE extension')
        x.damage_query_version()
        session.damage_event = x.query_extension('DAMAGE').first_event + damage.DamageNotifyCode
        windows = []
        program_left, top = design.FRAME_POSITION
        for command, left in ((program, program_left), (stock, 720)):
            process = session.start([command])
            window = session.window_of(process)
            window.configure(x=left, y=top)  # side by side; no window manager places them
            x.sync()
            session.screenshot(window, os.path.basename(command))  # painted and holding still
            windows.append(window)
        for window in windows:
            window.damage_create(damage.DamageReportRawRectangles)
        x.sync()
        settle(session)

        player = random.Random(2024)
        times = [[], []]
        for k in range(clicks):
            button = BUTTONS[player.randrange(3)]
            for i in ((0, 1) if k % 2 == 0 else (1, 0)):  # each goes first in turn
                window = windows[i]
                at = session.root.translate_coords(window, *button)
                xtest.fake_input(x, X.MotionNotify, x=at.x, y=at.y)
                xtest.fake_input(x, X.ButtonPress, 1)
                x.sync()
                settle(session)
                xtest.fake_input(x, X.ButtonRelease, 1)
                start = time.monotonic()
                x.flush()
                last = settle(session)
                if last is None:
                    raise SystemExit(f'input_bench: click {k + 1} made no damage on window {i}')
                times[i].append(last - start)
    ours, theirs = (statistics.median(t) * 1e3 for t in times)
    print(f'{clicks} clicks of each on random buttons under Xvfb')
    print(f'median input to frame: program {ours:.3f} ms, stock Qt {theirs:.3f} ms')
    ratio = ours / theirs
    print(f'{"input to frame / stock Qt, wall time (median)":<44s} {ratio:9.3f} x  (target: <= 1.050 x)  '
          f'{"met" if ratio <= 1.05 else "MISSED"}')


if __name__ == '__main__':
    main()
