#!/usr/bin/env python3
"""What the browser build's show costs in Debian's headless Chromium, for one or more builds of
the page side by side: the CPU of the browser's processes (renderer, GPU, audio utility) over
SECONDS of the running show as a share of one core, with sound and without, in ROUNDS rounds
that take the sites in turn, so that each figure is a median over the same minutes of the
machine. Beside it: the tick rate, the page's messages and timers a second, the renderer's PSS
at the end, the bytes the page transfers and the time from opening it to "ready to click".
Each later site is then given as a share of the first one's CPU.

Usage: page-cpu.py [--seconds S] [--rounds N] SITE [SITE...]   (defaults: 20 s, 3 rounds)"""
import argparse
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../tests/web"))
import chromium  # noqa: E402
from page_checks import Server  # noqa: E402

# Counts what the page's own script posts and sets, from before the page's script runs.
COUNTERS = """
window.benchCounts = { posts: 0, timers: 0 };
const post = MessagePort.prototype.postMessage;
MessagePort.prototype.postMessage = function () {
  ++benchCounts.posts;
  return post.apply(this, arguments);
};
const setTimer = window.setTimeout;
window.setTimeout = function () { ++benchCounts.timers; return setTimer.apply(this, arguments); };
"""


def renderer_pss_kib(browser):
    """The PSS of the browser's renderer processes, in KiB."""
    total = 0
    for pid in chromium._descendants(browser.process.pid):
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                if b"--type=renderer" not in f.read():
                    continue
            with open("/proc/%d/smaps_rollup" % pid) as f:
                total += sum(int(line.split()[1]) for line in f if line.startswith("Pss:"))
        except OSError:
            continue
    return total


def measure(site, seconds, sound):
    """One run of the show: its figures."""
    server = Server(site)
    browser = chromium.Chromium()
    try:
        browser.open_page(server.url + ("index.html" if sound else "index.html?sound=0"),
                          COUNTERS)
        opened = time.monotonic()
        browser.wait_for("window.vantre && vantre.state === 'ready'", timeout=60, interval=0.01)
        ready_ms = 1000 * (time.monotonic() - opened)
        transfer = browser.evaluate(
            "performance.getEntriesByType('navigation').concat("
            "performance.getEntriesByType('resource')).reduce((n, e) => n + e.transferSize, 0)")
        browser.click(400, 300)
        browser.wait_for("document.getElementById('screen').classList.contains('graphics')")
        time.sleep(2)
        state = "[vantre.ticks(), benchCounts.posts, benchCounts.timers]"
        cpu_before, before, start = browser.process_cpu_seconds(), browser.evaluate(state), \
            time.monotonic()
        time.sleep(seconds)
        cpu_after, after, end = browser.process_cpu_seconds(), browser.evaluate(state), \
            time.monotonic()
        wall = end - start
        figures = {kind: 100 * (used - cpu_before.get(kind, 0.0)) / wall
                   for kind, used in cpu_after.items() if kind != "zygote"}
        figures["all"] = sum(figures.values())
        figures["ticks/s"], figures["posts/s"], figures["timers/s"] = (
            (b - a) / wall for a, b in zip(before, after))
        figures["renderer PSS MiB"] = renderer_pss_kib(browser) / 1024
        figures["transfer KB"] = transfer / 1000
        figures["ready ms"] = ready_ms
        if bool(browser.evaluate("vantre.sound")) != sound:
            sys.exit("%s: the show did not run %s sound" % (site, "with" if sound else "without"))
        return figures
    finally:
        browser.close()
        server.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("sites", nargs="+")
    args = parser.parse_args()
    runs = {}
    for round_number in range(args.rounds):
        for sound in (True, False):
            for site in args.sites:
                figures = measure(site, args.seconds, sound)
                runs.setdefault((site, sound), []).append(figures)
                print("round %d, %s, %s sound: %.1f%% of a core" % (
                    round_number + 1, site, "with" if sound else "without", figures["all"]),
                    flush=True)
    for sound in (True, False):
        print("\nmedians of %d runs of %.0f s, %s sound:" % (
            args.rounds, args.seconds, "with" if sound else "without"))
        base = None
        for site in args.sites:
            figures = runs[(site, sound)]
            medians = {key: statistics.median(run.get(key, 0.0) for run in figures)
                       for key in figures[0]}
            base = base or medians["all"]
            print("  %s: %s; %.2f of the first" % (site, ", ".join(
                "%s %.1f" % (key, value) for key, value in medians.items()),
                medians["all"] / base))


if __name__ == "__main__":
    main()
