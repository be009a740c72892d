#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The program started in environments that keep it from coming up, and in
some that must not: one row each. A start that fails ends with status 1, no
core and no window: Qt's own messages as they came, then one line of the
program's naming the cause, the last; a start that comes up shows the window
at scale 1 under the program's own class and ends with status 0 when it is
closed. Nothing is ever written to standard output, no line starts with a
stray ": ", no file is written in the home folder and no process the program
started outlives it.

    startup_test.py PROGRAM"""

import ctypes
import os
import resource
import signal
import socket
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, run  # noqa: E402
import design  # noqa: E402
from waiting import TIMEOUT, wait_for  # noqa: E402
from xsession import Session  # noqa: E402
from Xlib import Xatom  # noqa: E402

NAME = 'movepredictor'
SIZE = design.CLIENT_SIZE  # the window's size at scale 1
UNSET = None
RULE = 'a scale factor is above 0 and at most 8'


class Case:
    """A start: what the environment changes (UNSET removes a variable), the
    X resources and the colour depth of the display, how the program is named
    or started, and what it must do: come up or not, the line of the
    program's (for a failed start, the last) and Qt's lines before it."""

    def __init__(self, name, env=None, *, comes_up, ours=None, qt=(), argv0=None, stderr_closed=False,
                 resources=None, depth=24, crash=None):
        self.name, self.env, self.comes_up = name, env or {}, comes_up
        self.ours, self.qt = ours, qt
        self.argv0, self.stderr_closed = argv0, stderr_closed
        self.resources, self.depth = resources, depth
        self.crash = crash  # a signal sent once the program has connected to SILENT


def set_aside(variable, value, using='1', rule=RULE):
    return Case(f'{variable}={value}', {variable: value}, comes_up=True,
                ours=f'{variable}={value} set aside: {rule}; using {using}')


def too_large(name, env, scale, set_by, resources=None):
    return Case(name, env, comes_up=False, resources=resources,
                ours=f'the main window would be drawn at scale {scale}, set by {set_by}: {RULE}')


NO_WAYLAND = 'Failed to create wl_display (No such file or directory)'
STYLE_WARNING = "QApplication: invalid style override 'garbage' passed, ignoring it."
FATAL_WARNING = 'Qt stopped at a warning that QT_FATAL_WARNINGS makes fatal'
# Compositor sockets in the runtime folder: one takes each connection and
# closes it at once, the other keeps it and never answers.
CLOSING, SILENT = 'wayland-closing', 'wayland-silent'
CASES = [
    Case('no display', {'DISPLAY': UNSET}, comes_up=False,
         ours='no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set',
         qt=['qt.qpa.xcb: could not connect to display ']),
    Case('a dead display', {'DISPLAY': ':65000'}, comes_up=False,
         ours='cannot open the display :65000', qt=['qt.qpa.xcb: could not connect to display :65000']),
    Case('no such platform', {'QT_QPA_PLATFORM': 'bogus'}, comes_up=False,
         ours='there is no platform plugin "bogus" named by QT_QPA_PLATFORM',
         qt=['qt.qpa.plugin: Could not find the Qt platform plugin "bogus" in ""']),
    Case('no Wayland compositor', {'QT_QPA_PLATFORM': 'wayland'}, comes_up=False,
         ours='no Wayland compositor to connect to at wayland-0', qt=[NO_WAYLAND]),
    Case('a Wayland socket that is no descriptor', {'QT_QPA_PLATFORM': 'wayland', 'WAYLAND_SOCKET': '99'},
         comes_up=False, ours='no Wayland compositor to connect to on the descriptor 99 named by WAYLAND_SOCKET',
         qt=['Failed to create wl_display (Bad file descriptor)']),
    # Qt's Wayland plugin ends the process itself, with _exit(1).
    Case('a Wayland socket that is no socket', {'QT_QPA_PLATFORM': 'wayland', 'WAYLAND_SOCKET': '0'},
         comes_up=False, ours='the connection to the Wayland compositor on the descriptor 0 named by WAYLAND_SOCKET failed',
         qt=['The Wayland connection experienced a fatal error: Socket operation on non-socket']),
    Case('a compositor that closes the connection', {'QT_QPA_PLATFORM': 'wayland', 'WAYLAND_DISPLAY': CLOSING},
         comes_up=False, ours=f'the Wayland compositor at {CLOSING} closed the connection',
         qt=['The Wayland connection broke. Did the Wayland compositor die?']),
    # Qt waits for the compositor's first answer: a crash there, as Qt 6.4's
    # xcb plugin has when the X connection is cut at that point.
    Case('a crash while Qt starts', {'QT_QPA_PLATFORM': 'wayland', 'WAYLAND_DISPLAY': SILENT},
         crash=signal.SIGSEGV, comes_up=False, ours='Qt crashed while starting (Segmentation fault)'),
    Case('a platform with no screen', {'QT_QPA_PLATFORM': 'linuxfb:fb=/nonexistent/fb0'}, comes_up=False,
         ours='the platform "linuxfb" came up with no screen',
         qt=['Failed to open framebuffer /nonexistent/fb0 (No such file or directory)']),
    Case('a warning made fatal', {'QT_FATAL_WARNINGS': '1', 'QT_STYLE_OVERRIDE': 'garbage'}, comes_up=False,
         ours=FATAL_WARNING, qt=[STYLE_WARNING]),
    Case('a critical message made fatal', {'QT_FATAL_CRITICALS': '1', 'WAYLAND_DISPLAY': 'nowhere'},
         comes_up=False, ours='Qt stopped at a critical message that QT_FATAL_CRITICALS makes fatal', qt=[NO_WAYLAND]),
    Case('the second warning made fatal, one given', {'QT_FATAL_WARNINGS': '2', 'QT_STYLE_OVERRIDE': 'garbage'},
         comes_up=True, qt=[STYLE_WARNING]),
    # Warnings that come while the window is first shown and painted.
    Case('a warning made fatal at the first show', {'QT_FATAL_WARNINGS': '1', 'QT_QPA_PLATFORM': 'vkkhrdisplay'},
         comes_up=False, ours=FATAL_WARNING,
         qt=['vkkhrdisplay platform plugin only supports QWindow with surfaceType == VulkanSurface']),
    Case('a warning made fatal at the first paint, 256 colours', {'QT_FATAL_WARNINGS': '1'}, depth=8,
         comes_up=False, ours=FATAL_WARNING, qt=['QPainter::begin: Paint device returned engine == 0, type: 3']),
    # Qt tries Wayland first, fails with a message of no category, and comes
    # up on X: the message is passed on as Qt would have written it.
    Case('a message of no category', {'WAYLAND_DISPLAY': 'nowhere'}, comes_up=True, qt=[NO_WAYLAND]),
    *[set_aside('QT_SCALE_FACTOR', value) for value in ('0', '-1', 'nan', 'inf', '1e308', '8.001', '1000', 'abc')],
    *[set_aside('QT_SCREEN_SCALE_FACTORS', value, "the screens' own") for value in ('9', '100', '2;0', 'X-1=abc')],
    *[set_aside('QT_FONT_DPI', value, "the screen's own", 'a font DPI is above 0 and at most 768, scale 8')
      for value in ('100000', '769', '-96')],
    too_large('two scales, sound apart, too large together', {'QT_SCALE_FACTOR': '4', 'QT_SCREEN_SCALE_FACTORS': '4'},
              16, 'QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS'),
    too_large('an X resource\'s DPI', {}, 20, 'the platform "xcb"', resources='Xft.dpi:\t1920\n'),
    # The words of a failure name what was tried, not what Qt tries by default.
    *[Case(f'no Wayland compositor at {name}', {'QT_QPA_PLATFORM': platform, 'WAYLAND_DISPLAY': name},
           comes_up=False, ours=f'no Wayland compositor to connect to at {name}')
      for platform, name in (('wayland', 'elsewhere'), ('wayland-egl', '/nonexistent/wayland-1'))],
    Case('the first of two missing platforms', {'QT_QPA_PLATFORM': 'nonesuch;bogus'}, comes_up=False,
         ours='there is no platform plugin "nonesuch" named by QT_QPA_PLATFORM'),
    Case('a scale too small to show the window', {'QT_SCALE_FACTOR': '0.0001'}, comes_up=False,
         ours='the main window cannot be shown: the platform "xcb" gave it no place on the screen'),
    # With no bus at all, D-Bus would start one of its own (dbus-launch),
    # which would outlive the program and write ~/.dbus.
    Case('no session bus', {'DBUS_SESSION_BUS_ADDRESS': UNSET}, comes_up=True),
    Case('an empty program name', argv0='', comes_up=True),
    Case('started through a link', argv0='link', comes_up=True),
    Case('a dead display, started through a link', {'DISPLAY': ':65000'}, argv0='link', comes_up=False,
         ours='cannot open the display :65000'),
    # A closed descriptor 2 would become the display connection, and the
    # warning would go into it.
    Case('stderr closed', {'QT_STYLE_OVERRIDE': 'garbage'}, stderr_closed=True, comes_up=True),
]


def compositor(path, keep):
    """A socket at path that takes each connection and closes it at once, or
    puts it in keep, never to answer."""
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(8)

    def serve():
        while True:
            connection, _ = listener.accept()
            if keep is None:
                connection.close()
            else:
                keep.append(connection)
    threading.Thread(target=serve, daemon=True).start()


def left_behind(known):
    """The processes whose parent is this script, the reaper of every orphan
    below it, apart from known ones."""
    found = []
    for entry in filter(str.isdigit, os.listdir('/proc')):
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except (FileNotFoundError, ProcessLookupError):
            continue
        if int(fields[1]) == os.getpid() and int(entry) not in known and fields[0] != 'Z':
            found.append(int(entry))
    return found


# Stands in for D-Bus's dbus-launch, which may not be installed: notes that it
# ran and leaves behind what a real one leaves, a daemon.
DBUS_LAUNCH = """#!/bin/sh
echo "$@" >> "$(dirname "$0")/launched"
sleep 3600 </dev/null >/dev/null 2>&1 &
exit 1
"""


def start(session, exe, case, home, tools):
    environment = {'PATH': tools + ':' + os.environ['PATH'], 'HOME': home,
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


def play(session, exe, case, home, tools):
    """Starts case, closes its window if one comes up; its status and lines."""
    if case.resources:
        session.root.change_property(session.atom('RESOURCE_MANAGER'), Xatom.STRING, 8, case.resources.encode())
        session.x.sync()
    held = len(session.silent)
    program = start(session, exe, case, home, tools)
    try:
        if case.crash:
            wait_for('the program at the silent compositor', lambda: len(session.silent) > held)
            program.send_signal(case.crash)
        window = session.window_of(program)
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
        session.close_program(program, window)
    out, err = program.communicate(timeout=TIMEOUT)
    if case.resources:
        session.root.delete_property(session.atom('RESOURCE_MANAGER'))
        session.x.sync()
    return bool(window), program.returncode, (out or b'').decode(), (err or b'').decode().splitlines()


def check_lines(case, lines):
    """Our one line, where it belongs, and Qt's before it."""
    ours = [line for line in lines if line.startswith(f'{NAME}: ')]
    want = [f'{NAME}: {case.ours}'] if case.ours else []
    check(ours == want, f'{case.name}: the lines of ours are {ours}, not {want}')
    if want and not case.comes_up:
        check(lines[-1:] == want, f'{case.name}: the last line is {lines[-1:]}, not ours')
    before = lines[:-1] if want and not case.comes_up else lines
    for line in case.qt:
        check(line in before, f'{case.name}: no line {line!r} before ours in {lines}')
    stray = [line for line in lines if line.startswith(': ')]
    check(not stray, f'{case.name}: lines with an empty category {stray}')


