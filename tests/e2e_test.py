#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The real program on a real X server, played with real pointer and key
events and a screen reader's press, and read back through the accessibility
tree and the notifications on its bus, as a screen reader would.

Starts its own Xvfb and a private D-Bus session (the accessibility bus comes up
on demand inside it), and stops everything it started. The program runs in
LOCALE (C.UTF-8 unless given), whose decimal mark DECIMAL_MARK the numbers
show and are said with.

    e2e_test.py PROGRAM [LOCALE DECIMAL_MARK]"""

import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
import accessibility  # noqa: E402
from accessibility import pump  # noqa: E402
from check import check, fail, passed, run  # noqa: E402
from design import corner  # noqa: E402
from waiting import SETTLE  # noqa: E402
from xsession import Session  # noqa: E402

MOVES = {"Punch", "LowKick", "HighKick"}
SPOKEN = {"Punch": "Punch", "LowKick": "Low Kick", "HighKick": "High Kick"}
LOCALE, DECIMAL_MARK = sys.argv[2:4] if len(sys.argv) > 3 else ("C.UTF-8", ".")


def marked(text):
    """A number text with the locale's decimal mark."""
    return text.replace(".", DECIMAL_MARK)


def number(value):
    """A number as the board shows it: three decimals after the locale's mark."""
    return marked("%.3f" % value)


def wait_for(what, probe):
    return accessibility.wait_for(what, probe, idle=pump)


def main():
    with Session(800, 800) as session, accessibility.SessionBus(session) as bus:
        play(session, bus, sys.argv[1])


def told(move, before, after):
    """What a screen reader hears of move, played with the labels showing
    before, which then show after: whether the prediction and the guess were
    right, and the next prediction."""
    right = ["right" if before[place] == move else "wrong" for place in (PREDICTION, GUESS)]
    return "%s %s, next %s" % (right[0].capitalize(), right[1], SPOKEN.get(after.get(PREDICTION)))


# The value labels by where the designer placed them.
PREDICTION, GUESS, MOVED, RANDOM_RATE = (corner(n) for n in ("Label8", "Label7", "Label9", "Label10"))
MARK = "the current pair, your last two moves"


