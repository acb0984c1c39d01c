#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Composes a statement in the running program as a screen reader user would:
by accessibility actions alone, over the AT-SPI bus, reading everything back
through the same interfaces. Usage: drive.py REPLAY (the composer replay tool).
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

REPLAY = sys.argv[1]

# Each step toggles a box, or presses a button and answers its prompts in order.
STEPS = [
    ('press', 'Make New Table', ['EMP']),
    ('press', 'Add to statement', []),
    ('toggle', 'Number'), ('toggle', 'Not Null'),
    ('press', 'Add field', ['EMPNO', '4']),
    ('press', 'Add to statement', []),
    ('toggle', 'Not Null'), ('toggle', 'Number'), ('toggle', 'Varchar2'), ('toggle', 'Check'),
    ('press', 'Add field', ['JOB', '9', '3', 'CLERK', 'MANAGER', 'ANALYST']),
    ('press', 'Add to statement', []),
    ('toggle', 'Check'), ('toggle', 'Varchar2'), ('toggle', 'Number'),
    ('press', 'Add field', ['DEPTNO', '2']),
    ('press', 'Add to statement', []),
    ('press', 'Composite Primary Key', ['2', 'EMPNO', 'DEPTNO']),
    ('press', 'Add to statement', []),
]

BOXES = {'Char': 'char', 'Varchar2': 'var', 'Number': 'number', 'Date': 'date',
         'Not Null': 'null', 'Primary Key': 'pk', 'Foreign Key': 'fk', 'Check': 'check'}
OPERATIONS = {'Make New Table': 'makenewtable', 'Add to statement': 'add',
              'Add field': 'addfield', 'Composite Primary Key': 'compositekey'}
# Where a reader finds each control, by group; None is the window itself, which
# also holds Not Null and Check (they are drawn over an empty, unnamed frame).
GROUPS = {
    None: [('Statement', 'text'), ('Exit', 'push button'), ('Tabwright', 'label'),
           ('Version 1.0', 'label'), ('Coded by Merrowby', 'label'),
           ('Make New Table', 'push button'), ('Add to statement', 'push button'),
           ('Add field', 'push button'), ('Composite Primary Key', 'push button'),
           ('Not Null', 'check box'), ('Check', 'check box')],
    'Key': [('Primary Key', 'check box'), ('Foreign Key', 'check box')],
    'Type': [('Char', 'check box'), ('Varchar2', 'check box'), ('Number', 'check box'),
             ('Date', 'check box')],
}

# Roles by what they are, not by the name a release gives them: AT-SPI 2.56
# calls the push button's role "button".
ROLES = {'text': pyatspi.ROLE_TEXT, 'push button': pyatspi.ROLE_PUSH_BUTTON, 'label': pyatspi.ROLE_LABEL,
         'check box': pyatspi.ROLE_CHECK_BOX, 'panel': pyatspi.ROLE_PANEL, 'dialog': pyatspi.ROLE_DIALOG,
         'filler': pyatspi.ROLE_FILLER}


def role_of(obj):
    kind = obj.getRole()
    return next((name for name, value in ROLES.items() if value == kind), obj.getRoleName())


failures = []
events = []
context = GLib.MainContext.default()


def check(ok, what):
    print(('ok   ' if ok else 'FAIL ') + what)
    if not ok:
        failures.append(what)
    return ok


def on_event(event):
    try:
        source = event.source
        entry = (event.type, source.name, role_of(source), event.detail1)
        if role_of(source) == 'dialog':
            entry += (source.description,)
    except Exception:  # the object is already gone, as a closed prompt's children are
        entry = (event.type, '(gone)', '', event.detail1)
    events.append(entry)


def pump(condition, seconds=15.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        try:
            value = condition()
        except GLib.GError:  # a window went away while it was being read
            value = None
        if value:
            return value
        time.sleep(0.02)
    return None


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def walk(obj):
    yield obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, name, role):
    for obj in walk(root):
        if obj.name == name and role_of(obj) == role:
            return obj
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == 'tabwright':
            return app
    return None


def windows(app, role):
    """The shown windows of a role: the one prompt window is shown again for each question."""
    app.clear_cache()
    return [w for w in (app.getChildAtIndex(i) for i in range(app.childCount))
            if w is not None and role_of(w) == role and 'showing' in states(w)]


def do(obj, action):
    actions = obj.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    actions.doAction(names.index(action))


def check_tree(window):
    for group, members in GROUPS.items():
        holder = window if group is None else find(window, group, 'panel')
        if not check(holder is not None, f'group {group} is there'):
            continue
        children = [(c.name, role_of(c)) for c in walk(holder)
                    if c.getIndexInParent() >= 0 and c.parent == holder]
        for member in members:
            check(member in children, f'{member[1]} "{member[0]}" is in {group or "the window"}')
            obj = find(window, *member)
            if obj is not None and group is not None:
                parent = obj.parent
                check(parent is not None and parent.name == group
                      and parent.getChildAtIndex(obj.getIndexInParent()) == obj,
                      f'"{member[0]}" reports {group} as its parent')
    for panel in walk(window):
        if role_of(panel) == 'panel' and panel.name:
            check(panel.childCount > 0, f'named group "{panel.name}" is not empty')
    for box in BOXES:
        obj = find(window, box, 'check box')
        check(obj is not None and obj.description.startswith('Adds '),
              f'"{box}" says what it adds: {obj.description if obj else None}')


