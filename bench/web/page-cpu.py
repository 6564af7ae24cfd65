#!/usr/bin/env python3
"""CPU use of the browser build's show in Debian's headless Chromium: the renderer and GPU
processes' CPU time over SECONDS (default 30) of the running show, as a share of one core, beside
the tick rate. Usage: page-cpu.py SITE [SECONDS] [sound|nosound]"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/web"))
import chromium  # noqa: E402
from page_test import Server  # noqa: E402


def main():
    if len(sys.argv) not in (2, 3, 4):
        sys.exit(__doc__)
    site = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    sound = len(sys.argv) < 4 or sys.argv[3] != "nosound"
    server = Server(site)
    browser = chromium.Chromium()
    try:
        browser.open_page(server.url + ("index.html" if sound else "index.html?sound=0"))
        browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60)
        browser.click(400, 300)
        browser.wait_for("document.getElementById('screen').classList.contains('graphics')")
        time.sleep(2)
        before, tick_before, start = (browser.process_cpu_seconds(),
                                      browser.evaluate("vantre.ticks()"), time.monotonic())
        time.sleep(seconds)
        after, tick_after, end = (browser.process_cpu_seconds(),
                                  browser.evaluate("vantre.ticks()"), time.monotonic())
        wall = end - start
        print("show with%s sound over %.1f s, %.3f ticks a second" %
              ("" if browser.evaluate("vantre.sound") else "out", wall,
               (tick_after - tick_before) / wall))
        for kind in sorted(after):
            used = after[kind] - before.get(kind, 0.0)
            print("%-10s %5.1f%% of a core" % (kind, 100 * used / wall))
        total = sum(after.values()) - sum(before.values())
        print("%-10s %5.1f%% of a core" % ("all", 100 * total / wall))
    finally:
        browser.close()
        server.stop()


if __name__ == "__main__":
    main()
