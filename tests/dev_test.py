#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""./dev as a developer meets it. help, -h, --help and no command at all print
the commands, the benchmarks and what each command installs, each package
once, with status 0. An unknown command or benchmark, an argument a command
does not take and seconds that are no number are refused with status 2
before anything is installed or built: stand-ins for cmake, apt-get and the
rest record any call. And a build folder configured for the tests keeps
them through play, package and bench: the same test list, and a build that
makes the same programs, so that ctest there never runs stale binaries;
while a configure without the tests leaves no list at all.

    dev_test.py SOURCE_DIR CMAKE CTEST"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, passed, run  # noqa: E402

COMMANDS = ['play', 'test', 'package', 'bench', 'fuzz', 'format', 'lint', 'help']
STANDINS = ['cmake', 'ctest', 'cpack', 'ninja', 'dpkg-query', 'apt-get', 'sudo', 'flock', 'locale-gen',
            'clang-format', 'git']
REFUSED = [
    (['nonesuch'], 'no command nonesuch'),
    (['play', 'now'], 'play takes no argument'),
    (['bench', 'predictor', 'nonesuch'], 'no benchmark nonesuch'),
    (['fuzz', 'soon'], 'fuzz takes a number of seconds'),
]


def alone(source, work):
    """A copy of ./dev in a folder of its own, with stand-ins on the PATH
    that log each call and fail: what it runs there, it cannot build."""
    folder = os.path.join(work, 'alone')
    standins = os.path.join(work, 'standins')
    os.makedirs(folder)
    os.makedirs(standins)
    shutil.copy(os.path.join(source, 'dev'), folder)
    log = os.path.join(work, 'calls')
    for name in STANDINS:
        with open(os.path.join(standins, name), 'w') as f:
            f.write(f'#!/bin/sh\necho {name} >>"{log}"\nexit 1\n')
        os.chmod(os.path.join(standins, name), 0o755)
    environment = dict(os.environ, PATH=standins + ':/usr/bin:/bin')
    environment.pop('BUILD_DIR', None)

    def dev(*arguments):
        if os.path.exists(log):
            os.remove(log)
        result = subprocess.run([os.path.join(folder, 'dev'), *arguments], env=environment, capture_output=True,
                                text=True)
        calls = open(log).read().split() if os.path.exists(log) else []
        made = sorted(set(os.listdir(folder)) - {'dev'})
        return result, calls, made
    return dev


def check_help(source, dev):
    shown = None
    for arguments in ([], ['help'], ['-h'], ['--help']):
        result, calls, made = dev(*arguments)
        case = './dev ' + ' '.join(arguments)
        check(result.returncode == 0, f'{case}: status {result.returncode}')
        check(not result.stderr and not calls and not made, f'{case}: {result.stderr!r}, ran {calls}, made {made}')
        check(shown in (None, result.stdout), f'{case} prints another text than ./dev')
        shown = result.stdout
    for command in COMMANDS:
        check(re.search(rf'^  {command}\b', shown, re.M), f'the help gives no command {command}')

    # Each benchmark the help names is one of bench/: a program or a script.
    listed = re.search(r'^Benchmarks:\n((?:  .*\n)+)', shown, re.M)
    names = [line.split()[0] for line in listed.group(1).splitlines()] if listed else []
    check(names, 'the help names no benchmark')
    with open(os.path.join(source, 'bench', 'CMakeLists.txt')) as f:
        programs = set(re.findall(r'add_executable\((\w+)', f.read()))
    for name in names:
        check(f'{name}_bench' in programs or name in programs or os.path.exists(
            os.path.join(source, 'bench', f'{name}_bench.py')), f'the help names a benchmark {name} that bench/ has not')

    # What each command installs, each package once: play's packages written
    # out where another command names them, a benchmark's beside its command's.
    installs = re.search(r'^What each command installs.*?\n(.*)', shown, re.M | re.S)
    lists, key = {}, None
    for line in (installs.group(1) if installs else '').splitlines():
        named = re.match(r'  (\w+) +(.*)', line) or re.match(r' +and for (\w+) (.*)', line)
        if named:
            key = named.group(1) if line.startswith('  ' + named.group(1)) else f'{key.split()[0]} {named.group(1)}'
            lists[key] = list(lists.get(key.split()[0], [])) if ' ' in key else []
            line = named.group(2)
        if key:
            lists[key] += [w for w in re.sub(r'\band it generates.*', '', line).replace(',', ' ').split() if w != 'and']
    check(set(lists) >= set(COMMANDS) - {'help'}, f'the help says what {sorted(lists)} install, not every command')
    for key, packages in lists.items():
        if "play's" in packages:
            packages = lists['play'] + [p for p in packages if p != "play's"]
        twice = sorted({p for p in packages if packages.count(p) > 1})
        check(not twice, f'{key} installs {twice} twice')
    if passed():
            print(f'./dev help: {len(COMMANDS)} commands, benchmarks {" ".join(names)}, what each installs')


