"""The real window's accessible tree through AT-SPI (run by check-accessibility).

Starts the program, finds it on the AT-SPI desktop and plays the opening of
the demo game through the tree alone: the opening screen's button starts
play, the canvas's link begins a new game; then the game page must show the
command line, the read-only message box with the scene's text and the
panel's exits as focusable children of their surface.
"""
import subprocess
import sys
import time

import pyatspi

PROGRAM = sys.argv[1]
LIMIT = 20.0  # seconds to wait for anything
failures = []


def check(ok, what):
    print(("ok: " if ok else "FAIL: ") + what)
    if not ok:
        failures.append(what)


def wait_for(find, what):
    end = time.time() + LIMIT
    while time.time() < end:
        if proc.poll() is not None:
            check(False, "%s (the program ended with %d)" % (what, proc.returncode))
            return None
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    check(False, what)
    return None


def walk(node, depth=0):
    """Every accessible below node (the node included), in tree order."""
    yield node
    if depth > 30:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def app():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        a = desktop.getChildAtIndex(i)
        if a is not None and a.name == "kelvoria":
            return a
    return None


def named(root, name, role=None):
    for n in walk(root):
        if n.name == name and (role is None or n.getRole() == role):
            return n
    return None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            action.doAction(i)
            return True
    return False


def start():
    """The program, started again while it ends before it shows: a program
    that cannot reach the check's X server ("could not connect to display")
    is no fault of the window this check reads. (The server used to start
    itself afresh whenever its last client left, which dropped connections
    made in that moment; tools/xvfb now keeps it from doing so.) A program
    that never shows still fails the check."""
    for attempt in range(3):
        p = subprocess.Popen([PROGRAM])
        end = time.time() + LIMIT
        while time.time() < end and p.poll() is None and app() is None:
            time.sleep(0.2)
        if p.poll() is None:
            return p
        print("the program ended with %d before it showed%s" %
              (p.returncode, ", started again" if attempt < 2 else ""))
        time.sleep(1)
    return p


proc = start()
try:
    a = wait_for(app, "the program appears on the AT-SPI desktop")
    if a is None:
        sys.exit(1)
    start = wait_for(lambda: named(a, "Começar o jogo", pyatspi.ROLE_PUSH_BUTTON),
                     "the opening screen's button 'Começar o jogo'")
    check(start is not None and press(start), "its press action starts play")

    canvas = wait_for(
        lambda: (lambda n: n if n is not None and showing(n) and n.childCount > 0 else None)(
            named(a, "Tela de texto e imagens")),
        "the canvas is shown with its hotspots as children")
    if canvas is not None:
        link = canvas.getChildAtIndex(0)
        check(link.getRole() == pyatspi.ROLE_LINK and link.name == "Começar um novo jogo",
              "the canvas's first child is the link 'Começar um novo jogo'")
        check(link.getState().contains(pyatspi.STATE_FOCUSABLE), "the link is focusable")
        check(press(link), "its press action follows it")

    entry = wait_for(
        lambda: (lambda n: n if n is not None and showing(n) else None)(named(a, "Comando")),
        "the command line 'Comando' is shown")
    if entry is not None:
        check(entry.getState().contains(pyatspi.STATE_EDITABLE), "the command line is editable")

    def message():
        n = named(a, "Mensagens")
        if n is None or not showing(n):
            return None
        t = n.queryText().getText(0, -1)
        return n if "maré" in t else None

    box = wait_for(message, "the message box 'Mensagens' holds the scene's text")
    if box is not None:
        check(not box.getState().contains(pyatspi.STATE_EDITABLE), "the message box is read-only")

    panel = named(a, "Painel de comandos")
    names = [panel.getChildAtIndex(i).name for i in range(panel.childCount)] if panel else []
    check("Norte" in names and "Leste" in names and "OLHAR" in names,
          "the panel's hotspots are its children, named: %s" % names)
    exit_button = named(a, "Encerrar", pyatspi.ROLE_PUSH_BUTTON)
    check(exit_button is not None, "the exit button is named by its caption 'Encerrar'")
finally:
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()

print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
