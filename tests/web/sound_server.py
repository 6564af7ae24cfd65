"""A sound server of the test's own for a browser that plays through PulseAudio: Debian's
pulseaudio with a null sink, which takes the samples at the output's pace and plays them
nowhere, on a socket in a temporary folder, removed when it stops."""
import os
import shutil
import subprocess
import tempfile
import time

from driver import BrowserError, wait_or_kill


class NullSink:
    def __init__(self, rate=44100):
        self.folder = tempfile.mkdtemp(prefix="vantre-pulse-")
        socket = os.path.join(self.folder, "native")
        # Its own home and runtime folder: nothing of the user's PulseAudio is read or written.
        env = dict(os.environ, HOME=self.folder, XDG_RUNTIME_DIR=self.folder,
                   XDG_CONFIG_HOME=self.folder)
        self.process = subprocess.Popen(
            ["pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no",
             "--log-target=stderr", "-L", "module-null-sink sink_name=vantre rate=%d" % rate,
             "-L", "module-native-protocol-unix auth-anonymous=1 socket=" + socket],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=env)
        self.environment = {"PULSE_SERVER": "unix:" + socket}
        deadline = time.monotonic() + 20
        while not os.path.exists(socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise BrowserError("pulseaudio did not start its null sink")
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            wait_or_kill(self.process, timeout=10)
        shutil.rmtree(self.folder, ignore_errors=True)
