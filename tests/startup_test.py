#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The program started in environments that keep it from coming up, and in
some that must not: one row each. A start that fails ends with status 1, no
core and no window: Qt's own messages as they came, then one line of the
program's naming the cause, the last; a start that comes up shows the window
at its scale under the program's own class and ends with status 0 when it is
closed, or ended by the session, with the line naming what ended it. A bus
that would hang the start or be started is set aside with a line. Nothing is
ever written to standard output, no line starts with a stray ": ", nothing is
written in the home folder but what the manual page's FILES names (and then
only where a row expects it), and no process the program started outlives
it. Each cause that the manual page's EXIT STATUS lists is one that a row
here produces, and the reverse.

    startup_test.py PROGRAM MANUAL_PAGE"""

import ctypes
import fnmatch
import os
import re
import resource
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, run  # noqa: E402
import design  # noqa: E402
import manual  # noqa: E402
from waiting import TIMEOUT, wait_for  # noqa: E402
from xsession import Session  # noqa: E402
from Xlib import Xatom, error as xerror  # noqa: E402

NAME = 'movepredictor'
SIZE = design.CLIENT_SIZE  # the window's size at scale 1
UNSET = None
RULE = 'a scale factor is at least 0.5 and at most 8'
ROOT = os.geteuid() == 0
# Who a row that needs a user of its own runs as, when the tests run as
# root: a process limit binds no root process, and fontconfig would write
# its cache where only root may. One of its own for each copy of this test
# that runs side by side, since a limit counts all of a user's processes.
OTHER_USER = 200000 + 2 * (os.getpid() % 100000)


class Case:
    """A start: what the environment changes (UNSET removes a variable; {x}
    stands for the fixture x of the session), the X resources, the root
    window's AT_SPI_BUS and the colour depth of the display, how the program
    is named or started, its limits, what the row prepares in the home
    folder, and what it must do: come up or not (and at what scale), how it
    is then ended, the line of the program's (for a failed start, the last),
    Qt's lines before it, the cause the manual page lists for it, and what
    it may write (a FILES entry of the manual page: a pattern below home)."""

    def __init__(self, name, env=None, *, comes_up, ours=None, qt=(), cause=None, argv0=None, stderr_closed=False,
                 resources=None, root_bus=None, depth=24, crash=None, limits=(), own_user=False, prepare=None,
                 scale=1, then='close', writes=None, waits=False):
        self.name, self.env, self.comes_up, self.scale = name, env or {}, comes_up, scale
        self.ours, self.qt, self.cause = ours, qt, cause
        self.argv0, self.stderr_closed = argv0, stderr_closed
        self.resources, self.root_bus, self.depth = resources, root_bus, depth
        self.crash = crash  # a signal sent once the program has connected to SILENT
        self.limits, self.own_user, self.prepare = limits, own_user, prepare
        self.then, self.writes = then, writes or {}
        self.waits = waits  # for a bus that does not answer


def set_aside(variable, value, using='1', rule=RULE):
    return Case(f'{variable}={value}', {variable: value}, comes_up=True,
                ours=f'{variable}={value} set aside: {rule}; using {using}')


def too_large(name, env, scale, set_by, resources=None):
    return Case(name, env, comes_up=False, resources=resources, cause='scale',
                ours=f'the main window would be drawn at scale {scale}, set by {set_by}: {RULE}')


# How long the program waits for a bus to answer before it goes on without
# it; and the most that a window may take beyond that on a busy machine.
ANSWER, BEYOND = 2, 40


def without_bus(name, env, bus, named, why=f'does not answer within {ANSWER} s', root_bus=None):
    return Case(name, env, comes_up=True, root_bus=root_bus, waits='answer' in why,
                ours=f'{bus} at {named} {why}; going on without it')


def runtime_folder(name, prepare):
    """XDG_RUNTIME_DIR set to what prepare(home) makes: Qt makes a runtime
    folder of its own in TMPDIR instead."""
    return Case(f'XDG_RUNTIME_DIR {name}', {'XDG_RUNTIME_DIR': '{home}/run'}, comes_up=True, prepare=prepare,
                qt=['QStandardPaths: '], writes={'$TMPDIR/runtime-$USER': 'tmp/runtime-*'})


def ended_by(name):
    return Case(f'{name} while the window is up', comes_up=True, then=name, ours=f'ended by {name}')


def nothing(home):
    pass


def user_font(home):
    os.makedirs(os.path.join(home, '.fonts'))
    shutil.copy(design_face(), os.path.join(home, '.fonts', 'Mine.ttf'))


def design_face():
    """A font file of the machine's, which fontconfig has cached where it is."""
    found = subprocess.run(['fc-match', '-f', '%{file}', 'Liberation Sans'], capture_output=True, text=True,
                           check=True).stdout
    return found


