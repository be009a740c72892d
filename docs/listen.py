#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Plays the game with the keyboard under the Orca screen reader and prints
what Orca spoke, with times from the key that led to it. For people
listening to the game, not for CI.

    docs/listen.py [--pace SECONDS] [--words] PROGRAM [STEP...]

Each STEP is a key as xdotool names it (Tab, shift+Tab, space, Return,
KP_Enter, which is Orca's Where Am I, Insert+KP_Enter, which reads the
window's title), optionally followed by *N for N presses of it and
@SECONDS for the time from each press to the next; without @, --pace, and
without --pace, until Orca has been quiet for 1.5 s. The default steps play
the game from the start: "Tab KP_Enter space*6@4 space*6@3 KP_Enter
shift+Tab".

For each key it prints every utterance Orca sent to speech-dispatcher after
it: when its first word began to sound and when it ended, its text, and
whether it was cut (by Orca's stop, which any key brings) and after how many
words; --words adds when each word began. A summary follows for the keys
that play a move (--move-keys): the time from the key to the first word of
the outcome (the first utterance that --outcome matches, by default one that
says whether the prediction was right), how many outcomes were heard whole
before the next key at each pace, and what was said between key and outcome.

Nothing is installed; it needs, by Debian 12 name: orca (43),
speech-dispatcher, speech-dispatcher-espeak-ng, espeak-ng, pulseaudio,
pulseaudio-utils, at-spi2-core, dbus, x11-utils, xvfb, xdotool and openbox.
Speech goes to a PulseAudio null sink (without a sink speech-dispatcher
hangs), so it is timed as if heard, and nothing sounds. Orca runs with its
default settings (key echo on) and no debug log, which slows it (--orca-debug
writes one, not for timing). What was spoken is read from speech-dispatcher's
log at its most detailed level: the text of each message, the index mark Orca
puts before each word as it is played, the end of each message and each stop.
Every process runs in a folder, display, session bus and audio server of its
own, and all of them end with the script."""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

QUIET = 1.5  # seconds of silence that end a step without a pace
START_TIMEOUT = 60.0


class Speech:
    """What speech-dispatcher's log says, read as it grows: the messages it
    was sent, when each began to sound, its words, its end or its stop."""

    STAMP = re.compile(r'^\[(\w{3} \w{3} +\d+ \d\d:\d\d:\d\d \d{4}) : (\d+)\] speechd: ?(.*)$')

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.partial = ''
        self.last = None  # the last logged line being read, with its time
        self.messages = []  # dicts: text, sent, begun, words, ended, cut
        self.pending = []  # sent, not yet playing
        self.playing = None
        self.collecting = None  # lines of a message's text being read

    def _lines(self):
        try:
            with open(self.path, 'rb') as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return []
        self.offset += len(data)
        text = self.partial + data.decode('utf-8', 'replace')
        lines = text.split('\n')
        self.partial = lines.pop()
        return lines

    def _time(self, stamp, micros):
        # speech-dispatcher writes local time, to the microsecond.
        local = time.strptime(stamp, '%a %b %d %H:%M:%S %Y')
        return time.mktime(local) + int(micros) / 1e6

    def update(self):
        for line in self._lines():
            m = self.STAMP.match(line)
            if m:
                self.last = (self._time(m.group(1), m.group(2)), m.group(3))
                self._logged(*self.last)
            elif self.collecting is not None:
                self._continued(line)

    def _logged(self, when, text):
        text = text.strip()
        data = re.match(r'\d+:DATA:\|(.*)$', text)
        if data:
            body = data.group(1)
            if body.startswith('<speak>'):
                self.collecting = [when, body]
                if body.endswith('|') or '</speak>' in body:
                    self._message_read()
            return
        mark = re.match(r'INDEX MARK: (.*)$', text)
        if mark and self.playing is None and mark.group(1) == '__spd_begin' and self.pending:
            self.playing = self.pending.pop(0)
            self.playing['begun'] = when
            return
        if mark and self.playing is not None:
            name = mark.group(1)
            if name == '__spd_end':
                self.playing['ended'] = when
                self.playing = None
            elif re.match(r'\d+:\d+$', name):
                self.playing['words'].append((when, name))
            return
        if text.startswith('Cancel received') or text.startswith('Stop received'):
            if self.playing is not None:
                self.playing['ended'] = when
                self.playing['cut'] = True
                self.playing = None
            for message in self.pending:
                message['cut'] = True
                message['dropped'] = True
            self.pending = []

    def _continued(self, line):
        self.collecting[1] += '\n' + line
        if '</speak>' in line:
            self._message_read()

    def _message_read(self):
        when, body = self.collecting
        self.collecting = None
        body = body.split('</speak>')[0]
        marks = [(m.start(), m.group(1)) for m in re.finditer(r'<mark name="([^"]*)"/>', body)]
        plain = re.sub(r'<mark name="[^"]*"/>', '', body[len('<speak>'):])
        plain = plain.replace('&lt;', '<').replace('&gt;', '>').replace('&amp;', '&')
        message = dict(text=' '.join(plain.split()), raw=plain, sent=when, begun=None, words=[], ended=None,
                       cut=False, dropped=False, marks=[name for _, name in marks])
        self.messages.append(message)
        self.pending.append(message)

    def busy(self):
        return self.playing is not None or bool(self.pending)

    def word(self, message, name):
        """The word an index mark stands before: Orca names each mark by
        the word's start and end in the text it was given, before SSML."""
        start, end = (int(n) for n in name.split(':')[:2])
        return message['raw'][start:end] if 0 <= start < end <= len(message['raw']) else name


class Listening:
    """X, a session bus with the accessibility bus, PulseAudio with a null
    sink, speech-dispatcher, a window manager and Orca, each of its own."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory(prefix='listen-')
        root = self.folder.name
        self.runtime = os.path.join(root, 'run')
        self.home = os.path.join(root, 'home')
        self.logs = os.path.join(root, 'logs')
        for d in (self.runtime, self.home, self.logs):
            os.makedirs(d, mode=0o700)
        self.processes = []
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ('DBUS_SESSION_BUS_ADDRESS', 'AT_SPI_BUS_ADDRESS', 'WAYLAND_DISPLAY',
                                 'QT_QPA_PLATFORM', 'SPEECHD_ADDRESS', 'PULSE_SERVER')}
        self.env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, XDG_CONFIG_HOME=os.path.join(self.home, '.config'),
                        XDG_DATA_HOME=os.path.join(self.home, '.local', 'share'), LC_ALL='C.UTF-8', LANG='C.UTF-8',
                        NO_AT_BRIDGE='0', GTK_A11Y='atspi')

    def start(self, command, quiet=True, **kwargs):
        out = subprocess.DEVNULL if quiet else None
        process = subprocess.Popen(command, env=self.env, stdout=kwargs.pop('stdout', out),
                                   stderr=kwargs.pop('stderr', out), start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def wait_for(self, what, probe, timeout=START_TIMEOUT):
        deadline = time.monotonic() + timeout
        while not probe():
            if time.monotonic() > deadline:
                raise SystemExit('listen.py: timed out waiting for ' + what)
            time.sleep(0.1)

    orca_debug = None

    def __enter__(self):
        read, write = os.pipe()
        self.start(['Xvfb', '-displayfd', str(write), '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                   pass_fds=(write,))
        os.close(write)
        number = b''
        while not number.endswith(b'\n'):
            chunk = os.read(read, 16)
            if not chunk:
                raise SystemExit('listen.py: Xvfb did not start')
            number += chunk
        os.close(read)
        self.env['DISPLAY'] = ':' + number.decode().strip()

        bus = self.start(['dbus-daemon', '--session', '--nofork', '--print-address=1'], stdout=subprocess.PIPE)
        self.env['DBUS_SESSION_BUS_ADDRESS'] = bus.stdout.readline().decode().strip()

        self.start(['pulseaudio', '-n', '--daemonize=no', '--exit-idle-time=-1', '--disable-shm',
                    '-L', 'module-null-sink', '-L', 'module-native-protocol-unix'])
        self.wait_for('PulseAudio', lambda: subprocess.run(['pactl', 'info'], env=self.env, capture_output=True)
                      .returncode == 0)

        self.start(['speech-dispatcher', '-s', '-t', '0', '-l', '5', '-L', self.logs])
        socket = os.path.join(self.runtime, 'speech-dispatcher', 'speechd.sock')
        self.wait_for('speech-dispatcher', lambda: os.path.exists(socket))
        self.speech = Speech(os.path.join(self.logs, 'speech-dispatcher.log'))

        self.start(['openbox'])
        self.wait_for('the window manager', lambda: subprocess.run(
            ['xprop', '-root', '_NET_SUPPORTING_WM_CHECK'], env=self.env, capture_output=True,
            text=True).stdout.find('window id') >= 0)

        self.start(['orca', '--replace'] + (['--debug-file', self.orca_debug] if self.orca_debug else []))
        # Orca says that it is on once it listens.
        self.wait_for('Orca to speak', lambda: self.speech.update() or self.speech.messages, timeout=90)
        self.quiet()
        return self

    def __exit__(self, *exc):
        for process in reversed(self.processes):
            try:
                os.killpg(process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        self.folder.cleanup()

    def quiet(self, hold=QUIET, timeout=60.0):
        """Waits until nothing has been said or queued for hold seconds."""
        since = time.time()
        deadline = since + timeout
        while time.time() < deadline:
            self.speech.update()
            if self.speech.busy():
                since = time.time()
            elif self.speech.messages and max(m['sent'] for m in self.speech.messages) > since:
                since = max(m['sent'] for m in self.speech.messages)
            if time.time() - since >= hold:
                return
            time.sleep(0.05)

    def key(self, name):
        subprocess.run(['xdotool', 'key', '--clearmodifiers', name], env=self.env, check=True)


def parse_steps(steps, pace):
    for step in steps:
        m = re.match(r'^([^*@]+)(?:\*(\d+))?(?:@([\d.]+))?$', step)
        if not m:
            raise SystemExit('listen.py: no step %r' % step)
        wait = float(m.group(3)) if m.group(3) else pace
        for _ in range(int(m.group(2) or 1)):
            yield m.group(1), wait


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('--pace', type=float, help='seconds after each key (default: until quiet)')
    parser.add_argument('--outcome', default=r'\b(right|wrong|hit|missed)\b',
                        help='what the outcome of a move says (a regular expression)')
    parser.add_argument('--settle', type=float, default=3.0, help='seconds for the window to come up and speak')
    parser.add_argument('--move-keys', default='space,Return', help='the keys that play a move (default: space,Return)')
    parser.add_argument('--words', action='store_true', help='print when each word began')
    parser.add_argument('--log', help="copy speech-dispatcher's log to this file")
    parser.add_argument('--orca-debug', metavar='FILE',
                        help="write Orca's debug log to FILE (it slows Orca: not for timing)")
    parser.add_argument('program')
    parser.add_argument('steps', nargs='*', default=['Tab', 'KP_Enter', 'space*6@4', 'space*6@3', 'KP_Enter',
                                                     'shift+Tab'])
    args = parser.parse_args()
    steps = list(parse_steps(args.steps, args.pace))
    outcome = re.compile(args.outcome)

    Listening.orca_debug = args.orca_debug and os.path.abspath(args.orca_debug)
    with Listening() as session:
        speech = session.speech
        heard_before = len(speech.messages)
        started = time.time()
        session.start([os.path.abspath(args.program)])
        time.sleep(args.settle)
        session.quiet()
        marks = [('the window appearing', started, heard_before)]
        for name, wait in steps:
            session.speech.update()
            marks.append((name, time.time(), len(speech.messages)))
            session.key(name)
            if wait is None:
                time.sleep(0.3)
                session.quiet()
            else:
                time.sleep(max(0.0, marks[-1][1] + wait - time.time()))
        session.quiet()
        if args.log:
            shutil.copy(speech.path, args.log)
        report(speech, marks, outcome, args.move_keys.split(','), args.words)


def report(speech, marks, outcome, move_keys, words):
    delays, whole, silent, preceding = [], {}, 0, {}
    for i, (name, when, first) in enumerate(marks):
        after = marks[i + 1][1] if i + 1 < len(marks) else None
        last = marks[i + 1][2] if i + 1 < len(marks) else len(speech.messages)
        print('%s (at %.2f s)' % (name, when - marks[0][1]))
        found, before_outcome = None, []
        for message in speech.messages[first:last]:
            if message['begun'] is None:
                print('  never spoken (sent %+.2f): "%s"' % (message['sent'] - when, message['text']))
                continue
            start = message['words'][0][0] if message['words'] else message['begun']
            line = '  %+.2f' % (start - when)
            if message['ended'] is not None:
                line += ' to %+.2f' % (message['ended'] - when)
            line += '  "%s"' % message['text']
            if message['cut']:
                line += '  cut after %d of %d words' % (len(message['words']), len(message['marks']))
            print(line)
            if words and message['words']:
                print('        ' + ' '.join('%+.2f %s' % (t - when, speech.word(message, n)) for t, n in message['words']))
            if found is None and outcome.search(message['text']):
                found = message
            elif found is None:
                before_outcome.append(message['text'])
        if name not in move_keys:
            continue
        if found is None:
            silent += 1
            continue
        pace = '%.0f' % (after - when) if after is not None else None
        delays.append((found['words'][0][0] if found['words'] else found['begun']) - when)
        whole.setdefault(pace, []).append(not found['cut'] and found['ended'] is not None
                                          and (after is None or found['ended'] <= after))
        for text in before_outcome:
            preceding[text] = preceding.get(text, 0) + 1
    print()
    if delays:
        print("moves: key to the outcome's first word: median %.2f s (%s)" % (
            statistics.median(delays), ' '.join('%.2f' % d for d in delays)))
        for pace, runs in sorted(whole.items(), key=lambda kv: (kv[0] is None, kv[0] or '')):
            print('moves %s: outcome heard whole before the next key: %d of %d' % (
                'last' if pace is None else 'at one key every %s s' % pace, sum(runs), len(runs)))
        print('moves: said between the key and the outcome: %s' % (
            ', '.join('"%s" %d times' % kv for kv in preceding.items()) or 'nothing'))
    if silent:
        print('moves with no outcome heard: %d' % silent)


if __name__ == '__main__':
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(130)
