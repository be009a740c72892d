# SPDX-License-Identifier: MIT
"""How every test script reports what it finds: each failed check prints one
line, and the script ends with status 1 once it has run, or at once on fail()."""

import sys

_failures = []


def check(condition, message):
    """Records message as a failure unless condition holds; returns condition."""
    if not condition:
        _failures.append(message)
        print('FAIL:', message, flush=True)
    return condition


def passed():
    """Whether every check so far has held."""
    return not _failures


def fail(message):
    """A failure after which nothing more can be checked."""
    print('FAIL:', message, flush=True)
    sys.exit(1)


def run(main):
    """Runs main(); what the X session or the program could not do counts as
    a failure, and so does every failed check."""
    sys.stdout.reconfigure(line_buffering=True)
    try:
        main()
    except RuntimeError as error:
        fail(str(error))
    if _failures:
        sys.exit(1)
