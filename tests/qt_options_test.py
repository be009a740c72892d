#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Qt's own command-line options must not reach Qt: the program given them
must behave exactly as the program given none.

    qt_options_test.py PROGRAM"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, fail, run  # noqa: E402
from waiting import TIMEOUT  # noqa: E402
from xsession import Session  # noqa: E402


def without_window(exe, options, **env):
    """Status and standard error of a start that cannot open a window."""
    environment = {k: v for k, v in os.environ.items() if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    environment['LC_ALL'] = 'C.UTF-8'  # the test's locale, not the machine's
    environment.update(env)
    done = subprocess.run([exe, *options], env=environment, capture_output=True, text=True, timeout=TIMEOUT)
    return done.returncode, done.stdout + done.stderr


def screenshot(session, exe, options, name):
    program = session.start([exe, *options])
    window = session.window_of(program)
    shot = session.screenshot(window, name)
    program.kill()
    program.wait()
    return shot


def main():
    exe = sys.argv[1]
    with Session(800, 800) as session:
        style = os.path.join(session.folder.name, 'red.qss')
        with open(style, 'w') as f:
            f.write('QWidget { background: red; }\n')
        options = ['-platform', 'offscreen', '-stylesheet', style, '-reverse', '-platformpluginpath', '/tmp']

        # Without a display, "-platform offscreen" would let Qt start anyway.
        status, message = without_window(exe, options)
        check(status == 1, f'without a display: exit status {status}, not 1: {message}')
        check('no display to open' in (message.splitlines() or [''])[-1], f'unexpected message: {message}')

        # A display that is not there ends the program the same way, with no core dump.
        status, message = without_window(exe, options, DISPLAY=':65000')
        check(status == 1, f'with a dead display: exit status {status}, not 1: {message}')
        check('cannot open the display :65000' in (message.splitlines() or [''])[-1], f'unexpected message: {message}')

        # On a display, the window looks the same pixel for pixel with and without them.
        plain = screenshot(session, exe, [], 'plain')
        given = screenshot(session, exe, options, 'options')
        difference = subprocess.run(['compare', '-metric', 'AE', plain, given, 'null:'],
                                    capture_output=True, text=True).stderr.strip()
        if difference != '0':
            fail(f'the options changed {difference} pixels')
    print('Qt options had no effect')


if __name__ == '__main__':
    run(main)
