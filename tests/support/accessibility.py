# SPDX-License-Identifier: MIT
"""The program's window as a screen reader reads it, over a private D-Bus
session on a test's X session: the accessibility bus comes up on demand inside
it, and goes down with it."""

import os
import signal
import subprocess
import time

import waiting


class SessionBus:
    """A private D-Bus session bus, in a process group of its own so that the
    accessibility bus it starts on demand goes down with it."""

    def __init__(self, session):
        env = {k: v for k, v in os.environ.items() if k not in ('DBUS_SESSION_BUS_ADDRESS', 'AT_SPI_BUS_ADDRESS')}
        env.update(DISPLAY=session.name, XDG_RUNTIME_DIR=session.folder.name)
        self.daemon = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address=1'],
                                       stdout=subprocess.PIPE, env=env, start_new_session=True)
        self.address = self.daemon.stdout.readline().decode().strip()
        # pyatspi finds the bus through the environment.
        os.environ.update(DISPLAY=session.name, DBUS_SESSION_BUS_ADDRESS=self.address,
                          XDG_RUNTIME_DIR=session.folder.name)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        try:
            os.killpg(self.daemon.pid, signal.SIGTERM)
        except ProcessLookupError:
            return

        def gone():
            # The daemon stays in its group, a zombie, until it is reaped.
            self.daemon.poll()
            try:
                os.killpg(self.daemon.pid, 0)
            except ProcessLookupError:
                return True
            return False
        try:
            waiting.wait_for('end of the session bus', gone)
        except RuntimeError:
            os.killpg(self.daemon.pid, signal.SIGKILL)
        self.daemon.wait()

    def program_environment(self):
        """What the program needs in its environment to be read on this bus."""
        return dict(QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', DBUS_SESSION_BUS_ADDRESS=self.address)


def wait_for(what, probe, timeout=waiting.TIMEOUT, idle=time.sleep):
    """probe()'s first true value, as waiting.wait_for finds it; a probe that
    meets an object gone from the bus meanwhile (an application that ended,
    a node that was replaced) has found nothing yet."""
    from gi.repository import GLib

    def tolerant():
        try:
            return probe()
        except GLib.Error:
            return None
    return waiting.wait_for(what, tolerant, timeout, idle)


def nodes(node):
    """node and every node below it."""
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child)


def main_window(name='movepredictor', idle=time.sleep):
    """The accessible frame of the application called name, once it is on
    the bus with its window."""
    import pyatspi

    def frame():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount:
                return app.getChildAtIndex(0)
        return None
    return wait_for('the program on the accessibility bus', frame, idle=idle)


def labels(frame):
    """Every label's text by where it stands in the window's client area."""
    import pyatspi

    window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    found = {}
    for node in nodes(frame):
        if node.getRole() == pyatspi.ROLE_LABEL:
            mine = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            found[mine.x - window.x, mine.y - window.y] = node.name
    return found
