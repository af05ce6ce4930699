#!/usr/bin/python3
"""The client's real window read and operated through AT-SPI, as a screen reader, voice control
or switch access meets it: names and roles of what is on screen, nothing that is hidden, the
password field's mask, and every kind of control pressed through its accessible action.

Run by run-a11y.sh (Xvfb, private D-Bus session, AT-SPI bus)."""

import base64
import json
import os
import re
import ssl
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.request

import pyatspi
from gi.repository import GLib

HOST = os.environ["VERDAN_A11Y_HOST"]
DEV_SERVICE = os.environ["VERDAN_DEV_SERVICE"]
PASSWORD = "a11y-password"
BULLETS = "\u2022" * 8
# Generous: CI is a loaded 2-core machine. Waits end as soon as what they wait for is there.
PATIENCE = 30.0


def wait_until(condition, what, timeout=PATIENCE):
    """Polls `condition` until it gives something true; fails naming `what` after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


class Service:
    """The development service on a port of its own, with its log kept for the test to read."""

    def __init__(self, *arguments):
        self.state = tempfile.TemporaryDirectory()
        self.process = subprocess.Popen(
            [DEV_SERVICE, "--state", self.state.name, "--password", PASSWORD, "--port", "0",
             *arguments],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = []
        self.url = None
        found = threading.Event()

        def read():
            for line in self.process.stdout:
                self.lines.append(line.rstrip("\n"))
                match = re.match(r"^URL: (https://\S+)$", line.strip())
                if match:
                    self.url = match.group(1)
                    found.set()
            found.set()

        threading.Thread(target=read, daemon=True).start()
        if not found.wait(PATIENCE) or not self.url:
            raise RuntimeError("the development service did not start:\n" + self.log())
        self.ca = os.path.join(self.state.name, "ca.pem")
        self.context = ssl.create_default_context(cafile=self.ca)

    def log(self):
        return "\n".join(self.lines)

    def code(self):
        try:
            with open(os.path.join(self.state.name, "last-code.txt")) as file:
                return file.read().strip()
        except FileNotFoundError:
            return ""

    def post(self, path, body=None, token=None):
        request = urllib.request.Request(self.url + path, method="POST",
                                         data=json.dumps(body or {}).encode())
        basic = base64.b64encode(("quelby:" + PASSWORD).encode()).decode()
        request.add_header("Authorization", "Basic " + basic)
        request.add_header("content-type", "application/json")
        if token:
            request.add_header("X-Verdan-Token", token)
        with urllib.request.urlopen(request, context=self.context) as answer:
            return json.loads(answer.read() or b"{}")

    def token(self):
        """Signs in with a session of the test's own and returns the token."""
        self.post("/api/auth/email")
        return self.post("/api/auth/code", {"code": self.code()})["token"]

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.state.cleanup()


class Node:
    def __init__(self, accessible, role, name, states):
        self.accessible = accessible
        self.role = role
        self.name = name
        self.states = states

    def __repr__(self):
        return "(%r, %r)" % (self.role, self.name)


class Client:
    """The client's window in a process of its own, found on the accessibility bus."""

    def __init__(self, service, *arguments, width=1100):
        self.process = subprocess.Popen(
            [HOST, "--url", service.url, "--ca", service.ca, "--width", str(width),
             *arguments])
        self.app = wait_until(self.find_app, "the client on the accessibility bus",
                              timeout=2 * PATIENCE)

    def find_app(self):
        if self.process.poll() is not None:
            raise AssertionError("the client ended with %d before it was on the bus"
                                 % self.process.returncode)
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    def nodes(self):
        """Everything in the window's tree, read afresh, depth first."""
        found = []

        def walk(accessible, depth):
            if accessible is None or depth > 60:
                return
            try:
                accessible.clear_cache()
                node = Node(accessible, accessible.getRoleName(), accessible.name or "",
                            accessible.getState())
                children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
            except Exception:
                return  # gone while read: the screen changed
            found.append(node)
            for child in children:
                walk(child, depth + 1)

        walk(self.app, 0)
        return found

    def find(self, role, name):
        return [node for node in self.nodes() if node.role == role and node.name == name]

    def wait_for(self, role, name):
        return wait_until(lambda: self.find(role, name), "%s %r" % (role, name))[0]

    def wait_gone(self, role, name):
        wait_until(lambda: not self.find(role, name), "%s %r to go" % (role, name))

    def press(self, role, name):
        node = self.wait_for(role, name)
        action = node.accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        for wanted in ("Press", "press", "click"):
            if wanted in names:
                return action.doAction(names.index(wanted))
        raise AssertionError("%r offers no press action, only %r" % (node, names))

    def focus(self, role, name):
        node = self.wait_for(role, name)
        node.accessible.queryComponent().grabFocus()
        wait_until(lambda: self.wait_for(role, name).states.contains(pyatspi.STATE_FOCUSED),
                   "focus in %r" % name)
        return node

    def type(self, text):
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)

    def text_of(self, role, name):
        node = self.wait_for(role, name)
        text = node.accessible.queryText()
        return text.getText(0, text.characterCount)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(10)


