#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The install for one user as CONTRIBUTING.md gives it, and its uninstall, with
the folder names people have. The sources are copied into a folder whose name
holds a space, non-ASCII letters, a quote, brackets, a tab and the shell's
signs, built there once, and installed into one prefix after
another, each with such a character. Every install is read as menus read it:
desktop-file-validate, the entry's Exec value as the desktop entry format
quotes it, and GLib finding the entry by its desktop id and launching it, which
must start the installed program. The uninstall target then takes away
every file the install put in, leaves the decoy files beside them, and of the
folders only the program's own. Prefixes and folders that CMake or a menu
entry cannot serve are refused with a message, before anything is installed
or built.

    user_install_test.py SOURCE_DIR CMAKE
    user_install_test.py launch DESKTOP_ID   (run by the test, in a process of
                                              its own: GLib's side)"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, fail, run  # noqa: E402
from waiting import wait_for  # noqa: E402

PROGRAM = 'movepredictor'
DESKTOP_ID = 'io.github.movepredictor.MovePredictor.desktop'

# The folder the sources are built in: what CMake and Ninja can build in.
SOURCE_FOLDER = "My Games [v1] (josé's) {$HOME} `x` 100% a&b*c?d!e~f=g,h@i^j\tk"

# Prefixes that work: a folder name below the prefix's parent, .local inside.
PREFIXES = [
    'home of a user',
    'josé',
    'semi;colon',
    'br[ack]et',
    'double"quote',
    "single'quote",
    'new\nline',
    'tab\there',
    'carriage\rreturn',
    'dollar $HOME `date`',
    'signs #<>|&*?!~',
    'lone[bracket',
]

# Prefixes refused before anything is installed, with a word of the reason.
REFUSED_PREFIXES = [
    ('per%cent', '%'),
    ('back\\slash', 'backslash'),
    ('Latin-1 caf\udce9', 'UTF-8'),
    ('bell\x07', 'UTF-8'),
]

# Source folders CMake cannot build in, and what it says.
REFUSED_SOURCES = [
    ('semi;colon', 'Cannot build in'),
    ('double"quote', 'Cannot build in'),
    ('bar|bar', 'Cannot build in'),
    ('new\nline', 'Cannot build in'),
    ('hash#hash', 'Cannot build in'),
    ('less<more>', 'Cannot build in'),
    ('lone[bracket', 'Cannot build in'),
    ('Latin-1 caf\udce9', 'Cannot build in'),
    # CMake reads a backslash as a slash before the project can say anything.
    ('back\\slash', 'does not exist'),
]


def exec_argv(value):
    """The argument vector of an Exec value as the desktop entry format reads
    it, field codes aside."""
    argv, word, i, quoted = [], None, 0, False
    while i < len(value):
        c = value[i]
        if quoted:
            if c == '\\' and i + 1 < len(value) and value[i + 1] in '"`$\\':
                word += value[i + 1]
                i += 1
            elif c == '"':
                quoted = False
            else:
                word += c
        elif c == '"':
            quoted, word = True, word or ''
        elif c == ' ':
            if word is not None:
                argv.append(word)
            word = None
        else:
            word = (word or '') + c
        i += 1
    if quoted:
        fail(f'unterminated quote in Exec={value!r}')
    if word is not None:
        argv.append(word)
    return [a.replace('%%', '%') for a in argv if not (len(a) == 2 and a[0] == '%' and a[1] != '%')]


def entry_values(path):
    """The entry's keys and values, the values' own escapes undone. A
    backslash before anything but s, n, t, r or another backslash is no
    escape of the format: some readers keep it, others drop it."""
    escapes = {'s': ' ', 'n': '\n', 't': '\t', 'r': '\r', '\\': '\\'}
    values = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            if '=' in line and not line.startswith('#'):
                key, raw = line.rstrip('\n').split('=', 1)
                value, i = '', 0
                while i < len(raw):
                    if raw[i] == '\\':
                        if raw[i + 1:i + 2] not in escapes:
                            fail(f'{key}={raw!r} has a backslash that escapes nothing')
                        value += escapes[raw[i + 1]]
                        i += 2
                    else:
                        value += raw[i]
                        i += 1
                values[key] = value
    return values


def files_below(folder):
    return {os.path.join(d, n) for d, _, names in os.walk(folder) for n in names}


def glib_launch(desktop_id):
    """GLib's side: the entry found by its id, as a menu finds it, launched;
    prints the file that the launched process runs, and ends it."""
    import gi
    gi.require_version('Gio', '2.0')
    from gi.repository import Gio, GLib
    info = Gio.DesktopAppInfo.new(desktop_id)
    if info is None:
        sys.exit(f'GLib loads no entry {desktop_id}')
    pids = []
    info.launch_uris_as_manager([], None, GLib.SpawnFlags.SEARCH_PATH | GLib.SpawnFlags.DO_NOT_REAP_CHILD, None, None,
                                lambda info, pid, data: pids.append(pid), None)
    if len(pids) != 1:
        sys.exit(f'GLib started {len(pids)} processes')
    pid = pids[0]
    # GLib starts the program through its helper gio-launch-desktop, which
    # execs it in the same process.
    exe = wait_for('the program to replace gio-launch-desktop',
                   lambda: (lambda e: e if not e.endswith('/gio-launch-desktop') else None)(os.readlink(f'/proc/{pid}/exe')))
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    sys.stdout.buffer.write(os.fsencode(exe))


def check_glib(prefix, work, program, case):
    """What GLib launches from the entry, with the prefix's share folder as
    the user's data folder and nothing else; PATH without the prefix's bin."""
    runtime = tempfile.mkdtemp(dir=work)
    empty = tempfile.mkdtemp(dir=work)
    environment = {'PATH': '/usr/local/bin:/usr/bin:/bin:/usr/games', 'HOME': work, 'LC_ALL': 'C.UTF-8',
                   'XDG_DATA_HOME': os.path.join(prefix, 'share'), 'XDG_DATA_DIRS': empty,
                   'XDG_RUNTIME_DIR': runtime, 'DBUS_SESSION_BUS_ADDRESS': 'unix:path=' + os.path.join(runtime, 'none'),
                   'QT_QPA_PLATFORM': 'offscreen'}
    launched = subprocess.run(['/usr/bin/python3', os.path.abspath(__file__), 'launch', DESKTOP_ID],
                              env=environment, capture_output=True)
    if not check(launched.returncode == 0, f'{case}: GLib: {launched.stderr.decode(errors="replace").strip()}'):
        return
    exe = os.fsdecode(launched.stdout)
    check(exe == os.path.realpath(program), f'{case}: GLib launched {exe!r}, not the installed {program!r}')


def decoys_for(prefix, build, installed):
    """Files that an uninstall must leave: one beside the program and one
    beside the entry; the prefix cut short at its first odd character, and
    its brackets read as a pattern; and each piece of an installed path split
    at a ; or line break, as a list or a line-by-line reading would split it,
    relative pieces taken from the build folder where the uninstall runs."""
    decoys = {os.path.join(prefix, 'bin', 'other-game'),
              os.path.join(prefix, 'share', 'applications', 'other-game.desktop')}
    parent, name = os.path.split(os.path.dirname(prefix))
    plain = next((i for i, c in enumerate(name) if not (c.isascii() and (c.isalnum() or c in '._-'))), None)
    if plain:
        decoys.add(os.path.join(parent, name[:plain]))
    if '[' in name:
        unbracketed = name.replace('[', '').replace(']', '')
        decoys.add(os.path.join(parent, unbracketed, '.local', 'bin', PROGRAM))
    for path in installed:
        pieces = path.replace('\n', ';').split(';')
        if len(pieces) > 1:
            decoys.update(p if os.path.isabs(p) else os.path.join(build, p) for p in pieces if p)
    return decoys - installed


def install_and_uninstall(cmake, source, build, prefix, case):
    """The install of CONTRIBUTING.md into prefix, read as menus read it, and its
    uninstall, with decoys around it."""
    quiet = {'cwd': source, 'capture_output': True}
    installing = subprocess.run([cmake, '--install', 'build-user', '--prefix', prefix, '--strip'], **quiet)
    if not check(installing.returncode == 0, f'{case}: the install failed: {installing.stderr.decode(errors="replace")}'):
        return
    installed = files_below(prefix)
    program = os.path.join(prefix, 'bin', PROGRAM)
    check(os.access(program, os.X_OK), f'{case}: no program at {program!r}')

    entries = [p for p in installed if p.startswith(os.path.join(prefix, 'share', 'applications', ''))]
    if not check(len(entries) == 1, f'{case}: not one menu entry: {entries}'):
        return
    validated = subprocess.run(['desktop-file-validate', entries[0]], capture_output=True, text=True)
    check(validated.returncode == 0 and not validated.stdout.strip(),
          f'{case}: desktop-file-validate: {validated.stdout}{validated.stderr}')
    exec_value = entry_values(entries[0])['Exec']
    check(exec_argv(exec_value) == [program], f'{case}: Exec={exec_value!r} runs {exec_argv(exec_value)}, not {program!r}')
    check_glib(prefix, os.path.dirname(build), program, case)

    decoys = decoys_for(prefix, build, installed)
    for decoy in decoys:
        os.makedirs(os.path.dirname(decoy), exist_ok=True)
        with open(decoy, 'w') as f:
            f.write('not installed\n')
    removing = subprocess.run([cmake, '--build', 'build-user', '--target', 'uninstall'], **quiet)
    check(removing.returncode == 0, f'{case}: the uninstall failed: {removing.stdout.decode(errors="replace")}')
    left = files_below(prefix) - decoys
    check(not left, f'{case}: the uninstall left {sorted(left)}')
    gone = {d for d in decoys if not os.path.isfile(d)}
    check(not gone, f'{case}: the uninstall removed files it never installed: {sorted(gone)}')
    share = os.path.join(prefix, 'share')
    check(not os.path.exists(os.path.join(share, 'doc', PROGRAM)), f'{case}: share/doc/{PROGRAM} is left')
    # The folders others share stay, even empty.
    for folder in ['bin', 'share/applications', 'share/icons/hicolor/32x32/apps', 'share/man/man6', 'share/metainfo']:
        check(os.path.isdir(os.path.join(prefix, folder)), f'{case}: the uninstall removed the folder {folder}')
    for decoy in decoys:
        os.remove(decoy)
    print(f'{case}: Exec={exec_value!r}, {len(installed)} files installed and removed, {len(decoys)} decoys kept')


def refused_prefix(cmake, source, below, name, reason):
    """An install into below/NAME/.local refused at once: a message with the
    reason, and nothing put in below, not even a folder (CMake makes those
    of a path with a backslash at another path)."""
    case = f'prefix {name!r}'
    installing = subprocess.run([cmake, '--install', 'build-user', '--prefix', os.path.join(below, name, '.local')],
                                cwd=source, capture_output=True, text=True, errors='replace')
    made = os.listdir(below)
    if (check(installing.returncode != 0, f'{case}: the install was not refused')
            & check(reason in installing.stderr, f'{case}: the refusal does not say {reason!r}: {installing.stderr}')
            & check(not made, f'{case}: the refused install made {made}')):
        said = next((line.strip() for line in installing.stderr.splitlines() if 'Cannot install' in line), '')
        print(f'{case}: refused: {said}...')


def refused_source(cmake, top, folder, said):
    """Configuring as CONTRIBUTING.md does in a source folder CMake cannot build
    in: refused with a message, and no build folder made."""
    source = os.path.join(top, 'refused', folder)
    os.makedirs(source)
    # What CMake reads before the project's check can speak.
    shutil.copy(os.path.join(top, 'src', 'CMakeLists.txt'), source)
    shutil.copytree(os.path.join(top, 'src', 'cmake'), os.path.join(source, 'cmake'))
    configuring = subprocess.run([cmake, '-S', '.', '-B', 'build-user', '-G', 'Ninja'], cwd=source,
                                 capture_output=True, text=True, errors='replace')
    case = f'source folder {folder!r}'
    if (check(configuring.returncode != 0, f'{case}: the configure was not refused')
            & check(said in configuring.stderr, f'{case}: CMake does not say {said!r}: {configuring.stderr}')
            & check(not os.path.exists(os.path.join(source, 'build-user', 'build.ninja')), f'{case}: a build was made')):
        print(f'{case}: refused ({said})')


def main():
    if sys.argv[1] == 'launch':
        glib_launch(sys.argv[2])
        return
    original, cmake = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        top = os.path.join(work, SOURCE_FOLDER)
        source = os.path.join(top, 'src')
        ignored = {'.git', '.cache'}
        shutil.copytree(original, source, symlinks=True, ignore=lambda folder, names: [
            n for n in names if folder == original and (n in ignored or n.startswith('build'))])
        for folder, said in REFUSED_SOURCES:
            refused_source(cmake, top, folder, said)

        build = os.path.join(source, 'build-user')
        quiet = {'cwd': source, 'check': True, 'stdout': subprocess.DEVNULL}
        subprocess.run([cmake, '-S', '.', '-B', 'build-user', '-G', 'Ninja', '-DBUILD_TESTING=OFF',
                        '-DGAMES_INSTALL_DIR=bin'], **quiet)
        subprocess.run([cmake, '--build', 'build-user', '--parallel', '4'], **quiet)
        # A configure again, as every ./dev command runs one, rewrites none of
        # the files it makes for the install (the menu entry, the metainfo,
        # the changelog, the copyright), so nothing is made anew from them.
        made = os.path.join(build, 'desktop')
        written = files_below(os.path.join(made, 'entry')) | {os.path.join(made, n) for n in ('changelog', 'copyright')}
        before = {p: os.stat(p).st_mtime_ns for p in written}
        subprocess.run([cmake, '-S', '.', '-B', 'build-user'], **quiet)
        rewritten = sorted(os.path.relpath(p, made) for p, t in before.items() if os.stat(p).st_mtime_ns != t)
        check(not rewritten, f'a configure again rewrites {rewritten}')

        for i, name in enumerate(PREFIXES):
            prefix = os.path.join(work, 'prefixes', str(i), name, '.local')
            if i == 0:
                # The program as installed: stripped, whatever the prefix.
                subprocess.run([cmake, '--install', 'build-user', '--prefix', prefix, '--strip'], **quiet)
                program = os.path.join(prefix, 'bin', PROGRAM)
                described = subprocess.run(['file', '-b', program], check=True, capture_output=True, text=True).stdout
                sections = subprocess.run(['readelf', '-SW', program], check=True, capture_output=True,
                                          text=True).stdout
                check('not stripped' not in described and '.symtab' not in sections and '.debug_info' not in sections,
                      f'the installed program is not stripped: {described}')
                # man finds the manual page by the program's folder on the PATH.
                looked_up = dict(os.environ, PATH=os.path.join(prefix, 'bin') + ':/usr/bin:/bin')
                looked_up.pop('MANPATH', None)
                page = subprocess.run(['man', '-w', PROGRAM], env=looked_up, capture_output=True, text=True).stdout
                check(page.strip().startswith(os.path.join(prefix, 'share', 'man', 'man6', PROGRAM + '.6')),
                      f'with {prefix}/bin on the PATH, man finds {page.strip()!r}')
            install_and_uninstall(cmake, source, build, prefix, f'prefix {name!r}')
        for i, (name, reason) in enumerate(REFUSED_PREFIXES):
            below = os.path.join(work, 'refused-prefixes', str(i))
            os.makedirs(below)
            refused_prefix(cmake, source, below, name, reason)


if __name__ == '__main__':
    run(main)
