#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""What a screen reader is told as the game is played, heard as it reaches
the accessibility bus: each move's change of the window told by events, each
move's notice shown once, after the board it tells of.

Plays a fixed run of moves by the buttons' press actions on a private X
display and session bus, and reads the whole window before and after each.

    screen_reader_test.py PROGRAM"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
import accessibility  # noqa: E402
from accessibility import Listener, pump, readings, told_and_changed  # noqa: E402
from check import check, run  # noqa: E402
from design import corner  # noqa: E402
from waiting import SETTLE  # noqa: E402
from xsession import Session  # noqa: E402

SPOKEN = {'Punch': 'Punch', 'LowKick': 'Low Kick', 'HighKick': 'High Kick'}
MOVE_OF = {'P': 'Punch', 'LK': 'LowKick', 'HK': 'HighKick'}
PREDICTION, GUESS, RATE = (corner(n) for n in ('Label8', 'Label7', 'Label9'))
# Every pair comes and goes, and the pair moves on most moves.
PLAYED = 'LK', 'HK', 'HK', 'P', 'LK', 'LK', 'P', 'HK', 'P', 'P', 'LK', 'HK'


def wait_for(what, probe):
    return accessibility.wait_for(what, probe, idle=pump)


def notices(events):
    return [e for e in events if e.type == 'object:state-changed:showing' and e.detail1
            and e.reading is not None and e.reading.role == 'notification']


def told(move, before, after):
    """What the notice of move says, played with the labels showing before,
    which then show after."""
    return '%s, prediction %s, guess %s, predicting %s.' % (
        SPOKEN[move], 'hit' if before[PREDICTION] == move else 'missed',
        'hit' if before[GUESS] == move else 'missed', SPOKEN.get(after.get(PREDICTION)))


def main():
    with Session(800, 800) as session, accessibility.SessionBus(session) as bus:
        listener = Listener()
        program = session.start([sys.argv[1]], **bus.program_environment())
        session.window_of(program)
        frame = accessibility.main_window(idle=pump)
        labels = lambda: accessibility.labels(frame)  # noqa: E731
        buttons = wait_for('the three buttons', lambda: (
            found := {n.name: n for n in accessibility.nodes(frame) if n.getRoleName() == 'push button'})
            .keys() == MOVE_OF.keys() and found)
        wait_for('the first board', lambda: labels().get(RATE) == 'na')
        # Every object read once, as a screen reader that has been round the
        # window has: the program makes each interface as it is first read.
        readings(frame)
        pump(SETTLE)

        for count, name in enumerate(PLAYED, 1):
            shown, before = labels(), readings(frame)
            mark = listener.mark()
            buttons[name].queryAction().doAction(0)
            wait_for('the notice of move %d' % count, lambda: notices(listener.since(mark)))
            pump(SETTLE)  # long enough for anything sent late, or twice
            events, after, now = listener.since(mark), readings(frame), labels()
            move = '%d (%s)' % (count, name)

            heard = notices(events)
            check([e.reading.texts for e in heard] == [[told(MOVE_OF[name], shown, now)]],
                  'move %s: the notices shown read %r' % (move, [e.reading.texts for e in heard]))
            late = [e for e in events[events.index(heard[0]) + 1:] if e.change()] if heard else []
            check(not late, 'move %s: told after its notice: %r' % (move, late))

            # Outside the grid, every change is told.
            missed, needless = told_and_changed(before, after, events)
            missed = [(path, what) for path, what in missed if after[path].role != 'table cell']
            check(not missed, 'move %s: changes no event told of: %s' % (
                move, ['%s of %r' % (what, after[path]) for path, what in missed]))
            print('move %s: %d events, %d of them needless' % (
                move, sum(1 for e in events if e.change()), len(needless)))

if __name__ == '__main__':
    run(main)