# What a screen reader finds on the sign-in screen: (role, name).
SIGN_IN_SCREEN = [
    ("heading", "App Verdan"),
    ("label", "Sign in with the App Verdan password, then a code."),
    ("text", "Username"),
    ("password text", "App Verdan password"),
    ("text", "6-digit code"),
    ("push button", "Sign in"),
    ("push button", "Email me a code"),
    ("label", "The code comes from your authenticator app or the email."),
]

# The sign-in screen's fields and their descriptions, which are their hint lines.
SIGN_IN_HINTS = {
    ("text", "Username"): "",
    ("password text", "App Verdan password"): "In Bitwarden: APP_VERDAN_PASSWORD",
    ("text", "6-digit code"): "",
}


def assert_hint_lines(test, client):
    """Each field on the sign-in screen reads its hint line as its description, read afresh."""
    for (role, name), hint in SIGN_IN_HINTS.items():
        test.assertEqual(client.wait_for(role, name).accessible.description, hint, name)


# What must not be in the tree on a screen: (role, name).
NEVER_SHOWN = [
    ("push button", "Show password"),
    ("push button", "Hide password"),
    ("progress bar", "Loading"),
    ("push button", "Try again"),
]


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.x + box.width, box.y + box.height)


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def assert_only_what_is_shown(test, client, never=NEVER_SHOWN):
    """Everything in the tree is on screen, every control has a name, nothing hidden is there."""
    nodes = client.nodes()
    frames = [node for node in nodes if node.role == "frame"]
    test.assertTrue(frames)
    window = extents(frames[0].accessible)
    for node in nodes:
        if node.role in ("push button", "menu item", "list item", "radio button", "check box",
                         "text", "password text", "combo box"):
            # A row the list has made ahead of scrolling lies outside the window, and Qt
            # calls it not visible; everything inside the window must be visible.
            if not node.states.contains(pyatspi.STATE_VISIBLE):
                test.assertFalse(overlaps(extents(node.accessible), window), node)
            test.assertNotEqual(node.name.strip(), "", "a %s without a name" % node.role)
    for role, name in never:
        test.assertFalse([n for n in nodes if (n.role, n.name) == (role, name)],
                         "%s %r is hidden but in the tree" % (role, name))


