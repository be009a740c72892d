#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The install for one user as the README gives it: a build folder of its own,
built in parallel, installed stripped into a home's ~/.local (a folder with a
space in its name here), its menu entry starting the installed program at
once, whatever the PATH, and the uninstall target taking away every file it
put in.

    user_install_test.py SOURCE_DIR CMAKE"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import fail, run  # noqa: E402


def exec_argv(value):
    """The argument vector of an Exec value as a launcher reads it: the
    desktop entry specification's quoting, field codes aside."""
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
        fail(f'unterminated quote in Exec={value}')
    if word is not None:
        argv.append(word)
    return [a.replace('%%', '%') for a in argv if not (len(a) == 2 and a[0] == '%' and a[1] != '%')]


def entry_values(path):
    """The entry's keys and values, the values' own escapes undone."""
    values = {}
    with open(path) as f:
        for line in f:
            if '=' in line and not line.startswith('#'):
                key, value = line.rstrip('\n').split('=', 1)
                values[key] = value.replace('\\s', ' ').replace('\\\\', '\\')
    return values


def main():
    source, cmake = sys.argv[1:3]
    with tempfile.TemporaryDirectory() as work:
        build = os.path.join(work, 'build-user')
        prefix = os.path.join(work, 'home of a user', '.local')
        quiet = {'check': True, 'stdout': subprocess.DEVNULL}
        subprocess.run([cmake, '-S', source, '-B', build, '-G', 'Ninja', '-DBUILD_TESTING=OFF',
                        '-DGAMES_INSTALL_DIR=bin'], **quiet)
        subprocess.run([cmake, '--build', build, '--parallel', '4'], **quiet)
        subprocess.run([cmake, '--install', build, '--prefix', prefix, '--strip'], **quiet)

        program = os.path.join(prefix, 'bin', 'movepredictor')
        if not os.access(program, os.X_OK):
            fail(f'no program at {program}')
        described = subprocess.run(['file', '-b', program], check=True, capture_output=True, text=True).stdout
        sections = subprocess.run(['readelf', '-SW', program], check=True, capture_output=True, text=True).stdout
        if 'not stripped' in described or '.symtab' in sections or '.debug_info' in sections:
            fail(f'the installed program is not stripped: {described}')
        print('installed', program, os.path.getsize(program), 'bytes, stripped')

        entries = [os.path.join(prefix, 'share', 'applications', e)
                   for e in os.listdir(os.path.join(prefix, 'share', 'applications'))]
        if len(entries) != 1:
            fail(f'not one menu entry: {entries}')
        check = subprocess.run(['desktop-file-validate', entries[0]], capture_output=True, text=True)
        if check.returncode != 0 or check.stdout.strip():
            fail(f'desktop-file-validate: {check.stdout}{check.stderr}')
        exec_line = entry_values(entries[0])['Exec']
        argv = exec_argv(exec_line)
        print('Exec=' + exec_line)
        # What a launcher starts, with a PATH that has not the prefix's bin on
        # it, as until the next login.
        path = '/usr/local/bin:/usr/bin:/bin:/usr/games'
        found = argv[0] if os.sep in argv[0] else next(
            (os.path.join(d, argv[0]) for d in path.split(':') if os.access(os.path.join(d, argv[0]), os.X_OK)), None)
        if not found or not os.path.samefile(found, program):
            fail(f'the entry runs {found}, not the installed {program}')
        if len(argv) != 1:
            fail(f'the entry passes arguments: {argv}')

        manifest = os.path.join(build, 'install_manifest.txt')
        with open(manifest) as f:
            listed = {line.strip() for line in f if line.strip()}
        installed = {os.path.join(d, n) for d, _, names in os.walk(prefix) for n in names}
        if listed != installed:
            fail(f'the manifest lists {sorted(listed ^ installed)} apart from what the install put in')
        subprocess.run([cmake, '--build', build, '--target', 'uninstall'], **quiet)
        left = [os.path.join(d, n) for d, _, names in os.walk(prefix) for n in names]
        if left:
            fail(f'the uninstall target left {left}')
        print(f'the uninstall target removed all {len(installed)} files')


if __name__ == '__main__':
    run(main)