NO_WAYLAND = 'Failed to create wl_display (No such file or directory)'
STYLE_WARNING = "QApplication: invalid style override 'garbage' passed, ignoring it."
FATAL_WARNING = 'Qt stopped at a warning that QT_FATAL_WARNINGS makes fatal'
EIGHT_BITS = 'the display has 8-bit colour, which Qt cannot draw in'
NO_THREAD = 'Qt could not start a thread it needs'
# Compositor sockets in the runtime folder: one takes each connection and
# closes it at once, the other keeps it and never answers, as a stopped bus
# does too.
CLOSING, SILENT = 'wayland-closing', 'wayland-silent'
CASES = [
    Case('no display', {'DISPLAY': UNSET}, comes_up=False, cause='display',
         ours='no display to open: neither DISPLAY nor WAYLAND_DISPLAY is set',
         qt=['qt.qpa.xcb: could not connect to display ']),
    Case('a dead display', {'DISPLAY': ':65000'}, comes_up=False, cause='display',
         ours='cannot open the display :65000', qt=['qt.qpa.xcb: could not connect to display :65000']),
    Case('no such platform', {'QT_QPA_PLATFORM': 'bogus'}, comes_up=False, cause='plugin',
         ours='there is no platform plugin "bogus" named by QT_QPA_PLATFORM',
         qt=['qt.qpa.plugin: Could not find the Qt platform plugin "bogus" in ""']),
    Case('no Wayland compositor', {'QT_QPA_PLATFORM': 'wayland'}, comes_up=False, cause='compositor',
         ours='no Wayland compositor to connect to at wayland-0', qt=[NO_WAYLAND]),
    Case('a Wayland socket that is no descriptor', {'QT_QPA_PLATFORM': 'wayland', 'WAYLAND_SOCKET': '99'},
         comes_up=False, ours='no Wayland compositor to connect to on the descriptor 99 named by WAYLAND_SOCKET',
         cause='compositor', qt=['Failed to create wl_display (Bad file descriptor)']),
    # Qt's Wayland plugin ends the process itself, with _exit(1).
    Case('a Wayland socket that is no socket', {'QT_QPA_PLATFORM': 'wayland', 'WAYLAND_SOCKET': '0'},
         comes_up=False, ours='the connection to the Wayland compositor on the descriptor 0 named by WAYLAND_SOCKET failed',
         cause='compositor', qt=['The Wayland connection experienced a fatal error: Socket operation on non-socket']),
    # Qt 6.4's plugin either reads the hang-up (and says so) or crashes at it.
    Case('a compositor that closes the connection', {'QT_QPA_PLATFORM': 'wayland', 'WAYLAND_DISPLAY': CLOSING},
         comes_up=False, cause='compositor',
         ours=(f'the Wayland compositor at {CLOSING} closed the connection', 'Qt crashed while starting (Segmentation fault)')),
    # Qt waits for the compositor's first answer: a crash there, as Qt 6.4's
    # xcb plugin has when the X connection is cut at that point.
    Case('a crash while Qt starts', {'QT_QPA_PLATFORM': 'wayland', 'WAYLAND_DISPLAY': SILENT},
         crash=signal.SIGSEGV, comes_up=False, ours='Qt crashed while starting (Segmentation fault)', cause='crash'),
    Case('a platform with no screen', {'QT_QPA_PLATFORM': 'linuxfb:fb=/nonexistent/fb0'}, comes_up=False,
         ours='the platform "linuxfb" came up with no screen', cause='no screen',
         qt=['Failed to open framebuffer /nonexistent/fb0 (No such file or directory)']),
    # Qt counts QT_FATAL_WARNINGS as a number of base 0; a value that is no
    # number counts as 1, a negative one never comes down to 1.
    *[Case(f'warnings made fatal by {value}', {'QT_FATAL_WARNINGS': value, 'QT_STYLE_OVERRIDE': 'garbage'},
           comes_up=False, cause='fatal', ours=FATAL_WARNING, qt=[STYLE_WARNING]) for value in ('1', 'yes', '0x1', 'abc')],
    *[Case(f'warnings made fatal by {value}, one given', {'QT_FATAL_WARNINGS': value, 'QT_STYLE_OVERRIDE': 'garbage'},
           comes_up=True, qt=[STYLE_WARNING]) for value in ('2', '0x2', '010', '-1', '0')],
    *[Case(f'criticals made fatal by {value}', {'QT_FATAL_CRITICALS': value, 'WAYLAND_DISPLAY': 'nowhere'},
           comes_up=False, cause='fatal', ours='Qt stopped at a critical message that QT_FATAL_CRITICALS makes fatal',
           qt=[NO_WAYLAND]) for value in ('1', 'yes')],
    # Warnings that come while the window is first shown.
    Case('a warning made fatal at the first show', {'QT_FATAL_WARNINGS': '1', 'QT_QPA_PLATFORM': 'vkkhrdisplay'},
         comes_up=False, ours=FATAL_WARNING, cause='fatal',
         qt=['vkkhrdisplay platform plugin only supports QWindow with surfaceType == VulkanSurface']),
    # Refused before the window is shown, warnings made fatal or not.
    Case('a display of 256 colours', depth=8, comes_up=False, ours=EIGHT_BITS, cause='256 colours'),
    Case('a display of 256 colours, warnings made fatal', {'QT_FATAL_WARNINGS': '1'}, depth=8, comes_up=False,
         ours=EIGHT_BITS, cause='256 colours'),
    # Qt tries Wayland first, fails with a message of no category, and comes
    # up on X: the message is passed on as Qt would have written it.
    Case('a message of no category', {'WAYLAND_DISPLAY': 'nowhere'}, comes_up=True, qt=[NO_WAYLAND]),
    # Each scale setting at the limits of the rule and in each form it takes:
    # numbers and words, screens by their order and by their names.
    *[set_aside('QT_SCALE_FACTOR', value) for value in
      ('0', '-1', 'nan', 'inf', 'abc', '1e308', '8.001', '1000', '0.499', '0.0015', '1e-310', '5e-324')],
    *[Case(f'QT_SCALE_FACTOR={value}', {'QT_SCALE_FACTOR': value}, comes_up=True, scale=scale)
      for value, scale in (('0.5', 0.5), (' 2 ', 2), ('8', 8))],
    *[set_aside('QT_SCREEN_SCALE_FACTORS', value, "the screens' own") for value in
      ('9', '100', '0.499', '2;0', '1e-310', 'X-1=abc', 'screen=0.25', 'screen=2;X-1=9')],
    # Qt names the one screen of Xvfb "screen".
    *[Case(f'QT_SCREEN_SCALE_FACTORS={value}', {'QT_SCREEN_SCALE_FACTORS': value}, comes_up=True, scale=scale)
      for value, scale in (('2', 2), ('8', 8), ('screen=2', 2), ('screen=0.5', 0.5), ('screen=2;X-1=0.5', 2),
                           ('X-1=8', 1), ('0.5;2', 0.5), ('screen=2;', 2))],
    *[set_aside('QT_FONT_DPI', value, "the screen's own", 'a font DPI is at least 48 and at most 768, scale 0.5 to 8')
      for value in ('100000', '769', '47', '-96')],
    *[Case(f'QT_FONT_DPI={value}', {'QT_FONT_DPI': value}, comes_up=True, scale=scale)
      for value, scale in (('48', 1), ('768', 8))],
    too_large('two scales, sound apart, too large together', {'QT_SCALE_FACTOR': '4', 'QT_SCREEN_SCALE_FACTORS': '4'},
              16, 'QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS'),
    too_large('two scales, sound apart, too small together',
              {'QT_SCALE_FACTOR': '0.5', 'QT_SCREEN_SCALE_FACTORS': 'screen=0.5'},
              0.25, 'QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS'),
    too_large('a scale and a font DPI, sound apart, too large together', {'QT_SCALE_FACTOR': '4', 'QT_FONT_DPI': '384'},
              16, 'QT_SCALE_FACTOR and QT_FONT_DPI'),
    too_large('an X resource\'s DPI', {}, 20, 'the platform "xcb"', resources='Xft.dpi:\t1920\n'),
    # The words of a failure name what was tried, not what Qt tries by default.
    *[Case(f'no Wayland compositor at {name}', {'QT_QPA_PLATFORM': platform, 'WAYLAND_DISPLAY': name},
           comes_up=False, ours=f'no Wayland compositor to connect to at {name}', cause='compositor')
      for platform, name in (('wayland', 'elsewhere'), ('wayland-egl', '/nonexistent/wayland-1'))],
    Case('the first of two missing platforms', {'QT_QPA_PLATFORM': 'nonesuch;bogus'}, comes_up=False,
         ours='there is no platform plugin "nonesuch" named by QT_QPA_PLATFORM', cause='plugin'),
    # With no bus at all, D-Bus would start one of its own (dbus-launch),
    # which would outlive the program and write ~/.dbus. A bus that keeps
    # the connection and never answers (a stopped one among them) would
    # hold the start for ever.
    Case('no session bus', {'DBUS_SESSION_BUS_ADDRESS': UNSET}, comes_up=True),
    Case('a session bus that answers', {'DBUS_SESSION_BUS_ADDRESS': 'unix:path={live}'}, comes_up=True),
    Case('a session bus that answers, named second',
         {'DBUS_SESSION_BUS_ADDRESS': 'unix:path=/nonexistent;unix:abstract={live abstract}'}, comes_up=True),
    without_bus('a session bus that does not answer', {'DBUS_SESSION_BUS_ADDRESS': 'unix:path={runtime}/' + SILENT},
                'the session bus', 'unix:path={runtime}/' + SILENT),
    without_bus('a stopped session bus', {'DBUS_SESSION_BUS_ADDRESS': 'unix:path={stopped}'},
                'the session bus', 'unix:path={stopped}'),
    without_bus('a session bus that does not answer, named second',
                {'DBUS_SESSION_BUS_ADDRESS': 'unix:path=/nonexistent;unix:abstract={silent abstract}'},
                'the session bus', 'unix:path=/nonexistent;unix:abstract={silent abstract}'),
    without_bus('a session bus that does not answer, its path escaped',
                {'DBUS_SESSION_BUS_ADDRESS': 'unix:path={runtime}/silent%20bus'},
                'the session bus', 'unix:path={runtime}/silent%20bus'),
    *[without_bus(f'a session bus {value}', {'DBUS_SESSION_BUS_ADDRESS': value}, 'the session bus', value,
                  'is on no unix socket')
      for value in ('autolaunch:', 'unix:path=/nonexistent;autolaunch:', 'tcp:host=localhost,port=1')],
    # The bus that the D-Bus library finds in the runtime folder when none is
    # named, its path escaped in the address; it takes none there that is
    # not the user's.
    without_bus('the runtime folder\'s bus that does not answer',
                {'DBUS_SESSION_BUS_ADDRESS': UNSET, 'XDG_RUNTIME_DIR': '{runtime}/silent runtime'},
                'the session bus', 'unix:path={runtime}/silent%20runtime/bus'),
    Case('a session bus that answers, one that does not in the runtime folder',
         {'DBUS_SESSION_BUS_ADDRESS': 'unix:path={live}', 'XDG_RUNTIME_DIR': '{runtime}/silent runtime'}, comes_up=True),
    *([Case('the runtime folder\'s bus, another user\'s',
            {'DBUS_SESSION_BUS_ADDRESS': UNSET, 'XDG_RUNTIME_DIR': '{runtime}/foreign-runtime'}, comes_up=True)]
      if ROOT else []),
    Case('an accessibility bus that answers', {'AT_SPI_BUS_ADDRESS': 'unix:path={live}'}, comes_up=True),
    without_bus('an accessibility bus that does not answer', {'AT_SPI_BUS_ADDRESS': 'unix:path={runtime}/' + SILENT},
                'the accessibility bus', 'unix:path={runtime}/' + SILENT),
    without_bus('an accessibility bus autolaunched', {'AT_SPI_BUS_ADDRESS': 'autolaunch:'},
                'the accessibility bus', 'autolaunch:', 'is on no unix socket'),
    # Qt reads the root window's bus only once it has a session bus.
    without_bus('the display\'s accessibility bus that does not answer', {'DBUS_SESSION_BUS_ADDRESS': 'unix:path={live}'},
                'the accessibility bus that the display names', 'unix:path={runtime}/' + SILENT,
                root_bus='unix:path={runtime}/' + SILENT),
    without_bus('the display\'s accessibility bus autolaunched', {'DBUS_SESSION_BUS_ADDRESS': 'unix:path={live}'},
                'the accessibility bus that the display names', 'autolaunch:', 'is on no unix socket',
                root_bus='autolaunch:'),
    *[Case(f'the display\'s accessibility bus {what}, no session bus', {'DBUS_SESSION_BUS_ADDRESS': UNSET},
           comes_up=True, root_bus=bus) for what, bus in (('silent', 'unix:path={runtime}/' + SILENT),
                                                          ('autolaunched', 'autolaunch:'))],
    # Where Qt makes a runtime folder of its own, and writes nothing else.
    Case('XDG_RUNTIME_DIR unset', {'XDG_RUNTIME_DIR': UNSET}, comes_up=True,
         qt=["QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '{home}/tmp/runtime-"],
         writes={'$TMPDIR/runtime-$USER': 'tmp/runtime-*'}),
    runtime_folder('a file', lambda home: open(os.path.join(home, 'run'), 'w').close()),
    runtime_folder('open to all', lambda home: os.mkdir(os.path.join(home, 'run'), 0o777) or
                   os.chmod(os.path.join(home, 'run'), 0o777)),
    runtime_folder('a link to a folder', lambda home: os.mkdir(os.path.join(home, 'folder'), 0o700) or
                   os.symlink('folder', os.path.join(home, 'run'))),
    *([runtime_folder('of another user', lambda home: os.mkdir(os.path.join(home, 'run'), 0o700) or
                      os.chown(os.path.join(home, 'run'), OTHER_USER + 1, OTHER_USER + 1))] if ROOT else []),
    Case('XDG_RUNTIME_DIR missing', {'XDG_RUNTIME_DIR': '{home}/missing'}, comes_up=True,
         writes={'$XDG_RUNTIME_DIR': 'missing'}),
    Case('a font of the user\'s own', comes_up=True, own_user=True, prepare=user_font,
         writes={'~/.cache/fontconfig': '.cache'}),
    # What the session and the machine's limits do.
    *[ended_by(name) for name in ('SIGTERM', 'SIGHUP', 'SIGINT')],
    Case('the X display ends while the window is up', comes_up=True, then='display', depth=None,
         ours='the X display {display} closed the connection'),
    *[Case(f'a process limit of {n}', comes_up=False, own_user=True, limits=[(resource.RLIMIT_NPROC, n)],
           ours=NO_THREAD, cause='thread', qt=['QThread::start: Thread creation error']) for n in (1, 2)],
    Case('a stack of 64 KiB', comes_up=False, limits=[(resource.RLIMIT_STACK, 65536)],
         ours='Qt crashed while starting (Segmentation fault)', cause='crash'),
    Case('five file descriptors', comes_up=False, limits=[(resource.RLIMIT_NOFILE, 5)],
         ours='Qt crashed while starting (Trace/breakpoint trap)', cause='crash'),
    Case('an empty program name', argv0='', comes_up=True),
    Case('started through a link', argv0='link', comes_up=True),
    Case('a dead display, started through a link', {'DISPLAY': ':65000'}, argv0='link', comes_up=False,
         ours='cannot open the display :65000', cause='display'),
    # A closed descriptor 2 would become the display connection, and the
    # warning would go into it.
    Case('stderr closed', {'QT_STYLE_OVERRIDE': 'garbage'}, stderr_closed=True, comes_up=True),
]

