#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""With QT_SCALE_FACTOR=2 the whole window scales: twice the size, every
control where twice its place puts it, and nothing drawn at one scale missing
at the other. The program plays the same moves at both scales on a display of
its own; the screenshots are compared. A factor is taken only when it is at
least 0.5 and at most 8: at the limits of that rule the window has the size
the factor it was given, or the one it was left with, makes it. With no
window manager the window is placed on the screen: where its description
puts it when it fits, moved as little as fits it when not, its top-left
corner at the screen's when it is larger; under a window manager it asks for
the designed place as it always did.

    scaling_test.py PROGRAM SHOTS   SHOTS: a folder for the screenshots"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, passed, run  # noqa: E402
import design  # noqa: E402
from waiting import settled  # noqa: E402
from xsession import Session  # noqa: E402

# How far, in pixels of the 2x screenshot, a control's edge may stray from
# twice its place at 1x: text is hinted anew at each size.
EDGE_TOLERANCE = 3
# How much darker or lighter, out of 255, a pixel may be than every pixel
# around its place at the other scale before it counts as drawn at one scale
# only. Hinting and antialiasing stay well below it; a missing stroke does not.
INK_TOLERANCE = 96
MOVES = 'P', 'HK', 'HK', 'LK', 'P'
# QT_SCALE_FACTOR at the limits of the rule, and the scale the window comes up
# at: set aside, it is 1.
LIMITS = [('0', 1), ('0.499', 1), ('0.5', 0.5), ('8', 8), ('8.001', 1)]

def image(png, half=False):
    """Width, height and grey levels of png, halved in size if asked."""
    width, height = map(int, subprocess.run(['identify', '-format', '%w %h', png], capture_output=True,
                                            text=True, check=True).stdout.split())
    command = ['convert', png, '-alpha', 'off', '-colorspace', 'gray']
    if half:
        command += ['-filter', 'box', '-resize', '50%']
        width, height = width // 2, height // 2
    grey = subprocess.run(command + ['-depth', '8', 'gray:-'], capture_output=True, check=True).stdout
    return width, height, grey


def controls_drawn(png, spread):
    """The boxes (left, top, right, bottom) of what is drawn apart from the
    window's background, each glyph's ink joined with its neighbours' within
    spread pixels, leaving out whatever lies within another box: so a grid,
    a button or a line of text each comes out as one box."""
    background = subprocess.run(['convert', png, '-alpha', 'off', '-format', '%[pixel:p{1,1}]', 'info:'],
                                capture_output=True, text=True, check=True).stdout
    listing = subprocess.run(
        ['convert', png, '-alpha', 'off', '-fuzz', '8%', '-fill', 'white', '-opaque', background,
         '-fill', 'black', '+opaque', 'white', '-negate', '-colorspace', 'gray',
         '-morphology', 'Dilate', f'Square:{spread}',
         '-define', 'connected-components:verbose=true', '-connected-components', '8', 'null:'],
        capture_output=True, text=True, check=True).stdout
    boxes = []
    for line in listing.splitlines():
        found = re.match(r'\s*\d+: (\d+)x(\d+)\+(\d+)\+(\d+) \S+ \d+ \w+\((\d+)', line)
        if found and found.group(5) == '255':
            w, h, x, y = map(int, found.groups()[:4])
            boxes.append((x + spread, y + spread, x + w - spread, y + h - spread))

    def within(a, b):
        return a != b and b[0] <= a[0] and b[1] <= a[1] and a[2] <= b[2] and a[3] <= b[3]
    return [b for b in boxes if not any(within(b, other) for other in boxes)]


def drawn_at_one_scale_only(a, b, width, height):
    """The pixels of a that are darker or lighter than every pixel of b
    around the same place."""
    lonely = []
    for y in range(height):
        rows = [b[r * width:(r + 1) * width] for r in range(max(0, y - 1), min(height, y + 2))]
        for x in range(width):
            around = [row[max(0, x - 1):x + 2] for row in rows]
            low = min(min(r) for r in around)
            high = max(max(r) for r in around)
            value = a[y * width + x]
            if value < low - INK_TOLERANCE or value > high + INK_TOLERANCE:
                lonely.append((x, y))
    return lonely


def play_and_shoot(session, program, shots, scale):
    """Plays MOVES at the given scale; the screenshot and the window's size."""
    running = session.start([program], QT_SCALE_FACTOR=str(scale))
    window = session.window_of(running)
    buttons = design.button_centres()
    for move in MOVES:
        cx, cy = buttons[move]
        session.click(window, cx * scale, cy * scale)
    shot = session.screenshot(window, f'scale{scale}')
    kept = os.path.join(shots, f'scale{scale}.png')
    shutil.copy(shot, kept)
    _, _, width, height = session.geometry(window)
    check(session.close_program(running, window) == 0, f'at scale {scale} the program did not end with status 0')
    return kept, (width, height)


