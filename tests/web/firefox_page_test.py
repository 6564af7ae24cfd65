#!/usr/bin/env python3
"""The browser build in Debian's headless Firefox ESR, driven through Marionette and playing
through a null sink of its own PulseAudio, the site served from 127.0.0.1: the frames of the
page's capture mode and of the live show against vantre-capture's, the start after a click,
the music the page's audio worklet plays (from the start and after a seek key) against the
native libxmp render, fullscreen at 4:3 on Firefox's wide headless screen, Esc in it with the
fade and farewell line, the show without Web Audio and with no sound server as "No Sound", and
a clean console.
Usage: firefox_page_test.py SITE VANTRE_CAPTURE DATA [SCREENSHOT_DIR]"""
import concurrent.futures
import os
import tempfile
import time

from firefox import Firefox
from page_checks import (MUSIC_RATE, Server, arguments, capture_frames, check,
                         check_captured_frame, check_escape_in_fullscreen, check_fullscreen,
                         check_music, check_show_starts, check_silent_show, exit_on_failures,
                         render_tool_beside, rendered_music, shown_frame_is_captured)
from sound_server import NullSink

CAPTURE_TICKS = (0, 1436, 2100)
MUSIC_SECONDS = 5
# Firefox's own output to PulseAudio alone, so that no other sound system stands in for the
# test's sound server.
SOUND_PREFS = {"media.cubeb.backend": "pulse"}


def test_capture(browser, server, capture_tool, data):
    with tempfile.TemporaryDirectory() as frames:
        paths = capture_frames(capture_tool, data, CAPTURE_TICKS, frames)
        for tick in CAPTURE_TICKS:
            check_captured_frame(browser, server.url, tick, paths[tick])


def screenshot(browser, shots, name):
    if shots:
        browser.screenshot(os.path.join(shots, name))


def test_show(browser, server, capture_tool, data, shots):
    render, _, _ = rendered_music(render_tool_beside(capture_tool), data)
    opened = time.monotonic()
    browser.open_page(server.url + "index.html?test-audio=1")
    browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60, interval=0.01)
    check(True, "the page is ready to click %.2f s after it was asked for"
          % (time.monotonic() - opened))
    screenshot(browser, shots, "before.png")

    check_show_starts(browser)
    check(browser.evaluate("vantre.sound") is True, "the show plays its music")
    check_music(browser, render, "the first %d s" % MUSIC_SECONDS, 0, MUSIC_SECONDS * MUSIC_RATE,
                0, timeout=MUSIC_SECONDS + 15)
    screenshot(browser, shots, "during.png")
    shown_frame_is_captured(browser, capture_tool, data, "during the show")

    # A seek key moves the worklet's player to the tick's sample, which goes on as the render.
    seeks = browser.evaluate("vantre.seeks()")
    browser.press_key("ArrowRight")
    frame = browser.wait_for("vantre.seeks() > %d && vantre.recordedFrom()" % seeks, timeout=10)
    check_music(browser, render, "after a seek key", frame, MUSIC_RATE, frame, timeout=10)

    check_fullscreen(browser)
    screenshot(browser, shots, "fullscreen.png")
    check_escape_in_fullscreen(browser)
    screenshot(browser, shots, "after.png")
    check(not browser.problems(), "no console errors in the show %s" % browser.problems())


def start_browsers(settings):
    """A Firefox for each (prefs, environment), started side by side: each takes seconds to
    start, and waits idle on a blank page until its turn."""
    with concurrent.futures.ThreadPoolExecutor(len(settings)) as pool:
        starting = [pool.submit(Firefox, prefs=prefs, environment=environment)
                    for prefs, environment in settings]
    started = [future.result() for future in starting if not future.exception()]
    for future in starting:
        if future.exception():
            for browser in started:
                browser.close()
            raise future.exception()
    return started


def main():
    site, capture_tool, data, shots = arguments(__doc__)
    began = time.monotonic()
    server = Server(site)
    sink = NullSink()
    nowhere = tempfile.TemporaryDirectory()
    # The ways Firefox comes to run the page silent: with Web Audio switched off (and so
    # AudioWorklet), and with no sound server to play through, where the audio context stays
    # suspended.
    silent = (("without Web Audio", {**SOUND_PREFS, "dom.webaudio.enabled": False},
               sink.environment),
              ("with sound refused", SOUND_PREFS,
               {"PULSE_SERVER": "unix:" + os.path.join(nowhere.name, "native")}))
    try:
        browsers = start_browsers([(SOUND_PREFS, sink.environment)] +
                                  [(prefs, environment) for _, prefs, environment in silent])
        try:
            test_capture(browsers[0], server, capture_tool, data)
            test_show(browsers[0], server, capture_tool, data, shots)
            for (name, _, _), browser in zip(silent, browsers[1:]):
                browser.open_page(server.url + "index.html")
                check_silent_show(browser, name)
        finally:
            for browser in browsers:
                browser.close()
    finally:
        nowhere.cleanup()
        sink.stop()
        server.stop()
    print("Firefox's page test took %.1f s" % (time.monotonic() - began))
    exit_on_failures()


if __name__ == "__main__":
    main()