class A11yTest(unittest.TestCase):
    def setUp(self):
        self.service = Service()
        self.addCleanup(self.service.stop)

    def client(self, *arguments, width=1100):
        client = Client(self.service, *arguments, width=width)
        self.addCleanup(client.stop)
        return client

    def assertOnlyWhatIsShown(self, client):
        assert_only_what_is_shown(self, client)

    def sign_in_through_the_window(self, client):
        client.focus("password text", "App Verdan password")
        client.type(PASSWORD)
        wait_until(lambda: len(client.text_of("password text", "App Verdan password"))
                   == len(PASSWORD), "the typed password")
        client.press("push button", "Email me a code")
        client.wait_for("alert", "Code sent to your email (works 10 minutes).")
        client.focus("text", "6-digit code")
        client.type(self.service.code())
        client.press("push button", "Sign in")
        client.wait_for("push button", "Refresh")

    def test_sign_in_screen_names_and_roles(self):
        client = self.client()
        client.wait_for("push button", "Sign in")
        names = {(node.role, node.name) for node in client.nodes()}
        for expected in SIGN_IN_SCREEN:
            self.assertIn(expected, names)
        self.assertOnlyWhatIsShown(client)
        assert_hint_lines(self, client)

    def test_password_field_exposes_only_the_mask(self):
        # What a screen reader hears while it is typed: text-changed events carry the inserted
        # text, caret moves tell that the typing reached the field.
        events = []

        def record(event):
            events.append((event.type, str(event.any_data)))

        kinds = ("object:text-changed", "object:text-caret-moved")
        pyatspi.Registry.registerEventListener(record, *kinds)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, record, *kinds)
        context = GLib.MainContext.default()

        def caret_moves():
            while context.iteration(False):
                pass
            return len([e for e in events if e[0] == "object:text-caret-moved"])

        client = self.client()
        client.focus("password text", "App Verdan password")
        before = caret_moves()
        client.type("s3cret pass")
        wait_until(lambda: caret_moves() >= before + 11, "the typing told through events")
        told = [text for kind, text in events if kind.startswith("object:text-changed")]
        self.assertFalse([t for t in told if t.strip("\u2022")], told)
        text = wait_until(lambda: client.text_of("password text", "App Verdan password"),
                          "text in the password field")
        wait_until(lambda: len(client.text_of("password text", "App Verdan password")) == 11,
                   "the whole password typed")
        self.assertEqual(client.text_of("password text", "App Verdan password"), "\u2022" * 11)
        self.assertNotIn("s3cret", text)
        # Its name and description stay what they were, the hint line among them.
        field = client.wait_for("password text", "App Verdan password").accessible
        self.assertEqual(field.description, "In Bitwarden: APP_VERDAN_PASSWORD")
        for told in (field.name, field.description):
            self.assertNotIn("s3cret", told)

    def test_buttons_work_through_the_press_action(self):
        client = self.client()
        client.press("push button", "Email me a code")
        client.wait_for("alert", "Wrong App Verdan username or password.")
        self.assertIn("POST /api/auth/email", self.service.log())

        client.press("push button", "Sign in")
        wait_until(lambda: "/api/auth/code" in self.service.log(), "the sign-in request")

    def test_typing_over_the_placeholder_gives_the_new_password(self):
        client = self.client("--stored", "password=an-old-password")
        self.assertEqual(client.text_of("password text", "App Verdan password"), BULLETS)
        client.focus("password text", "App Verdan password")
        client.type(PASSWORD)
        client.press("push button", "Email me a code")
        client.wait_for("alert", "Code sent to your email (works 10 minutes).")

    def test_damaged_saved_sign_in_is_told_once(self):
        notice = "Couldn't read the saved sign-in. Please sign in again."
        client = self.client("--damaged")
        client.wait_for("alert", notice)
        self.sign_in_through_the_window(client)

        client.press("push button", "Menu")
        client.press("menu item", "Sign out")
        client.wait_for("push button", "Sign in")
        self.assertFalse(client.find("alert", notice))
        # This screen was made while the accessibility bus was already listening.
        assert_hint_lines(self, client)


# The dashboard with the development service's apps: (role, name). Larkspur Notes is the first
# app; Quillmark has a download page but no website.
DASHBOARD = [
    ("push button", "Refresh"),
    ("push button", "Menu"),
    ("text", "Search apps"),
    ("push button", "All"),
    ("push button", "Web"),
    ("heading", "App Verdan"),
    ("panel", "Summary"),
    ("label", "Server RAM usage"),
    ("label", "Server CPU usage"),
    ("combo box", "Window"),
    ("panel", "Larkspur Notes"),
    ("heading", "Larkspur Notes"),
    ("label", "Markdown notes that sync between devices."),
    ("label", "Qt 6"),
    ("push button", "Redeploy Larkspur Notes"),
    ("push button", "More options for Larkspur Notes"),
    ("push button", "Download page"),
]