def sizes_at_the_limits(session, program, size1):
    for factor, scale in LIMITS:
        running = session.start([program], QT_SCALE_FACTOR=factor)
        window = session.window_of(running)
        _, _, width, height = session.geometry(window)
        want = size1[0] * scale, size1[1] * scale
        check(abs(width - want[0]) <= 1 and abs(height - want[1]) <= 1,
              f'with QT_SCALE_FACTOR={factor} the window is {width} x {height}, not {want[0]:g} x {want[1]:g}')
        check(session.close_program(running, window) == 0, f'with QT_SCALE_FACTOR={factor} the program did not end '
              'with status 0')


# Screens the window does and does not fit on (width, height, scale, window
# manager) and where the window's frame goes.
DESIGNED = design.FRAME_POSITION
PLACES = [
    (800, 800, 1, False, DESIGNED),
    (640, 700, 1, False, (640 - design.CLIENT_SIZE[0], 700 - design.CLIENT_SIZE[1])),
    (200, 150, 1, False, (0, 0)),
    (1024, 768, 8, False, (0, 0)),
    (640, 700, 1, True, DESIGNED),
]


def placed(program):
    for width, height, scale, managed, want in PLACES:
        where = f'on {width} x {height} at scale {scale} {"under" if managed else "with no"} window manager'
        with Session(width, height) as session:
            if managed:
                session.start_window_manager()
            running = session.start([program], QT_SCALE_FACTOR=str(scale))
            window = session.window_of(running)
            frame = session.frame(window)
            # A window manager may move the frame once it has mapped it.
            left, top, w, h = settled(lambda: session.geometry(frame))
            print(f'{where}: the frame is {w} x {h} at {left}, {top}')
            check((left, top) == want, f'{where}: the window is at {left}, {top}, not {want[0]}, {want[1]}')
            check(session.close_program(running, window) == 0, f'{where}: the program did not end with status 0')


def main():
    program, shots = sys.argv[1:3]
    placed(program)
    os.makedirs(shots, exist_ok=True)
    with Session(1400, 1500) as session:
        one, size1 = play_and_shoot(session, program, shots, 1)
        two, size2 = play_and_shoot(session, program, shots, 2)
        sizes_at_the_limits(session, program, size1)
    print(f'window {size1[0]} x {size1[1]} at 1x, {size2[0]} x {size2[1]} at 2x; screenshots in {shots}')
    check(size2 == (2 * size1[0], 2 * size1[1]), 'the window at 2x is not twice its size at 1x')
    compare(one, two, design.CONTROLS)
    if passed():
        print('the window at 2x is the window at 1x, twice the size')


def compare(one, two, controls):

    # At 1x every control is drawn where the designer put it.
    drawn1 = controls_drawn(one, 2)
    drawn2 = controls_drawn(two, 4)
    check(len(drawn1) == len(controls), f'{len(drawn1)} things drawn at 1x for {len(controls)} controls')
    named = {}
    for control in controls:
        name, (x, y, w, h) = control.name, control.rect
        if control.cls == 'TLabel':
            # A label's width follows its text: its ink starts at its left edge
            # and keeps within its height.
            box = [b for b in drawn1 if x <= b[0] <= x + 2 and y <= b[1] and b[3] <= y + h]
        else:
            box = [b for b in drawn1 if b == (x, y, x + w, y + h)]
        check(len(box) == 1, f'{name} is not drawn at {x}, {y} at 1x')
        if box:
            named[box[0]] = name

    # At 2x each is drawn at twice its place.
    for box, name in sorted(named.items(), key=lambda item: item[1]):
        twice = tuple(2 * v for v in box)
        nearest = min(drawn2, key=lambda b: sum(abs(p - q) for p, q in zip(b, twice)))
        stray = max(abs(p - q) for p, q in zip(nearest, twice))
        print(f'{name:12} 1x {box}  2x {nearest}  off by {stray}')
        check(stray <= EDGE_TOLERANCE, f'{name} at 2x is drawn at {nearest}, not near {twice}')
    check(len(drawn2) == len(drawn1), f'{len(drawn2)} things drawn at 2x, {len(drawn1)} at 1x')

    # Nothing is drawn at one scale only: no clipped text, no lost stroke.
    width, height, grey1 = image(one)
    width2, height2, grey2 = image(two, half=True)
    if (width, height) == (width2, height2):
        for a, b, what in ((grey1, grey2, 'at 1x but not at 2x'), (grey2, grey1, 'at 2x but not at 1x')):
            lonely = drawn_at_one_scale_only(a, b, width, height)
            check(not lonely, f'{len(lonely)} pixels drawn {what}, the first at {lonely[:5]} (1x pixels)')


if __name__ == '__main__':
    run(main)
