#!/usr/bin/python3
"""What a blind pupil hears: the real program with Orca itself.

Runs on a private X server with a window manager (scripts/with-xvfb.sh --wm openbox). Starts a
private session bus and the accessibility bus on it (as screen_reader.py does), Orca on them
with its debug output to a file, and the built program with accessibility on. A session of
three cards is played by keyboard alone (xdotool) without ever moving the focus; what Orca
would say is read from its debug file (speech-dispatcher's dummy voice keeps no text). Each new
card must be said as its counter and its question in words, every answer press as right or
wrong, and the results as date, time, number of questions, percentage and grade.

Usage: spoken_drill.py PROGRAM LANGUAGE (en or de). Exits 0 when every check holds, 1 when one
fails, 77 (skipped) when a part it needs is missing; under CI a missing part fails instead.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader as sr  # noqa: E402  the same private session and tree reading

CARDS = 3

# What the pupil hears, in each language: written here from the screens' wording, not taken
# from the program's catalogues.
WORDS = {
    "en": {"counter": "Question %d of %d", "joined": "%s: %s", "minus": "minus %s",
           "question": "Question", "+": "%s plus %s", "-": "%s minus %s", "X": "%s times %s",
           "right": "Right", "wrong": "Wrong"},
    "de": {"counter": "Frage %d von %d", "joined": "%s: %s", "minus": "minus %s",
           "question": "Frage", "+": "%s plus %s", "-": "%s minus %s", "X": "%s mal %s",
           "right": "Richtig", "wrong": "Falsch"},
}

# The letters pressed on each card, r for the right answer and w for a wrong one (another each
# time): a wrong answer first, a wrong one again, and a right one after a wrong one. English
# ends on 67 %, shown as a sentence without a grade, German on a grade.
PRESSES = {"en": ["wr", "rww", "r"], "de": ["rww", "r", "rw"]}

OPERATIONS = {"+": lambda a, b: a + b, "-": lambda a, b: a - b, "X": lambda a, b: a * b}
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: ?\{[^{}]*\})?[ \t]*$", re.M)


def spoken_number(words, n):
    return words["minus"] % -n if n < 0 else str(n)


def question_pattern(words):
    """The question's accessible name in words: "Question: 6 times minus 6"."""
    number = r"(?:%s)?\d+" % re.escape(words["minus"] % "")
    asked = "|".join(re.escape(words[op]).replace(re.escape("%s"), "(%s)" % number)
                     for op in OPERATIONS)
    return re.compile(r"^%s ?: (%s)$" % (re.escape(words["question"]), asked))


def answer_to(words, question):
    """The right answer to a question said in words, and the words said again from it: a
    question a pupil would hear wrongly is judged by the program against what it shows."""
    for op, work in OPERATIONS.items():
        pattern = re.escape(words[op]).replace(re.escape("%s"), r"(\S+(?: \d+)?)")
        m = re.match("^%s$" % pattern, question)
        if not m:
            continue
        numbers = []
        for said in m.groups():
            plain = said[len(words["minus"] % ""):] if said.startswith(words["minus"] % "") \
                else said
            numbers.append(-int(plain) if plain != said else int(plain))
        return work(*numbers)
    return None


