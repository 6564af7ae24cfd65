"""What the page's tests check in every browser: the site served from 127.0.0.1, the frames
against vantre-capture's, the music against the native libxmp render, the show's start, its
fade and farewell line, and the show without sound. A browser here is a driver of
chromium.py or firefox.py: evaluate, wait_for, click, press_key, problems."""
import array
import base64
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time
import wave

from PIL import Image

TICK_HZ = 25175000 / (800 * 449)
FADE_SECONDS = 256 / TICK_HZ
MUSIC_RATE = 44100
FAREWELL = "Thanks for watching! Follow the makers on Mastodon: @vantre@social.example.net"
REPORT_LINES = ("VANTRE DEMO",
                "font3.bmp: 256x256, colors: 256, size: 65536 B",
                "top.bmp: 256x32, colors: 256, size: 8192 B",
                "logo.bmp: 300x48, colors: 256, size: 14400 B",
                "tile.bmp: 64x64, colors: 256, size: 4096 B",
                "skytile.bmp: 256x256, colors: 256, size: 65536 B")

failures = []


def arguments(usage):
    """The tests' command line: SITE VANTRE_CAPTURE DATA [SCREENSHOT_DIR], the folder made."""
    if len(sys.argv) not in (4, 5):
        sys.exit(usage)
    site, capture_tool, data = sys.argv[1:4]
    shots = sys.argv[4] if len(sys.argv) == 5 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    return site, capture_tool, data, shots


def exit_on_failures():
    if failures:
        sys.exit("%d check(s) failed" % len(failures))


def render_tool_beside(capture_tool):
    """vantre-render-music, which the build puts beside vantre-capture."""
    return os.path.join(os.path.dirname(os.path.abspath(capture_tool)), "vantre-render-music")


def check(condition, message):
    print(("ok   " if condition else "FAIL ") + message, flush=True)
    if not condition:
        failures.append(message)


class Server:
    """The site on a free port of 127.0.0.1, quiet, until stopped."""

    def __init__(self, site):
        handler = functools.partial(_QuietHandler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def canvas_frame(browser):
    rgba = base64.b64decode(browser.evaluate("vantre.framePixels()"))
    return bytes(b for i, b in enumerate(rgba) if i % 4 != 3)


def brightness(browser):
    rgb = canvas_frame(browser)
    return sum(rgb) / len(rgb)


def transcript(browser):
    return browser.evaluate("document.getElementById('transcript').textContent").splitlines()


def capture_frames(capture_tool, data, ticks, folder):
    """vantre-capture's frames of `ticks`, each in a folder of its own (the tool writes no
    series into a folder in use): the path of each tick's PNG."""
    paths = {}
    for tick in ticks:
        out = os.path.join(folder, str(tick))
        subprocess.run([capture_tool, "--data", data, "--frames", "%d..%d" % (tick, tick),
                        "--out", out], check=True, stdout=subprocess.DEVNULL)
        paths[tick] = os.path.join(out, "frame-%06d.png" % tick)
    return paths


def check_captured_frame(browser, url, tick, path):
    """The page's capture mode (?tick=) shows vantre-capture's frame of `tick`, pixel for pixel."""
    browser.open_page(url + "index.html?tick=%d" % tick)
    browser.wait_for("window.vantre && vantre.state === 'captured'", timeout=60)
    page = canvas_frame(browser)
    expected = Image.open(path).convert("RGB").tobytes()
    differing = sum(1 for i in range(0, len(expected), 3) if page[i:i + 3] != expected[i:i + 3])
    check(differing == 0, "tick %d: the page's frame equals vantre-capture's (%d pixels differ)"
          % (tick, differing))


def shown_frame_is_captured(browser, capture_tool, data, what):
    """The canvas holds vantre-capture's frame of a tick of the moment it was read."""
    before = browser.evaluate("vantre.ticks()")
    page = canvas_frame(browser)
    after = browser.evaluate("vantre.ticks()")
    first, last = max(before - 3, 0), after
    with tempfile.TemporaryDirectory() as frames:
        subprocess.run([capture_tool, "--data", data, "--frames", "%d..%d" % (first, last),
                        "--out", os.path.join(frames, "range")], check=True,
                       stdout=subprocess.DEVNULL)
        matches = [tick for tick in range(first, last + 1)
                   if Image.open(os.path.join(frames, "range", "frame-%06d.png" % tick))
                   .convert("RGB").tobytes() == page]
    check(bool(matches), "%s: the canvas shows vantre-capture's frame of a tick from %d to %d"
          % (what, first, last))


def rendered_music(render_tool, data):
    """The music as vantre-render-music writes it (the native libxmp at the sound system's
    settings): left and right 16-bit samples of the song's two passes, loop start and end."""
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "music.wav")
        loop = subprocess.run([render_tool, os.path.join(data, "people2.xm"), path], check=True,
                              capture_output=True, text=True).stdout.split()
        with wave.open(path) as wav:
            frames = wav.readframes(wav.getnframes())
    return array.array("h", frames), int(loop[0]), int(loop[1])


