#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader is told as the game is played, heard as it reaches
the accessibility bus: each move tells every object that now reads otherwise
by one event and no other, twenty at most; its notice is shown once, after
the board it tells of, with the outcome first; the buttons give the game's
state on demand; a press action is one move however fast they come; Tab
into the grid lands on a cell of the marked row; and no text meant for
speech holds a sign that a word reads better as.

Plays a fixed run of moves on a private X display and session bus, by the
buttons' press actions, a click and keys, and reads the whole window before
and after each.

    screen_reader_test.py PROGRAM"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
import accessibility  # noqa: E402
from accessibility import Listener, pump, readings, told_and_changed  # noqa: E402
from check import check, run  # noqa: E402
from design import corner  # noqa: E402
from waiting import SETTLE  # noqa: E402
from xsession import Session  # noqa: E402

SPOKEN = {'Punch': 'Punch', 'LowKick': 'Low Kick', 'HighKick': 'High Kick'}
MOVE_OF = {'P': 'Punch', 'LK': 'LowKick', 'HK': 'HighKick'}
VALUES = [corner(n) for n in ('Label6', 'Label5', 'Label8', 'Label7', 'Label9', 'Label10')]
PREDICTION, GUESS, RATE = (corner(n) for n in ('Label8', 'Label7', 'Label9'))
# Every pair comes and goes; with the C library's unseeded generator moves 5
# and 10 move the pair and change every value label, the most a move tells
# of. The last is a click on the focused P, heard as any other move.
PLAYED = 'HK', 'LK', 'LK', 'P', 'LK', 'LK', 'HK', 'HK', 'LK', 'HK', 'HK', 'P', 'P'
MOST = 20  # events a move may send
SIGNS = re.compile('[:/;]')  # which a screen reader speaks as words of their own


def wait_for(what, probe):
    return accessibility.wait_for(what, probe, idle=pump)


def notices(events):
    return [e for e in events if e.type == 'object:state-changed:showing' and e.detail1
            and e.reading is not None and e.reading.role == 'notification']


def outcome(move, before, after):
    """The notice of move, played with the labels showing before, which then
    show after: whether the prediction and the guess were right, and the next
    prediction."""
    right = ['right' if before[place] == move else 'wrong' for place in (PREDICTION, GUESS)]
    return '%s %s, next %s' % (right[0].capitalize(), right[1], SPOKEN[after[PREDICTION]])


def state(played, hits):
    """What each button tells after its own description: the prediction and
    both hit rates in words."""
    if not played:
        return 'No hit rates before your first move'
    times = 'time' if played == 1 else 'times'
    return 'right %d of %d %s. Random guess right %d of %d %s' % (hits[0], played, times, hits[1], played, times)


