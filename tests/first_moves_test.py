#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The generator is the C library's, never seeded: the first moves of a fresh
process show the predictions and guesses that glibc's unseeded rand() gives,
read from the real window through the accessibility tree.

The moves walk through every pair of moves once, so that the context each move
leads to has never been played in: all its counts tie at the prior, and each
move draws twice, first the tie-break prediction and then the random guess,
each the generator's next value modulo 3.

    first_moves_test.py PROGRAM"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from accessibility import SessionBus, labels, main_window, wait_for  # noqa: E402
from check import check, run  # noqa: E402
import design  # noqa: E402
from xsession import Session  # noqa: E402

MOVES = 'Punch', 'LowKick', 'HighKick'
CAPTIONS = {'Punch': 'P', 'LowKick': 'LK', 'HighKick': 'HK'}
# From the reset's Punch, Punch: every pair but that one, each once.
PLAYED = 'LowKick', 'HighKick', 'Punch', 'HighKick', 'HighKick', 'LowKick', 'LowKick', 'Punch'
# Where the labels of the two last moves, the prediction and the guess stand.
A, B, PREDICTION, GUESS = (design.corner(label) for label in ('Label6', 'Label5', 'Label8', 'Label7'))


def glibc_rand(count):
    """The first count values of glibc's rand() before any srand(): its
    additive feedback generator seeded with 1."""
    state = [1]
    for _ in range(30):
        state.append(16807 * state[-1] % 2147483647)
    state += state[:3]
    while len(state) < 344 + count:
        state.append((state[-31] + state[-3]) & 0xFFFFFFFF)
    return [v >> 1 for v in state[344:]]


def main():
    draws = glibc_rand(2 * len(PLAYED))
    # The values glibc's manual pages and every unseeded C program show.
    check(draws[:2] == [1804289383, 846930886], f'the model of rand() starts {draws[:2]}')
    buttons = design.button_centres()
    with Session(800, 800) as session, SessionBus(session) as bus:
        program = session.start([sys.argv[1]], **bus.program_environment())
        window = session.window_of(program)
        frame = main_window()
        shown = wait_for('the first board', lambda: (s := labels(frame)).get(PREDICTION) == 'Punch' and s)
        check(shown.get(GUESS) == 'Punch', f'before any move the guess is {shown.get(GUESS)!r}')
        previous = 'Punch'
        for n, move in enumerate(PLAYED):
            session.click(window, *buttons[CAPTIONS[move]])
            # Each move leaves another pair in A and B: the board has caught up.
            shown = wait_for(f'the board after move {n + 1}',
                             lambda: (s := labels(frame)).get(A) == previous and s.get(B) == move and s)
            want = MOVES[draws[2 * n] % 3], MOVES[draws[2 * n + 1] % 3]
            got = shown.get(PREDICTION), shown.get(GUESS)
            check(got == want, f'after move {n + 1} ({move}) the prediction and guess are {got}, not {want}')
            previous = move
        check(session.close_program(program, window) == 0, 'closing did not end with status 0')


if __name__ == '__main__':
    run(main)
