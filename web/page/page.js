// The browser host's page side: the text screen, the canvas, keys, sleeps, and the music on
// WebAudio, played by libxmp in an audio worklet, whose clock the show follows. The program
// (vantre.js) calls Module.vantreHost.
'use strict';
var Module = window.Module || {};

(function () {
  const params = new URLSearchParams(location.search);
  // ?tick=N: the frame of tick N alone, as vantre-capture composes it; N as it takes it.
  const tickText = params.get('tick');
  const captureTick = tickText !== null && /^[0-9]{1,10}$/.test(tickText) &&
    Number(tickText) <= 2147483647 ? Number(tickText) : null;
  const soundAllowed = params.get('sound') !== '0';
  // ?test-audio=1: the worklet posts back every sample it renders, for the page test.
  const testAudio = params.get('test-audio') === '1';
  const screenBox = document.getElementById('screen');
  const stage = document.getElementById('stage');  // what goes fullscreen, the screen in it
  const transcript = document.getElementById('transcript');
  const hint = document.getElementById('hint');
  const view = document.getElementById('view');
  // The canvas holds the program's picture at its own size in device pixels, opaque, so that
  // the compositor copies it as it is; drawn where it can be away from the page's own
  // rendering (an OffscreenCanvas), which then has nothing to lay out or paint for it.
  const canvas = view.transferControlToOffscreen ? view.transferControlToOffscreen() : view;
  const viewContext = canvas.getContext('2d', { alpha: false });
  let picture = null;  // an ImageData over the program's pixels on the wasm heap
  function putRows(address, width, height, top, bottom) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      top = 0;
      bottom = height;
    }
    if (!picture || picture.data.buffer !== Module.HEAPU8.buffer ||
        picture.data.byteOffset !== address || picture.width !== width ||
        picture.height !== height) {
      picture = new ImageData(
        new Uint8ClampedArray(Module.HEAPU8.buffer, address, width * height * 4), width, height);
    }
    viewContext.putImageData(picture, 0, 0, 0, top, width, bottom - top);
  }
  // The canvas's size in device pixels, exact where the browser tells it, for the program.
  const viewSize = new ResizeObserver((entries) => {
    const entry = entries[entries.length - 1];
    const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
    const scale = window.devicePixelRatio || 1;
    const width = box ? box.inlineSize : Math.round(entry.contentRect.width * scale);
    const height = box ? box.blockSize : Math.round(entry.contentRect.height * scale);
    if (width > 0 && height > 0 && Module._vantre_view_size) Module._vantre_view_size(width, height);
  });
  try {
    viewSize.observe(view, { box: 'device-pixel-content-box' });
  } catch (error) {
    viewSize.observe(view);  // a browser that measures in CSS pixels only
  }

  function base64(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return btoa(text);
  }

  const page = {
    state: 'loading',  // loading, ready, running, ended, captured, refused, failed
    exitCode: null,
    ticks: () => Module._vantre_ticks(),
    // The 320 x 200 frame last shown, red, green, blue, alpha, as base64.
    framePixels: () => {
      const address = Module._vantre_shown_pixels();
      return base64(Module.HEAPU8.subarray(address, address + 320 * 200 * 4));
    },
    // The canvas's size as last put, and its pixels, red, green, blue, alpha, as base64.
    viewSize: () => (picture ? [picture.width, picture.height] : null),
    viewPixels: () => (picture ? base64(picture.data) : null),
    sound: false,
    // Test mode: the song's sample frames `from` to `from + count` as the worklet rendered them
    // since the last seek, left and right 16-bit, as base64; null until all are there.
    recorded: (from, count) => {
      const part = recorded.find((r) => r.from <= from && from + count <= r.from + r.frames());
      if (!part) return null;
      return base64(new Uint8Array(part.samples.buffer, (from - part.from) * 4, count * 4));
    },
    // Test mode: the seeks of the music so far, and the song's frame the worklet went on from
    // at the last one, once it has.
    seeks: () => seeks,
    recordedFrom: () => (recorded.length ? recorded[0].from : null),
    // Moves the music alone to the song's sample frame `frame`.
    seekMusic: (frame) => { if (player) Module.vantreHost.seekMusic(frame); },
  };
  window.vantre = page;

  // The on-screen display over the canvas, as the native window draws it: a note for 2 s,
  // "paused" while a pause lasts, and the key help panel on F1 and ?, which pauses nothing.
  const osdBox = document.getElementById('osd');
  const helpBox = document.getElementById('help');
  const osd = {
    noteText: '',
    noteTimer: 0,
    paused: false,
    show() {
      osdBox.textContent = (this.paused ? ['paused'] : []).concat(this.noteText || []).join('\n');
    },
    // Shows `text` (its lines) for 2 s, in place of the note before.
    note(text) {
      clearTimeout(this.noteTimer);
      this.noteText = text;
      this.noteTimer = setTimeout(() => { this.noteText = ''; this.show(); }, 2000);
      this.show();
    },
    setPaused(on) {
      this.paused = !!on;
      this.show();
    },
    toggleHelp() { helpBox.hidden = !helpBox.hidden; },
  };
  page.osd = osd;
  // The help's rows: the program's list of keys, the page's own of them ("KEYS\tDOES" lines).
  function fillHelp(list) {
    const table = document.getElementById('help-keys');
    for (const line of list.split('\n').filter(Boolean)) {
      const row = table.insertRow();
      for (const text of line.split('\t')) row.insertCell().textContent = text;
    }
  }

  // A file the page needs that did not come, or came damaged: one line on the page names it
  // and the reason, in place of "Loading...".
  function loadFailed(file, reason) {
    if (page.state !== 'loading') return;
    page.state = 'failed';
    hint.textContent = file + ' could not be loaded: ' + reason + '. Reload the page to try again.';
  }
  // What the server says of `file`: null when it gives it, else the reason.
  async function missingReason(file) {
    try {
      const answer = await fetch(file, { method: 'HEAD', cache: 'no-store' });
      return answer.ok ? null : (answer.status + ' ' + answer.statusText).trim();
    } catch (error) {
      return 'the network failed (' + error.message + ')';
    }
  }
  // The program stopped while loading: the first of its files that the server does not give,
  // else the one the failure names, is the cause.
  async function loadingStopped(what) {
    if (page.state !== 'loading') return;
    const text = String(what && what.message ? what.message : what);
    for (const file of ['vantre.wasm', 'vantre.data']) {
      const reason = await missingReason(file);
      if (reason) return loadFailed(file, reason);
    }
    loadFailed(/data/i.test(text) ? 'vantre.data' : 'vantre.wasm', 'it is damaged (' + text + ')');
  }
  Module.onAbort = loadingStopped;
  window.addEventListener('error', (event) => loadingStopped(event.error || event.message));
  window.addEventListener('unhandledrejection', (event) => loadingStopped(event.reason));

  // The music's volume, by the program's rule, remembered in the browser's storage from one
  // visit to the next. Storage that is refused (a private window, a full quota) only forgets.
  const volumeKeys = { F8: 0, m: 0, F9: -1, '9': -1, F10: 1, '0': 1 };
  const volumeStore = 'vantre.volume';
  let playerVolume = null;  // the percent the worklet's player scales by, once it plays
  function applyVolume() {
    if (!player) return;
    playerVolume = Module._vantre_volume_percent();
    player.port.postMessage({ volume: playerVolume });
  }
  function restoreVolume() {
    try {
      const saved = JSON.parse(localStorage.getItem(volumeStore));
      if (saved && Number.isInteger(saved.level)) {
        Module._vantre_volume_restore(saved.level, saved.muted === true ? 1 : 0);
      }
    } catch (error) {
      console.info('No volume remembered: ' + error);
    }
  }
  function changeVolume(step) {
    Module._vantre_volume_key(step);
    applyVolume();
    osd.note(Module.UTF8ToString(Module._vantre_volume_text()));
    try {
      localStorage.setItem(volumeStore, JSON.stringify(
        { level: Module._vantre_volume_level(), muted: Module._vantre_volume_muted() === 1 }));
    } catch (error) {
      console.info('The volume is not remembered: ' + error);
    }
  }
  page.volume = () => Module._vantre_volume_percent();
  page.musicGain = () => (playerVolume === null ? null : playerVolume / 100);

  // Keys: the demo's codes, as the native window gives them; q ends the show as Esc does.
  const keys = [];
  const controlCodes = { Escape: 27, Enter: 13, Backspace: 8, Tab: 9, q: 27, Q: 27 };
  function keyCode(event) {
    if (event.key in controlCodes) return controlCodes[event.key];
    if (event.key.length === 1) {
      const code = event.key.charCodeAt(0);
      if (code >= 32 && code <= 126) return code;
    }
    return 0;
  }

  // Sleeps: a timer for the whole wait, rounded up so that it never wakes early, then a
  // single message to wake the program, so that its next timer is not nested in this one's
  // (nested timers are clamped to 4 ms). Nothing spins.
  const channel = new MessageChannel();
  let soon = [];
  channel.port1.onmessage = () => { const due = soon; soon = []; due.forEach((f) => f()); };
  function nextTask(f) { soon.push(f); channel.port2.postMessage(0); }
  function sleepUntil(deadline, wake) {
    const left = deadline - performance.now();
    if (left > 0) setTimeout(() => sleepUntil(deadline, wake), Math.ceil(left));
    else nextTask(wake);
  }

  // The music: libxmp in an audio worklet plays the module the program hands over. Its code
  // (music-player.wasm, music-worklet.js) is fetched with the page and started once the viewer
  // allows sound; without AudioWorklet (or off a secure origin) the show runs silent.
  let audio = null;
  let player = null;  // the worklet's node once its player is ready
  let audioClock = false;
  let musicProblem = '';  // why there is no music, when its player failed to load
  const recorded = [];  // test mode: { from, samples, frames() } since the last seek
  let seeks = 0;
  const playerFiles = soundAllowed && tickText === null && window.AudioWorkletNode
    ? Promise.all([fetch('music-player.wasm').then((r) => r.ok ? r.arrayBuffer() : Promise.reject(
                     new Error('music-player.wasm: ' + r.status))),
                   fetch('music-worklet.js').then((r) => r.ok ? r.text() : Promise.reject(
                     new Error('music-worklet.js: ' + r.status)))])
        .catch(async (error) => {
          console.warn('No music player: ' + error);
          for (const file of ['music-player.wasm', 'music-worklet.js']) {
            const reason = await missingReason(file);
            if (reason) musicProblem = file + ' could not be loaded: ' + reason;
          }
          musicProblem = musicProblem || 'the music player could not be loaded: ' + error.message;
          return null;
        })
    : Promise.resolve(null);
  let playerCode = null;

  function openPlayer() {
    const [wasm, script] = playerCode;
    const url = URL.createObjectURL(new Blob([script], { type: 'text/javascript' }));
    return audio.audioWorklet.addModule(url).then(() => new Promise((resolve, reject) => {
      const node = new AudioWorkletNode(audio, 'music-player', {
        numberOfInputs: 0, outputChannelCount: [2], processorOptions: { wasm: wasm.slice(0) } });
      node.port.onmessage = (event) => {
        const message = event.data;
        if (message.ready) {
          node.connect(audio.destination);
          if (testAudio) node.port.postMessage({ record: true });
          resolve(node);
        } else if (message.failed) {
          reject(new Error(message.failed));
        } else if (message.recorded) {
          if (message.since === seeks) keepRecorded(message.from, message.recorded);
        }
      };
    })).finally(() => URL.revokeObjectURL(url));
  }

  function keepRecorded(from, samples) {
    const last = recorded[recorded.length - 1];
    if (last && last.from + last.frames() === from) {
      const both = new Int16Array(last.samples.length + samples.length);
      both.set(last.samples);
      both.set(samples, last.samples.length);
      last.samples = both;
    } else {
      recorded.push({ from, samples, frames() { return this.samples.length / 2; } });
    }
  }

  // The context frame 0.1 s ahead, where a change of the music can be heard from.
  function soonFrame() { return Math.round((audio.currentTime + 0.1) * audio.sampleRate); }

  function audioTimeMs() {
    const stamp = audio.getOutputTimestamp();
    if (!stamp.performanceTime) return audio.currentTime * 1000;
    return stamp.contextTime * 1000 + (performance.now() - stamp.performanceTime);
  }

  Module.vantreHost = {
    takeKey: () => (keys.length ? keys.shift() : -1),
    showGraphics: (on) => {
      screenBox.classList.toggle('graphics', on);
      screenBox.classList.toggle('text', !on);
    },
    putRows,
    sleepUntil,
    audioReady: () => !!(player && audio.state === 'running'),
    startMusic: (bytes) => {
      const at = soonFrame();
      applyVolume();
      player.port.postMessage({ play: bytes.buffer, at }, [bytes.buffer]);
      return at / audio.sampleRate * 1000;
    },
    // The one place the page's music is moved: it goes on from sample frame `frame` of the
    // song's render from the start; the show-clock time at which that frame is heard. The
    // program sets the show's tick to match.
    seekMusic: (frame) => {
      const at = soonFrame();
      recorded.length = 0;
      player.port.postMessage({ seek: frame, at, since: ++seeks });
      return at / audio.sampleRate * 1000;
    },
    stopMusic: () => { if (player) player.port.postMessage({ stop: true }); },
    useAudioClock: (on) => { audioClock = !!on; page.sound = !!on; },
    clockMs: () => (audioClock ? audioTimeMs() : performance.now()),
  };

  Module.print = (line) => {
    transcript.textContent += line + '\n';
  };
  Module.printErr = (line) => console.warn(line);
  // After the farewell line a click or a key offers the show again, on a fresh page.
  function ended(code) {
    page.exitCode = code;
    page.state = 'ended';
    hint.textContent = 'Click or press a key to watch the show again.';
  }
  // exit() from anywhere in the program: it must unwind the program, so it throws.
  Module.quit = (code, toThrow) => {
    ended(code);
    throw toThrow;
  };

  // The seek keys, numbered as the program takes them: 5 s back, ahead, 60 s back, ahead, the
  // first tick.
  const seekKeys = { ArrowLeft: 0, ArrowRight: 1, ArrowDown: 2, PageDown: 2, ArrowUp: 3,
                     PageUp: 3, Home: 4 };
  // #t=SECONDS (up to three decimals) or #tick=N: the show opens at that moment.
  function addressPlace() {
    const place = location.hash.slice(1);
    if (place === '') return;
    const seconds = /^t=([0-9]{1,7}(\.[0-9]{1,3})?)$/.exec(place);
    const tick = /^tick=([0-9]{1,10})$/.exec(place);
    if (seconds && Number(seconds[1]) * 1000 <= 2147483647) {
      Module._vantre_seek_ms(Math.round(Number(seconds[1]) * 1000));
    } else if (tick && Number(tick[1]) <= 2147483646) {
      Module._vantre_seek_tick(Number(tick[1]));
    } else {
      osd.note('#' + place + ': the address takes #t=SECONDS or #tick=N; the show starts at its beginning');
    }
  }

  async function startShow() {
    page.state = 'running';
    hint.textContent = '';
    if (audio) {
      // A browser that refuses sound leaves the context suspended: the show runs silent.
      await Promise.race([audio.resume(), new Promise((r) => setTimeout(r, 2000))]);
      if (audio.state === 'running') {
        player = await openPlayer().catch((error) => {
          console.warn('No music player: ' + error);
          return null;
        });
      }
    }
    screenBox.focus();
    addressPlace();
    // main runs until its first sleep; the promise gives what it returns at the end.
    Module.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true })
      .then(ended, () => {});  // an exit() ends it through Module.quit instead
  }

  function onGesture(event) {
    if (page.state === 'ended') {
      event.preventDefault();
      location.reload();
      return;
    }
    if (page.state !== 'ready') return;
    // The audio context must be made within the gesture for the browser to allow sound. Its
    // output in larger blocks ("playback": about 23 ms in Chromium against 10) wakes the audio
    // threads less often; the picture follows what is heard all the same.
    if (playerCode) {
      try {
        audio = new AudioContext({ sampleRate: Module._vantre_music_rate(),
                                   latencyHint: 'playback' });
        // Where sound is refused this stays pending, until the page is left; startShow waits.
        audio.resume().catch(() => {});
      } catch (error) {
        audio = null;
      }
    }
    event.preventDefault();
    startShow();
  }

  // The browser takes Esc in fullscreen to leave it, and the page may never see the key: a
  // fullscreen left by anything but the page's own toggle is Esc for the show, as in the native
  // window, and Esc that reaches the page leaves fullscreen as well.
  let leavingFullscreen = false;
  function leaveFullscreen() {
    if (!document.fullscreenElement) return;
    leavingFullscreen = true;
    document.exitFullscreen().catch(() => { leavingFullscreen = false; });
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) leaveFullscreen();
    else stage.requestFullscreen().catch(() => {});
  }
  document.addEventListener('fullscreenchange', () => {
    if (document.fullscreenElement) return;
    const ours = leavingFullscreen;
    leavingFullscreen = false;
    if (!ours && page.state === 'running') keys.push(controlCodes.Escape);
  });
  document.getElementById('fullscreen').addEventListener('click', (event) => {
    event.stopPropagation();
    toggleFullscreen();
    screenBox.focus();
  });

  screenBox.addEventListener('click', onGesture);
  screenBox.addEventListener('dblclick', (event) => {
    if (page.state !== 'running') return;
    event.preventDefault();
    toggleFullscreen();
  });
  document.addEventListener('keydown', (event) => {
    if (event.ctrlKey || event.metaKey || event.altKey) return;
    if ((event.key === 'F1' || event.key === '?') && page.state !== 'loading') {
      event.preventDefault();
      osd.toggleHelp();
      return;
    }
    if (event.key === 'F11') {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (page.state === 'ready' || page.state === 'ended') {
      onGesture(event);
      return;
    }
    if (page.state !== 'running') return;
    if (event.key in volumeKeys) {
      event.preventDefault();
      changeVolume(volumeKeys[event.key]);
      return;
    }
    if (event.key in seekKeys) {
      event.preventDefault();
      Module._vantre_seek_key(seekKeys[event.key]);
      return;
    }
    const code = keyCode(event);
    if (code) {
      event.preventDefault();
      keys.push(code);
    }
    if (code === controlCodes.Escape) leaveFullscreen();
  });

  Module.onRuntimeInitialized = async () => {
    fillHelp(Module.UTF8ToString(Module._vantre_key_help()));
    restoreVolume();
    const latest = Module._vantre_latest_capture_tick();
    if (tickText !== null && (captureTick === null || captureTick > latest)) {
      hint.textContent = '';
      transcript.textContent = '?tick= takes a tick 0 to ' + latest + ' (the first ' +
        Math.floor(latest * 359200 / 25175000) + ' s of the show), not "' + tickText + '".\n';
      page.state = 'refused';
      return;
    }
    if (captureTick !== null) {
      await Module.ccall('vantre_capture', 'number', ['number'], [captureTick], { async: true });
      hint.textContent = '';
      page.state = 'captured';
      return;
    }
    playerCode = await playerFiles;  // all of the page is here: from now on it runs offline
    page.state = 'ready';
    hint.textContent = 'Click or press a key to start the show.' +
      (musicProblem ? ' ' + musicProblem + ': the show runs silent.' : '');
  };
  // The program itself, once the page is set to take it.
  const program = document.createElement('script');
  program.src = 'vantre.js';
  program.async = true;
  program.onerror = async () => {
    loadFailed('vantre.js', (await missingReason('vantre.js')) || 'the browser could not run it');
  };
  document.body.appendChild(program);
})();
