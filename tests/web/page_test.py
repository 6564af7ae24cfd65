#!/usr/bin/env python3
"""The browser build in Debian's headless Chromium, served from 127.0.0.1 by a static server:
the frames of the page's capture mode against vantre-capture's, the live show's text screen,
tick rate, the music the page's audio worklet plays against the native libxmp render, Esc with
its fade and farewell line, offline running, the page's size and a clean console. Usage: page_test.py SITE VANTRE_CAPTURE DATA [SCREENSHOT_DIR]"""
import base64
import math
import os
import re
import tempfile
import time

from PIL import Image

import chromium
from page_checks import (FAREWELL, MUSIC_RATE, TICK_HZ, Server, arguments, capture_frames,
                         check, check_captured_frame, check_escape_in_fullscreen,
                         check_fullscreen, check_music, check_show_starts, check_silent_show,
                         exit_on_failures, render_tool_beside, rendered_music,
                         shown_frame_is_captured, transcript)

CAPTURE_TICKS = (0, 300, 900, 1000, 1436, 2100)
RATE_SECONDS = 20
MAX_PAGE_BYTES = 1200 * 1000


def check_canvas_on_screen(browser, path, work):
    """The canvas is drawn at its own size in device pixels, and the compositor shows its
    pixels as they are: the screen where it lies equals them. Each screen pixel of the frame
    at `path` (vantre-capture's) is a block there whose middle pixel is its colour."""
    # The browser puts the box's edges on the nearest device pixels, halves rounded up.
    left, top, right, bottom = (math.floor(v + 0.5) for v in browser.evaluate(
        "(r => [r.left, r.top, r.right, r.bottom].map((v) => v * devicePixelRatio))"
        "(document.getElementById('view').getBoundingClientRect())"))
    width, height = right - left, bottom - top
    # The page learns the canvas's size once the browser has laid it out, a frame later.
    try:
        browser.wait_for("(s => s && s[0] === %d && s[1] === %d)(vantre.viewSize())"
                         % (width, height), timeout=5)
    except chromium.BrowserError:
        pass
    size = browser.evaluate("vantre.viewSize()")
    check(size == [width, height], "the canvas is %s, as large as it shows in device pixels, "
          "%dx%d" % (size and "%dx%d" % tuple(size), width, height))
    if size != [width, height]:
        return
    shot = os.path.join(work, "screen.png")
    browser.screenshot(shot)
    shown = Image.open(shot).convert("RGB").crop((left, top, left + width, top + height))
    drawn = Image.frombytes("RGBA", (width, height),
                            base64.b64decode(browser.evaluate("vantre.viewPixels()"))).convert("RGB")
    differing = sum(1 for a, b in zip(shown.getdata(), drawn.getdata()) if a != b)
    check(shown.size == drawn.size and differing == 0,
          "the screen shows the canvas's pixels as they are (%d of %d differ)"
          % (differing, width * height))
    frame = Image.open(path).convert("RGB")
    differing = sum(1 for y in range(200) for x in range(320)
                    if drawn.getpixel(((2 * x + 1) * width // 640, (2 * y + 1) * height // 400))
                    != frame.getpixel((x, y)))
    check(differing == 0, "the middle of each screen pixel's block shows its colour (%d of "
          "64000 differ)" % differing)


def test_capture(site, capture_tool, data):
    with tempfile.TemporaryDirectory() as frames:
        paths = capture_frames(capture_tool, data, CAPTURE_TICKS, frames)
        server = Server(site)
        browser = chromium.Chromium()
        try:
            for tick in CAPTURE_TICKS:
                check_captured_frame(browser, server.url, tick, paths[tick])
                check_canvas_on_screen(browser, paths[tick], frames)
                browser.call("Page.close")
            browser.open_page(server.url + "index.html?tick=12x")
            browser.wait_for("window.vantre && vantre.state === 'refused'", timeout=60)
            check(transcript(browser) == ['?tick= takes a tick 0 to 10000 (the first 142 s of '
                                          'the show), not "12x".'],
                  "a tick that is not a number is refused in one line")
            browser.call("Page.close")
            # A tick beyond the bound is answered at once, as soon as the program is there.
            opened = time.monotonic()
            browser.open_page(server.url + "index.html?tick=2147483647")
            browser.wait_for("window.vantre && vantre.state !== 'loading'", timeout=60,
                             interval=0.01)
            answered = time.monotonic() - opened
            check(browser.evaluate("vantre.state") == "refused" and answered < 1,
                  "?tick=2147483647 is refused in %.2f s, within 1 s" % answered)
            check(browser.evaluate("document.getElementById('hint').textContent") == "",
                  "\"Loading...\" is gone from the refusal")
            browser.call("Page.close")
            opened = time.monotonic()
            browser.open_page(server.url + "index.html?tick=10000")
            browser.wait_for("window.vantre && vantre.state === 'captured'", timeout=60,
                             interval=0.01)
            check(True, "the latest tick composed is shown %.2f s after the page opened"
                  % (time.monotonic() - opened))
            check(browser.evaluate("document.getElementById('hint').textContent") == "",
                  "\"Loading...\" is gone from the frame")
            browser.call("Page.close")
            check(not browser.problems(), "no console errors in capture mode %s"
                  % browser.problems())
        finally:
            browser.close()
        # On a screen of 1.5 device pixels to a CSS pixel the box's edges fall between pixels.
        browser = chromium.Chromium(scale=1.5)
        try:
            tick = CAPTURE_TICKS[-1]
            check_captured_frame(browser, server.url, tick, paths[tick])
            check_canvas_on_screen(browser, paths[tick], frames)
        finally:
            browser.close()
            server.stop()


def check_seeks(browser, render, loop_start, loop_end):
    """After a seek the music goes on as the render from the start does at that sample, ahead
    and back; past the song's end it loops from the restart point for ever."""
    cases = (("a seek to an odd sample", 2646001, 3, 2646001),
             ("a seek to the song's end, where it loops", loop_end, 10, loop_start),
             ("a seek into the second pass", loop_end + 1234567, 3, loop_start + 1234567),
             # Back from there the player goes on from one parked at every 20 s it has played.
             ("a seek back to a parked player's sample", 20 * MUSIC_RATE, 1, 20 * MUSIC_RATE),
             ("a seek back to the sample before it", 20 * MUSIC_RATE - 1, 1, 20 * MUSIC_RATE - 1),
             ("a seek back between two", 50 * MUSIC_RATE + 7, 1, 50 * MUSIC_RATE + 7))
    for name, frame, seconds, expected in cases:
        browser.evaluate("vantre.seekMusic(%d)" % frame)
        check_music(browser, render, name, frame, seconds * MUSIC_RATE, expected,
                    timeout=seconds + 10)
    # The show's own seek (a key) moves the music to its tick's sample, exactly.
    seeks = browser.evaluate("vantre.seeks()")
    browser.press_key("ArrowRight", "ArrowRight", 39)
    frame = browser.wait_for("vantre.seeks() > %d && vantre.recordedFrom()" % seeks, timeout=10)
    tick = browser.wait_for("(m => m && Number(m[1]))(document.getElementById('osd')"
                            ".textContent.match(/tick ([0-9]+)/))", timeout=10)
    # The note names the tick shown, which may trail the one sought by a refresh.
    check(abs(frame / MUSIC_RATE - tick / TICK_HZ) < 2 / TICK_HZ,
          "a seek key moves the music to its tick: frame %d, tick %d" % (frame, tick))
    check_music(browser, render, "after a seek key", frame, MUSIC_RATE, frame, timeout=10)
    # The volume keys act on the player's samples; a seek marks where the new volume holds.
    for key, code, key_code, percent in (("F9", "F9", 120, 90), ("m", "KeyM", 77, 0),
                                         ("m", "KeyM", 77, 90), ("F10", "F10", 121, 100)):
        browser.press_key(key, code, key_code)
        frame = 3000017 + percent
        browser.evaluate("vantre.seekMusic(%d)" % frame)
        check_music(browser, render, "at volume %d%%" % percent, frame, MUSIC_RATE // 2, frame,
                    timeout=10, percent=percent)


def check_on_screen_display(browser, shots):
    """F1 and ? show and hide the key help over the canvas, the program's list of the page's
    keys, and the show goes on under it; a note shows at the top left for 2 s."""
    browser.press_key("F1", "F1", 112)
    keys = browser.wait_for(
        "!document.getElementById('help').hidden && [...document.querySelectorAll("
        "'#help-keys tr')].map((row) => row.cells[0].textContent)", timeout=5)
    check(keys == ["Esc", "F1, ?", "F11, a double click", "Left, Right", "Down, Up, PgDn, PgUp",
                   "Home", "F8, m", "F9, F10, 9, 0", "q"], "F1 shows the page's keys: %s" % keys)
    first = browser.evaluate("vantre.ticks()")
    time.sleep(0.5)
    check(browser.evaluate("vantre.ticks()") > first, "the show goes on under the key help")
    browser.evaluate("vantre.osd.note('volume 90%')")
    if shots:
        browser.screenshot(os.path.join(shots, "help.png"))
    browser.press_key("?", "Slash", 191)
    browser.wait_for("document.getElementById('help').hidden", timeout=5)
    check(browser.evaluate("document.getElementById('osd').textContent") == "volume 90%",
          "a note shows on the screen")
    time.sleep(2.2)
    check(browser.evaluate("document.getElementById('osd').textContent") == "",
          "the note is gone after 2 s")


def test_show(site, shots, render_tool, data):
    server = Server(site)
    browser = chromium.Chromium()
    try:
        browser.open_page(server.url + "index.html?test-audio=1")
        browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60)
        size = browser.evaluate(
            "performance.getEntriesByType('navigation').concat("
            "performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0)")
        check(0 < size <= MAX_PAGE_BYTES, "the page transfers %d bytes, at most %d"
              % (size, MAX_PAGE_BYTES))
        server.stop()  # from here on the page runs offline
        render, loop_start, loop_end = rendered_music(render_tool, data)
        if shots:
            browser.screenshot(os.path.join(shots, "before.png"))

        check_show_starts(browser)
        check(browser.evaluate("vantre.sound") is True, "the show plays its music")
        check_music(browser, render, "the first 10 s", 0, 10 * MUSIC_RATE, 0, timeout=20)

        # The ticks follow the audio clock, which starts haltingly while the output opens.
        time.sleep(2)
        first_tick, first_time = browser.evaluate("vantre.ticks()"), time.monotonic()
        time.sleep(RATE_SECONDS)
        last_tick, last_time = browser.evaluate("vantre.ticks()"), time.monotonic()
        rate = (last_tick - first_tick) / (last_time - first_time)
        check(abs(rate / TICK_HZ - 1) < 0.01, "the show ticks at %.3f Hz, within 1%% of %.3f Hz"
              % (rate, TICK_HZ))
        if shots:
            browser.screenshot(os.path.join(shots, "during.png"))
        check_seeks(browser, render, loop_start, loop_end)

        check_on_screen_display(browser, shots)

        check_fullscreen(browser)
        if shots:
            browser.screenshot(os.path.join(shots, "fullscreen.png"))
        browser.press_key("F11", "F11", 122)
        browser.wait_for("!document.fullscreenElement", timeout=10)
        check(browser.evaluate("vantre.state") == "running", "F11 back leaves the show running")

        browser.press_key("F11", "F11", 122)
        browser.wait_for("!!document.fullscreenElement", timeout=10)
        check_escape_in_fullscreen(browser)
        if shots:
            browser.screenshot(os.path.join(shots, "after.png"))
        check(not browser.problems(), "no console errors in the show %s" % browser.problems())
    finally:
        browser.close()


def osd_tick(browser):
    text = browser.evaluate("document.getElementById('osd').textContent")
    found = re.search(r"([0-9]+):([0-9]{2}) tick ([0-9]+)", text)
    return (int(found.group(1)) * 60 + int(found.group(2)), int(found.group(3))) if found else None


def test_seeking(site, capture_tool, data):
    """#t= and #tick= open the show at their moment once it starts; the seek keys move it, and
    the note names the place."""
    server = Server(site)
    browser = chromium.Chromium()
    try:
        # At 130 s tick 9111 is on screen, which began 2 ms before: at 2:09.
        for address, place in (("#tick=5000", (71, 5000)), ("#t=130", (129, 9111))):
            browser.open_page(server.url + "index.html" + address)
            browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60)
            browser.click(400, 300)
            browser.wait_for("document.getElementById('osd').textContent.includes('tick')",
                             timeout=30)
            check(osd_tick(browser) == place, "%s opens the show at %s: %s"
                  % (address, place, osd_tick(browser)))
            ticks = browser.evaluate("vantre.ticks()")
            check(place[1] < ticks < place[1] + 3 * TICK_HZ,
                  "%s: the show goes on from there (tick %d)" % (address, ticks))
            shown_frame_is_captured(browser, capture_tool, data, address)
            browser.call("Page.close")

        browser.open_page(server.url + "index.html#t=later")
        browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60)
        browser.click(400, 300)
        browser.wait_for("document.getElementById('screen').classList.contains('graphics')",
                         timeout=30)
        check("#t=SECONDS or #tick=N" in browser.evaluate(
            "document.getElementById('osd').textContent"), "a bad place is named in the note")
        time.sleep(1)
        for key, code, number, step in (("ArrowRight", "ArrowRight", 39, 350),
                                        ("PageUp", "PageUp", 33, 4205),
                                        ("ArrowLeft", "ArrowLeft", 37, -350),
                                        ("ArrowDown", "ArrowDown", 40, -4205)):
            before = browser.evaluate("vantre.ticks()") - 1
            browser.press_key(key, code, number)
            browser.wait_for("document.getElementById('osd').textContent.includes('tick')",
                             timeout=10)
            time.sleep(0.3)
            place = osd_tick(browser)
            check(place is not None and abs(place[1] - max(before + step, 0)) <= 10,
                  "%s moves the show by %d ticks: from %d to %s" % (key, step, before, place))
            shown_frame_is_captured(browser, capture_tool, data, key)
        browser.press_key("Home", "Home", 36)
        time.sleep(0.3)
        check(osd_tick(browser) == (0, 0), "Home goes to the first tick: %s" % (osd_tick(browser),))
        browser.press_key("q", "KeyQ", 81)
        browser.wait_for("vantre.state === 'ended'", timeout=30)
        check(transcript(browser)[-1] == FAREWELL, "q ends the show as Esc does")
        check(not browser.problems(), "no console errors while seeking %s" % browser.problems())
    finally:
        browser.close()
        server.stop()


