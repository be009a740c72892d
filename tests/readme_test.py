#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The README as a newcomer reads it: under 80 lines, its first 25 saying how
to get the game from the project's home page and how to play it; every
./dev command it and CONTRIBUTING.md give is one that ./dev has, every file
they link to is there, and the sizes the README gives for ./dev play and
./dev test are those of the packages ./dev help lists, with what they depend
on, beyond what a minimal Debian already has.

    readme_test.py SOURCE_DIR"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'support'))
from check import check, passed, run  # noqa: E402

# How far a size may stray from the one the archive gives today: the
# archive's versions move, and apt may choose other alternatives.
SLACK = 0.2
DEPENDS = ('Depends', 'PreDepends')


def installs(source):
    """The packages each ./dev command installs, as ./dev help lists them."""
    help_text = subprocess.run([os.path.join(source, 'dev'), 'help'], check=True, capture_output=True,
                               text=True).stdout
    listed, command = {}, None
    for line in help_text[help_text.index('What each command installs'):].splitlines()[1:]:
        first = re.match(r'  (\w+)\s+(.*)', line)
        if first:
            command, line = first.group(1), first.group(2)
            listed[command] = []
        elif not line.strip() or line.strip().startswith(('and it', 'and for')):
            command = None if not line.strip() else command
            continue
        if command:
            for word in line.split():
                if word.endswith("'s,"):
                    listed[command] += listed[word[:-3]]
                elif word != 'and':
                    listed[command].append(word)
    return listed, help_text


def archive(packages):
    """What apt-cache knows of packages and all they depend on: for each,
    its groups of alternatives, or for a virtual package its providers."""
    tree = subprocess.run(['apt-cache', 'depends', '--recurse', '--no-recommends', '--no-suggests', '--no-conflicts',
                           '--no-breaks', '--no-replaces', '--no-enhances', *packages],
                          check=True, capture_output=True, text=True).stdout
    depends, providers, name, group = {}, {}, None, []
    for line in tree.splitlines():
        if not line.startswith(' '):
            name = line.strip('<>')
            depends[name], group = [], []
        elif line.startswith('    '):
            providers.setdefault(group[-1] if group else name, []).append(line.strip())
        else:
            kind, _, target = line.strip().lstrip('|').partition(': ')
            if kind not in DEPENDS:
                continue
            group.append(target.strip('<>'))
            if not line.startswith(' |'):
                depends[name].append(group)
                group = []
    shown = subprocess.run(['apt-cache', 'show', '--no-all-versions', *sorted(depends)], capture_output=True,
                           text=True).stdout
    fields = {}
    for block in shown.split('\n\n'):
        values = dict(re.findall(r'^([\w-]+): (.*)$', block, re.M))
        if 'Package' in values:
            fields[values['Package']] = values
    return depends, providers, fields


def sizes(packages):
    """Download and disk size in MB of packages and what they depend on,
    the first alternative taken as apt takes it, leaving out what a minimal
    Debian holds (its required and important packages)."""
    depends, providers, fields = archive(packages)
    have = {p for p, f in fields.items() if f.get('Priority') in ('required', 'important')
            or f.get('Essential') == 'yes'}
    added, wanted = [], list(packages)
    while wanted:
        name = wanted.pop()
        if name in have:
            continue
        if name not in fields:  # a virtual package: its first provider
            wanted += providers.get(name, [])[:1]
            continue
        have.add(name)
        added.append(name)
        for group in depends.get(name, []):
            if not any(a in have for a in group):
                wanted.append(group[0])
    return (sum(int(fields[p].get('Size', 0)) for p in added) / 1e6,
            sum(int(fields[p].get('Installed-Size', 0)) for p in added) * 1024 / 1e6)


def mb(number, unit):
    return float(number) * (1000 if unit == 'GB' else 1)


def main():
    source = sys.argv[1]
    readme = open(os.path.join(source, 'README.md'), encoding='utf-8').read()
    contributing = open(os.path.join(source, 'CONTRIBUTING.md'), encoding='utf-8').read()
    lines = readme.splitlines()
    check(len(lines) < 80, f'the README has {len(lines)} lines')
    first = '\n'.join(lines[:25])
    home = re.search(r'HOMEPAGE_URL (\S+)', open(os.path.join(source, 'CMakeLists.txt')).read()).group(1)
    for said in (f'git clone {home}\n', './dev play', './dev test', 'click', 'Space or Return'):
        check(said in first, f'the README\'s first 25 lines do not say {said.strip()!r}')

    listed, help_text = installs(source)
    commands = set(re.findall(r'^  (\w+) ', help_text[:help_text.index('Benchmarks:')], re.M))
    for name, text in (('README.md', readme), ('CONTRIBUTING.md', contributing)):
        for command in re.findall(r'\./dev (\w+)', text):
            check(command in commands, f'{name} gives ./dev {command}, which ./dev does not have')
        for target in re.findall(r'\]\(([^)#:]+)\)', text):
            check(os.path.exists(os.path.join(source, target)), f'{name} links to {target}, which is not there')

    said = re.search(r'`./dev play` downloads about (\d+) MB of packages \((\d+) MB\s+on disk\) and\s+`./dev test` '
                     r'about (\d+) MB \(([\d.]+) (MB|GB) on disk\)', readme)
    if check(said, 'the README gives no sizes for ./dev play and ./dev test'):
        claims = {'play': (mb(said.group(1), 'MB'), mb(said.group(2), 'MB')),
                  'test': (mb(said.group(3), 'MB'), mb(said.group(4), said.group(5)))}
        for command, claim in claims.items():
            measured = sizes(listed[command])
            print(f'./dev {command}: {measured[0]:.0f} MB to download, {measured[1]:.0f} MB on disk; '
                  f'the README says {claim[0]:.0f} and {claim[1]:.0f}')
            for what, got, want in zip(('download', 'disk'), measured, claim):
                check(abs(got - want) <= SLACK * got, f'./dev {command}: the README gives {want:.0f} MB of {what}, '
                      f'the archive {got:.0f} MB')
    if passed():
        print('the README and CONTRIBUTING.md as a newcomer reads them')


if __name__ == '__main__':
    run(main)