def worklet_samples(browser, start, count, timeout):
    """The song's sample frames start to start + count as the worklet played them, once there."""
    encoded = browser.wait_for("vantre.recorded(%d, %d)" % (start, count), timeout=timeout)
    return array.array("h", base64.b64decode(encoded))


def check_music(browser, render, name, start, count, expected_start, timeout, percent=100):
    """The worklet's frames from `start` equal the native render's from `expected_start`, at
    the volume `percent` as the native output scales (whole samples, toward zero)."""
    played = worklet_samples(browser, start, count, timeout)
    expected = [int(v * percent / 100)
                for v in render[expected_start * 2:(expected_start + count) * 2]]
    differing = sum(1 for a, b in zip(played, expected) if a != b)
    check(len(played) == len(expected) == count * 2 and differing == 0,
          "%s: the worklet's %.1f s equal the native render sample for sample (%d of %d differ)"
          % (name, count / MUSIC_RATE, differing, len(expected)))


def check_show_starts(browser):
    """A click on the ready page starts the show: the text screen's report, then mode 13h."""
    browser.click(400, 300)
    browser.wait_for("document.getElementById('screen').classList.contains('graphics')",
                     timeout=30)
    lines = transcript(browser)
    check(tuple(lines) == REPORT_LINES, "the text screen holds the banner and the report "
          "lines %s" % lines)


def check_show_ends(browser, lit, pressed):
    """After Esc, pressed at `pressed` (time.monotonic) on a picture of brightness `lit`: the
    fade to black over 256 refreshes, the farewell line on the text screen, its length the
    program's exit code."""
    samples = []
    while browser.evaluate("vantre.state") != "ended" and time.monotonic() - pressed < 30:
        samples.append(brightness(browser))
        time.sleep(0.2)
    faded_for = time.monotonic() - pressed
    check(browser.evaluate("vantre.state") == "ended", "Esc ends the show")
    check(faded_for > FADE_SECONDS * 0.9, "the fade lasts %.1f s (256 refreshes: %.1f s)"
          % (faded_for, FADE_SECONDS))
    # The first sample may still show the frame of the turn that read Esc.
    check(len(samples) > 5 and samples[-1] < 1 and samples[1] < lit and
          all(b <= a for a, b in zip(samples[1:], samples[2:])),
          "the picture darkens steadily to black: %s" % [round(b, 1) for b in [lit] + samples])
    check(browser.evaluate("vantre.exitCode") == len(FAREWELL) + 1,
          "the program returns the farewell line's length")
    check(not browser.evaluate("document.getElementById('screen').classList.contains('graphics')"),
          "the text screen is back")
    check(transcript(browser)[-1] == FAREWELL, "the farewell line comes last")


def check_fullscreen(browser):
    """F11 shows the stage fullscreen, the screen at 4:3 in its middle, as large as fits."""
    browser.press_key("F11", "F11", 122)
    place = browser.wait_for(
        "document.fullscreenElement && (box => [document.fullscreenElement.id, screen.width, "
        "screen.height, box.left, box.top, box.width, box.height])"
        "(document.getElementById('screen').getBoundingClientRect())", timeout=10)
    name, width, height, left, top, box_width, box_height = place
    check(name == "stage" and abs(box_width * 3 - box_height * 4) <= 4 and
          (abs(box_width - width) <= 1 or abs(box_height - height) <= 1) and
          abs(2 * left + box_width - width) <= 1 and abs(2 * top + box_height - height) <= 1,
          "F11 shows the screen fullscreen at 4:3 in the middle of the %dx%d screen: %s"
          % (width, height, [round(v, 1) for v in place[3:]]))


def check_escape_in_fullscreen(browser):
    """Esc in fullscreen leaves fullscreen and ends the show, as in the native window."""
    lit = brightness(browser)
    browser.press_key("Escape", "Escape", 27)
    pressed = time.monotonic()
    check(browser.wait_for("!document.fullscreenElement", timeout=10),
          "Esc in fullscreen leaves fullscreen")
    check_show_ends(browser, lit, pressed)


def check_silent_show(browser, name):
    """On a page opened to run silent, a key starts the show and the page's own clock drives
    it; Esc ends it with the farewell line, and a key then offers the show again."""
    browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60)
    browser.press_key("x", "KeyX", 88)
    browser.wait_for("document.getElementById('screen').classList.contains('graphics')",
                     timeout=30)
    check(browser.evaluate("vantre.sound") is False, "%s the show runs silent" % name)
    first = browser.evaluate("vantre.ticks()")
    time.sleep(3)
    ticks = browser.evaluate("vantre.ticks()") - first
    check(abs(ticks / (3 * TICK_HZ) - 1) < 0.1, "%s the show ticks: %d in 3 s" % (name, ticks))
    browser.press_key("Escape", "Escape", 27)
    browser.wait_for("vantre.state === 'ended'", timeout=30)
    check(transcript(browser)[-1] == FAREWELL, "%s the show ends with the farewell line" % name)
    browser.press_key("x", "KeyX", 88)
    browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60)
    check(browser.evaluate("document.getElementById('hint').textContent").startswith(
        "Click or press a key to start the show."), "after the farewell a key offers the show "
          "again")
    check(not browser.problems(), "no console errors %s %s" % (name, browser.problems()))
