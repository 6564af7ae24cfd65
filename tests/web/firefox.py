"""Debian's Firefox ESR, headless, driven through Marionette, its own remote protocol (JSON
over a local TCP socket, each message prefixed by its length): pages, script evaluation,
trusted input events, screenshots and the page's console messages, which Firefox prints on its
standard output. Each browser runs in a fresh profile in a temporary folder, removed at close;
its preferences are the profile's user.js."""
import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import time

from driver import BrowserError, Driver, wait_or_kill

# Quiet and offline: nothing fetched but the pages asked for, no first-run pages, and the
# content's console on standard output, where `problems` reads it.
QUIET_PREFS = {
    "marionette.port": 0,  # any free port, written to the profile's MarionetteActivePort
    "devtools.console.stdout.content": True,
    "devtools.console.stdout.chrome": False,
    "services.settings.server": "data:,#remote-settings-dummy/v1",
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "messaging-system.rsexperimentloader.enabled": False,
    "messaging-system.log": "off",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.safebrowsing.update.enabled": False,
    "browser.safebrowsing.downloads.remote.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "extensions.getAddons.cache.enabled": False,
    # A page may start sound after a click, as a viewer's browser allows it.
    "media.autoplay.default": 0,
}

# WebDriver's code points for the keys that are no character.
SPECIAL_KEYS = {
    "Escape": "\ue00c", "Enter": "\ue007", "Backspace": "\ue003", "Tab": "\ue004",
    "PageUp": "\ue00e", "PageDown": "\ue00f", "End": "\ue010", "Home": "\ue011",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    **{"F%d" % n: chr(0xe031 + n - 1) for n in range(1, 13)},
}


class Firefox(Driver):
    def __init__(self, executable="/usr/bin/firefox-esr", width=1024, height=768, prefs=None,
                 environment=None):
        """A viewport of `width` x `height`; `prefs` over the quiet ones, `environment` (the
        sound server's, say) over this process's."""
        self.profile = tempfile.mkdtemp(prefix="vantre-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as out:
            for name, value in {**QUIET_PREFS, **(prefs or {})}.items():
                out.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self._console = os.path.join(self.profile, "console.txt")
        env = dict(os.environ, MOZ_HEADLESS="1", MOZ_CRASHREPORTER_DISABLE="1",
                   **(environment or {}))
        env.pop("DISPLAY", None)
        with open(self._console, "wb") as console:
            self.process = subprocess.Popen(
                [executable, "--headless", "--marionette", "--no-remote",
                 "--profile", self.profile, "about:blank"],
                stdin=subprocess.DEVNULL, stdout=console, stderr=subprocess.STDOUT, env=env)
        self._socket = None
        self._buffer = b""
        self._next_id = 0
        try:
            self._socket = socket.create_connection(("127.0.0.1", self._port(timeout=60)))
            self._read_message()  # the greeting: the application and the protocol's level
            self.call("WebDriver:NewSession", capabilities={"alwaysMatch": {}})
            # The window's size less its bars is the viewport.
            outer, inner = self.evaluate("[[outerWidth, outerHeight], [innerWidth, innerHeight]]")
            self.call("WebDriver:SetWindowRect", width=width + outer[0] - inner[0],
                      height=height + outer[1] - inner[1])
        except Exception:
            self.close()
            raise

    def _port(self, timeout):
        path = os.path.join(self.profile, "MarionetteActivePort")
        deadline = time.monotonic() + timeout
        while not os.path.exists(path) or not os.path.getsize(path):
            if self.process.poll() is not None:
                raise BrowserError("Firefox ended with %d before Marionette listened"
                                   % self.process.returncode)
            if time.monotonic() > deadline:
                raise BrowserError("Marionette did not listen within %d s" % timeout)
            time.sleep(0.05)
        with open(path) as f:
            return int(f.read())

    def close(self):
        if self._socket:
            try:
                self.call("Marionette:Quit", flags=["eForceQuit"])
            except (BrowserError, OSError):
                pass
            self._socket.close()
            self._socket = None
        wait_or_kill(self.process, timeout=20)
        shutil.rmtree(self.profile, ignore_errors=True)

    def _read_message(self):
        while True:
            length, colon, rest = self._buffer.partition(b":")
            if colon and len(rest) >= int(length):
                self._buffer = rest[int(length):]
                return json.loads(rest[:int(length)])
            chunk = self._socket.recv(1 << 20)
            if not chunk:
                raise BrowserError("Firefox closed its Marionette connection")
            self._buffer += chunk

    def call(self, command, **params):
        self._next_id += 1
        message = json.dumps([0, self._next_id, command, params]).encode()
        self._socket.sendall(b"%d:" % len(message) + message)
        while True:
            kind, number, error, result = self._read_message()
            if kind == 1 and number == self._next_id:
                if error:
                    raise BrowserError("%s: %s: %s" % (command, error.get("error"),
                                                       error.get("message")))
                return result

    def open_page(self, url):
        """Navigates the one tab to `url` and waits for its load event."""
        self.call("WebDriver:Navigate", url=url)

    def evaluate(self, expression, timeout=60):
        """The value of a script expression (a promise is awaited)."""
        self.call("WebDriver:SetTimeouts", script=timeout * 1000)
        return self.call("WebDriver:ExecuteScript", script="return (%s);" % expression,
                         args=[])["value"]

    def _perform(self, *sources):
        self.call("WebDriver:PerformActions", actions=list(sources))
        self.call("WebDriver:ReleaseActions")

    def click(self, x, y):
        self._perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
                                   {"type": "pointerDown", "button": 0},
                                   {"type": "pointerUp", "button": 0}]})

    def press_key(self, key, code=None, key_code=None):
        """The key named as KeyboardEvent.key names it (the code and key code follow from it)."""
        value = SPECIAL_KEYS.get(key, key)
        self._perform({"type": "key", "id": "keyboard",
                       "actions": [{"type": "keyDown", "value": value},
                                   {"type": "keyUp", "value": value}]})

    def screenshot(self, path):
        data = self.call("WebDriver:TakeScreenshot", full=False)["value"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))

    def problems(self):
        """Console errors and uncaught exceptions of the pages so far, as Firefox printed them
        (less those of its own code, which name a chrome: or resource: file)."""
        with open(self._console, errors="replace") as f:
            return [line.rstrip() for line in f
                    if line.startswith(("console.error:", "console.assert:", "JavaScript error:"))
                    and not line.startswith(("JavaScript error: chrome:",
                                             "JavaScript error: resource:"))]
