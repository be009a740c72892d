#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The program started in environments that keep it from coming up, and in
some that must not: one row each. A start that fails ends with status 1, no
core and no window, its first line naming the cause and Qt's own messages
after it; a start that comes up shows the window at scale 1 under the
program's own class and ends with status 0 when it is closed. Nothing is ever
written to standard output, and no line starts with a stray ": ".

    startup_test.py PROGRAM"""

import os
import resource
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, run  # noqa: E402
import design  # noqa: E402
from xsession import Session  # noqa: E402

NAME = 'movepredictor'
SIZE = design.CLIENT_SIZE  # the window's size at scale 1
UNSET = None


class Case:
    """A start: what the environment changes (UNSET removes a variable), how
    the program is named or started, and what it must do."""

    def __init__(self, name, env=None, *, comes_up, first=None, qt=(), argv0=None, stderr_closed=False):
        self.name, self.env, self.comes_up = name, env or {}, comes_up
        self.first, self.qt = first, qt
        self.argv0, self.stderr_closed = argv0, stderr_closed


def scale_set_aside(value):
    return Case(f'QT_SCALE_FACTOR={value}', {'QT_SCALE_FACTOR': value}, comes_up=True,
                first=f'QT_SCALE_FACTOR={value} set aside: a scale factor is above 0 and at most 8; using 1')


NO_WAYLAND = 'Failed to create wl_display (No such file or directory)'
STYLE_WARNING = "QApplication: invalid style override 'garbage' passed, ignoring it."
CASES = [
    Case('no display', {'DISPLAY': UNSET}, comes_up=False,
         first='no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set',
         qt=['qt.qpa.xcb: could not connect to display ']),
    Case('a dead display', {'DISPLAY': ':65000'}, comes_up=False,
         first='cannot open the display :65000', qt=['qt.qpa.xcb: could not connect to display :65000']),
    Case('no such platform', {'QT_QPA_PLATFORM': 'bogus'}, comes_up=False,
         first='there is no platform plugin "bogus" named by QT_QPA_PLATFORM',
         qt=['qt.qpa.plugin: Could not find the Qt platform plugin "bogus" in ""']),
    Case('no Wayland compositor', {'QT_QPA_PLATFORM': 'wayland'}, comes_up=False,
         first='no Wayland compositor to connect to at wayland-0', qt=[NO_WAYLAND]),
    Case('a platform with no screen', {'QT_QPA_PLATFORM': 'linuxfb:fb=/nonexistent/fb0'}, comes_up=False,
         first='the platform "linuxfb" came up with no screen',
         qt=['Failed to open framebuffer /nonexistent/fb0 (No such file or directory)']),
    Case('a warning made fatal', {'QT_FATAL_WARNINGS': '1', 'QT_STYLE_OVERRIDE': 'garbage'}, comes_up=False,
         first='Qt stopped at a warning that QT_FATAL_WARNINGS makes fatal', qt=[STYLE_WARNING]),
    Case('a critical message made fatal', {'QT_FATAL_CRITICALS': '1', 'WAYLAND_DISPLAY': 'nowhere'},
         comes_up=False, first='Qt stopped at a critical message that QT_FATAL_CRITICALS makes fatal', qt=[NO_WAYLAND]),
    Case('the second warning made fatal, one given', {'QT_FATAL_WARNINGS': '2', 'QT_STYLE_OVERRIDE': 'garbage'},
         comes_up=True, qt=[STYLE_WARNING]),
    # Qt tries Wayland first, fails with a message of no category, and comes
    # up on X: the message is passed on as Qt would have written it.
    Case('a message of no category', {'WAYLAND_DISPLAY': 'nowhere'}, comes_up=True, qt=[NO_WAYLAND]),
    *[scale_set_aside(value) for value in ('0', '-1', 'nan', 'inf', '1e308', '8.001', '1000', 'abc')],
    Case('a scale too small to show the window', {'QT_SCALE_FACTOR': '0.0001'}, comes_up=False,
         first='the main window cannot be shown: the platform "xcb" gave it no place on the screen'),
    Case('an empty program name', argv0='', comes_up=True),
    Case('started through a link', argv0='link', comes_up=True),
    Case('a dead display, started through a link', {'DISPLAY': ':65000'}, argv0='link', comes_up=False,
         first='cannot open the display :65000'),
    # A closed descriptor 2 would become the display connection, and the
    # warning would go into it.
    Case('stderr closed', {'QT_STYLE_OVERRIDE': 'garbage'}, stderr_closed=True, comes_up=True),
]


def start(session, exe, case):
    environment = {'PATH': os.environ['PATH'], 'HOME': os.environ.get('HOME', session.folder.name),
                   'LC_ALL': 'C.UTF-8', 'DISPLAY': session.name, 'XDG_RUNTIME_DIR': session.folder.name,
                   'DBUS_SESSION_BUS_ADDRESS': 'unix:path=/nonexistent'}
    for variable, value in case.env.items():
        if value is UNSET:
            environment.pop(variable, None)
        else:
            environment[variable] = value
    argv0 = exe
    if case.argv0 == 'link':
        argv0 = os.path.join(session.folder.name, 'mp')
        if not os.path.islink(argv0):
            os.symlink(exe, argv0)
    elif case.argv0 is not None:
        argv0 = case.argv0

    def prepare():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        if case.stderr_closed:
            os.close(2)

    program = subprocess.Popen([argv0], executable=exe, env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=prepare)
    session.programs.append(program)
    return program


def play(session, exe, case):
    """Starts case, closes its window if one comes up; its status and lines."""
    program = start(session, exe, case)
    try:
        window = session.window_of(program, timeout=15)
    except RuntimeError as error:
        window = None
        if program.poll() is None:
            program.kill()
            check(False, f'{case.name}: {error}, and the program is still running')
    if window:
        geometry = session.geometry(window)[2:]
        check(not case.comes_up or geometry == SIZE, f'{case.name}: the window is {geometry}, not {SIZE}')
        wm_class = window.get_wm_class()
        check(not case.comes_up or wm_class == (NAME, NAME), f'{case.name}: WM_CLASS is {wm_class}')
        status = session.close_program(program, window)
    out, err = program.communicate(timeout=15)
    status = program.returncode
    return bool(window), status, (out or b'').decode(), (err or b'').decode().splitlines()


def main():
    exe = sys.argv[1]
    with Session(800, 800) as session:
        for case in CASES:
            shown, status, out, lines = play(session, exe, case)
            print(f'{case.name}: status {status}, {"a window" if shown else "no window"}, {len(lines)} lines')
            check(shown == case.comes_up, f'{case.name}: {"a window" if shown else "no window"} came up')
            wanted = 0 if case.comes_up else 1
            check(status == wanted, f'{case.name}: status {status}, not {wanted}'
                  + (' (killed by a signal)' if status < 0 else ''))
            check(out == '', f'{case.name}: written to standard output: {out!r}')
            if case.stderr_closed:
                continue
            if case.first:
                first = lines[0] if lines else ''
                check(first == f'{NAME}: {case.first}', f'{case.name}: the first line is {first!r}')
            else:
                ours = [line for line in lines if line.startswith(f'{NAME}:')]
                check(not ours, f'{case.name}: unexpected lines of ours {ours}')
            for line in case.qt:
                check(line in lines[1 if case.first else 0:], f'{case.name}: no line {line!r} in {lines}')
            stray = [line for line in lines if line.startswith(': ')]
            check(not stray, f'{case.name}: lines with an empty category {stray}')
    print(f'{len(CASES)} starts as expected')


if __name__ == '__main__':
    run(main)