# Each cause of status 1 by a phrase of the manual page's item for it.
CAUSES = {
    'display': 'no display to open',
    'compositor': 'no Wayland compositor to connect to',
    'plugin': 'no platform plugin',
    'no screen': 'a platform that came up with no screen',
    '256 colours': 'a display of 256 colours',
    'scale': 'a main window that would be drawn at a scale',
    'fatal': 'made fatal by QT_FATAL_WARNINGS or QT_FATAL_CRITICALS',
    'thread': 'a thread that Qt could not start',
    'crash': 'a crash while Qt starts',
}


class Fixtures:
    """A display of its own with what the rows point the program at: two
    compositor sockets, buses that answer, do not answer or are stopped,
    on paths and in the abstract namespace."""

    def __init__(self, depth, tag):
        self.session = Session(800, 800, depth)
        self.runtime = self.session.folder.name
        self.silent = []
        self.daemons = []
        compositor(os.path.join(self.runtime, CLOSING), None)
        compositor(os.path.join(self.runtime, SILENT), self.silent)
        compositor(os.path.join(self.runtime, 'silent bus'), self.silent)
        compositor('\0' + f'mp-silent-{tag}', self.silent)
        for folder in ('silent runtime', 'foreign-runtime'):
            os.mkdir(os.path.join(self.runtime, folder), 0o700)
            compositor(os.path.join(self.runtime, folder, 'bus'), self.silent)
        if ROOT:
            os.chown(os.path.join(self.runtime, 'foreign-runtime', 'bus'), OTHER_USER + 1, OTHER_USER + 1)
        self.names = {'runtime': self.runtime, 'display': self.session.name,
                      'silent abstract': f'mp-silent-{tag}',
                      'live': self.daemon('unix:path=' + os.path.join(self.runtime, 'live-bus')),
                      'live abstract': self.daemon(f'unix:abstract=mp-live-{tag}'),
                      'stopped': self.daemon('unix:path=' + os.path.join(self.runtime, 'stopped-bus'), stop=True)}

    def daemon(self, address, stop=False):
        """A session bus of its own at address; where it listens. In a
        process group of its own: the system continues a stopped process
        whose group is orphaned, as when what started this script ends."""
        bus = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address=1', '--address=' + address],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, process_group=0)
        self.daemons.append(bus)
        if not bus.stdout.readline():
            raise RuntimeError(f'dbus-daemon did not start at {address}')
        if stop:
            bus.send_signal(signal.SIGSTOP)
        return address.split('=', 1)[1]

    def pids(self):
        return {self.session.server.pid, *(d.pid for d in self.daemons)}

    def close(self):
        for bus in self.daemons:
            bus.send_signal(signal.SIGCONT)
            bus.kill()
            bus.wait()
        try:
            self.session.x.close()
        except xerror.ConnectionClosedError:
            pass  # the display that a row ended
        self.session.x.close = lambda: None
        self.session.__exit__(None, None, None)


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


