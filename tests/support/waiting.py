# SPDX-License-Identifier: MIT
"""Every wait of the system tests, in one place: how long a step may take on
a machine loaded by several suites side by side before it counts as never
happening, and the one loop that waits for it."""

import subprocess
import time

# A window coming up, a program ending, a bus or a compositor answering: on
# a loaded machine each has been seen to take over 20 s. Only a failure waits
# this long.
TIMEOUT = 90.0
# How long a state must hold to count as settled: well past the focus and
# window-manager traffic that a window's coming and going brings.
SETTLE = 1.0
# Between two looks.
POLL = 0.05


def wait_for(what, probe, timeout=TIMEOUT, idle=time.sleep):
    """probe()'s first true value, polled until timeout; idle(seconds) passes
    the time between polls (a test that listens to events pumps them there).
    Raises RuntimeError naming what did not come."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise RuntimeError(f'timed out after {timeout:g} s waiting for {what}')
        idle(POLL)


def settled(probe, hold=SETTLE, timeout=TIMEOUT, idle=time.sleep):
    """probe()'s value once it has stayed the same for hold seconds."""
    seen = probe()
    since = time.monotonic()
    deadline = since + timeout
    while time.monotonic() - since < hold:
        if time.monotonic() > deadline:
            raise RuntimeError(f'the state never settled; last {seen!r}')
        idle(POLL)
        now = probe()
        if now != seen:
            seen, since = now, time.monotonic()
    return seen


def ended(program, what, timeout=TIMEOUT):
    """program's exit status once it has ended; RuntimeError naming what
    should have ended it if it does not."""
    try:
        return program.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        raise RuntimeError(f'the program did not end when {what}') from None
