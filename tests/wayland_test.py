#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The real program on Wayland, on weston's headless backend: its window must
come up as a toplevel whose app id is the name of the menu entry, and when
the compositor asks it to close, the program must end with status 0: every
time, in a row and several side by side, however Qt's Wayland plugin fares at
teardown. When the compositor goes away while the window is up, the program
ends with status 0 and a line naming it, as the manual page says.

The program talks to weston through a relay in this script, which reads the
protocol as it passes (what WAYLAND_DEBUG would print) and, once the toplevel
has been configured and drawn, sends the close a user's click on the title
bar's close button would make weston send.

A failing board (the program but for a board that fails on command) shows
that a failure's box never traps the player there either.

    wayland_test.py PROGRAM DESKTOP_FOLDER FAILING_BOARD MANUAL_PAGE"""

import glob
import os
import selectors
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, fail, run  # noqa: E402
import manual  # noqa: E402
from waiting import TIMEOUT, ended, wait_for  # noqa: E402

MAX_FDS = 28  # what libwayland takes with one message
# Closes in a row, then rounds of closes side by side: Qt 6.4's plugin has
# been seen to hang at teardown once in 20 closes alone, once in 4 with many
# side by side.
IN_A_ROW = 12
SIDE_BY_SIDE, ROUNDS = 4, 4


def string_at(body, offset):
    """The protocol string at offset in body, and the offset past it."""
    (length,) = struct.unpack_from('=I', body, offset)
    return body[offset + 4:offset + 4 + length - 1].decode(), offset + 4 + (length + 3) // 4 * 4


class Stream:
    """One direction of the connection: bytes and file descriptors read from
    one socket and passed on to the other, whole messages at a time, so that
    a message of the relay's own can go in between."""

    def __init__(self, source, sink, on_message):
        self.source, self.sink, self.on_message = source, sink, on_message
        self.data = b''
        self.fds = []

    def pump(self):
        """Passes on what has come; False once either side has hung up."""
        try:
            data, fds, _, _ = socket.recv_fds(self.source, 65536, MAX_FDS)
            if not data:
                return False
            self.data += data
            self.fds += fds
            whole = 0
            while len(self.data) - whole >= 8:
                sender, word = struct.unpack_from('=II', self.data, whole)
                size = word >> 16
                if size < 8 or len(self.data) - whole < size:
                    break
                self.on_message(sender, word & 0xFFFF, self.data[whole + 8:whole + size])
                whole += size
            if whole:
                self.send(self.data[:whole])
                self.data = self.data[whole:]
        except ConnectionError:
            return False
        return True

    def send(self, data):
        # Descriptors go with the first bytes sent after they came, so never
        # after the message that carries them.
        while self.fds:
            group, self.fds = self.fds[:MAX_FDS], self.fds[MAX_FDS:]
            socket.send_fds(self.sink, [data[:1]], group)
            for fd in group:
                os.close(fd)
            data = data[1:]
        if data:
            self.sink.sendall(data)


class Toplevel:
    """One xdg-shell toplevel of the program, as its requests made it."""

    def __init__(self, id, surface):
        self.id, self.surface = id, surface  # surface: its XdgSurface
        self.app_id = None
        self.ended = False


class XdgSurface:
    def __init__(self, surface):
        self.surface = surface  # its wl_surface's id
        self.configured = False  # the compositor sent a configure
        self.acked = False  # the program acked it
        self.buffer = 0  # the buffer attached last
        self.drawn = False  # committed with a buffer