def everything_below(top):
    return {os.path.relpath(os.path.join(folder, name), top)
            for folder, folders, files in os.walk(top) for name in folders + files}


def start(fixtures, exe, case, home, tools):
    session = fixtures.session
    names = dict(fixtures.names, home=home)
    environment = {'PATH': tools + ':' + os.environ['PATH'], 'HOME': home, 'TMPDIR': os.path.join(home, 'tmp'),
                   'LC_ALL': 'C.UTF-8', 'DISPLAY': session.name, 'XDG_RUNTIME_DIR': fixtures.runtime,
                   'DBUS_SESSION_BUS_ADDRESS': 'unix:path=/nonexistent'}
    user = OTHER_USER if case.own_user and ROOT else None
    if user is not None:
        environment['XDG_RUNTIME_DIR'] = os.path.join(home, 'own-runtime')
    for variable, value in case.env.items():
        if value is UNSET:
            environment.pop(variable, None)
        else:
            environment[variable] = value.format(**names)
    argv0 = exe
    if case.argv0 == 'link':
        argv0 = os.path.join(fixtures.runtime, 'mp')
        if not os.path.islink(argv0):
            os.symlink(exe, argv0)
    elif case.argv0 is not None:
        argv0 = case.argv0

    def prepare():
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for limit, value in case.limits:
            resource.setrlimit(limit, (value, value))
        if user is not None:
            os.setgroups([])
            os.setgid(user)
            os.setuid(user)
        if case.stderr_closed:
            os.close(2)

    program = subprocess.Popen([argv0], executable=exe, env=environment, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, preexec_fn=prepare)
    session.programs.append(program)
    return program