class DashboardTest(unittest.TestCase):
    def setUp(self):
        self.service = Service()
        self.addCleanup(self.service.stop)

    def client(self, width=1100):
        client = Client(self.service, "--stored", "password=" + PASSWORD,
                        "--stored", "token=" + self.service.token(), width=width)
        self.addCleanup(client.stop)
        client.wait_for("panel", "Larkspur Notes")
        return client

    def test_dashboard_names_and_roles(self):
        client = self.client()
        nodes = client.nodes()
        names = {(node.role, node.name) for node in nodes}
        for expected in DASHBOARD:
            self.assertIn(expected, names)
        # Each tile reads its label and count.
        self.assertTrue([n for n in names if n[0] == "push button"
                         and re.fullmatch(r"Apps \d+", n[1])], names)
        # The charts say what a sighted person reads: current value and amount in use.
        labels = [node.name for node in nodes if node.role == "label"]
        self.assertTrue([n for n in labels if re.fullmatch(r"\d+%|\u2013", n)], labels)
        self.assertTrue([n for n in labels if n.startswith("Used ") and " GB / " in n], labels)
        assert_only_what_is_shown(self, client)
        self.assertFalse([n for n in nodes if n.name.endswith(" ")])
        # Quillmark has no website: only its download page is offered. Searched for, its card
        # is the first row of the list.
        client.focus("text", "Search apps")
        client.type("quill")
        client.wait_gone("panel", "Larkspur Notes")
        quillmark = client.wait_for("panel", "Quillmark").accessible
        inside = [quillmark.getChildAtIndex(i).name for i in range(quillmark.childCount)]
        self.assertIn("Download page", inside)
        self.assertFalse([n for n in inside if n.startswith("Open website")], inside)

    def test_every_kind_of_control_works_through_its_action(self):
        client = self.client()
        # A tile filters the list, and the chip of its filter is then the selected one.
        web_tile = [n for n in client.nodes() if n.role == "push button"
                    and n.name.startswith("Web ")][0]
        client.press("push button", web_tile.name)
        wait_until(lambda: client.wait_for("push button", "Web").states.contains(
            pyatspi.STATE_CHECKED), "the Web chip selected")
        # A chip.
        client.press("push button", "All")
        wait_until(lambda: client.wait_for("push button", "All").states.contains(
            pyatspi.STATE_CHECKED), "the All chip selected")
        # A drop-down and one of its entries.
        client.press("combo box", "Window")
        client.press("list item", "1 h")
        wait_until(lambda: client.wait_for("combo box", "Window").accessible.description
                   == "1 h", "the one-hour window")
        # The card's redeploy, the dialog's buttons.
        client.press("push button", "Redeploy Larkspur Notes")
        client.wait_for("label", "It rebuilds from GitHub and takes 2-5 minutes.")
        client.press("push button", "Cancel")
        client.wait_gone("push button", "Cancel")
        client.press("push button", "Redeploy Larkspur Notes")
        client.wait_for("push button", "Cancel")
        client.press("push button", "Redeploy")
        wait_until(lambda: "POST /api/redeploy/larkspur-notes" in self.service.log(),
                   "the redeploy request")
        client.wait_for("alert", "Larkspur Notes is redeploying.")
        # The button's name holds the label it shows (WCAG 2.5.3).
        client.wait_for("push button", "Redeploying\u2026 Larkspur Notes")
        # A card's menu, made when it first opens, lists the app's pages.
        client.press("push button", "More options for Larkspur Notes")
        client.wait_for("menu item", "Open repo")
        client.wait_for("menu item", "Releases")
        # The menu and its entries.
        client.press("push button", "Menu")
        client.press("menu item", "Sign out")
        client.wait_for("push button", "Sign in")

    def test_window_selector_segments_in_a_narrow_window(self):
        client = self.client(width=500)
        client.press("radio button", "6h")
        wait_until(lambda: client.wait_for("radio button", "6h").states.contains(
            pyatspi.STATE_CHECKED), "the six-hour window")
        self.assertFalse(client.wait_for("radio button", "24h").states.contains(
            pyatspi.STATE_CHECKED))

    def test_try_again_after_a_failed_first_load(self):
        failing = Service("--fail-status", "503")
        self.addCleanup(failing.stop)
        client = Client(failing, "--stored", "password=" + PASSWORD, "--stored", "token=t")
        self.addCleanup(client.stop)
        client.wait_for("push button", "Try again")
        requests = failing.log().count("GET /api/overview")
        client.press("push button", "Try again")
        wait_until(lambda: failing.log().count("GET /api/overview") > requests,
                   "another overview request")
        assert_only_what_is_shown(self, client, [n for n in NEVER_SHOWN if n[1] != "Try again"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