# The ways a page comes to run silent: the viewer's choice, a browser without AudioWorklet, and
# one whose audio context never starts.
SILENT_CASES = (("without sound", "?sound=0", None),
                ("without AudioWorklet", "", "delete window.AudioWorkletNode;"),
                ("with sound refused", "",
                 "AudioContext.prototype.resume = function () { return this.suspend(); };"))


def test_silent_show(site, name, query, before):
    """Without sound a key starts the show and the page's own clock drives it."""
    server = Server(site)
    browser = chromium.Chromium()
    try:
        browser.open_page(server.url + "index.html" + query, before)
        check_silent_show(browser, name)
    finally:
        browser.close()
        server.stop()


def test_missing_files(site):
    """Each file the page needs, missing: one line on the page names it and the reason."""
    for missing in ("vantre.wasm", "vantre.js", "vantre.data", "page.js"):
        with tempfile.TemporaryDirectory() as copy:
            for name in os.listdir(site):
                if name != missing:
                    os.symlink(os.path.join(os.path.abspath(site), name), os.path.join(copy, name))
            server = Server(copy)
            browser = chromium.Chromium()
            try:
                browser.open_page(server.url + "index.html")
                line = browser.wait_for(
                    "(h => h && h.textContent.includes('could not be loaded') && h.textContent)"
                    "(document.getElementById('hint'))", timeout=30)
                check(line and line.startswith(missing + " could not be loaded: ") and
                      (missing == "page.js" or "404" in line),
                      "without %s the page says so: %s" % (missing, line))
            except Exception as error:  # the line never came
                check(False, "without %s the page says so (%s)" % (missing, error))
            finally:
                browser.close()
                server.stop()


