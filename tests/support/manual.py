# SPDX-License-Identifier: MIT
"""The manual page as its reader sees it, for tests that hold its promises to
what they observe."""

import re
import shlex


def sections(path):
    """The manual page's sections by name, each as the lines of its source."""
    sections, name = {}, None
    with open(path, encoding='utf-8') as page:
        for line in page:
            line = line.rstrip('\n')
            if line.startswith('.SH '):
                name = line[4:].strip('"')
                sections[name] = []
            elif name:
                sections[name].append(line)
    return sections


def words(lines):
    """Lines of the page as the reader sees them: requests that only lay
    out dropped, those that set a font replaced by their words (the
    alternating ones, .BR and the like, run together)."""
    seen = []
    for line in lines:
        request = re.match(r'^\.([A-Z]{1,2})\b ?(.*)', line)
        if not request:
            seen.append(line)
        elif request.group(1) in ('B', 'I'):
            seen.append(' '.join(shlex.split(request.group(2))))
        elif re.fullmatch('[BIR]{2}', request.group(1)):
            seen.append(''.join(shlex.split(request.group(2))))
    return re.sub(r'\s+', ' ', ' '.join(seen).replace('\\-', '-')).strip()
