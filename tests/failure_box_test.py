#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The failure box never traps the player. The real window, with a board whose
refresh fails on command (once, or always), played with real clicks and keys
on an X server, with no window manager and under one (openbox):
 - the click whose refresh fails was played, and makes one box;
 - while the box shows, a click on the window plays nothing and the box
   keeps the focus;
 - dismissing it, in each of the ways a player does (Return, Escape, a click
   on OK, the close a window manager's title bar sends), leaves the same: the
   game reset (the activation it brings), no box up and none further, however
   often the refresh fails;
 - the click after the box is played and kept, not wiped by a late reset;
 - closing the main window ends the program with status 0, box or no box.

    failure_box_test.py FAILING_BOARD"""

import os
import re
import select
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, run  # noqa: E402
import design  # noqa: E402
from waiting import TIMEOUT, ended, settled, wait_for  # noqa: E402
from xsession import Session  # noqa: E402


class Board:
    """The failing board's process, asked for its state over its pipes."""

    def __init__(self, session, exe):
        self.session = session
        self.program = session.start_talking([exe])
        self.window = session.window_of(self.program)
        self.boxes = []
        self.pending = b''

    def _read(self):
        # Straight from the pipe: a buffered reader may hold a line that
        # select() no longer sees.
        while b'\n' not in self.pending:
            if not select.select([self.program.stdout], [], [], TIMEOUT)[0]:
                raise RuntimeError('the board did not answer')
            chunk = os.read(self.program.stdout.fileno(), 4096)
            if not chunk:
                raise RuntimeError(f'the board ended with status {self.program.wait()}')
            self.pending += chunk
        line, self.pending = self.pending.split(b'\n', 1)
        return line.decode().strip()

    def box(self):
        """The program's window beside its main window that has the focus."""
        focus = self.session.x.get_input_focus().focus
        for window in self.session.windows_of(self.program):
            if window != self.window and window == focus:
                return window
        return None

    def tell(self, command):
        self.program.stdin.write(command.encode() + b'\n')

    def ask(self, command, answer):
        """The groups of the board's answer to command, which matches answer."""
        self.tell(command)
        while True:
            line = self._read()
            if line.startswith('box '):
                self.boxes.append(line)
                continue
            found = re.fullmatch(answer, line)
            if not found:
                raise RuntimeError(f'the board said {line!r} to {command!r}')
            return found.groups()

    def state(self):
        """(moves, boxes) as the board counts them now."""
        return tuple(map(int, self.ask('state', r'moves (\d+) boxes (\d+)')))

    def ok_button(self):
        """Where the box's OK button is, in the box."""
        return tuple(map(int, self.ask('ok', r'ok (\d+) (\d+)')))

    def wait_for(self, want):
        """The state once it is want, or the last one seen when the wait ran out."""
        seen = []
        try:
            wait_for(f'the state {want}', lambda: seen.append(self.state()) or seen[-1] == want)
        except RuntimeError:
            pass
        return seen[-1]

    def settled(self):
        """The state once it has held for a while."""
        return settled(self.state)


# Each way a player dismisses the box that has the focus.
DISMISSALS = {
    'Return': lambda session, board, box: session.key('Return'),
    'Escape': lambda session, board, box: session.key('Escape'),
    'a click on OK': lambda session, board, box: session.click(box, *board.ok_button()),
    'its close button': lambda session, board, box: session.close(box),
}


def play(session, exe, managed, fails, dismissal):
    where = (f'{"under a window manager" if managed else "with no window manager"}, failing {fails}, '
             f'dismissed by {dismissal}')
    button = design.button_centres()['LK']
    board = Board(session, exe)
    if managed:
        # A click in the moment the window manager takes the new window over
        # can be lost (seen about once in fifty starts under load); a player
        # clicks once the window has come up, with the focus.
        wait_for('the window with the focus', lambda: session.x.get_input_focus().focus == board.window)
    check(board.wait_for((0, 0)) == (0, 0), f'{where}: the board did not start afresh')
    for _ in range(4):
        session.click(board.window, *button)
    check(board.wait_for((4, 0)) == (4, 0), f'{where}: four clicks are not four moves')

    board.tell(f'fail {fails}')
    session.click(board.window, *button)
    check(board.wait_for((5, 1)) == (5, 1), f'{where}: the failing click was not played and shown once')
    # The box is the player's to dismiss once it is up and has the focus.
    try:
        box = wait_for('a box with the focus', board.box)
    except RuntimeError:
        check(False, f'{where}: no box with the focus came up beside the window')
    else:
        # The window is held while the box shows: a click on it plays
        # nothing, activates nothing and leaves the focus with the box.
        session.click(board.window, *button)
        check(board.settled() == (5, 1) and board.box() == box,
              f'{where}: a click on the window behind the box reached it')
        DISMISSALS[dismissal](session, board, box)
    seen = board.settled()
    check(seen == (0, 1), f'{where}: after the box, {seen} (moves, boxes), not reset with one box')
    check(len(session.windows_of(board.program)) == 1, f'{where}: a box is still up after dismissing it')

    # With no window manager the window takes the focus back on this
    # click's press; a quick click is over before that focus is reported.
    session.click(board.window, *button, hold=0.02 if managed else 0)
    boxes = 1 if fails == 'once' else 2  # a refresh that still fails shows the click's own failure
    seen = board.settled()
    check(seen == (1, boxes), f'{where}: after the next click, {seen} (moves, boxes), not (1, {boxes})')

    # When it fails always, that box is up now.
    session.close(board.window)
    try:
        status = ended(board.program, 'its main window was closed')
    except RuntimeError:
        check(False, f'{where}: closing the main window did not end the program')
    else:
        check(status == 0, f'{where}: closing the main window ended with status {status}')
    for line in board.boxes:
        print(f'{where}: {line}')


def main():
    exe = sys.argv[1]
    for managed in (False, True):
        with Session(800, 800) as session:
            if managed:
                session.start_window_manager()
            for fails in ('once', 'always'):
                for dismissal in DISMISSALS:
                    play(session, exe, managed, fails, dismissal)


if __name__ == '__main__':
    run(main)