class Orca:
    """Orca on the test's buses, its preferences in the test's folder. Its debug output goes to
    a terminal of the test's own: written to a file it waits in a buffer until more follows,
    to a terminal it comes line by line, as it is said."""

    def __init__(self, work, session):
        self.session = session
        self.prefs = os.path.join(work, "orca-prefs")
        os.mkdir(self.prefs)
        self.process = None
        self.text = []
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.reading = threading.Thread(target=self.read, daemon=True)
        self.reading.start()

    def read(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.text.append(chunk.decode("utf-8", "replace"))

    def start(self):
        with open(os.path.join(self.prefs, "orca.log"), "wb") as log:
            self.process = subprocess.Popen(
                ["orca", "-u", self.prefs, "--debug-file", os.ttyname(self.slave)],
                env=self.session.environment(), stdout=log, stderr=subprocess.STDOUT)

    def close(self):
        os.close(self.slave)
        os.close(self.master)

    def lines(self):
        """Every line Orca has said so far."""
        return [m.group(1) for m in SPOKEN.finditer("".join(self.text).replace("\r", ""))]

    def said_since(self, mark):
        return self.lines()[mark:]


def wait_until(reader, condition, what):
    return reader.wait_for(condition, what)


def play(reader, program, orca, words, plan):
    Atspi = reader.Atspi
    wait_until(reader, lambda: reader.window("frame", "NUMBROOK ") is not None, "the welcome")
    # Orca is ready once it has said the window it found in front.
    wait_until(reader, lambda: any("NUMBROOK" in line for line in orca.lines()),
               "Orca saying the welcome screen")
    # Continue, then Multiplication alone, and NEXT.
    sr.press("alt", "Right", "Right", "Return")
    wait_until(reader, lambda: reader.window("frame", "Numbrook") is not None,
               "the operation-choice screen")
    time.sleep(0.3)
    sr.press("Tab", "space", "Tab", "Tab", "space", "shift+Tab", "shift+Tab", "shift+Tab")
    time.sleep(0.3)
    sr.press("space")
    wait_until(reader, lambda: reader.window("frame", "Numbrook") is None
               and reader.window("frame", "NUMBROOK ") is not None, "the drill screen")
    drill = reader.window("frame", "NUMBROOK ")
    if drill is None:
        return
    right_first = 0
    asked = question_pattern(words)
    for number in range(1, CARDS + 1):
        counter = words["counter"] % (number, CARDS)
        wait_until(reader, lambda: any(n == counter for r, n, _ in sr.controls(Atspi, drill)),
                   "the counter %r" % counter)
        shown_at = time.monotonic()
        texts = []

        def question_on_card():
            texts[:] = [m.group(1) for m in (asked.match(n) for r, n, _ in
                                             sr.controls(Atspi, drill) if r == "label") if m]
            return len(texts) == 1
        if not wait_until(reader, question_on_card, "card %d: one question in words" % number):
            return
        expected = words["joined"] % (counter, texts[0])
        wait_until(reader, lambda: any(expected in line for line in orca.lines()),
                   "Orca saying %r" % expected)
        answers = {}
        for r, n, _ in sr.controls(Atspi, drill):
            m = re.match(r"^\S+ ([ABCD]): (-?\d+)$", n)
            if r == "push button" and m:
                answers[m.group(1)] = int(m.group(2))
        right = [letter for letter, value in answers.items() if value == answer_to(words, texts[0])]
        wrong = [letter for letter, value in answers.items() if value != answer_to(words, texts[0])]
        if not sr.check(len(right) == 1 and len(wrong) == 3,
                        "card %d: answers %r for %r" % (number, answers, texts[0])):
            return
        wrong_ones = iter(wrong)
        presses = [right[0] if p == "r" else next(wrong_ones) for p in plan[number - 1]]
        right_first += presses[0] == right[0]
        sr.after_reading(shown_at)
        for letter in presses:
            mark = len(orca.lines())
            heard, other = ((words["right"], words["wrong"]) if letter == right[0]
                            else (words["wrong"], words["right"]))
            sr.press(letter.lower())
            said = lambda word: any(re.search(r"\b%s\b" % word, line)
                                    for line in orca.said_since(mark))
            wait_until(reader, lambda: said(heard),
                       "card %d: Orca saying %r after %s" % (number, heard, letter))
            sr.check(not said(other), "card %d: Orca said %r after %s: %r"
                     % (number, other, letter, orca.said_since(mark)))
            # Nothing else: the pupil may go on trying, so the right answer is never said.
            # Orca's own word on a window coming to the front ("NUMBROOK  frame.", late on a
            # slow machine) is not the program's,
            extra = [line for line in orca.said_since(mark)
                     if not re.search(r"\b%s\b" % heard, line)
                     and line.strip() != letter.lower()
                     and not re.fullmatch(r"\S+\s+frame\.", line.strip())
                     # nor its word on the focused button (EXIT), as late: it holds no number.
                     and not re.fullmatch(r"[^\d]+ push button\.", line.strip())]
            sr.check(not extra, "card %d: Orca said %r after %s" % (number, extra, letter))
        sr.press("n")

    # The results: what the screen shows, said as NEXT takes the focus.
    wait_until(reader, lambda: reader.window("frame", "NUMBROOK ") is not None and not any(
        r == "label" and n == counter for r, n, _ in
        sr.controls(Atspi, reader.window("frame", "NUMBROOK "))) and any(
        r == "push button" and n != "Exit" for r, n, _ in
        sr.controls(Atspi, reader.window("frame", "NUMBROOK "))) and len(
        [1 for r, n, _ in sr.controls(Atspi, reader.window("frame", "NUMBROOK "))
         if r == "label" and re.search(r"\d\d:\d\d:\d\d", n)]) == 1, "the results screen")
    results = reader.window("frame", "NUMBROOK ")
    if results is None:
        return
    percent = round(100 * right_first / CARDS)
    lines = [n for r, n, _ in sr.controls(Atspi, results) if r == "label" and n]
    # The date, time and number-of-questions lines as the screen shows them, the percentage
    # and the grade as they follow from the presses.
    today = time.localtime()
    year = r"\b(%d|%02d)\b" % (today.tm_year, today.tm_year % 100)
    shown = [n for n in lines if re.search(r"\d\d:\d\d:\d\d$", n) or
             re.search(year, n) or re.search(r"\D%d$" % CARDS, n)]
    sr.check(len(shown) == 3, "results: a date, a time and a count line among %r" % lines)
    percentage = re.compile(r"\b%d\s?%%" % percent)
    grade = "A" if percent >= 90 else None

    def results_said():
        return any(all(w in line for w in shown) and percentage.search(line) and
                   (grade is None or re.search(r"\s%s\W*$" % grade, line)) for line in orca.lines())
    wait_until(reader, results_said,
               "Orca saying the results %r, %s%% and grade %r in one line"
               % (shown, percent, grade))
    sr.press("e")


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in WORDS:
        print(__doc__)
        return 2
    words = WORDS[sys.argv[2]]
    work = tempfile.mkdtemp(prefix="numbrook-spoken-drill-")
    session = program = reader = orca = None
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        sr.need(os.access(sys.argv[1], os.X_OK), "%s is not the built program" % sys.argv[1])
        sr.need(os.environ.get("DISPLAY") and os.environ.get("NUMBROOK_WM") == "openbox",
                "needs an X server with a window manager: run through "
                "scripts/with-xvfb.sh --wm openbox")
        for tool, package in (("dbus-daemon", "dbus-daemon"), ("xdotool", "xdotool"),
                              ("orca", "orca"), ("speech-dispatcher", "speech-dispatcher")):
            sr.need(shutil.which(tool), "%s is needed (package %s)" % (tool, package))
        sr.need(os.access(sr.BUS_LAUNCHER, os.X_OK),
                "%s is needed (package at-spi2-core)" % sr.BUS_LAUNCHER)
        # Orca runs once per user: a second one refuses to start, and one started with
        # --replace kills the others, the user's own screen reader among them.
        sr.need(subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                               stdout=subprocess.DEVNULL).returncode != 0,
                "another Orca of this user is running")
        sr.become_subreaper()
        session = sr.Session(work)
        session.start()
        os.environ.update(session.environment())
        sr.load_atspi()
        orca = Orca(work, session)
        orca.start()
        program = sr.Program(sys.argv[1], work, session)
        program.write_settings(b"-9,9,%d\r\n" % CARDS)
        # A tune blocks the program until it has played, and Orca's questions with it: with no
        # sound device the answers are said at once.
        program.sound_driver = "none"
        if sys.argv[2] != "en":
            program.arguments = ["--lang", sys.argv[2]]
        program.start()
        reader = sr.Reader(program.process.pid)
        play(reader, program, orca, words, PRESSES[sys.argv[2]])
    except sr.Missing as e:
        if os.environ.get("CI"):
            print("FAIL: needed under CI: %s" % e)
            return 1
        print("SKIP: %s" % e)
        return sr.SKIPPED
    finally:
        if reader is not None:
            reader.stop()
        if orca is not None and sr.failures:
            print("--- what Orca said ---\n" + "\n".join(orca.lines()))
        if program is not None:
            if sr.failures:
                print("--- the program's output ---\n" + program.output())
            sr.stop(program.process)
        if orca is not None:
            sr.stop(orca.process)
            orca.close()
        if session is not None:
            session.stop()
        sr.stop_every_child()
        shutil.rmtree(work, ignore_errors=True)
    print("%d checks, %d failed" % (sr.checks, len(sr.failures)))
    return 1 if sr.failures else 0


if __name__ == "__main__":
    sys.exit(main())
