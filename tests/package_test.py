#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The Debian package as a user gets it: built by cpack, each of its
dependencies there for the files it holds, with no error or warning from
lintian where lintian is installed, and its unpacked program showing its
window on a display of its own and ending with status 0 when the window is
closed.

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


def provided(package):
    """The files an installed package holds."""
    listing = subprocess.run(['dpkg-query', '-L', package], capture_output=True, text=True)
    if listing.returncode != 0:
        fail(f'{package} is not installed here, so what it provides cannot be checked')
    return listing.stdout.split()


def check_depends(deb, depends):
    """Every dependency is there for a file it holds, as installed here: a
    library the program links, or a file Qt loads at run time; and every such
    file comes with a dependency. The Wayland plugin comes as a recommendation."""
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(['dpkg-deb', '-x', deb, root], check=True)
        dynamic = subprocess.run(['readelf', '-dW', os.path.join(root, 'usr', 'games', 'movepredictor')],
                                 check=True, capture_output=True, text=True).stdout
    linked = re.findall(r'\(NEEDED\)\s+Shared library: \[([^]]+)\]', dynamic)
    # What Qt loads by name, beside what it links: the X11 platform plugin, and
    # the face the form names.
    loaded = {'the xcb platform plugin': re.compile(r'/qt6/plugins/platforms/libqxcb\.so$'),
              'Liberation Sans': re.compile(r'/LiberationSans-Regular\.ttf$')}
    wanted = {f'the linked {name}': re.compile(rf'/lib/(.*/)?{re.escape(name)}$') for name in linked}
    wanted.update(loaded)
    covered = set()
    for dependency in depends:
        # One of alternatives is enough; each must hold something wanted.
        alternatives = [re.match(r'[a-z0-9.+-]+', a.strip()).group() for a in dependency.split('|')]
        for package in alternatives:
            files = provided(package)
            reasons = {what for what, pattern in wanted.items() if any(pattern.search(f) for f in files)}
            if not reasons:
                fail(f'{package} holds nothing the program links or Qt loads for it')
            covered |= reasons
            print(f'{package}: {", ".join(sorted(reasons))}')
    if set(wanted) - covered:
        fail(f'no dependency brings {", ".join(sorted(set(wanted) - covered))}')
    recommends = [r.strip() for r in field(deb, 'Recommends').split(',')]
    if recommends != ['qt6-wayland']:
        fail(f'it recommends {recommends}')
    if not any(re.search(r'/qt6/plugins/platforms/libqwayland-[a-z]+\.so$', f) for f in provided('qt6-wayland')):
        fail('qt6-wayland holds no Wayland platform plugin')


def check_see_also(page, depends):
    """Every page the manual page refers to is there wherever the package is
    installed: held by a package that its dependencies bring."""
    with gzip.open(page, 'rt') as f:
        text = f.read()
    see_also = text[text.index('.SH "SEE ALSO"') if '.SH "SEE ALSO"' in text else text.index('.SH SEE ALSO'):]
    pages = re.findall(r'^\.BR ([A-Za-z0-9_.\\-]+) \(([1-9])\)', see_also, re.M)
    if not pages:
        fail('the manual page refers to no other page')
    first = [re.match(r'[a-z0-9.+-]+', d.split('|')[0].strip()).group() for d in depends]
    tree = subprocess.run(['apt-cache', 'depends', '--recurse', '--no-recommends', '--no-suggests', '--no-conflicts',
                           '--no-breaks', '--no-replaces', '--no-enhances', *first],
                          check=True, capture_output=True, text=True).stdout
    brought = {line for line in tree.splitlines() if re.fullmatch(r'[a-z0-9.+-]+(:[a-z0-9]+)?', line)}
    for name, section in pages:
        name = name.replace('\\-', '-')
        path = f'/usr/share/man/man{section}/{name}.{section}.gz'
        owner = subprocess.run(['dpkg-query', '-S', path], capture_output=True, text=True)
        package = owner.stdout.split(':')[0]
        if owner.returncode != 0 or package not in brought:
            fail(f'{name}({section}) is in no package that the dependencies bring: {owner.stdout or owner.stderr}')
        print(f'{name}({section}): in {package}')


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
        # What the program links, found by dpkg-shlibdeps with version bounds.
        for needed in ('libc6', 'libstdc++6', 'libqt6core6', 'libqt6gui6', 'libqt6widgets6'):
            if not any(re.fullmatch(rf'{re.escape(needed)} \(>= [^)]+\)', d) for d in depends):
                fail(f'no versioned dependency on {needed}')
        if any(p.startswith('libgtest') or p.endswith('-dev') for p in packages):
            fail('it depends on build or test packages')
        check_depends(deb, depends)
        architecture = subprocess.run(['dpkg', '--print-architecture'], check=True, capture_output=True,
                                      text=True).stdout.strip()
        fields = {name: field(deb, name) for name in ('Package', 'Section', 'Priority', 'Architecture')}
        if fields != {'Package': 'movepredictor', 'Section': 'games', 'Priority': 'optional',
                      'Architecture': architecture}:
            fail(f'the package is {fields}')

        # Pedantic and informational tags are shown, not failed on; the
        # CONTRIBUTING.md lists any that remain.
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
        check_see_also(os.path.join(usr, 'share/man/man6/movepredictor.6.gz'), depends)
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
            session.screenshot(window, 'packaged')  # once it has painted and holds still
            _, _, width, height = session.geometry(window)
            if (width, height) != design.CLIENT_SIZE:
                fail(f'the window is {width} x {height}')
            status = session.close_program(program, window)
            if status != 0:
                fail(f'the program ended with status {status}')
        print('the packaged program showed its window and ended with status 0')


if __name__ == '__main__':
    run(main)
