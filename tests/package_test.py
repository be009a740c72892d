#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Debian package as a user gets it: built by cpack, its dependencies
found in the shared libraries, with no error or warning from lintian where
lintian is installed, and its unpacked program showing its window on a display
of its own and ending with status 0 when the window is closed.

    package_test.py BUILD_DIR CPACK"""

import glob
import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

from Xlib import Xatom

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import fail, run  # noqa: E402
import design  # noqa: E402
from xsession import Session  # noqa: E402


def field(deb, name):
    return subprocess.run(['dpkg-deb', '-f', deb, name], check=True, capture_output=True, text=True).stdout.strip()


def main():
    build, cpack = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([cpack, '--config', os.path.join(build, 'CPackConfig.cmake'), '-G', 'DEB',
                        '-B', os.path.join(work, 'out')], check=True, stdout=subprocess.DEVNULL)
        debs = glob.glob(os.path.join(work, 'out', '*.deb'))
        if len(debs) != 1:
            fail(f'cpack made {debs}')
        deb = debs[0]
        print('built', os.path.basename(deb))

        depends = [d.strip() for d in field(deb, 'Depends').split(',')]
        packages = {re.match(r'[a-z0-9.+-]+', d).group() for d in depends}
        print('Depends:', ', '.join(depends))
        # What the program links, found by dpkg-shlibdeps with version bounds,
        # and the platform plugin that Qt loads at run time.
        for needed in ('libc6', 'libstdc++6', 'libqt6core6', 'libqt6gui6', 'libqt6widgets6'):
            if not any(re.fullmatch(rf'{re.escape(needed)} \(>= [^)]+\)', d) for d in depends):
                fail(f'no versioned dependency on {needed}')
        if 'qt6-qpa-plugins' not in packages:
            fail('no dependency on the platform plugins')
        if any(p.startswith('libgtest') or p.endswith('-dev') for p in packages):
            fail('it depends on build or test packages')
        if 'qt6-wayland' not in [r.strip() for r in field(deb, 'Recommends').split(',')]:
            fail('it does not recommend the Wayland platform plugin')
        if field(deb, 'Package') != 'movepredictor' or field(deb, 'Section') != 'games':
            fail('wrong Package or Section')

        # Pedantic and informational tags are shown, not failed on; the
        # README lists any that remain.
        if shutil.which('lintian'):
            lint = subprocess.run(['lintian', '--display-info', '--display-experimental', '--pedantic',
                                   '--fail-on', 'error,warning', deb], capture_output=True, text=True)
            print('lintian:', lint.stdout.strip() or 'no tags')
            if lint.returncode != 0:
                fail(f'lintian fails the package (status {lint.returncode}):\n{lint.stdout}{lint.stderr}')
        else:
            print('lintian is not installed: the package was not linted')

        root = os.path.join(work, 'root')
        subprocess.run(['dpkg-deb', '-x', deb, root], check=True)
        usr = os.path.join(root, 'usr')
        exe = os.path.join(usr, 'games', 'movepredictor')
        if not os.access(exe, os.X_OK):
            fail('the package holds no usr/games/movepredictor')
        for document in ('share/man/man6/movepredictor.6.gz', 'share/doc/movepredictor/copyright'):
            if not os.path.isfile(os.path.join(usr, document)):
                fail(f'the package holds no usr/{document}')
        with gzip.open(os.path.join(usr, 'share/doc/movepredictor/changelog.gz'), 'rt') as f:
            newest = re.match(r'movepredictor \(([^)]+)\)', f.readline())
        if not newest or newest.group(1) != field(deb, 'Version'):
            fail(f'the changelog\'s newest entry is not of version {field(deb, "Version")}')
        if 'not stripped' in subprocess.run(['file', exe], capture_output=True, text=True).stdout:
            fail('the program is not stripped')
        entries = glob.glob(os.path.join(usr, 'share', 'applications', '*.desktop'))
        if len(entries) != 1:
            fail(f'the package holds the menu entries {entries}')
        with open(entries[0]) as f:
            entry = dict(line.rstrip('\n').split('=', 1) for line in f if '=' in line)
        for icon in ('32x32/apps/' + entry['Icon'] + '.png', 'scalable/apps/' + entry['Icon'] + '.svg'):
            if not os.path.isfile(os.path.join(usr, 'share', 'icons', 'hicolor', icon)):
                fail(f'the package holds no {icon}')
        if not glob.glob(os.path.join(usr, 'share', 'metainfo', '*.metainfo.xml')):
            fail('the package holds no metainfo')

        with Session(1000, 900) as session:
            program = session.start([exe])
            window = session.window_of(program)
            title = window.get_wm_name()
            print('window', hex(window.id), repr(title), 'at', session.geometry(window))
            if title != 'Form1':
                fail(f'the window is called {title!r}')
            # The desktop ties the window to the menu entry, and so to its icon,
            # through its class.
            wm_class = window.get_wm_class()
            if not wm_class or wm_class[1] != entry['StartupWMClass']:
                fail(f'WM_CLASS {wm_class} does not match StartupWMClass={entry["StartupWMClass"]}')
            # Task bars that draw the window's own icon get the glove.
            icon = window.get_full_property(session.atom('_NET_WM_ICON'), Xatom.CARDINAL)
            if not icon or list(icon.value[:2]) != [32, 32] or 0xFFFF0000 not in icon.value[2:]:
                fail('the window has no 32 x 32 icon of the red glove')
            shot = session.screenshot(window, 'packaged')
            _, _, width, height = session.geometry(window)
            if (width, height) != design.CLIENT_SIZE:
                fail(f'the window is {width} x {height}')
            status = session.close_program(program, window)
            if status != 0:
                fail(f'the program ended with status {status}')
        print('the packaged program showed its window and ended with status 0')


if __name__ == '__main__':
    run(main)