def main():
    exe = sys.argv[1]
    # Orphans of the program's children come to this script, where they can
    # be seen to have outlived it.
    ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    sessions = {}
    with tempfile.TemporaryDirectory() as homes:
        tools = os.path.join(homes, 'bin')
        os.mkdir(tools)
        with open(os.path.join(tools, 'dbus-launch'), 'w') as f:
            f.write(DBUS_LAUNCH)
        os.chmod(os.path.join(tools, 'dbus-launch'), 0o755)
        launched = os.path.join(tools, 'launched')
        try:
            for number, case in enumerate(CASES):
                if case.depth not in sessions:
                    session = sessions[case.depth] = Session(800, 800, case.depth)
                    session.silent = []
                    compositor(os.path.join(session.folder.name, CLOSING), None)
                    compositor(os.path.join(session.folder.name, SILENT), session.silent)
                session = sessions[case.depth]
                home = os.path.join(homes, str(number))
                os.mkdir(home)
                shown, status, out, lines = play(session, exe, case, home, tools)
                print(f'{case.name}: status {status}, {"a window" if shown else "no window"}, {len(lines)} lines')
                check(shown == case.comes_up, f'{case.name}: {"a window" if shown else "no window"} came up')
                wanted = 0 if case.comes_up else 1
                check(status == wanted, f'{case.name}: status {status}, not {wanted}'
                      + (' (killed by a signal)' if status < 0 else ''))
                check(out == '', f'{case.name}: written to standard output: {out!r}')
                written = [os.path.join(top, name) for top, _, names in os.walk(home) for name in names]
                check(not written, f'{case.name}: files written in the home folder: {written}')
                left = left_behind({s.server.pid for s in sessions.values()})
                check(not left, f'{case.name}: processes left behind: '
                      + ', '.join(open(f'/proc/{pid}/cmdline').read().replace('\0', ' ') for pid in left))
                for pid in left:
                    os.kill(pid, signal.SIGKILL)
                    os.waitpid(pid, 0)
                check(not os.path.exists(launched), f'{case.name}: the program started dbus-launch')
                if os.path.exists(launched):
                    os.remove(launched)
                if not case.stderr_closed:
                    check_lines(case, lines)
        finally:
            for session in sessions.values():
                session.__exit__(None, None, None)
    print(f'{len(CASES)} starts as expected')


if __name__ == '__main__':
    run(main)