def main():
    with Session(800, 800) as session, accessibility.SessionBus(session) as bus:
        import pyatspi

        def xdotool(*args):
            subprocess.run(['xdotool', *args], check=True, env=dict(os.environ, DISPLAY=session.name))
        listener = Listener()
        program = session.start([sys.argv[1]], **bus.program_environment())
        window = session.window_of(program)
        frame = accessibility.main_window(idle=pump)
        labels = lambda: accessibility.labels(frame)  # noqa: E731
        buttons = wait_for('the three buttons', lambda: (
            found := {n.name: n for n in accessibility.nodes(frame) if n.getRoleName() == 'push button'})
            .keys() == MOVE_OF.keys() and found)
        wait_for('the first board', lambda: labels().get(RATE) == 'not available')
        # Every object read once, as a screen reader that has been round the
        # window has: the program makes each interface as it is first read.
        first = readings(frame)
        # The window takes the focus, which Tab moves from the grid to P.
        xdotool('windowfocus', '--sync', str(window.id))
        xdotool('key', 'Tab')
        wait_for('the focus on P', lambda: buttons['P'].getState().contains(pyatspi.STATE_FOCUSED))
        pump(SETTLE)

        window_reading = first[frame.path]
        check(window_reading.role == 'frame' and window_reading.name == 'Form1'
              and window_reading.description.startswith('Move Predictor, a game'),
              'the window reads %r' % window_reading)
        said = [(r.role, text) for r in first.values() for text in (r.name, r.description) if SIGNS.search(text)]
        check(not said, 'texts for speech with signs a word reads better as: %r' % said)

        hits, worst = [0, 0], []
        for count, name in enumerate(PLAYED, 1):
            shown, before = labels(), readings(frame)
            mark = listener.mark()
            if count < len(PLAYED):
                check(buttons[name].queryAction().doAction(0), 'move %d: the press action failed' % count)
            else:
                session.click(window, *accessibility.centre(buttons[name], frame))
            wait_for('the notice of move %d' % count, lambda: notices(listener.since(mark)))
            pump(SETTLE)  # long enough for anything sent late, or twice
            events, after, now = listener.since(mark), readings(frame), labels()
            move = '%d (%s)' % (count, name)
            for i, place in enumerate((PREDICTION, GUESS)):
                hits[i] += shown[place] == MOVE_OF[name]

            heard = notices(events)
            check([e.reading.texts for e in heard] == [[outcome(MOVE_OF[name], shown, now)]],
                  'move %s: the notices shown read %r' % (move, [e.reading.texts for e in heard]))
            late = [e for e in events[events.index(heard[0]) + 1:] if e.change()] if heard else []
            check(not late, 'move %s: told after its notice: %r' % (move, late))

            missed, needless = told_and_changed(before, after, events)
            check(not missed, 'move %s: changes no event told of: %s' % (
                move, ['%s of %r' % (what, after[path]) for path, what in missed]))
            check(not needless, 'move %s: told in vain: %r' % (move, needless))
            told = sum(1 for e in events if e.change())
            check(told <= MOST, 'move %s: %d events' % (move, told))
            pair_moved = any('state:selected' in before[p].differences(r) for p, r in after.items() if p in before)
            if pair_moved and all(shown[v] != now[v] for v in VALUES):
                worst.append(told)

            want = '%s. Prediction %s, %s' % (SPOKEN[MOVE_OF[name]], SPOKEN[now[PREDICTION]], state(count, hits))
            check(after[buttons[name].path].description == want,
                  'move %s: the button reads %r, not %r' % (move, after[buttons[name].path].description, want))
        check(worst, 'no move of the run moved the pair and changed every value label')

        # Presses faster than a click's animation are a move each.
        def played():
            return int(re.search(r'right \d+ of (\d+)', buttons['P'].description).group(1))
        start = played()
        for _ in range(10):
            check(buttons['P'].queryAction().doAction(0), 'a quick press failed')
            time.sleep(0.05)
        wait_for('ten moves of ten quick presses', lambda: played() >= start + 10)
        pump(SETTLE)
        check(played() == start + 10, 'ten quick presses played %d moves' % (played() - start))

        # Back from the buttons into the grid: the focus lands on a cell of
        # the marked row, which then says it is the current pair.
        mark = listener.mark()
        xdotool('key', 'shift+Tab')
        table = next(n for n in accessibility.nodes(frame) if n.getRoleName() == 'table').queryTable()

        def focused():
            focus = [e for e in listener.since(mark) if e.type == 'object:state-changed:focused' and e.detail1]
            return focus and focus[-1].reading.role == 'table cell' and focus[-1]
        landed = wait_for('the focus in the grid', focused)
        marked = table.getSelectedRows()
        row = [table.getAccessibleAt(r, c).path for r in marked for c in range(table.nColumns)]
        check(landed.path in row and re.fullmatch(r'\d[.,]\d{3}', landed.reading.name)
              and landed.reading.description.startswith('the current pair'),
              'Tab into the grid lands on %r, the marked rows being %r' % (landed.reading, marked))

        status = session.close_program(program, window)
        check(status == 0, 'exit status %d' % status)


if __name__ == '__main__':
    run(main)
