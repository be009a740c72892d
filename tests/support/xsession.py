# SPDX-License-Identifier: MIT
"""A private X display on which a test runs the program as a user would:
start it, find its window, look at it and close it as a window manager does."""

import os
import select
import subprocess
import tempfile
import time

from Xlib import X, XK, Xatom, display as xdisplay, error as xerror, protocol
from Xlib.ext import xtest

from waiting import TIMEOUT, ended, wait_for


class Session:
    def __init__(self, width, height, depth=24):
        self.width, self.height = width, height
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ['Xvfb', '-displayfd', str(write), '-screen', '0', f'{width}x{height}x{depth}', '-nolisten', 'tcp'],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        number = b''
        while not number.endswith(b'\n'):
            if not select.select([read], [], [], TIMEOUT)[0]:
                self.server.kill()
                raise RuntimeError('Xvfb did not start')
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError('Xvfb ended at start')
            number += chunk
        os.close(read)
        self.name = ':' + number.decode().strip()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root
        self.programs = []
        self.folder = tempfile.TemporaryDirectory()
        # The pointer rests in a corner, off every control it could light up.
        self.root.warp_pointer(width - 1, height - 1)
        self.x.sync()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        for program in self.programs:
            if program.poll() is None:
                program.kill()
                program.wait()
        self.x.close()
        self.server.terminate()
        self.server.wait()
        self.folder.cleanup()

    def start(self, command, **env):
        """Starts command on this display alone, with env added."""
        return self._start(command, env)

    def start_talking(self, command, **env):
        """Starts command as start does, with pipes to its standard input and
        from its standard output, unbuffered and in bytes."""
        return self._start(command, env, stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)

    def _start(self, command, env, **pipes):
        environment = {k: v for k, v in os.environ.items()
                       if k not in ('WAYLAND_DISPLAY', 'QT_QPA_PLATFORM', 'QT_SCALE_FACTOR')}
        # No session bus unless env names one: keeps Qt from autolaunching one
        # that would outlive the test.
        environment['DBUS_SESSION_BUS_ADDRESS'] = 'unix:path=/nonexistent'
        # The test's locale, not the machine's, unless env names one.
        environment['LC_ALL'] = 'C.UTF-8'
        environment.update(env, DISPLAY=self.name, XDG_RUNTIME_DIR=self.folder.name)
        program = subprocess.Popen(command, env=environment, **pipes)
        self.programs.append(program)
        return program

    def start_window_manager(self):
        """Starts a window manager (openbox) on this display, with a settings
        folder of its own, and waits until it manages the screen."""
        home = os.path.join(self.folder.name, 'wm')
        os.makedirs(home, exist_ok=True)
        environment = dict(os.environ, DISPLAY=self.name, HOME=home, XDG_CONFIG_HOME=home, LC_ALL='C.UTF-8')
        self.programs.append(subprocess.Popen(['openbox'], env=environment, stdout=subprocess.DEVNULL,
                                              stderr=subprocess.DEVNULL))
        check_atom = self.atom('_NET_SUPPORTING_WM_CHECK')
        wait_for('the window manager', lambda: self.root.get_full_property(check_atom, Xatom.WINDOW))

    def atom(self, name):
        return self.x.intern_atom(name)

    def windows_of(self, program):
        """The top-level windows that program has mapped, oldest first; under
        a window manager each is found inside the frame it was given."""
        pid_atom = self.atom('_NET_WM_PID')
        found = []
        for top in self.root.query_tree().children:
            # Any window may go away between two requests: one that has is
            # nobody's.
            try:
                for window in [top, *top.query_tree().children]:
                    pid = window.get_full_property(pid_atom, Xatom.CARDINAL)
                    if pid and pid.value[0] == program.pid and window.get_attributes().map_state == X.IsViewable:
                        found.append(window)
            except (xerror.BadWindow, xerror.BadDrawable):
                continue
        return found

    def window_of(self, program, timeout=TIMEOUT):
        """The top-level window that program has mapped."""
        def shown():
            if program.poll() is not None:
                raise RuntimeError(f'the program ended with status {program.returncode} before showing a window')
            return self.windows_of(program)
        return wait_for('a window from the program', shown, timeout)[0]

    def geometry(self, window):
        """Where window is on the screen, and its size."""
        g = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        return -origin.x, -origin.y, g.width, g.height

    def frame(self, window):
        """The window manager's frame around window, or window itself when
        there is none."""
        while True:
            parent = window.query_tree().parent
            if parent == self.root:
                return window
            window = parent

    def screenshot(self, window, name):
        """A PNG of window once it has painted and holds still."""
        shots = []

        def still():
            path = os.path.join(self.folder.name, f'{name}-{len(shots)}.png')
            subprocess.run(['import', '-display', self.name, '-window', str(window.id), path], check=True)
            with open(path, 'rb') as f:
                shots.append(f.read())
            return len(shots) > 1 and shots[-1] == shots[-2] and colours(path) > 8 and path
        return wait_for(f'the window {name} to hold still', still)

    def click(self, window, x, y, hold=0.02):
        """A left click at x, y in window, the pointer back in its corner after.
        The button is held down for hold seconds, as a hand holds it: a window
        manager that takes the first click for the focus passes it on then."""
        left, top, _, _ = self.geometry(window)
        xtest.fake_input(self.x, X.MotionNotify, x=left + x, y=top + y)
        self.x.sync()
        xtest.fake_input(self.x, X.ButtonPress, 1)
        if hold:
            self.x.sync()
            time.sleep(hold)
        xtest.fake_input(self.x, X.ButtonRelease, 1)
        xtest.fake_input(self.x, X.MotionNotify, x=self.width - 1, y=self.height - 1)
        self.x.sync()

    def key(self, name):
        """A press and release of the key name (an X keysym name, "Return")
        on whichever window has the focus."""
        code = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.x, X.KeyPress, code)
        self.x.sync()
        time.sleep(0.02)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def close(self, window):
        """Asks the window to close, as a window manager's close button does."""
        protocols = self.atom('WM_PROTOCOLS')
        delete = self.atom('WM_DELETE_WINDOW')
        offered = window.get_full_property(protocols, Xatom.ATOM)
        if not offered or delete not in offered.value:
            raise RuntimeError('the window takes no WM_DELETE_WINDOW')
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.x.sync()

    def close_program(self, program, window):
        """Closes window as a window manager would; program's exit status."""
        self.close(window)
        return ended(program, 'its window was closed')


def colours(png):
    return int(subprocess.run(['identify', '-format', '%k', png], check=True, capture_output=True,
                              text=True).stdout)