def end(fixtures, program, window, then):
    """Ends the program whose window is up as then says."""
    if then == 'close':
        fixtures.session.close(window)
    elif then == 'display':
        fixtures.session.server.kill()
    else:
        program.send_signal(getattr(signal, then))


def play(fixtures, exe, case, home, tools):
    """Starts case, ends it once its window comes up; whether one came, its
    status and lines."""
    session = fixtures.session
    for atom, value in (('RESOURCE_MANAGER', case.resources), ('AT_SPI_BUS', case.root_bus)):
        if value:
            session.root.change_property(session.atom(atom), Xatom.STRING, 8,
                                         value.format(**fixtures.names).encode())
    session.x.sync()
    held = len(fixtures.silent)
    started = time.monotonic()
    program = start(fixtures, exe, case, home, tools)
    try:
        if case.crash:
            wait_for('the program at the silent compositor', lambda: len(fixtures.silent) > held)
            program.send_signal(case.crash)
        window = session.window_of(program)
    except RuntimeError as error:
        window = None
        if program.poll() is None:
            program.kill()
            check(False, f'{case.name}: {error}, and the program is still running')
    if window and case.waits:
        took = time.monotonic() - started
        check(ANSWER <= took < ANSWER + BEYOND, f'{case.name}: the window came after {took:.1f} s, not after the '
              f'{ANSWER} s the program waits for a bus')
    if window:
        geometry = session.geometry(window)[2:]
        want = tuple(round(side * case.scale) for side in SIZE)
        check(not case.comes_up or all(abs(g - w) <= 1 for g, w in zip(geometry, want)),
              f'{case.name}: the window is {geometry}, not {want}')
        wm_class = window.get_wm_class()
        check(not case.comes_up or wm_class == (NAME, NAME), f'{case.name}: WM_CLASS is {wm_class}')
        end(fixtures, program, window, case.then)
    out, err = program.communicate(timeout=TIMEOUT)
    if case.then != 'display':
        for atom in ('RESOURCE_MANAGER', 'AT_SPI_BUS'):
            session.root.delete_property(session.atom(atom))
        session.x.sync()
    return bool(window), program.returncode, (out or b'').decode(), (err or b'').decode().splitlines()


