#!/usr/bin/python3
"""What a screen reader receives from the real program.

Runs on a private X server with a window manager (scripts/with-xvfb.sh --wm openbox). Starts a
private session bus and the accessibility bus on it, then the built program with accessibility
on, and reads the program's accessibility tree over AT-SPI from this process, as a screen reader
does. A whole session of two cards is played by keyboard alone (xdotool) while the tree is read:
every window has a name, every control a pupil meets has a role and a name a pupil understands,
the focused control is reported, and the names follow each new card and the results.

Usage: screen_reader.py PROGRAM. Exits 0 when every check holds, 1 when one fails, 77 (skipped)
when a part it needs is missing; under CI (the variable CI set) a missing part fails instead.
"""

import ctypes
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
WAIT_SECONDS = 10.0

checks = 0
failures = []
controls_per_window = {}


class Missing(Exception):
    """A part the test needs is not there."""


def need(condition, why):
    if not condition:
        raise Missing(why)


def check(condition, what):
    global checks
    checks += 1
    if not condition:
        failures.append(what)
        print("FAIL: " + what, flush=True)
    return condition


# --- Processes ------------------------------------------------------------------------------

PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    # The buses start helpers of their own (the accessibility bus, its registry); should one
    # of them outlive its parent it comes back to this process, which can then stop it.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def children_of(pid):
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid and fields[0] != "Z":
            found.append(int(entry))
    return found


def reap():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def stop(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)


def stop_every_child():
    """Stops whatever this test started and is still running, down to the last helper."""
    for _ in range(50):
        reap()
        left = children_of(os.getpid())
        if not left:
            return []
        for pid in left:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        time.sleep(0.1)
    left = children_of(os.getpid())
    for pid in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    time.sleep(0.2)
    reap()
    return left


# --- The private desktop session ------------------------------------------------------------

SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Session:
    """A session bus and an accessibility bus of the test's own, in a folder of its own."""

    def __init__(self, work):
        self.work = work
        self.bus = None
        self.launcher = None
        self.runtime = os.path.join(work, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.home = os.path.join(work, "home")
        os.mkdir(self.home)

    def start(self):
        config = os.path.join(self.work, "session-bus.conf")
        with open(config, "w") as f:
            f.write(SESSION_BUS_CONFIG % os.path.join(self.work, "session-bus"))
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--config-file=" + config, "--print-address=1", "--nofork"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.bus.stdout.readline().strip()
        need(self.address.startswith("unix:"), "the private session bus did not start")
        # The accessibility bus, as a desktop session starts it; its registry comes up when the
        # first application asks for it.
        self.launcher = subprocess.Popen(
            [BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], env=self.environment(),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def environment(self):
        env = dict(os.environ)
        for name in ("AT_SPI_BUS_ADDRESS", "LANGUAGE", "LC_MESSAGES", "LC_ALL",
                     "QT_ACCESSIBILITY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        env.update(DBUS_SESSION_BUS_ADDRESS=self.address, XDG_RUNTIME_DIR=self.runtime,
                   HOME=self.home, GSETTINGS_BACKEND="memory", LANG="C.UTF-8")
        return env

    def stop(self):
        stop(self.launcher)
        stop(self.bus)


class Program:
    """The built program from a folder of its own, where it keeps its settings file."""

    def __init__(self, built, work, session):
        self.folder = os.path.join(work, "program")
        os.mkdir(self.folder)
        self.path = os.path.join(self.folder, "numbrook")
        try:
            os.link(built, self.path)
        except OSError:
            shutil.copy2(built, self.path)
        self.session = session
        self.process = None
        self.arguments = []
        self.sound_driver = "dummy"
        self.log = os.path.join(work, "program.log")

    def write_settings(self, line):
        with open(os.path.join(self.folder, "ini"), "wb") as f:
            f.write(line)

    def start(self):
        env = self.session.environment()
        env.update(QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", SDL_AUDIODRIVER=self.sound_driver)
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen([self.path] + self.arguments, env=env, cwd=self.folder,
                                            stdout=log, stderr=subprocess.STDOUT)

    def output(self):
        with open(self.log, errors="replace") as f:
            return f.read()


# The program takes a press that follows new content sooner than a double click would (0.4 s
# on this desktop) for the tail of the press before; a pupil reads first, and so does the test.
READING_PAUSE = 0.5


def after_reading(since):
    time.sleep(max(0.0, since + READING_PAUSE - time.monotonic()))


def press(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), check=True,
                   timeout=WAIT_SECONDS)


# --- Reading the tree -----------------------------------------------------------------------

def load_atspi():
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        import pyatspi
    except (ImportError, ValueError) as e:
        raise Missing("pyatspi and the Atspi typelib are needed "
                      "(packages python3-pyatspi, gir1.2-atspi-2.0): %s" % e)
    return Atspi, GLib, pyatspi


class Reader:
    """The program's accessibility tree and the events it sends, as a screen reader gets them."""

    def __init__(self, pid):
        self.Atspi, self.GLib, self.pyatspi = load_atspi()
        self.pid = pid
        self.app = None
        self.focused = []      # (role name, name) of each control that took the focus
        self.renamed = []      # (role name, new name) of each name change
        self.checked = []      # (name, now ticked) of each check box that changed
        self.listeners = []
        self.listen("object:state-changed:focused", self.on_focus)
        self.listen("object:property-change:accessible-name", self.on_rename)
        self.listen("object:state-changed:checked", self.on_checked)

    def listen(self, kind, handler):
        listener = self.Atspi.EventListener.new(handler)
        listener.register(kind)
        self.listeners.append((listener, kind))

    def ours(self, event):
        return event.source.get_process_id() == self.pid

    # An event can name an object that is gone by the time it is read (a closed menu): such an
    # event tells nothing and is passed over.
    def on_focus(self, event):
        try:
            if event.detail1 == 1 and self.ours(event):
                self.focused.append((event.source.get_role_name(), event.source.get_name()))
        except self.GLib.GError:
            pass

    def on_rename(self, event):
        try:
            if self.ours(event):
                self.renamed.append((event.source.get_role_name(), event.source.get_name()))
        except self.GLib.GError:
            pass

    def on_checked(self, event):
        try:
            if self.ours(event):
                self.checked.append((event.source.get_name(), event.detail1 == 1))
        except self.GLib.GError:
            pass

    def pump(self):
        context = self.GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait_for(self, condition, what):
        """Reads events until condition() holds; False after WAIT_SECONDS without it."""
        deadline = time.monotonic() + WAIT_SECONDS
        while True:
            self.pump()
            try:
                if condition():
                    return True
            except Exception:
                pass  # a window that is closing mid-read: read again
            if time.monotonic() > deadline:
                check(False, "waited in vain for " + what)
                return False
            time.sleep(0.05)

    def application(self):
        if self.app is None:
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() == self.pid:
                    # Every read goes to the program, not to a copy kept here.
                    app.set_cache_mask(self.Atspi.Cache.NONE)
                    self.app = app
        return self.app

    def windows(self):
        app = self.application()
        if app is None:
            return []
        found = []
        for i in range(app.get_child_count()):
            w = app.get_child_at_index(i)
            if w is not None and showing(self.Atspi, w):
                found.append(w)
        return found

    def window(self, role, name):
        for w in self.windows():
            if w.get_role_name() == role and w.get_name() == name:
                return w
        return None

    def stop(self):
        for listener, kind in self.listeners:
            listener.deregister(kind)


def showing(Atspi, accessible):
    return accessible.get_state_set().contains(Atspi.StateType.SHOWING)


def controls(Atspi, root):
    """Every control inside root that is on screen now: (role, name, accessible)."""
    found = []

    def walk(node):
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is None or not showing(Atspi, child):
                continue
            found.append((child.get_role_name(), child.get_name(), child))
            walk(child)

    walk(root)
    return found


# A name made for the program's own code, not for a pupil: a design name such as Command3D2,
# Label3, P5 or Cmd_OK.
DESIGN_NAME = re.compile(r"^([A-Z][A-Za-z]*\d[\dA-Z]*|[A-Z][a-z]+_[A-Za-z]+\d*)$")
# Roles that stand for nothing on their own: the frames controls sit in.
CONTAINERS = {"filler", "panel", "menu bar", "separator"}
# Roles a pupil acts on or is told about.
ACTIVE = {"push button", "toggle button", "check box", "radio button", "menu item",
          "popup menu", "image", "label", "text", "notification"}


def check_window(reader, window, expected, wanted_name, title):
    """Checks one window and every control on it; expected is a list of (role, name) that must
    be there, a name given as a compiled pattern where it varies."""
    Atspi = reader.Atspi
    check(window.get_name() == wanted_name,
          "%s: the window is named %r, not %r" % (title, window.get_name(), wanted_name))
    found = controls(Atspi, window)
    seen = 0
    for role, name, node in found:
        states = node.get_state_set()
        focusable = states.contains(Atspi.StateType.FOCUSABLE)
        if role in CONTAINERS and not focusable:
            continue
        if role == "label" and not name:
            continue  # an empty line, such as the grade of a session under 60 %
        seen += 1
        check(role in ACTIVE,
              "%s: a control %r has the role %r, which says nothing to a pupil"
              % (title, name, role))
        check(bool(name.strip()), "%s: a control with the role %r has no name" % (title, role))
        check(not DESIGN_NAME.match(name.strip()),
              "%s: a control with the role %r is named %r, a name from the code"
              % (title, role, name))
    controls_per_window[title] = max(controls_per_window.get(title, 0), seen)
    names = [(role, name) for role, name, _ in found]
    for role, name in expected:
        if hasattr(name, "match"):
            ok = any(r == role and name.match(n) for r, n in names)
        else:
            ok = (role, name) in names
        check(ok, "%s: no %s named %r among %r" % (title, role, getattr(name, "pattern", name),
                                                    names))
    return found


def unnamed_focusable(Atspi, root):
    """Every control inside root that could take the focus, shown or not, and has no name:
    (role, path of child indexes). A screen reader meets them all once they show."""
    found = []

    def walk(node, path):
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is None:
                continue
            if (child.get_state_set().contains(Atspi.StateType.FOCUSABLE)
                    and not child.get_name().strip()):
                found.append((child.get_role_name(), path + [i]))
            walk(child, path + [i])

    walk(root, [])
    return found


def named(found, role, name):
    for r, n, node in found:
        if r == role and n == name:
            return node
    return None


# --- The session ----------------------------------------------------------------------------

# Each prompt, and what is typed over the number it offers (nothing: the number is kept).
REINITIAL_PROMPTS = [
    ("Numbrook randomly displays math problems with numbers between the largest and smallest "
     "number that you enter now.\nEnter the largest number, between -999 and 999, then select OK "
     "to continue.", None),
    ("Enter the smallest number, between -999 and  9, then select OK to continue.", None),
    ("HOW MANY MATH PROBLEMS DO YOU WANT TO DO IN THIS SESSION?  ENTER NUMBER BETWEEN 1 AND 50.",
     "2"),
]
# The question in words, as it is said: "Question: 9 minus minus 3", never "9 - -3".
QUESTION = re.compile(r"^Question: (minus )?(\d+) (plus|minus) (minus )?(\d+)$")


def answer_cards(reader, drill):
    """The four answer positions as the tree shows them: position letter, button names, label
    names."""
    found = controls(reader.Atspi, drill)
    cards = []
    for letter in "ABCD":
        prefix = "Answer %s: " % letter
        buttons = [n for r, n, _ in found if r == "push button" and n.startswith(prefix)]
        labels = [n for r, n, _ in found if r == "label" and n.startswith(prefix)]
        cards.append((letter, buttons, labels))
    return cards


def check_card(reader, drill, number, count):
    """Checks the card on screen and returns the letter of its right answer."""
    found = check_window(
        reader, drill,
        [("label", "Question %d of %d" % (number, count)),
         ("push button", "Next question"), ("push button", "Exit"),
         ("push button", "Sound on"), ("label", QUESTION)],
        "NUMBROOK ", "drill, card %d" % number)
    question = [n for r, n, _ in found if r == "label" and QUESTION.match(n)]
    check(len(question) == 1, "card %d: one question, not %r" % (number, question))
    if not question:
        return None
    bare = [n for r, n, _ in found if r == "label" and re.match(r"^-?\d+(\.\d+)?$", n)]
    check(not bare, "card %d: answers read twice, as the buttons and as the labels %r"
          % (number, bare))
    minus_a, a, op, minus_b, b = QUESTION.match(question[0]).groups()
    a = -int(a) if minus_a else int(a)
    b = -int(b) if minus_b else int(b)
    right = a + b if op == "plus" else a - b
    right_letter = None
    for letter, buttons, labels in answer_cards(reader, drill):
        # One object per answer: the button, named with its number; the number shown beside
        # it is not read a second time.
        if not check(len(buttons) == 1 and not labels,
                     "card %d: position %s has buttons %r and labels %r"
                     % (number, letter, buttons, labels)):
            continue
        # The letter pressed below is chosen from these names alone, so a name that is not the
        # number on screen is caught by the face that follows the press.
        if buttons[0] == "Answer %s: %d" % (letter, right):
            right_letter = letter
    check(right_letter is not None,
          "card %d: no position shows the right answer %d of %r" % (number, right, question[0]))
    return right_letter


def focus_moves_to(reader, role, name, what):
    return reader.wait_for(lambda: reader.focused and reader.focused[-1] == (role, name),
                           "the focus on the %s %r (%s); focus went to %r"
                           % (role, name, what, reader.focused[-3:]))


def every_node(root, role, name):
    """Every node under root with this role and name, on screen or not (a closed menu's
    entries)."""
    found = []

    def walk(node):
        for i in range(node.get_child_count()):
            child = node.get_child_at_index(i)
            if child is None:
                continue
            if child.get_role_name() == role and child.get_name() == name:
                found.append(child)
            walk(child)

    walk(root)
    return found


def alerts(reader):
    return [w for w in reader.windows() if w.get_role_name() == "alert"]


def do_action(reader, node, what):
    """Runs the node's first action as an assistive tool does: the call must come back while
    whatever the action opens is still open."""
    try:
        done = node.get_action_iface().do_action(0)
    except reader.GLib.GError as e:
        return check(False, "%s did not return while its box was open: %s" % (what, e))
    return check(done, "%s was refused" % what)


def check_help_by_action(reader, welcome):
    """Help, Contents pressed over the accessibility bus, its menu closed, as a tool does it."""
    contents = every_node(welcome, "menu item", "Contents")
    if not check(len(contents) == 1, "one Help, Contents entry, not %d" % len(contents)):
        return
    do_action(reader, contents[0], "Help, Contents by its action")
    reader.wait_for(lambda: alerts(reader), "the help message after Contents' action")
    # Pressed again while the message is open: the modal box stops the pupil's pointer and
    # keys, not the tool, and the second press must not stack a second message on the first.
    do_action(reader, contents[0], "Help, Contents by its action, again")
    focus_moves_to(reader, "push button", "OK", "as the help message opens by its action")
    press("Return")
    reader.wait_for(lambda: not alerts(reader), "the help message closed after its action")
    # A second message, had the second press queued one, would be open by the time the menu
    # is: it would take the keys, and the menu would not open.
    press("alt", "Right", "Down")
    focus_moves_to(reader, "menu item", "Contents", "as the Help menu opens after its action")
    check(not alerts(reader), "a second help message opened after the second press: %r"
          % [w.get_name() for w in alerts(reader)])
    press("Escape", "Escape")


def play(reader, program):
    # Welcome screen and backdrop.
    reader.wait_for(lambda: reader.window("frame", "NUMBROOK ") is not None,
                    "the welcome screen")
    welcome = reader.window("frame", "NUMBROOK ")
    if welcome is None:
        return
    check_window(reader, welcome,
                 [("label", "WELCOME   TO   Ostrel Software"),
                  ("image", "Numbrook welcome banner"),
                  ("menu item", "Exit"), ("menu item", "Help"), ("menu item", "Continue")],
                 "NUMBROOK ", "welcome screen")
    backdrops = [w for w in reader.windows() if w.get_role_name() == "frame"
                 and w.get_name() != "NUMBROOK "]
    check(len(backdrops) == 1, "one backdrop window beside the welcome screen, not %d"
          % len(backdrops))
    for backdrop in backdrops:
        check_window(reader, backdrop, [], "Numbrook background", "backdrop")
    # The welcome line is read, but it does nothing when pressed: it never takes the focus.
    found = controls(reader.Atspi, welcome)
    line = named(found, "label", "WELCOME   TO   Ostrel Software")
    check(line is not None and
          not line.get_state_set().contains(reader.Atspi.StateType.FOCUSABLE),
          "the welcome line offers itself to the keyboard")
    focus_moves_to(reader, "image", "Numbrook welcome banner", "at start")
    check(("label", "WELCOME   TO   Ostrel Software") not in reader.focused,
          "the welcome line took the focus at start: %r" % reader.focused[-3:])

    check_help_by_action(reader, welcome)

    # The Help menu, its Contents entry and the help message.
    press("alt", "Right", "Down")
    focus_moves_to(reader, "menu item", "Contents", "as the Help menu opens")
    press("Return")
    reader.wait_for(lambda: reader.window("alert", "NUMBROOK ") is not None, "the help message")
    help_message = reader.window("alert", "NUMBROOK ")
    if help_message is not None:
        check_window(reader, help_message,
                     [("push button", "OK"), ("image", "Question mark"),
                      ("label", re.compile(r"^Select Re-initial from the main menu "))],
                     "NUMBROOK ", "help message")
        focus_moves_to(reader, "push button", "OK", "as the help message opens")
        press("Return")
        reader.wait_for(lambda: reader.window("alert", "NUMBROOK ") is None,
                        "the help message closed")

    # The Help menu again, its About entry, and the about box.
    press("alt", "Right", "Down")
    open_menus = lambda: [node for r, _, node in controls(reader.Atspi, welcome)
                          if r == "popup menu"]
    reader.wait_for(lambda: open_menus(), "a menu open after Alt, Right, Down")
    for menu in open_menus():
        check_window(reader, menu, [("menu item", "Contents"), ("menu item", "About")],
                     "Help", "Help menu")
    press("Down")
    focus_moves_to(reader, "menu item", "About", "in the Help menu")
    press("Return")
    reader.wait_for(lambda: reader.window("dialog", "About") is not None, "the about box")
    about = reader.window("dialog", "About")
    if about is not None:
        check_window(reader, about,
                     [("push button", "OK"), ("image", "Palette and pencil"),
                      ("label", "NUMBROOK "), ("label", " VER. 4.00")],
                     "About", "about box")
        focus_moves_to(reader, "push button", "OK", "as the about box opens")
        press("Return")
        reader.wait_for(lambda: reader.window("dialog", "About") is None, "the about box closed")

    # Continue: the operation choice. Tick Subtraction too, and start.
    press("alt", "Right", "Right", "Return")
    reader.wait_for(lambda: reader.window("frame", "Numbrook") is not None,
                    "the operation-choice screen")
    choice = reader.window("frame", "Numbrook")
    if choice is None:
        return
    found = check_window(reader, choice,
                         [("check box", "Addition"), ("check box", "Subtraction"),
                          ("check box", "Multiplication"), ("check box", "Division"),
                          ("push button", "NEXT"), ("push button", "Re-initial"),
                          ("label", "Select one or any combination")],
                         "Numbrook", "operation choice")
    ticked = {n: node.get_state_set().contains(reader.Atspi.StateType.CHECKED)
              for r, n, node in found if r == "check box"}
    check(ticked == {"Addition": True, "Subtraction": False, "Multiplication": False,
                     "Division": False}, "the boxes as the screen opens: %r" % ticked)
    focus_moves_to(reader, "push button", "NEXT", "as the operation choice opens")

    # Re-initial: the largest and smallest numbers as offered, and two problems a session.
    press("shift+Tab")
    focus_moves_to(reader, "push button", "Re-initial", "after Shift+Tab")
    press("Return")
    for number, (prompt, typed) in enumerate(REINITIAL_PROMPTS, 1):
        title = "Re-initial, box %d" % number
        reader.wait_for(lambda: any(named(controls(reader.Atspi, w), "label", prompt)
                                    for w in reader.windows() if w.get_role_name() == "dialog"),
                        "the %s" % title)
        box = [w for w in reader.windows() if w.get_role_name() == "dialog"
               and named(controls(reader.Atspi, w), "label", prompt)]
        if not box:
            return
        check_window(reader, box[0],
                     [("label", prompt), ("text", prompt), ("push button", "OK"),
                      ("push button", "Cancel")], "NUMBROOK ", title)
        focus_moves_to(reader, "text", prompt, "as the %s opens" % title)
        if typed:
            press("ctrl+a")
            subprocess.run(["xdotool", "type", typed], check=True, timeout=WAIT_SECONDS)
        press("Return")
    reader.wait_for(lambda: not any(w.get_role_name() == "dialog" for w in reader.windows()),
                    "the last Re-initial box closed")
    focus_moves_to(reader, "push button", "Re-initial", "after Re-initial")
    press("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
    focus_moves_to(reader, "push button", "NEXT", "after five Shift+Tabs")

    press("Tab")
    focus_moves_to(reader, "check box", "Addition", "after Tab")
    press("Tab")
    focus_moves_to(reader, "check box", "Subtraction", "after two Tabs")
    press("space")
    reader.wait_for(lambda: ("Subtraction", True) in reader.checked,
                    "Subtraction reported ticked")
    press("shift+Tab", "shift+Tab")
    focus_moves_to(reader, "push button", "NEXT", "after two Shift+Tabs")
    press("space")

    # The two cards, answered right by their letters, then N.
    count = 2
    reader.wait_for(lambda: reader.window("frame", "Numbrook") is None
                    and reader.window("frame", "NUMBROOK ") is not None,
                    "the drill screen")
    drill = reader.window("frame", "NUMBROOK ")
    if drill is None:
        return
    focus_moves_to(reader, "push button", "Exit", "as the drill screen opens")
    unnamed = unnamed_focusable(reader.Atspi, drill)
    check(not unnamed, "drill: focusable controls without a name: %r" % unnamed)
    previous = None
    for number in range(1, count + 1):
        counter = "Question %d of %d" % (number, count)
        reader.wait_for(lambda: named(controls(reader.Atspi, drill), "label", counter),
                        "the counter %r" % counter)
        shown = time.monotonic()
        names = sorted(n for _, buttons, _ in answer_cards(reader, drill) for n in buttons)
        if previous is not None:
            # A screen reader hears of a new card through name changes, not by reading again.
            check(("label", counter) in reader.renamed,
                  "no name change reported for the counter %r" % counter)
            for name in names:
                if name not in previous:
                    check(("push button", name) in reader.renamed,
                          "card %d: no name change reported for %r" % (number, name))
        previous = names
        letter = check_card(reader, drill, number, count)
        if letter is None:
            return
        press(letter.lower())
        face = "Smiling face"
        reader.wait_for(lambda: named(controls(reader.Atspi, drill), "image", face),
                        "the smiling face after the right answer on card %d" % number)
        del reader.renamed[:]
        after_reading(shown)
        press("n")

    # The results, NEXT, and No.
    reader.wait_for(lambda: named(controls(reader.Atspi, reader.window("frame", "NUMBROOK ")),
                                  "push button", "Print certificate"),
                    "the results screen")
    shown = time.monotonic()
    results = reader.window("frame", "NUMBROOK ")
    if results is None:
        return
    check_window(reader, results,
                 [("push button", "Print certificate"),
                  ("push button", "Next: another session or the end"),
                  ("label", "NUMBROOK "), ("label", "YOU MADE 100%, YOUR GRADE IS:"),
                  ("label", "A"), ("label", "TOTAL NUMBER OF QUESTION : 2"),
                  ("label", re.compile(r"^TOTAL TIME ELAPSED : 00:00:[0-5]\d$")),
                  ("label", re.compile(r"^TODAY'S DATE : \S+"))],
                 "NUMBROOK ", "results")
    # The name's line is empty until the certificate is printed: nothing to read there yet.
    check(not any(r == "label" and n.startswith("Name:")
                  for r, n, _ in controls(reader.Atspi, results)),
          "results: the empty name line is read out")
    focus_moves_to(reader, "push button", "Next: another session or the end",
                   "as the results open")
    after_reading(shown)
    press("Return")
    reader.wait_for(lambda: reader.window("alert", "NUMBROOK ") is not None,
                    "the another-session question")
    question = reader.window("alert", "NUMBROOK ")
    if question is None:
        return
    check_window(reader, question,
                 [("label", "Do you want to run another session?"),
                  ("push button", "Yes"), ("push button", "No")],
                 "NUMBROOK ", "another-session question")
    focus_moves_to(reader, "push button", "Yes", "as the question opens")
    press("Tab")
    focus_moves_to(reader, "push button", "No", "after Tab")
    press("space")
    try:
        program.process.wait(WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        pass
    check(program.process.poll() == 0,
          "the program did not end normally after No: %r" % program.process.poll())


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    work = tempfile.mkdtemp(prefix="numbrook-screen-reader-")
    session = None
    program = None
    reader = None
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        need(os.access(sys.argv[1], os.X_OK), "%s is not the built program" % sys.argv[1])
        need(os.environ.get("DISPLAY") and os.environ.get("NUMBROOK_WM") == "openbox",
             "needs an X server with a window manager: run through "
             "scripts/with-xvfb.sh --wm openbox")
        for tool, package in (("dbus-daemon", "dbus-daemon"), ("xdotool", "xdotool")):
            need(shutil.which(tool), "%s is needed (package %s)" % (tool, package))
        need(os.access(BUS_LAUNCHER, os.X_OK),
             "%s is needed (package at-spi2-core)" % BUS_LAUNCHER)
        become_subreaper()
        session = Session(work)
        session.start()
        # This process reads the tree over the same buses as the program.
        os.environ.update(session.environment())
        load_atspi()

        program = Program(sys.argv[1], work, session)
        # Sessions as long as the program's own defaults, until Re-initial shortens them.
        program.write_settings(b"1,9,50\r\n")
        program.start()
        reader = Reader(program.process.pid)
        play(reader, program)
    except Missing as e:
        if os.environ.get("CI"):
            print("FAIL: needed under CI: %s" % e)
            return 1
        print("SKIP: %s" % e)
        return SKIPPED
    finally:
        if reader is not None:
            reader.stop()
        if program is not None:
            if failures:
                print("--- the program's output ---\n" + program.output())
            stop(program.process)
        if session is not None:
            session.stop()
        left = stop_every_child()
        if left:
            print("stopped helpers that outlived their buses: %r" % left)
        shutil.rmtree(work, ignore_errors=True)
    for title, seen in controls_per_window.items():
        print("%-28s %3d controls read" % (title + ":", seen))
    print("%d checks, %d failed" % (checks, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