def focused(app):
    app.clear_cache()
    return [(o.name, role_of(o)) for o in walk(app) if 'focused' in states(o)]


def quiet_until_focused(question, start):
    """Nothing of a prompt's entry reaches a reader before the prompt has the
    focus but Qt's own news that it is showing: a report read late, once the
    entry has the focus, would pass for the focus itself (Orca then says
    nothing of the prompt)."""
    def activated():
        return next((i for i in range(start, len(events))
                     if events[i][0] == 'window:activate' and events[i][2] == 'dialog' and events[i][4:] == (question,)),
                    None)
    at = pump(activated, 5)
    if not check(at is not None, f'the prompt "{question}" is activated'):
        return
    early = [e[0] for e in events[start:at] if e[1:3] == (question, 'text') and e[0] != 'object:state-changed:showing']
    check(not early, f'nothing of the entry of "{question}" comes before the prompt has the focus: {early}')


def answer_prompts(app, answers, asked, start):
    """start: where in the events the press that opened the first prompt begins."""
    for number, text in enumerate(answers):
        dialog = pump(lambda: (windows(app, 'dialog') or [None])[0])
        if not check(dialog is not None, f'prompt {number + 1} opens'):
            return
        question = dialog.description
        asked.append(question)
        check(dialog.name == 'Tabwright', f'prompt "{question}" is titled Tabwright')
        check('modal' in states(dialog), f'prompt "{question}" reports itself modal')
        entry = find(dialog, question, 'text')
        if not check(entry is not None, f'prompt "{question}" has an entry named after it'):
            return
        quiet_until_focused(question, start)
        check(find(dialog, 'Cancel', 'push button') is not None, f'prompt "{question}" has Cancel')
        entry.queryEditableText().setTextContents(text)
        check(entry.queryText().getText(0, -1) == text, f'entry holds "{text}"')
        start = len(events)
        do(find(dialog, 'OK', 'push button'), 'Press')
        # Closed, or shown again with the next question.
        def moved_on():
            shown = windows(app, 'dialog')
            return (not shown or shown[0].description != question
                    or any(e[0] == 'window:activate' and e[2] == 'dialog' for e in events[start:]))
        pump(moved_on)


def main():
    for kind in ('object:state-changed', 'object:text-changed', 'object:text-caret-moved',
                 'object:property-change:accessible-name', 'window:activate', 'window:deactivate', 'focus:'):
        pyatspi.Registry.registerEventListener(on_event, kind)
    with open(os.environ['SESSION_READY'], 'w') as ready:
        ready.write('listening\n')
    app = pump(application, 30)
    if not check(app is not None, 'the program is on the accessibility bus'):
        return 1
    window = pump(lambda: (windows(app, 'filler') or [None])[0])
    check(window is not None and window.name == 'Tabwright', 'its window is named Tabwright')
    check_tree(window)
    transcript = find(window, 'Statement', 'text')

    ticked = set()
    replay = []
    asked = []
    first_prompt = None
    for step in STEPS:
        if step[0] == 'toggle':
            box = find(window, step[1], 'check box')
            events.clear()
            do(box, 'Toggle')
            ticked ^= {step[1]}
            want = 1 if step[1] in ticked else 0
            heard = pump(lambda: [e for e in events if e[:2] == ('object:state-changed:checked', step[1])])
            check(bool(heard) and heard[-1][3] == want,
                  f'"{step[1]}" tells it is {"checked" if want else "unchecked"}')
            continue
        _, name, answers = step
        operation = OPERATIONS[name]
        if operation == 'addfield':
            operation += ' ' + ' '.join(sorted(BOXES[b] for b in ticked))
        replay.append(operation)
        replay += ['answer ' + a for a in answers]
        before = transcript.queryText().getText(0, -1)
        events.clear()
        do(find(window, name, 'push button'), 'Press')
        first = len(asked)
        answer_prompts(app, answers, asked, 0)
        if answers and len(asked) > first:
            # What a reader says first: the activated dialog, with its message.
            check(any(e[0] == 'window:activate' and e[2] == 'dialog' and e[4:] == (asked[first],)
                      for e in events), f'"{asked[first]}" is heard as the prompt opens')
        if first_prompt is None and answers:
            first_prompt = list(events)
        if operation == 'add':
            pump(lambda: transcript.queryText().getText(0, -1) != before)
        if answers:
            check(pump(lambda: focused(app) == [('Statement', 'text')], 5) is not None,
                  f'after "{name}" one object has the focus, the statement: {focused(app)}')

    expected = subprocess.run([REPLAY], input='\n'.join(replay) + '\n', capture_output=True,
                              text=True, check=True).stdout
    questions, _, statement = expected.partition('=\n')
    check(asked == questions.splitlines(), 'the prompts asked what the composer asks')
    # The Text interface gives each CR LF line break as one line feed.
    got = transcript.queryText().getText(0, -1)
    check(got == statement.replace('\r\n', '\n'), 'the statement reads back as composed')
    print('statement read back:\n' + got)
    print('heard when the first prompt opened:')
    for e in first_prompt or []:
        print('   ', *e)
    print(f'{len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