class Relay:
    """Passes the protocol between the program and the compositor, and
    follows the program's xdg-shell toplevels. The program reuses an
    object's id once the compositor has deleted it, so an id names an
    object only from its creation to its wl_display.delete_id."""

    def __init__(self, client, compositor):
        self.registries = set()
        self.wm_bases = set()
        self.xdg_surfaces = {}  # id: XdgSurface
        self.surfaces = {}  # wl_surface id: its XdgSurface
        self.live = {}  # xdg_toplevel id: Toplevel
        self.toplevels = []  # every Toplevel, in the order made
        self.up = Stream(client, compositor, self.request)
        self.down = Stream(compositor, client, self.event)

    def request(self, sender, opcode, body):
        if sender == 1 and opcode == 1:  # wl_display.get_registry
            self.registries.add(struct.unpack_from('=I', body)[0])
        elif sender in self.registries and opcode == 0:  # wl_registry.bind
            interface, offset = string_at(body, 4)
            if interface == 'xdg_wm_base':
                self.wm_bases.add(struct.unpack_from('=II', body, offset)[1])
        elif sender in self.wm_bases and opcode == 2:  # xdg_wm_base.get_xdg_surface
            new_id, surface = struct.unpack_from('=II', body)
            self.xdg_surfaces[new_id] = self.surfaces[surface] = XdgSurface(surface)
        elif sender in self.xdg_surfaces and opcode == 1:  # xdg_surface.get_toplevel
            (new_id,) = struct.unpack_from('=I', body)
            self.live[new_id] = Toplevel(new_id, self.xdg_surfaces[sender])
            self.toplevels.append(self.live[new_id])
        elif sender in self.xdg_surfaces and opcode == 4:  # xdg_surface.ack_configure
            self.xdg_surfaces[sender].acked = True
        elif sender in self.live and opcode == 0:  # xdg_toplevel.destroy
            self.live[sender].ended = True
        elif sender in self.live and opcode == 3:  # xdg_toplevel.set_app_id
            self.live[sender].app_id = string_at(body, 0)[0]
        elif sender in self.surfaces and opcode == 1:  # wl_surface.attach
            self.surfaces[sender].buffer = struct.unpack_from('=I', body)[0]
        elif sender in self.surfaces and opcode == 6 and self.surfaces[sender].buffer:  # wl_surface.commit
            self.surfaces[sender].drawn = True

    def event(self, sender, opcode, body):
        if sender in self.xdg_surfaces and opcode == 0:  # xdg_surface.configure
            self.xdg_surfaces[sender].configured = True
        elif sender == 1 and opcode == 1:  # wl_display.delete_id
            (gone,) = struct.unpack_from('=I', body)
            for table in (self.xdg_surfaces, self.surfaces, self.live):
                table.pop(gone, None)
            self.registries.discard(gone)
            self.wm_bases.discard(gone)

    def mapped(self):
        """The toplevels that the compositor configured and the program drew."""
        return [t for t in self.toplevels if t.surface.acked and t.surface.drawn and not t.ended]

    def close(self, toplevel):
        self.down.send(struct.pack('=II', toplevel.id, 8 << 16 | 1))  # xdg_toplevel.close


class Played:
    """The program, started through a relay of its own called name, and what
    has passed between it and the compositor so far."""

    def __init__(self, program, runtime, env, name, **pipes):
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        listener.bind(os.path.join(runtime, name))
        listener.listen(1)
        listener.settimeout(TIMEOUT)
        self.log = open(os.path.join(runtime, name + '.log'), 'w+')
        pipes.setdefault('stdout', self.log)
        self.app = subprocess.Popen([program], env=dict(env, WAYLAND_DISPLAY=name, QT_QPA_PLATFORM='wayland'),
                                    stderr=self.log, **pipes)
        try:
            client, _ = listener.accept()
        except TimeoutError:
            self.end()
            raise RuntimeError('the program never connected to the compositor') from None
        compositor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        compositor.connect(os.path.join(runtime, 'wayland-test'))
        self.relay = Relay(client, compositor)
        self.selector = selectors.DefaultSelector()
        self.selector.register(client, selectors.EVENT_READ, self.relay.up)
        self.selector.register(compositor, selectors.EVENT_READ, self.relay.down)
        self.connected = True

    def pump_until(self, what, probe):
        """Passes the protocol on until probe() holds."""
        deadline = time.monotonic() + TIMEOUT
        while not probe():
            if not self.connected or time.monotonic() > deadline:
                raise RuntimeError(f'no {what}' + ('' if self.connected else ': the program hung up'))
            for key, _ in self.selector.select(0.1):
                self.connected = self.connected and key.data.pump()

    def status_after(self, what):
        """The program's status once it has ended, the connection served
        meanwhile; how long that took."""
        since = time.monotonic()
        while self.connected and self.app.poll() is None and time.monotonic() - since < TIMEOUT:
            for key, _ in self.selector.select(0.1):
                self.connected = self.connected and key.data.pump()
        status = ended(self.app, what)
        if status != 0:
            self.log.seek(0)
            raise RuntimeError(f'the program ended with status {status}:\n{self.log.read()}')
        return time.monotonic() - since

    def end(self):
        if self.app.poll() is None:
            self.app.kill()
            self.app.wait()
        self.log.close()


def play(program, runtime, env, app_id, name='wayland-relay'):
    """Starts program, closes its toplevel once drawn; how long it took to
    end after the close."""
    played = Played(program, runtime, env, name)
    try:
        played.pump_until('toplevel configured and drawn', played.relay.mapped)
        toplevel = played.relay.mapped()[0]
        if toplevel.app_id != app_id:
            raise RuntimeError(f'the toplevel\'s app id is {toplevel.app_id!r}, not {app_id!r}')
        played.relay.close(toplevel)
        return played.status_after('its window was closed')
    finally:
        played.end()


