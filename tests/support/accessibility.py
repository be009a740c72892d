# SPDX-License-Identifier: MIT
"""The program's window as a screen reader reads it, over a private D-Bus
session on a test's X session: the accessibility bus comes up on demand inside
it, and goes down with it. Events are heard as a screen reader hears them,
when they reach the bus, and the tree can be read whole to see what changed."""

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
        # As on a desktop, the accessibility bus is up before the program
        # starts, and the root window names it.
        subprocess.run(['dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
                        'org.a11y.Bus.GetAddress'], check=True, stdout=subprocess.DEVNULL)
        from Xlib import Xatom
        named = session.atom('AT_SPI_BUS')
        waiting.wait_for('the accessibility bus named by the root window',
                         lambda: session.root.get_full_property(named, Xatom.STRING))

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


def centre(node, frame):
    """Where node's middle is in the window's client area, as a test clicks."""
    import pyatspi
    mine = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return mine.x - window.x + mine.width // 2, mine.y - window.y + mine.height // 2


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


def pump(seconds):
    """Lets the events on the bus reach their listeners for a while."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.01)


class Reading:
    """What a screen reader reads of one object: role, name, description and
    the states it speaks or acts on."""

    STATES = ('selected', 'focused', 'showing', 'checked', 'pressed', 'sensitive', 'active')

    def __init__(self, node):
        import pyatspi
        self.path = node.path
        self.role = node.getRoleName()
        self.name = node.name
        self.description = node.description
        states = node.getState()
        self.states = frozenset(s for s in self.STATES
                                if states.contains(getattr(pyatspi, 'STATE_' + s.upper())))
        # A notification is read by the texts it holds.
        self.texts = [node.getChildAtIndex(i).name for i in range(node.childCount)] \
            if self.role == 'notification' else []

    def differences(self, other):
        """What a screen reader would read differently in other: 'name',
        'description' and each state that came or went, as 'state:selected'."""
        found = [what for what in ('name', 'description') if getattr(self, what) != getattr(other, what)]
        return found + ['state:' + s for s in sorted(self.states ^ other.states)]

    def __repr__(self):
        return '%s %r (%r; %s)' % (self.role, self.name, self.description, ' '.join(sorted(self.states)))


def readings(frame):
    """Every object of the window by its path on the bus, as it reads now.
    Reading it is what a screen reader does, which has the program make the
    interface of each object it shows."""
    return {node.path: Reading(node) for node in nodes(frame)}


class Heard:
    """One event as it reached the bus: its type, its details, its source's
    path and what its source read at that moment."""

    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        self.when = time.monotonic()
        try:
            self.path = event.source.path
            self.reading = Reading(event.source)
        except Exception:  # a source gone from the bus by now
            self.path, self.reading = None, None

    def change(self):
        """The part of a reading this event tells of: 'name', 'description',
        'state:selected', ...; None for an event that tells of no change."""
        kinds = {'object:property-change:accessible-name': 'name',
                 'object:property-change:accessible-description': 'description'}
        if self.type in kinds:
            return kinds[self.type]
        if self.type.startswith('object:state-changed:'):
            return 'state:' + self.type.split(':')[2]
        return None

    def __repr__(self):
        return '%s(%d) from %s' % (self.type, self.detail1, self.reading)


class Listener:
    """Every object and window event of the program, heard as it reaches the
    accessibility bus: what a screen reader receives, and in what order.
    Registering a listener also tells the program that someone listens,
    which is when Qt begins to send events at all."""

    KINDS = ('object:', 'window:', 'focus:')

    def __init__(self, application='movepredictor'):
        import pyatspi
        self.application = application
        self.heard = []
        for kind in self.KINDS:
            pyatspi.Registry.registerEventListener(self._hear, kind)

    def _hear(self, event):
        try:
            application = event.host_application.name
        except Exception:
            application = None
        if application == self.application:
            self.heard.append(Heard(event))

    def close(self):
        import pyatspi
        for kind in self.KINDS:
            pyatspi.Registry.deregisterEventListener(self._hear, kind)

    def mark(self):
        """Where the events heard from now on begin."""
        return len(self.heard)

    def since(self, mark):
        return self.heard[mark:]


def told_and_changed(before, after, events):
    """What a screen reader would miss and what it was told in vain, between
    two readings of the window and the events heard between them. Each object
    that reads otherwise after (its name, description or a state) is to be
    told of by one event; any other event of a change is needless, and so is
    a second one for the same object. Returns the objects told of by no
    event, as (path, [what changed]), and the needless events. An object
    that appeared in between is no change of the window's, and neither is an
    event for one that is not in the window (a notice of its own)."""
    changed = {path: before[path].differences(reading) for path, reading in after.items()
               if path in before and before[path].differences(reading)}
    told = [e for e in events if e.change() is not None and e.path in after]
    paths = [e.path for e in told]
    missed = sorted((path, what) for path, what in changed.items() if path not in paths)
    needless = [e for i, e in enumerate(told) if e.path not in changed or e.path in paths[:i]]
    return missed, needless
