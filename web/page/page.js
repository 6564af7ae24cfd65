// The browser host's page side: the text screen, the canvas, keys, sleeps, and the music on
// WebAudio whose clock the show follows. The program (vantre.js) calls Module.vantreHost.
'use strict';
var Module = window.Module || {};

(function () {
  const params = new URLSearchParams(location.search);
  // ?tick=N: the frame of tick N alone, as vantre-capture composes it; N as it takes it.
  const tickText = params.get('tick');
  const captureTick = tickText !== null && /^[0-9]{1,10}$/.test(tickText) &&
    Number(tickText) <= 2147483647 ? Number(tickText) : null;
  const soundAllowed = params.get('sound') !== '0';
  const screenBox = document.getElementById('screen');
  const transcript = document.getElementById('transcript');
  const hint = document.getElementById('hint');
  const view = document.getElementById('view');
  const frame = document.getElementById('frame');
  const frameContext = frame.getContext('2d');
  const viewContext = view.getContext('2d');
  const picture = new ImageData(320, 200);

  const page = {
    state: 'loading',  // loading, ready, running, ended, captured, refused
    exitCode: null,
    ticks: () => Module._vantre_ticks(),
    // The 320 x 200 frame last shown, red, green, blue, alpha, as base64.
    framePixels: () => {
      const bytes = frameContext.getImageData(0, 0, 320, 200).data;
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(text);
    },
    sound: false,
    // The decoded music's length in sample frames, and its first channel's samples from `from`
    // to `from + count` as base64 of 32-bit floats.
    musicFrames: () => (music ? music.buffer.length : 0),
    musicSamples: (from, count) => {
      const samples = music.buffer.getChannelData(0).slice(from, from + count);
      return btoa(String.fromCharCode.apply(null, new Uint8Array(samples.buffer)));
    },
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

  // Keys: the demo's codes, as the native window gives them.
  const keys = [];
  const controlCodes = { Escape: 27, Enter: 13, Backspace: 8, Tab: 9 };
  function keyCode(event) {
    if (event.key in controlCodes) return controlCodes[event.key];
    if (event.key.length === 1) {
      const code = event.key.charCodeAt(0);
      if (code >= 32 && code <= 126) return code;
    }
    return 0;
  }

  // Sleeps: a timer for the whole milliseconds, then zero-delay messages for the rest, which
  // timers (clamped to 4 ms when nested) cannot hit.
  const channel = new MessageChannel();
  let soon = [];
  channel.port1.onmessage = () => { const due = soon; soon = []; due.forEach((f) => f()); };
  function nextTask(f) { soon.push(f); channel.port2.postMessage(0); }
  function sleepUntil(deadline, wake) {
    const left = deadline - performance.now();
    if (left >= 4) setTimeout(() => sleepUntil(deadline, wake), Math.floor(left));
    else if (left > 0) nextTask(() => sleepUntil(deadline, wake));
    else nextTask(wake);
  }

  // Sharp scaling: whole factors with nearest neighbour onto the canvas, which the browser
  // then scales smoothly to the exact size of the screen.
  function fitView() {
    const scale = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.floor(screenBox.clientWidth * scale / 320));
    const height = Math.max(1, Math.floor(screenBox.clientHeight * scale / 200));
    if (view.width !== 320 * width || view.height !== 200 * height) {
      view.width = 320 * width;
      view.height = 200 * height;
      drawView();
    }
  }
  function drawView() {
    viewContext.imageSmoothingEnabled = false;
    viewContext.drawImage(frame, 0, 0, view.width, view.height);
  }
  new ResizeObserver(fitView).observe(screenBox);

  // The music: a rendering of the module by the native player, looping from the song's
  // restart point; fetched and decoded with the page, played once the viewer allows sound.
  let audio = null;
  let music = null;  // { loop, buffer } once decoded
  let musicSource = null;
  let audioClock = false;
  // An offline context decodes without a gesture, so nothing heavy runs as the show starts.
  const musicFile = soundAllowed && tickText === null
    ? Promise.all([fetch('music.json').then((r) => r.json()),
                   fetch('music.opus').then((r) => r.arrayBuffer())])
        .then(([loop, bytes]) => new OfflineAudioContext(2, 1, loop.rate).decodeAudioData(bytes)
          .then((buffer) => ({ loop, buffer })))
        .catch((error) => { console.warn('No music: ' + error); return null; })
    : Promise.resolve(null);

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
      if (on) fitView();
    },
    putPicture: (address) => {
      picture.data.set(Module.HEAPU8.subarray(address, address + picture.data.length));
      frameContext.putImageData(picture, 0, 0);
      drawView();
    },
    sleepUntil,
    audioReady: () => !!(music && music.buffer && audio && audio.state === 'running'),
    startMusic: () => {
      musicSource = audio.createBufferSource();
      musicSource.buffer = music.buffer;
      musicSource.loop = true;
      musicSource.loopStart = music.loop.loop_start / music.loop.rate;
      musicSource.loopEnd = music.loop.loop_end / music.loop.rate;
      musicSource.connect(audio.destination);
      const when = audio.currentTime + 0.1;
      musicSource.start(when);
      return when * 1000;
    },
    stopMusic: () => {
      if (!musicSource) return;
      musicSource.stop();
      musicSource.disconnect();
      musicSource = null;
    },
    useAudioClock: (on) => { audioClock = !!on; page.sound = !!on; },
    clockMs: () => (audioClock ? audioTimeMs() : performance.now()),
  };

  Module.print = (line) => {
    transcript.textContent += line + '\n';
  };
  Module.printErr = (line) => console.warn(line);
  function ended(code) {
    page.exitCode = code;
    page.state = 'ended';
  }
  // exit() from anywhere in the program: it must unwind the program, so it throws.
  Module.quit = (code, toThrow) => {
    ended(code);
    throw toThrow;
  };

  async function startShow() {
    page.state = 'running';
    hint.textContent = '';
    if (audio) {
      // A browser that refuses sound leaves the context suspended: the show runs silent.
      await Promise.race([audio.resume(), new Promise((r) => setTimeout(r, 2000))]);
    }
    screenBox.focus();
    // main runs until its first sleep; the promise gives what it returns at the end.
    Module.ccall('main', 'number', ['number', 'number'], [0, 0], { async: true })
      .then(ended, () => {});  // an exit() ends it through Module.quit instead
  }

  function onGesture(event) {
    if (page.state !== 'ready') return;
    // The audio context must be made within the gesture for the browser to allow sound.
    if (music) {
      try {
        audio = new AudioContext({ sampleRate: music.buffer.sampleRate });
        audio.resume();
      } catch (error) {
        audio = null;
      }
    }
    event.preventDefault();
    startShow();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else screenBox.requestFullscreen().catch(() => {});
  }
  document.getElementById('fullscreen').addEventListener('click', (event) => {
    event.stopPropagation();
    toggleFullscreen();
    screenBox.focus();
  });

  screenBox.addEventListener('click', onGesture);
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
    if (page.state === 'ready') {
      onGesture(event);
      return;
    }
    if (page.state !== 'running') return;
    const code = keyCode(event);
    if (code) {
      event.preventDefault();
      keys.push(code);
    }
  });

  Module.onRuntimeInitialized = async () => {
    fillHelp(Module.UTF8ToString(Module._vantre_key_help()));
    if (tickText !== null && captureTick === null) {
      transcript.textContent = '?tick= takes a tick 0 to 2147483647, not "' + tickText + '".\n';
      page.state = 'refused';
      return;
    }
    if (captureTick !== null) {
      await Module.ccall('vantre_capture', null, ['number'], [captureTick], { async: true });
      page.state = 'captured';
      return;
    }
    music = await musicFile;  // all of the page is here: from now on it runs offline
    page.state = 'ready';
    hint.textContent = 'Click or press a key to start the show.';
  };
})();