def check_lines(case, lines, names):
    """Our one line, where it belongs, and Qt's before it."""
    ours = [line for line in lines if line.startswith(f'{NAME}: ')]
    choices = case.ours if isinstance(case.ours, tuple) else (case.ours,)
    wanted = [[f'{NAME}: {line.format(**names)}'] if line else [] for line in choices]
    check(ours in wanted, f'{case.name}: the lines of ours are {ours}, not {" or ".join(map(str, wanted))}')
    if case.ours and not case.comes_up:
        check(lines[-1:] == ours, f'{case.name}: the last line is {lines[-1:]}, not ours')
    before = lines[:-1] if case.ours and not case.comes_up else lines
    for start in case.qt:
        start = start.format(**names)
        check(any(line.startswith(start) for line in before), f'{case.name}: no line {start!r}... before ours in {lines}')
    stray = [line for line in lines if line.startswith(': ')]
    check(not stray, f'{case.name}: lines with an empty category {stray}')


def check_manual(path, produced, written, endings):
    """The manual page lists what the rows produce: each cause of status 1,
    each way the session ends the program, each file that may be written;
    and nothing that no row produces."""
    sections = manual.sections(path)
    status = sections['EXIT STATUS']
    one = status.index('.B 1')
    causes = status[status.index('.RS', one) + 1:status.index('.RE', one)]
    listed = [manual.words(item.splitlines()) for item in '\n'.join(causes).split('.IP \\(bu')[1:]]
    for item in listed:
        keys = [key for key, phrase in CAUSES.items() if phrase in item]
        check(len(keys) == 1, f'the manual lists a cause that {keys or "no row"} produces: {item!r}')
        check(not keys or keys[0] in produced, f'no row produces the cause the manual lists as {item!r}')
    for key in produced:
        check(any(CAUSES[key] in item for item in listed), f'the manual does not list the cause {CAUSES[key]!r}')
    zero = manual.words(status[:one])
    for ending in endings:
        check(ending in zero, f'the manual does not say that {ending} ends the program with status 0')
    files = sections['FILES']
    entries = [manual.words([files[i + 1]]).split(' ')[0] for i, line in enumerate(files) if line == '.TP']
    for entry in entries:
        check(entry in written, f'no row writes {entry}, which the manual names')
    for entry in written:
        check(entry in entries, f'the manual does not name {entry}, which a row writes')


