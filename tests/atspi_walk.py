#!/usr/bin/python3
"""The program as a screen reader meets it, over AT-SPI on the session bus.

Starts the program (argv[1]) with Qt's accessibility bridge on, walks its
tree and checks what each control reports: role, name, value, range, text,
relations; edits the DPI field and the copies box as an on-screen keyboard
would, through their editable text, where only what each accepts may
change it (the copies box also through its value); then
presses Printer Setup, Preview Grating and Exit through
their actions, as an assistive client does, and checks that each press is
answered while the dialog it opens stays open; sets a resolution and an
orientation, starts the program again and finds them there; and walks the
German window for its order, labels and read-only state; and prints 3
copies into a PDF file, in English and German, listening for the progress
bar's value and the result announced as a notification.

Run inside a session bus and an X server:
    xvfb-run -a dbus-run-session -- python3 atspi_walk.py PROGRAM
"""

import os
import shutil
import subprocess
import tempfile
import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Debian 12's gi still offers the get_*_iface calls; later ones warn of them.
warnings.filterwarnings("ignore", category=DeprecationWarning)

failures = []


def check(ok, what):
    print(("PASS   : " if ok else "FAIL!  : ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def wait_for(find, what, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = find()
        except GLib.Error:
            found = None
        if found:
            return found
        time.sleep(0.1)
    check(False, "waited in vain for " + what)
    sys.exit(finish(None))


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def role(node):
    return node.get_role_name()


def find(top, role_name, name=None):
    for node in walk(top):
        if role(node) == role_name and (name is None or node.get_name() == name):
            return node
    return None


def labelled_by(node):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def relation_targets(node, kind):
    names = []
    for relation in node.get_relation_set():
        if relation.get_relation_type() == kind:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def reading_order(window, wanted):
    """The wanted names in the order a screen reader's walk meets them."""
    return [node.get_name() for node in walk(window) if node.get_name() in wanted]


def text_of(node):
    text = node.get_text_iface()
    return text.get_text(0, text.get_character_count()) if text else None


def has_state(node, state):
    return node.get_state_set().contains(state)


def focused(top):
    for node in walk(top):
        if has_state(node, Atspi.StateType.FOCUSED):
            return node
    return None


def press(node, what):
    """Presses through the action interface; the call must be answered."""
    action = node.get_action_iface()
    names = [action.get_action_name(i) for i in range(action.get_n_actions())]
    index = names.index("Press") if "Press" in names else 0
    try:
        answered = action.do_action(index)
    except GLib.Error as e:
        return check(False, "%s: pressing is answered (%s)" % (what, e.message))
    return check(answered, "%s: pressing is answered" % what)


CONTROLS = ("push button", "radio button", "check box", "combo box", "text", "spin button", "toggle button")


def controls_named(top, where):
    for node in walk(top):
        if role(node) in CONTROLS and has_state(node, Atspi.StateType.SHOWING):
            name = node.get_name()
            check(name != "" and name == name.strip(), "%s: the %s %r is named" % (where, role(node), name))


def dialog_named(app, title):
    def find_dialog():
        for window in children(app):
            if (window is not None and role(window) == "dialog" and window.get_name() == title
                    and has_state(window, Atspi.StateType.SHOWING)):
                return window
        return None
    return find_dialog


def finish(program):
    if program and program.poll() is None:
        program.kill()
        program.wait()
    print("Totals: %d failed" % len(failures), flush=True)
    return 1 if failures else 0


# What an assistive tool (an on-screen keyboard, a screen reader) asks of
# the DPI field, at maxTypedLength 5: (what, text before, the edit, text after).
FIELD_EDITS = (
    ("appending an acceptable 9", "600", lambda e: e.insert_text(3, "9", 1), "6009"),
    ("setting an acceptable text", "600", lambda e: e.set_text_contents("1200"), "1200"),
    ("deleting a digit", "6009", lambda e: e.delete_text(3, 4), "600"),
    ("inserting a letter", "12", lambda e: e.insert_text(2, "a", 1), "12"),
    ("setting 12a", "12", lambda e: e.set_text_contents("12a"), "12"),
    ("inserting a minus between digits", "12", lambda e: e.insert_text(1, "-", 1), "12"),
    ("setting a minus between digits", "12", lambda e: e.set_text_contents("1-2"), "12"),
    ("inserting past the length limit", "600", lambda e: e.insert_text(3, "123", 3), "600"),
    ("setting a text too long", "600", lambda e: e.set_text_contents("123456"), "600"),
)


def edits_are_judged(field):
    """Each edit passes the field's check; a refused one leaves text and selection as they were."""
    editable = field.get_editable_text_iface()
    text = field.get_text_iface()
    if not check(editable is not None, "the DPI field's text can be edited over AT-SPI"):
        return
    for what, before, edit, after in FIELD_EDITS:
        editable.set_text_contents(before)
        wait_for(lambda: text_of(field) == before, "the DPI field to show %r" % before)
        text.set_selection(0, 1, 2)
        check(edit(editable), "%s: the call is answered" % what)
        if after != before:
            wait_for(lambda: text_of(field) == after, "%s: the DPI field to show %r" % (what, after))
            continue
        shown = text_of(field)
        selected = text.get_selection(0)
        check(shown == before and (selected.start_offset, selected.end_offset) == (1, 2),
              "%s: refused, the field still shows %r with [1, 2) selected (got %r, [%d, %d))"
              % (what, before, shown, selected.start_offset, selected.end_offset))
    editable.set_text_contents("600")
    check(text_of(field) == "600", "the DPI field shows 600 again")


# The same for the copies box at maxTypedLength 2: (what, text before, the edit,
# text after, the value then read).
COPIES_EDITS = (
    ("inserting an acceptable 2", "1", lambda e: e.insert_text(1, "2", 1), "12", 12),
    ("setting 2a", "1", lambda e: e.set_text_contents("2a"), "1", 1),
    ("setting a minus between digits", "1", lambda e: e.set_text_contents("1-2"), "1", 1),
    ("inserting a minus after a digit", "1", lambda e: e.insert_text(1, "-", 1), "1", 1),
    ("setting a text too long", "1", lambda e: e.set_text_contents("99999999999"), "1", 1),
    ("inserting past the length limit", "12", lambda e: e.insert_text(2, "3", 1), "12", 12),
)


def copies_edits_are_judged(copies):
    """Text and value read back after each edit: a refused one changes nothing."""
    editable = copies.get_editable_text_iface()
    text = copies.get_text_iface()
    value = copies.get_value_iface()
    if not check(editable is not None, "the copies box's text can be edited over AT-SPI"):
        return
    for what, before, edit, after, number in COPIES_EDITS:
        editable.set_text_contents(before)
        wait_for(lambda: text_of(copies) == before, "the copies box to show %r" % before)
        text.set_selection(0, 0, 1)
        check(edit(editable), "copies, %s: the call is answered" % what)
        if after != before:
            wait_for(lambda: text_of(copies) == after, "copies, %s: the box to show %r" % (what, after))
        else:
            selected = text.get_selection(0)
            check((selected.start_offset, selected.end_offset) == (0, 1),
                  "copies, %s: refused, [0, 1) still selected (got [%d, %d))"
                  % (what, selected.start_offset, selected.end_offset))
        shown = text_of(copies)
        check(shown == after and value.get_current_value() == number,
              "copies, %s: shows %r and reports %d (got %r, %r)"
              % (what, after, number, shown, value.get_current_value()))
    # A value set over AT-SPI is pulled into the range, as the arrows pull it.
    editable.set_text_contents("1")
    value.set_current_value(25)
    wait_for(lambda: text_of(copies) == "20", "copies: a value of 25 set to show 20")
    check(value.get_current_value() == 20, "copies: a value of 25 set reports 20")
    value.set_current_value(2.5)
    check(text_of(copies) == "20" and value.get_current_value() == 20, "copies: a value of 2.5 is refused")
    kids = [role(node) for node in children(copies)]
    check(kids == [], "the copies box has no text of its own to edit past its check (%r)" % kids)


def main():
    # An answer that does not come within this is no answer: the nested
    # event loop of a modal dialog keeps a press waiting for good.
    Atspi.set_timeout(10000, 30000)
    # Settings of its own: the first start, and the user's left alone.
    settings = tempfile.mkdtemp(prefix="atspi-settings-")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=settings)
    program, app = start(env)
    window = wait_for(lambda: find(app, "frame", "Create Diffraction Grating"), "the window as a frame")

    for node in walk(app):
        name = node.get_name()
        check(name == name.strip(), "no space around the name %r (%s)" % (name, role(node)))

    toolbar = find(window, "tool bar")
    check(toolbar is not None and toolbar.get_name() == "Toolbar", "the toolbar is a named tool bar")
    for name in ("Printer Setup", "Print Grating", "Preview Grating", "Exit Program"):
        check(toolbar is not None and find(toolbar, "push button", name) is not None, "the toolbar holds " + name)

    for lpi in (100, 150, 200):
        radio = find(window, "radio button", "%d LPI" % lpi)
        if check(radio is not None, "a radio button named %d LPI" % lpi):
            check(labelled_by(radio) == ["Grating Resolution"], "%d LPI is labelled by its heading" % lpi)
            check(has_state(radio, Atspi.StateType.CHECKED) == (lpi == 100), "%d LPI checked as shown" % lpi)

    order = ("Grating Resolution", "100 LPI", "150 LPI", "200 LPI", "Printer Resolution",
             "Printer resolution in DPI", "Copies")
    got = reading_order(window, order)
    check(got[:len(order)] == list(order), "the tree reads as the window does: %r" % got)
    heading = find(window, "label", "Grating Resolution")
    if check(heading is not None, "the grating choice has its heading"):
        check(relation_targets(heading, Atspi.RelationType.LABEL_FOR) == ["100 LPI", "150 LPI", "200 LPI"],
              "the heading labels all three choices (%r)" % relation_targets(heading, Atspi.RelationType.LABEL_FOR))

    dpi = find(window, "text", "Printer resolution in DPI")
    if check(dpi is not None, "the DPI field is text named Printer resolution in DPI"):
        check(text_of(dpi) == "600", "the DPI field's text is 600")
        check(dpi.get_description().startswith("600 DPI, 100 LPI: lines every 6 dots, exactly 100 lines per inch"),
              "the DPI field's description is the grating it gives (%r)" % dpi.get_description())

        edits_are_judged(dpi)

    copies = find(window, "spin button", "Copies")
    if check(copies is not None, "the copies box is a spin button named Copies"):
        value = copies.get_value_iface()
        check((value.get_current_value(), value.get_minimum_value(), value.get_maximum_value()) == (1, 1, 20),
              "the copies box reports 1 in 1..20")
        # As shown, also outside the arrows' range: a typed 25 prints 25.
        copies.get_editable_text_iface().set_text_contents("25")
        wait_for(lambda: text_of(copies) == "25", "the copies box to show 25")
        check(value.get_current_value() == 25, "the copies box reports 25 once it shows 25")
        copies_edits_are_judged(copies)
        copies.get_editable_text_iface().set_text_contents("1")

    # Printer Setup: the press is answered while the dialog is open.
    press(find(toolbar, "push button", "Printer Setup"), "Printer Setup")
    setup = wait_for(dialog_named(app, "Printer Setup"), "the Printer Setup dialog")
    # The dialog fills itself in as the printer answers: a node met on the
    # way may be gone by the time it is read, so the walk is tried again.
    resolution = wait_for(lambda: find(setup, "text", "Printer resolution"),
                          "the setup dialog's resolution named Printer resolution")
    if check(resolution is not None, "the setup dialog's resolution is text named Printer resolution"):
        # The dialog asks the printer in the background and says so meanwhile.
        expected = os.environ.get("EXPECTED_RESOLUTION")
        if expected:
            wait_for(lambda: text_of(resolution) == expected or None, "the resolution to read %r" % expected)
        check(text_of(resolution) == (expected or text_of(resolution)),
              "the resolution reads %r" % text_of(resolution))
        check(has_state(resolution, Atspi.StateType.READ_ONLY), "the resolution is read-only")
        check(not has_state(resolution, Atspi.StateType.EDITABLE), "the resolution is not editable")
    controls_named(setup, "Printer Setup")
    # Qt names a combo box on Linux by its entry and ties it to its caption.
    printers = find(setup, "combo box")
    check(printers is not None and labelled_by(printers) == ["Printer:"], "the printer list is labelled Printer:")
    has_focus = wait_for(lambda: focused(setup), "a focused control in Printer Setup")
    check(has_focus.get_name() != "", "the focus in Printer Setup is on a named %s" % role(has_focus))
    press(find(setup, "push button", "Cancel"), "Cancel")
    wait_for(lambda: dialog_named(app, "Printer Setup")() is None, "Printer Setup to close")

    # Preview Grating: the same, and the focus starts on a named control.
    press(find(toolbar, "push button", "Preview Grating"), "Preview Grating")
    preview = wait_for(dialog_named(app, "Preview Grating"), "the preview")
    controls_named(preview, "the preview")
    has_focus = wait_for(lambda: focused(preview), "a focused control in the preview")
    check(has_focus.get_name() != "", "the focus in the preview is on a named %s" % role(has_focus))
    sheet = [role(node) for node in walk(preview) if node.get_name() == "Sheet"]
    check(len(sheet) == 1, "the sheet's view is named (%r)" % sheet)
    press(find(preview, "push button", "Close"), "Close")
    wait_for(lambda: dialog_named(app, "Preview Grating")() is None, "the preview to close")

    # What is chosen now comes back at the next start: the resolution and,
    # through printer setup, the orientation.
    dpi.get_editable_text_iface().set_text_contents("1200")
    wait_for(lambda: text_of(dpi) == "1200", "the DPI field to show 1200")
    press(find(toolbar, "push button", "Printer Setup"), "Printer Setup")
    setup = wait_for(dialog_named(app, "Printer Setup"), "the Printer Setup dialog")
    press(find(setup, "radio button", "Landscape"), "Landscape")
    wait_for(lambda: has_state(find(setup, "radio button", "Landscape"), Atspi.StateType.CHECKED),
             "Landscape to be checked")
    press(find(setup, "push button", "OK"), "OK")
    wait_for(lambda: dialog_named(app, "Printer Setup")() is None, "Printer Setup to close")

    exit_program(program, find(toolbar, "push button", "Exit Program"), "Exit Program")

    program, app = start(env)
    window = wait_for(lambda: find(app, "frame", "Create Diffraction Grating"), "the window again, restarted")
    dpi = find(window, "text", "Printer resolution in DPI")
    check(dpi is not None and text_of(dpi) == "1200", "restarted: the DPI field shows 1200 again (%r)"
          % (dpi and text_of(dpi)))
    toolbar = find(window, "tool bar")
    press(find(toolbar, "push button", "Printer Setup"), "restarted: Printer Setup")
    setup = wait_for(dialog_named(app, "Printer Setup"), "the Printer Setup dialog")
    landscape = find(setup, "radio button", "Landscape")
    check(landscape is not None and has_state(landscape, Atspi.StateType.CHECKED), "restarted: Landscape is chosen")
    press(find(setup, "push button", "Cancel"), "Cancel")
    wait_for(lambda: dialog_named(app, "Printer Setup")() is None, "Printer Setup to close")
    exit_program(program, find(toolbar, "push button", "Exit Program"), "restarted: Exit Program")
    shutil.rmtree(settings, ignore_errors=True)

    walk_in_german()
    run_is_heard()
    run_is_heard(german=True)
    return finish(None)


def start(env):
    program = subprocess.Popen([sys.argv[1]], env=env)

    def the_app():
        desktop = Atspi.get_desktop(0)
        for app in children(desktop):
            if (app is not None and app.get_name() == "diffraction-grating" and app.get_child_count() > 0
                    and app.get_process_id() == program.pid):
                return app
        return None

    return program, wait_for(the_app, "the program on the accessibility bus")


def exit_program(program, button, what):
    press(button, what)
    try:
        code = program.wait(20)
    except subprocess.TimeoutExpired:
        code = None
    check(code == 0, "%s ends the program with 0 (got %r)" % (what, code))


def pump(seconds):
    """Lets the events of the accessibility bus come in for a while."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def run_is_heard(german=False):
    """A run of 3 copies into a PDF file, as a screen reader hears it: the
    progress bar's value as each copy is sent, then the result announced as
    a notification that comes into view."""
    settings = tempfile.mkdtemp(prefix="atspi-settings-")
    pdf = os.path.join(settings, "run.pdf")
    os.makedirs(os.path.join(settings, "Tamsorin Systems"))
    with open(os.path.join(settings, "Tamsorin Systems", "diffraction-grating.conf"), "w") as conf:
        conf.write("[printer]\nqueue=\nfile=%s\n" % pdf)
    heard = {"values": [], "shown": []}

    def on_event(event):
        try:
            if event.type.startswith("object:property-change:accessible-value") and role(event.source) == "progress bar":
                heard["values"].append(event.source.get_value_iface().get_current_value())
            elif event.type.startswith("object:state-changed:showing") and event.detail1 == 1:
                heard["shown"].append((role(event.source), event.source.get_name()))
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(on_event)
    listener.register("object:property-change:accessible-value")
    listener.register("object:state-changed:showing")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=settings)
    if german:
        env.update(LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", LANGUAGE="de")
    words = {"title": "Beugungsgitter erstellen", "copies": "Kopien", "print": "Gitter drucken",
             "exit": "Programm beenden", "said": "3 Kopien gingen an \u201erun.pdf\u201c."} if german else {
             "title": "Create Diffraction Grating", "copies": "Copies", "print": "Print Grating",
             "exit": "Exit Program", "said": "3 copies went to \"run.pdf\"."}
    program, app = start(env)
    window = wait_for(lambda: find(app, "frame", words["title"]), "the window for the run")
    copies = find(window, "spin button", words["copies"])
    copies.get_editable_text_iface().set_text_contents("3")
    wait_for(lambda: text_of(copies) == "3", "the copies box to show 3")
    toolbar = find(window, "tool bar")
    press(find(toolbar, "push button", words["print"]), words["print"])
    said = words["said"]
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and ("notification", said) not in heard["shown"]:
        pump(0.1)
    check(("notification", said) in heard["shown"],
          "the run's result is announced as a notification: %r (heard %r)" % (said, heard["shown"]))
    check(len(heard["values"]) >= 3 and heard["values"][-1] == 3,
          "the progress bar's value is sent as each copy goes: %r" % heard["values"])
    status = find(window, "notification")
    check(status is not None and status.get_name() == said, "the status reads %r" % (status and status.get_name()))
    check(os.path.exists(pdf), "the run wrote its PDF file")
    listener.deregister("object:property-change:accessible-value")
    listener.deregister("object:state-changed:showing")
    exit_program(program, find(toolbar, "push button", words["exit"]), "after the run: " + words["exit"])
    shutil.rmtree(settings, ignore_errors=True)


def walk_in_german():
    """The same tree in German: the order, the labels and the read-only state."""
    settings = tempfile.mkdtemp(prefix="atspi-settings-")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=settings,
               LANG="de_DE.UTF-8", LC_ALL="de_DE.UTF-8", LANGUAGE="de")
    program, app = start(env)
    window = wait_for(lambda: find(app, "frame", "Beugungsgitter erstellen"), "the German window")
    order = ("Gitterauflösung", "100 LPI", "150 LPI", "200 LPI", "Druckerauflösung", "Druckerauflösung in DPI",
             "Kopien")
    got = reading_order(window, order)
    check(got[:len(order)] == list(order), "German: the tree reads as the window does: %r" % got)
    heading = find(window, "label", "Gitterauflösung")
    check(heading is not None and relation_targets(heading, Atspi.RelationType.LABEL_FOR)
          == ["100 LPI", "150 LPI", "200 LPI"], "German: the heading labels all three choices")
    for lpi in (100, 150, 200):
        radio = find(window, "radio button", "%d LPI" % lpi)
        check(radio is not None and labelled_by(radio) == ["Gitterauflösung"],
              "German: %d LPI is labelled by its heading" % lpi)
    dpi = find(window, "text", "Druckerauflösung in DPI")
    check(dpi is not None and dpi.get_description().startswith("600 DPI, 100 LPI: Linien alle 6 Punkte"),
          "German: the DPI field's description is the grating it gives (%r)" % (dpi and dpi.get_description()))
    toolbar = find(window, "tool bar")
    press(find(toolbar, "push button", "Druckereinrichtung"), "German: Druckereinrichtung")
    setup = wait_for(dialog_named(app, "Druckereinrichtung"), "the German printer setup")
    resolution = find(setup, "text", "Druckerauflösung")
    check(resolution is not None and has_state(resolution, Atspi.StateType.READ_ONLY)
          and not has_state(resolution, Atspi.StateType.EDITABLE), "German: the resolution is read-only, not editable")
    press(find(setup, "push button", "Abbrechen"), "German: Abbrechen")
    wait_for(lambda: dialog_named(app, "Druckereinrichtung")() is None, "the German printer setup to close")
    exit_program(program, find(toolbar, "push button", "Programm beenden"), "German: Programm beenden")
    shutil.rmtree(settings, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