def check_refusals(dev):
    for arguments, said in REFUSED:
        result, calls, made = dev(*arguments)
        case = './dev ' + ' '.join(arguments)
        if (check(result.returncode == 2, f'{case}: status {result.returncode}')
                & check(said in result.stderr, f'{case} does not say {said!r}: {result.stderr!r}')
                & check(not calls and not made, f'{case} ran {calls} and made {made} before refusing')):
            print(f'{case}: refused before anything ran: {result.stderr.strip()}')


def tests_and_programs(ctest, cmake, build):
    """The test list of build, and the programs its build would link."""
    shown = subprocess.run([ctest, '--test-dir', build, '--show-only=json-v1'], check=True, capture_output=True,
                           text=True).stdout
    tests = sorted(t['name'] for t in json.loads(shown)['tests'])
    plan = subprocess.run([cmake, '--build', build, '--', '-n'], check=True, capture_output=True, text=True).stdout
    return tests, sorted(re.findall(r'Linking CXX executable (\S+)', plan))


def check_tests_kept(source, cmake, ctest, work):
    build = os.path.join(work, 'build')
    # Configured as ./dev test configures, with a compiler launcher that
    # fails: each command's build stops at its first compile, its plan left.
    subprocess.run([cmake, '-S', source, '-B', build, '-G', 'Ninja', '-DBUILD_TESTING=ON', '-DBUILD_BENCHMARKS=ON',
                    '-DCMAKE_CXX_COMPILER_LAUNCHER=false'], check=True, stdout=subprocess.DEVNULL)
    tests, programs = tests_and_programs(ctest, cmake, build)
    check(tests and any('/tests/' in '/' + p for p in programs), f'the folder has no tests to keep: {tests}')
    # Nothing may be installed from here: apt-get and sudo are stand-ins
    # that fail.
    standins = os.path.join(work, 'no-install')
    os.makedirs(standins)
    for name in ('apt-get', 'sudo'):
        with open(os.path.join(standins, name), 'w') as f:
            f.write('#!/bin/sh\nexit 1\n')
        os.chmod(os.path.join(standins, name), 0o755)
    environment = dict(os.environ, BUILD_DIR=build, PATH=standins + ':' + os.environ['PATH'])
    for arguments in (['play'], ['package'], ['bench', 'predictor']):
        case = './dev ' + ' '.join(arguments)
        result = subprocess.run([os.path.join(source, 'dev'), *arguments], env=environment, capture_output=True,
                                text=True)
        if not check(result.returncode != 0 and 'FAILED' in result.stdout,
                     f'{case} did not reach the build: {result.stdout[-2000:]}{result.stderr[-2000:]}'):
            continue
        kept = tests_and_programs(ctest, cmake, build)
        if (check(kept[0] == tests, f'{case} changed the test list: {sorted(set(kept[0]) ^ set(tests))}')
                & check(kept[1] == programs, f'{case} builds {sorted(set(kept[1]) ^ set(programs))} apart')):
            print(f'{case}: the {len(tests)} tests kept, all {len(programs)} programs in its build')

    subprocess.run([cmake, '-S', source, '-B', build, '-DBUILD_TESTING=OFF'], check=True, stdout=subprocess.DEVNULL)
    left = tests_and_programs(ctest, cmake, build)[0]
    if check(not left, f'a configure without the tests leaves the test list {left}'):
        print('a configure without the tests leaves no test list')


def main():
    source, cmake, ctest = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as work:
        dev = alone(source, work)
        check_help(source, dev)
        check_refusals(dev)
        check_tests_kept(source, cmake, ctest, work)


if __name__ == '__main__':
    run(main)