def main():
    exe, manual = sys.argv[1:3]
    # Orphans of the program's children come to this script, where they can
    # be seen to have outlived it.
    ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
    fixtures = {}
    produced, written, endings = set(), set(), set()
    with tempfile.TemporaryDirectory() as homes:
        os.chmod(homes, 0o755)  # a user of a row's own reaches its home
        tools = os.path.join(homes, 'bin')
        os.mkdir(tools)
        with open(os.path.join(tools, 'dbus-launch'), 'w') as f:
            f.write(DBUS_LAUNCH)
        os.chmod(tools, 0o755)
        os.chmod(os.path.join(tools, 'dbus-launch'), 0o777)
        launched = os.path.join(tools, 'launched')
        try:
            for number, case in enumerate(CASES):
                depth = case.depth or f'{24} for {case.name}'  # a display of its own
                if depth not in fixtures:
                    fixtures[depth] = Fixtures(case.depth or 24, f'{os.getpid()}-{number}')
                here = fixtures[depth]
                home = os.path.join(homes, str(number))
                os.makedirs(os.path.join(home, 'tmp'))
                (case.prepare or nothing)(home)
                if case.own_user and ROOT:
                    # Its home, and a runtime folder of its own, are that user's.
                    os.mkdir(os.path.join(home, 'own-runtime'), 0o700)
                    for path in [home, *(os.path.join(home, p) for p in everything_below(home))]:
                        os.lchown(path, OTHER_USER, OTHER_USER)
                before = everything_below(home)
                shown, status, out, lines = play(here, exe, case, home, tools)
                print(f'{case.name}: status {status}, {"a window" if shown else "no window"}, {len(lines)} lines')
                check(shown == case.comes_up, f'{case.name}: {"a window" if shown else "no window"} came up')
                wanted = 0 if case.comes_up else 1
                check(status == wanted, f'{case.name}: status {status}, not {wanted}'
                      + (' (killed by a signal)' if status < 0 else ''))
                check(out == '', f'{case.name}: written to standard output: {out!r}')
                new = everything_below(home) - before
                for entry, pattern in case.writes.items():
                    mine = {path for path in new if fnmatch.fnmatch(path, pattern)}
                    check(mine, f'{case.name}: nothing written as {entry}')
                    written.add(entry)
                    new -= mine | {path for path in new if any(path.startswith(m + '/') for m in mine)}
                check(not new, f'{case.name}: written in the home folder: {sorted(new)}')
                left = left_behind(set().union(*(f.pids() for f in fixtures.values())))
                check(not left, f'{case.name}: processes left behind: '
                      + ', '.join(open(f'/proc/{pid}/cmdline').read().replace('\0', ' ') for pid in left))
                for pid in left:
                    os.kill(pid, signal.SIGKILL)
                    os.waitpid(pid, 0)
                check(not os.path.exists(launched), f'{case.name}: the program started dbus-launch')
                if os.path.exists(launched):
                    os.remove(launched)
                if not case.stderr_closed:
                    check_lines(case, lines, dict(here.names, home=home))
                if case.cause:
                    produced.add(case.cause)
                if case.then != 'close':
                    endings.add('X display' if case.then == 'display' else case.then)
                if case.depth is None:
                    fixtures.pop(depth).close()
        finally:
            for each in fixtures.values():
                each.close()
    check_manual(manual, produced, written, endings)
    print(f'{len(CASES)} starts as expected')


if __name__ == '__main__':
    run(main)