def compositor_gone(program, runtime, env, once):
    """The compositor goes away once the window is configured, or drawn too,
    as when the session ends: the program ends with status 0 and a line
    naming the compositor."""
    name = f'relay-gone-{once}'
    played = Played(program, runtime, env, name)
    relay = played.relay
    try:
        played.pump_until(f'toplevel {once}', {'configured': lambda: any(t.surface.configured for t in relay.toplevels),
                                                'drawn': relay.mapped}[once])
        for stream in (played.relay.up, played.relay.down):
            stream.source.close()
        status = ended(played.app, 'its compositor went away')
        played.log.seek(0)
        lines = played.log.read().splitlines()
        want = f'movepredictor: the Wayland compositor at {name} closed the connection'
        check(status == 0, f'the compositor gone once the window was {once}: status {status}, not 0')
        check(lines[-1:] == [want], f'the compositor gone once the window was {once}: the last line is {lines[-1:]}, '
              f'not {want!r}')
    finally:
        played.end()


def close_behind_box(board, runtime, env, name='relay-box'):
    """The failing board: the close of a failure's box dismisses the box and
    the program goes on; the close of the main window while a box shows ends
    the program with status 0."""
    played = Played(board, runtime, env, name, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    relay = played.relay
    try:
        played.pump_until('toplevel configured and drawn', relay.mapped)
        window = relay.mapped()[0]

        def box():
            return [t for t in relay.mapped() if t != window]

        def click():
            played.app.stdin.write(b'click Button2\n')
            played.app.stdin.flush()
            played.pump_until("failure's box drawn", box)
            return box()[0]
        played.app.stdin.write(b'fail always\n')
        first = click()
        relay.close(first)
        played.pump_until('end of the box after its close', lambda: first.ended)
        check(played.app.poll() is None and window in relay.mapped(),
              'closing the box ended the program or its window')
        click()
        relay.close(window)
        played.status_after('its main window was closed while a box showed')
    finally:
        played.end()


def main():
    program, desktop, board, page = sys.argv[1:5]
    status = manual.sections(page)['EXIT STATUS']
    check('Wayland compositor going away once the window is shown' in manual.words(status[:status.index('.B 1')]),
          'the manual page does not say that the compositor going away ends the program with status 0')
    entries = glob.glob(os.path.join(desktop, '*.desktop'))
    if len(entries) != 1:
        fail(f'not one menu entry in {desktop}: {entries}')
    app_id = os.path.basename(entries[0])[:-len('.desktop')]

    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = {k: v for k, v in os.environ.items()
               if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'WAYLAND_SOCKET', 'QT_SCALE_FACTOR')}
        # No session bus: keeps Qt from autolaunching one that would outlive the test.
        env.update(XDG_RUNTIME_DIR=runtime, DBUS_SESSION_BUS_ADDRESS='unix:path=/nonexistent',
                   LC_ALL='C.UTF-8', LANG='C.UTF-8')
        log = open(os.path.join(runtime, 'weston.log'), 'w+')
        weston = subprocess.Popen(['weston', '--backend=headless-backend.so', '--no-config', '--socket=wayland-test',
                                   '--idle-time=0', '--width=1024', '--height=768'],
                                  env=env, stdout=log, stderr=subprocess.STDOUT)
        try:
            wait_for('the compositor socket',
                     lambda: os.path.exists(os.path.join(runtime, 'wayland-test')) or weston.poll() is not None)
            if weston.poll() is not None:
                log.seek(0)
                fail('weston ended at start:\n' + log.read())
            times = [play(program, runtime, env, app_id, f'relay-{n}') for n in range(IN_A_ROW)]
            print(f'{IN_A_ROW} closes in a row, each ended with status 0; the toplevel\'s app id {app_id!r}')
            for round in range(ROUNDS):
                failures = []

                def one(n):
                    try:
                        times.append(play(program, runtime, env, app_id, f'relay-{round}-{n}'))
                    except RuntimeError as error:
                        failures.append(str(error))
                players = [threading.Thread(target=one, args=(n,)) for n in range(SIDE_BY_SIDE)]
                for player in players:
                    player.start()
                for player in players:
                    player.join()
                for failure in failures:
                    check(False, f'side by side, round {round + 1}: {failure}')
            print(f'{ROUNDS} rounds of {SIDE_BY_SIDE} closes side by side; the slowest end took '
                  f'{max(times):.2f} s after the close')
            for once in ('configured', 'drawn'):
                compositor_gone(program, runtime, env, once)
            print('the compositor gone once the window was configured, and once drawn: status 0, and the line naming it')
            close_behind_box(board, runtime, env)
            print("a failure's box closed by its close, the program ended by its window's close behind a box")
            check(weston.poll() is None, 'weston ended while the programs ran')
        finally:
            if weston.poll() is None:
                weston.send_signal(signal.SIGTERM)
                ended(weston, 'it was told to end')
            log.close()


if __name__ == '__main__':
    run(main)
