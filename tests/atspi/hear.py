#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""A blind user's session, by keyboard alone, with Orca listening: Make New
Table, a column with a length and NOT NULL, a check list, a composite key,
each followed by Add to statement, then undo and redo. Orca runs with no
speech server and logs what it would say; this reads the log as it grows and checks, in
order, each prompt's message and each added line, heard once, and the undo.
Usage: hear.py PROGRAM REPLAY (the composer replay tool). Needs an X server
with a window manager and a session bus, which it puts the accessibility bus on.
"""
import os
import pty
import re
import subprocess
import sys
import tempfile
import threading
import time
import tty

PROGRAM, REPLAY = sys.argv[1:3]

# Orca's log gives each utterance as "SPEECH OUTPUT: 'text'" and the voice.
# A text may run over several lines.
STAMP = re.compile(r'^\d\d:\d\d:\d\d\.\d+ - ')
SPEECH = re.compile(r'^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: \'')
VOICE = re.compile(r'\' ?\{[^{}]*\}$')
# Echo is what Orca says of a key as it handles the key (Orca 43 echoes
# letters so too), or of text it takes as typed (Orca 48's letters); each
# such block of Orca's work ends in a line of carets.
ECHO_STARTS = re.compile(r'^vvvvv PROCESS ATSPI_KEY_|Insertion is believed to be echoable$')
BLOCK_STARTS, BLOCK_ENDS = 'vvvvv ', '^^^^^ '
# The block in which Orca reads a description that changed (Orca 43 and 48 name it so).
DESCRIPTION_CHANGED = re.compile(r'OBJECT EVENT object:property-change:accessible-description', re.IGNORECASE)
# What Orca logs as it enters its main loop, listening from then on: Orca 43
# starts "the registry", Orca 48 names AT-SPI's event loop.
LISTENING = ('ORCA: Starting registry', 'ORCA: Starting Atspi main event loop')
INDENT = len('00:00:00.000000 - ')

# How long nothing more may be said for an utterance to count as said once.
QUIET = 1.0
# How long Orca's log stays still once Orca has dealt with a key.
SETTLED = 0.3

failures = []


class OrcaFellBehind(Exception):
    """Orca took a prompt in silence: it moved its focus to the prompt's
    entry without a word for the prompt (its log says "Notify: False"), from
    whatever it had before, having taken the prompt for the window it already
    had as active. Its log shows it; the session stops there."""


def check(ok, what):
    print(('ok   ' if ok else 'FAIL ') + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


class Log:
    """Orca's debug log, read from a terminal so that Orca writes it a line
    at a time (to a file Python would hold it back in a buffer), and copied
    to a file."""

    def __init__(self, path):
        self.said = []  # (text, is key echo, the block of Orca's work it was said in)
        self.blocks = {}  # each block's first line
        self.lines = []
        self.last = time.monotonic()
        self.copy = open(path, 'w', encoding='utf-8')
        self.changed = threading.Condition()
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        rest, text, echoing, echo, block = b'', None, False, False, 0
        while True:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            if not data:
                return
            *lines, rest = (rest + data).split(b'\n')
            with self.changed:
                for raw in lines:
                    line = raw.decode('utf-8', 'replace')
                    self.copy.write(line + '\n')
                    self.lines.append(line)
                    if line.startswith(BLOCK_STARTS):
                        block += 1
                        self.blocks[block] = line
                    if ECHO_STARTS.search(line):
                        echoing = True
                    elif line.startswith(BLOCK_ENDS):
                        echoing = False
                    if text is not None and STAMP.match(line):
                        text = None  # an utterance whose end was lost
                    if text is None and SPEECH.match(line):
                        text, echo = line[SPEECH.match(line).end():], echoing
                    elif text is not None:
                        # Orca indents the lines after the first by its time stamp's width.
                        text += '\n' + (line[INDENT:] if line.startswith(' ' * INDENT) else line)
                    if text is not None and (end := VOICE.search(text)):
                        self.said.append((text[:end.start()], echo, block))
                        text = None
                self.copy.flush()
                self.last = time.monotonic()
                self.changed.notify_all()

    def wait(self, condition, seconds):
        """Waits until condition() holds, or for at most seconds."""
        end = time.monotonic() + seconds
        with self.changed:
            while not (value := condition()):
                left = end - time.monotonic()
                if left <= 0:
                    return None
                self.changed.wait(left)
            return value

    def settle(self, seconds=30):
        """Waits until Orca has logged nothing for a while: it has caught up."""
        end = time.monotonic() + seconds
        with self.changed:
            while (now := time.monotonic()) - self.last < SETTLED and now < end:
                self.changed.wait(SETTLED - (now - self.last))

    def words(self, since=0, of_changes=True):
        """What Orca said from utterance since on, key echo left out: what it
        said in one block of its work as one text (Orca 48 says a
        notification's role and its text apart, Orca 43 at once). Without
        of_changes, also what it read of a description that changed."""
        with self.changed:
            words, last = [], None
            for text, echo, block in self.said[since:]:
                if echo or (not of_changes and DESCRIPTION_CHANGED.search(self.blocks.get(block, ''))):
                    continue
                if block == last:
                    words[-1] += ' ' + text
                else:
                    words.append(text)
                last = block
            return words

    def heard(self, wanted, since):
        """Where in the utterances from since on wanted() first accepts what
        follows one after another in one block of Orca's work, or None; key
        echo left out."""
        with self.changed:
            spoken = [(i, text, block) for i, (text, echo, block) in enumerate(self.said) if i >= since and not echo]
            for n, (_, _, block) in enumerate(spoken):
                text = None
                for i, more, other in spoken[n:]:
                    if other != block:
                        break
                    text = more if text is None else text + ' ' + more
                    if wanted(text):
                        return i + 1
            return None


def said(text):
    # Orca ends a name in a letter or digit with a full stop.
    return lambda u: u == text or u == text + '.'


def prompt_said(question):
    # The dialog with its message (Orca 43), and then its label (Orca 48); or
    # the dialog and at once its entry, which the message names (Orca 48).
    return lambda u: any(said(f'Tabwright dialog {question}{then}')(u) for then in ('', ' ' + question, ' text'))


class Session:
    """Keys as a user presses them: one at a time, each after Orca has dealt
    with the last. Qt waits only briefly for a reader to see a key, so a key
    sent while Orca is busy can reach the program first, and Orca then passes
    over the focus change it brings."""

    def __init__(self, log):
        self.log = log
        self.mark = 0
        self.sent = 0  # the log's length as the last key was sent
        self.held = None

    def hold(self, key):
        """Presses a key and holds it: see prompts()."""
        self.sent = len(self.log.lines)
        subprocess.run(['xdotool', 'keydown', '--clearmodifiers', key], check=True)
        self.held = key

    def let_go(self):
        if self.held:
            subprocess.run(['xdotool', 'keyup', self.held], check=True)
            self.held = None
            self.log.settle()

    def keys(self, *keys):
        for k in keys:
            self.sent = len(self.log.lines)
            subprocess.run(['xdotool', 'key', '--clearmodifiers', k], check=True)
            self.log.settle()

    def type(self, text):
        for c in text:
            subprocess.run(['xdotool', 'type', c], check=True)
            self.log.settle()

    def expect(self, what, wanted, seconds=30):
        """Waits for an utterance, after the last one expected, that wanted() accepts."""
        at = self.log.wait(lambda: self.log.heard(wanted, self.mark), seconds)
        if check(at is not None, what):
            self.mark = at
        return at is not None

    def once(self, key, what, text):
        """After key, text is heard, and nothing else in a quiet while: no
        second time, and no focus change. Orca 48 also reads the new
        description of the control the key was pressed on (Add to statement
        tells what it would add next): its own feedback, left out here."""
        self.log.settle()
        start = self.mark = len(self.log.said)
        self.keys(key)
        if self.expect(what, said(text)):
            time.sleep(QUIET)
            heard = self.log.words(start, of_changes=False)
            check(len(heard) == 1, f'    once, and nothing else: {heard}')
        self.mark = len(self.log.said)

    def silent(self, question, start):
        """The line where Orca moved to the prompt's entry without a word for
        the prompt, in the log from line start on, or None."""
        heard = f"SPEECH OUTPUT: 'Tabwright dialog {question}"
        # Orca 43, then Orca 48.
        moved = re.compile(r'(ORCA: Changing locusOfFocus|FOCUS MANAGER: Changing locus of focus) from .* to '
                           r'\[text(?: \| |: \')' + re.escape(question) + r'\'?\]\. Notify: False$')
        for line in self.log.lines[start:]:
            if heard in line:
                return None
            if found := moved.search(line):
                return line[found.start():]
        return None

    def prompts(self, opener, questions, answers):
        """Presses opener, which opens the first prompt, and answers each.
        The key that opens or answers a prompt is let go once Orca has said
        what it brought, as the X server (started with auto-repeat off) lets
        it: Orca 43, reading a key while it has no active window (the last
        prompt's deactivation handled, the next one's activation not yet),
        takes the window it finds active for its own and passes over that
        window's activation in silence, so a release read in that moment
        would hide the question whatever the program does."""
        if opener == 'space':
            self.keys(opener)  # a button acts as Space is let go
        else:
            self.hold(opener)
        try:
            self._answer(questions, answers)
        finally:
            self.let_go()

    def _answer(self, questions, answers):
        for question, answer in zip(questions, answers):
            # Keys go to the prompt once it is the active window, which Orca says.
            start = self.sent
            wanted = prompt_said(question)
            found = self.log.wait(lambda: self.silent(question, start) or self.log.heard(wanted, self.mark), 30)
            if silent := self.silent(question, start):
                raise OrcaFellBehind(question, silent)
            if not self.expect(f'the prompt is heard with its message "{question}"', wanted, 0 if found else 1):
                return
            self.let_go()
            self.type(answer)
            self.hold('Return')
        self.expect('the window is active again', said('Tabwright'))


def replay(operations):
    result = subprocess.run([REPLAY], input='\n'.join(operations) + '\n', capture_output=True,
                            text=True, check=True).stdout
    questions, _, statement = result.partition('=\n')
    return questions.splitlines(), statement.splitlines()


def session(log):
    s = Session(log)
    steps = [('makenewtable', ['EMP']), ('addfield number null', ['EMPNO', '4']),
             ('addfield var check', ['JOB', '9', '3', 'CLERK', 'MANAGER', 'ANALYST']),
             ('compositekey', ['2', 'EMPNO', 'JOB'])]
    operations = []
    for operation, answers in steps:
        operations += [operation] + ['answer ' + a for a in answers] + ['add']
    questions, lines = replay(operations)
    asked = iter(questions)

    def answer(step, opener):
        answers = steps[step][1]
        s.prompts(opener, [next(asked) for _ in answers], answers)

    if not s.expect('the window opens with the focus on the statement', said('Statement text'), 60):
        return
    s.once('alt+a', 'Add with nothing pending and the box empty: "Nothing added"',
           'notification Nothing added')

    answer(0, 'alt+m')
    s.once('alt+a', 'Add, the focus in the box: the first line', f'notification Added: {lines[0]}')

    # Number and Not Null share N, Add field and Foreign Key share F: the
    # first press of such a key finds one, the next the other; Space presses.
    s.keys('alt+n', 'space', 'alt+n', 'space', 'alt+f', 'alt+f')
    answer(1, 'space')
    s.once('alt+a', 'Add, the focus on Add field: the column', f'notification Added: {lines[1]}')

    # Number and Not Null off, Check (Tab reaches it) and Varchar2 on.
    s.keys('alt+n', 'space', 'alt+n', 'space', 'Tab', 'space', 'alt+v')
    s.keys('alt+f', 'alt+f')
    answer(2, 'space')
    # Space on Add to statement itself, whose description then changes.
    s.keys('shift+Tab')
    s.once('space', 'Add, pressed on its button: the check list', f'notification Added: {lines[2]}')

    # Back past the statement round to the last control.
    s.keys('shift+Tab', 'shift+Tab', 'shift+Tab')
    answer(3, 'space')
    s.once('alt+a', 'Add: the composite key', f'notification Added: {lines[3]}')

    s.once('ctrl+z', 'Ctrl+Z on the button: what it took out',
           f'notification Undo took out: {lines[3]}')
    s.once('ctrl+shift+z', 'Ctrl+Shift+Z on the button: what it put back',
           f'notification Redo put back: {lines[3]}')
    s.once('alt+a', 'Add with nothing pending: an empty line', 'notification Added an empty line')
    s.once('ctrl+z', 'Ctrl+Z takes the empty line out', 'notification Undo took out an empty line')

    # In the box Orca's own feedback on editing speaks; the program adds nothing.
    s.keys('Tab')
    s.expect('Tab goes round to the statement', said('Statement text'))
    deleted = len(log.lines)
    s.keys('ctrl+z')
    # Orca 43 names the box "[text | Statement]", Orca 48 "[text: 'Statement']".
    check(log.wait(lambda: any(re.search(r"object:text-changed:delete for \[text(: 'Statement'| \| Statement)\]", line)
                               for line in log.lines[deleted:]), 30),
          'Ctrl+Z in the box takes the key line out')
    time.sleep(QUIET)
    check(not [u for u in log.words(s.mark) if u.startswith('notification')],
          f'the program adds nothing to Orca\'s own feedback: {log.words(s.mark)}')


def skip(why):
    # As tests/skip.sh: CI installs what this needs and runs no other Orca.
    print(f'{why}: skipped')
    sys.exit(1 if os.environ.get('CI') == 'true' else 77)


def other_orca():
    # Orca starts once per user: a second one leaves at once.
    return subprocess.run(['pgrep', '-u', str(os.getuid()), '-x', 'orca'],
                          stdout=subprocess.DEVNULL).returncode == 0


def stop(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def attempt(log_path):
    """One whole session with its own bus, Orca and program; returns its log."""
    log = Log(log_path)
    started = []
    with tempfile.TemporaryDirectory() as prefs:
        try:
            # As a desktop starts it when a screen reader is turned on.
            started.append(subprocess.Popen(['/usr/libexec/at-spi-bus-launcher',
                                             '--launch-immediately', '--a11y=1'],
                                            stdout=subprocess.DEVNULL))
            # Speech on, with no speech server to reach or start: Orca logs
            # all it would say, and says nothing. (Orca 48 with speech off
            # leaves its messages, the notifications among them, unsaid.)
            nowhere = os.path.join(prefs, 'no-speech-dispatcher')
            orca = subprocess.Popen(['orca', '--enable', 'speech', '--user-prefs', prefs,
                                     '--debug-file', os.ttyname(log.slave)],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL,
                                    env=dict(os.environ, SPEECHD_ADDRESS='unix_socket:' + nowhere,
                                             SPEECHD_CMD=nowhere))
            started.append(orca)
            # Orca's last step of starting: it listens from here on.
            up = log.wait(lambda: orca.poll() is not None or any(
                line.endswith(LISTENING) for line in log.lines), 60)
            if orca.poll() is not None and other_orca():
                skip('another Orca started for this user meanwhile')
            if check(up and orca.poll() is None, 'Orca starts'):
                started.append(subprocess.Popen([PROGRAM]))
                session(log)
        finally:
            # Newest first: the program, Orca, then the bus they talk over.
            for process in reversed(started):
                stop(process)
    return log


def main():
    if other_orca():
        skip('another Orca runs for this user, and this system gives the session no process namespace of its own')
    log = None
    try:
        log = attempt('orca-session.log')
    except OrcaFellBehind as behind:
        question, line = behind.args
        check(False, f'Orca took the prompt "{question}" in silence, moving to its entry without a word for it '
                     f'(orca-session.log: "{line}")')
    if log:
        print('what Orca said, key echo left out (all of it in orca-session.log):')
        for text in log.words():
            print('   ', text.replace('\n', '\n    '))
    print(f'{len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