def play(session, bus, exe):
    import pyatspi

    # What a screen reader would speak unasked: notifications as they show.
    heard = []

    def showing(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            # Orca speaks the showing child's text, and puts it on braille and
            # in its history only where the notification's name lacks it.
            notice = event.source
            texts = [notice.getChildAtIndex(i) for i in range(notice.childCount)]
            texts = [t.name for t in texts if t is not None and t.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
                     and t.getState().contains(pyatspi.STATE_SHOWING)]
            heard.append(texts[0] if notice.name == '' and len(texts) == 1 else (notice.name, texts))

    pyatspi.Registry.registerEventListener(showing, "object:state-changed:showing")

    program = session.start([exe], LC_ALL=LOCALE, **bus.program_environment())
    top = session.window_of(program)
    window = top.id

    def xdotool(*args):
        subprocess.run(["xdotool", *args], check=True, capture_output=True)

    frame = accessibility.main_window(idle=pump)

    def find(role):
        return [n for n in accessibility.nodes(frame) if n.getRole() == role]

    def extents(node):
        return node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

    def position(node):
        # Relative to the window's client area, as the designer placed it.
        mine, window = extents(node), extents(frame)
        return mine.x - window.x, mine.y - window.y

    # The tree fills in as the window comes up.
    def all_buttons():
        found = {b.name: b for b in find(pyatspi.ROLE_PUSH_BUTTON)}
        return found if set(found) == {"P", "LK", "HK"} else None

    buttons = wait_for("the three buttons on the accessibility bus", all_buttons)

    # The labels by where they stand, as the designer placed them.
    def labels():
        return {position(n): n.name for n in find(pyatspi.ROLE_LABEL)}

    # "na" is told as what it stands for.
    wait_for("the first board", lambda: labels().get(MOVED) == "not available")
    table = wait_for("the grid on the accessibility bus", lambda: find(pyatspi.ROLE_TABLE))[0].queryTable()

    def click(name):
        # A real pointer event at the button's centre, as the tree places it.
        x, y = position(buttons[name])
        size = extents(buttons[name])
        xdotool("mousemove", "--window", str(window), str(x + size.width // 2), str(y + size.height // 2),
                "click", "1")

    # One move each way a player can press a button: the mouse, Space on
    # the button after the one clicked, and a screen reader's press action
    # (Return and Enter come after). Each move is scored against the
    # prediction and guess shown before it.
    ways = (("LK", "LowKick", lambda: click("LK")),
            ("HK", "HighKick", lambda: xdotool("key", "Tab", "space")),
            ("P", "Punch", lambda: buttons["P"].queryAction().doAction(0)))
    hits = {PREDICTION: 0, GUESS: 0}
    selected, notices, shown_notices = {}, [], []
    for count, (name, move, press) in enumerate(ways, 1):
        before = labels()
        for place in hits:
            if before.get(place) not in MOVES:
                fail("label at %s shows %r before move %d" % (place, before.get(place), count))
            hits[place] += before[place] == move
        heard_so_far = len(heard)
        press()
        want = number(hits[PREDICTION] / count)
        wait_for("the board after move %d" % count, lambda: labels().get(MOVED) == want)
        wait_for("the notification of move %d" % count, lambda: len(heard) > heard_so_far)
        pump(SETTLE)  # long enough for a second notification, were there one
        after = labels()
        notices.append(heard[heard_so_far:])
        shown_notices.append([told(move, before, after)])
        selected[count] = table.getSelectedRows()

    # The captions are named without their colons, which a screen reader
    # would read out.
    shown = labels()
    expected = {
        corner("Label4"): "A", corner("Label6"): "HighKick",
        corner("Label3"): "B", corner("Label5"): "Punch",
        corner("Label1"): "Prediction", corner("Label2"): "Random guess",
        MOVED: number(hits[PREDICTION] / 3), RANDOM_RATE: number(hits[GUESS] / 3),
    }
    for place, text in expected.items():
        if shown.get(place) != text:
            fail("label at %s shows %r, not %r" % (place, shown.get(place), text))
    for place in (PREDICTION, GUESS):
        if shown.get(place) not in MOVES:
            fail("label at %s shows %r" % (place, shown.get(place)))

    # What each shows, as a screen reader announces it beside the text.
    by_place = {position(n): n.description for n in find(pyatspi.ROLE_LABEL)}
    for place, description in {
        corner("Label6"): "the move before your last one",
        corner("Label5"): "your last move",
        PREDICTION: "the predicted next move",
        GUESS: "the random guess of your next move",
        MOVED: "hit rate of the predictions",
        RANDOM_RATE: "hit rate of the random guesses",
    }.items():
        if by_place.get(place) != description:
            fail("label at %s is described as %r, not %r" % (place, by_place.get(place), description))

    tables = find(pyatspi.ROLE_TABLE)
    if len(tables) != 1:
        fail("%d tables on the accessibility bus" % len(tables))
    if tables[0].description != "how often each move followed each pair of your moves":
        fail("the grid is described as %r" % tables[0].description)
    if (table.nRows, table.nColumns) != (10, 5):
        fail("the grid is %d x %d" % (table.nRows, table.nColumns))

    def row(r):
        return [table.getAccessibleAt(r, c).name for c in range(5)]

    cells = {
        0: ["A", "B", "then Punch", "then Low Kick", "then High Kick"],
        1: ["Punch", "Punch", *map(marked, ["0.327", "0.337", "0.327"])],
        2: ["Punch", "Low Kick", *map(marked, ["0.327", "0.327", "0.337"])],
        6: ["Low Kick", "High Kick", *map(marked, ["0.337", "0.327", "0.327"])],
        9: ["High Kick", "High Kick", *map(marked, ["0.330", "0.330", "0.330"])],
    }
    for r, want in cells.items():
        if row(r) != want:
            fail("grid row %d reads %s, not %s" % (r, row(r), want))

    # What a screen reader finds beyond the texts, after LK, HK, P.
    holds = (
        ("the column headers", [table.getColumnHeader(c).name for c in range(5)],
         ["A", "B", "then Punch", "then Low Kick", "then High Kick"]),
        ("the row headers", [table.getRowHeader(r).name for r in (0, 1, 6, 9)],
         ["A, B", "Punch, Punch", "Low Kick, High Kick", "High Kick, High Kick"]),
        ("the description of cell 1, 3", table.getAccessibleAt(1, 3).description,
         "34 of 101, after Punch, Punch you played Low Kick 1 time in 1, on a prior of 33 of 100"),
        ("the selected rows after two and three moves", [selected[2], selected[3]], [[6], [7]]),
        ("the buttons' descriptions", {name: b.description for name, b in buttons.items()},
         {name: "%s. Prediction %s, right %d of 3 times. Random guess right %d of 3 times"
          % (SPOKEN[move], SPOKEN[shown[PREDICTION]], hits[PREDICTION], hits[GUESS])
          for name, move in (("P", "Punch"), ("LK", "LowKick"), ("HK", "HighKick"))}),
        ("the notifications of the mouse, Space and press moves", notices, shown_notices),
    )
    for what, got, want in holds:
        check(got == want, "%s: %r, not %r" % (what, got, want))

    # Each value label read alone: labelled by the caption beside it, and
    # described by what it is; the hit rates by their hits and moves too.
    by_place = {position(n): n for n in find(pyatspi.ROLE_LABEL)}
    for value, caption in {corner("Label6"): "A", corner("Label5"): "B", PREDICTION: "Prediction",
                           GUESS: "Random guess", MOVED: "Prediction", RANDOM_RATE: "Random guess"}.items():
        node = by_place.get(value)
        relations = [(r.getRelationType(), [r.getTarget(i).name for i in range(r.getNTargets())])
                     for r in node.getRelationSet()] if node else None
        check(relations == [(pyatspi.RELATION_LABELLED_BY, [caption])],
              "the label at %s is related %r, not labelled by %r" % (value, relations, caption))

    def moves_played():
        # A button's description counts the moves: "... right 2 of 5 times ...".
        return int(buttons["P"].description.split(" of ")[1].split()[0])

    def marked_rows():
        # The rows whose cells say they are the current pair, and whether
        # every cell of each says it first.
        found = {}
        for r in range(table.nRows):
            says = [(table.getAccessibleAt(r, c).description or "").startswith(MARK) for c in range(table.nColumns)]
            if any(says):
                found[r] = all(says)
        return found

    check(marked_rows() == {7: True}, "after LK, HK, P the rows marked as the current pair: %r" % marked_rows())

    # Return, then Enter on the keypad, on the focused HK: one move each,
    # told as any other; the pair is then High Kick, High Kick.
    for count, key in enumerate(("Return", "KP_Enter"), 4):
        before = labels()
        heard_so_far = len(heard)
        xdotool("key", key)
        wait_for("the move of %s" % key, lambda: moves_played() == count)
        pump(0.5)
        check(heard[heard_so_far:] == [told("HighKick", before, labels())],
              "after %s the notifications are %r" % (key, heard[heard_so_far:]))
    check(table.getSelectedRows() == [9] and marked_rows() == {9: True},
          "after HK, HK the selected rows are %r, the marked %r" % (table.getSelectedRows(), marked_rows()))

    # A client removes the selection; the next move keeps the pair, and the
    # row is selected again, as the board still marks it.
    table.removeRowSelection(9)
    xdotool("key", "Return")
    wait_for("the sixth move", lambda: moves_played() == 6)
    check(table.getSelectedRows() == [9], "after a removed selection and a move the selected rows are %r"
          % table.getSelectedRows())

    # A tooltip left open over a number follows its counts when a key plays.
    cell = table.getAccessibleAt(9, 4)
    x, y = position(cell)
    size = extents(cell)
    xdotool("mousemove", "--window", str(window), str(x + size.width // 2), str(y + size.height // 2))

    def tooltip():
        app = frame.parent
        tips = [app.getChildAtIndex(i) for i in range(app.childCount)]
        tips = [t for t in tips if t is not None and t.getRole() == pyatspi.ROLE_TOOL_TIP
                and t.getState().contains(pyatspi.STATE_SHOWING)]
        return tips[0].name if tips else None

    def hint(cell):
        # The tooltip writes what the description says: "34 / 101: after ..."
        # for "34 of 101, after ...".
        said = cell.description[len(MARK) + 2:] if cell.description.startswith(MARK) else cell.description
        return re.sub(r"(\d+) of (\d+)", r"\1 / \2", said).replace(", ", ": ", 1)

    wait_for("the tooltip over High Kick, High Kick, High Kick", lambda: tooltip() == hint(cell))
    old = tooltip()
    xdotool("key", "Return")
    wait_for("the seventh move", lambda: moves_played() == 7)
    wait_for("the tooltip to follow the move", lambda: tooltip() != old)
    check(tooltip() == hint(table.getAccessibleAt(9, 4)), "after the move the open tooltip reads %r, the cell %r"
          % (tooltip(), table.getAccessibleAt(9, 4).description))

    status = session.close_program(program, top)
    if status != 0:
        fail("exit status %d" % status)
    if passed():
        print("the board read back through the accessibility tree as expected; exit status 0")


if __name__ == "__main__":
    run(main)
