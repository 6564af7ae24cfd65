"""What the page tests' browser drivers share: their error, waiting on the page, and ending
the processes they start."""
import subprocess
import time


class BrowserError(Exception):
    pass


class Driver:
    """A browser that evaluates script expressions on its page (`evaluate`)."""

    def wait_for(self, expression, timeout=60, interval=0.1):
        """The first true value of `expression`, polled every `interval` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError("timed out waiting for " + expression)
            time.sleep(interval)


def wait_or_kill(process, timeout):
    """Waits `timeout` seconds for `process` to end as it was asked to, then kills it."""
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