def start_show(browser, url):
    browser.open_page(url)
    browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60)
    browser.click(400, 300)
    browser.wait_for("vantre.state === 'running' && vantre.sound", timeout=30)


def test_volume_remembered(site):
    """The volume keys by the program's rule, the music's gain following them, the level and
    the mute remembered in the browser's storage from one visit to the next; what the storage
    holds that is no volume counts as nothing remembered."""
    server = Server(site)
    browser = chromium.Chromium()
    stored = "localStorage.getItem('vantre.volume')"
    gain = "vantre.musicGain()"
    try:
        start_show(browser, server.url + "index.html")
        check(browser.evaluate("vantre.volume()") == 100 and browser.evaluate(gain) == 1,
              "the first visit plays at 100%")
        steps = [("F9", "F9", 120, 90), ("9", "Digit9", 57, 80), ("m", "KeyM", 77, 0),
                 ("F10", "F10", 121, 90), ("0", "Digit0", 48, 100), ("0", "Digit0", 48, 100),
                 ("F9", "F9", 120, 90), ("F8", "F8", 119, 0)]
        heard = []
        for key, code, key_code, _ in steps:
            browser.press_key(key, code, key_code)
            heard.append((browser.evaluate("vantre.volume()"), round(browser.evaluate(gain), 3)))
        check(heard == [(percent, percent / 100) for *_, percent in steps],
              "the volume keys step by 10%%, a mute keeps the level: %s" % heard)
        check(browser.evaluate("document.getElementById('osd').textContent") == "muted",
              "the note says the volume")
        check(browser.evaluate(stored) == '{"level":90,"muted":true}',
              "the level and the mute are stored: %s" % browser.evaluate(stored))

        start_show(browser, server.url + "index.html")
        check(browser.evaluate("vantre.volume()") == 0 and browser.evaluate(gain) == 0,
              "the next visit starts muted")
        browser.press_key("m", "KeyM", 77)
        check(browser.evaluate("vantre.volume()") == 90, "and unmutes to the level kept")

        for junk in ("{", '{"level": "loud"}', "[]", "null"):
            browser.evaluate("localStorage.setItem('vantre.volume', %r)" % junk)
            start_show(browser, server.url + "index.html")
            check(browser.evaluate("vantre.volume()") == 100,
                  "a stored %s counts as no volume" % junk)
        check(not browser.problems(), "no console errors with the volume %s" % browser.problems())
    finally:
        browser.close()
        server.stop()


def main():
    site, capture_tool, data, shots = arguments(__doc__)
    test_capture(site, capture_tool, data)
    test_show(site, shots, render_tool_beside(capture_tool), data)
    test_seeking(site, capture_tool, data)
    for case in SILENT_CASES:
        test_silent_show(site, *case)
    test_missing_files(site)
    test_volume_remembered(site)
    exit_on_failures()


if __name__ == "__main__":
    main()
