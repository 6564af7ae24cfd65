// The show's music on the audio rendering thread: libxmp (music-player.wasm, whose bytes come
// with the node's options) renders the module block by block as the output asks for it, at the
// context's rate, so what sounds is the native sound system's render sample for sample. The
// page's messages: {play: module bytes, at: context frame of its first sample}, {stop},
// {seek: sample frame of the song, at: context frame where it goes on}, {volume: percent},
// {record: true} (test mode: every block played, volume and all, is posted back as
// {recorded, from, since}, `since` the `since` of the seek it follows, else 0).
'use strict';

const blockFrames = 128;
const longestRender = 65536;  // sample frames the player renders in one call at most
const recordFrames = 16384;  // sample frames posted back at a time in test mode

class MusicPlayer extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.player = null;   // the wasm's exports once instantiated
    this.playing = false;
    this.startFrame = 0;  // the context frame where the song's frame `songStart` sounds
    this.songStart = 0;
    this.songFrame = 0;   // the song's next sample frame
    this.percent = 100;
    this.record = null;   // test mode: the blocks not yet posted
    this.port.onmessage = (event) => this.command(event.data);
    WebAssembly.instantiate(options.processorOptions.wasm, this.imports())
      .then(({ instance }) => {
        instance.exports._initialize();
        if (instance.exports.player_rate() !== sampleRate) {
          throw new Error('the player mixes at ' + instance.exports.player_rate() +
            ' Hz, the output runs at ' + sampleRate + ' Hz');
        }
        this.player = instance.exports;
        this.port.postMessage({ ready: true });
      })
      .catch((error) => this.port.postMessage({ failed: String(error) }));
  }

  // The few system calls of the wasm's C library: none is reached while the module plays.
  imports() {
    const none = () => 52;  // ENOSYS
    return {
      env: { emscripten_notify_memory_growth: () => {}, __syscall_stat64: none },
      wasi_snapshot_preview1: {
        proc_exit: (code) => { throw new Error('the music player exited with ' + code); },
        fd_write: none, fd_read: none, fd_close: none, fd_seek: none,
        environ_sizes_get: none, environ_get: none,
      },
    };
  }

  command(message) {
    const player = this.player;
    if (message.record) this.record = { from: 0, since: 0, blocks: [], frames: 0 };
    if (message.volume !== undefined) this.percent = message.volume;
    if (message.stop) this.playing = false;
    if (message.play) {
      const bytes = new Uint8Array(message.play);
      const room = player.player_module_room(bytes.length);
      new Uint8Array(player.memory.buffer, room, bytes.length).set(bytes);
      this.playing = player.player_open() === 1;
      this.goOn(0, message.at);
      if (!this.playing) this.port.postMessage({ failed: 'libxmp refuses the module' });
    }
    if (message.seek !== undefined && this.playing) {
      this.playing = player.player_seek(message.seek) === 1;
      this.goOn(message.seek, message.at);
      if (this.record) this.record.since = message.since;
    }
  }

  goOn(songFrame, at) {
    this.songFrame = songFrame;
    this.songStart = songFrame;
    this.startFrame = at;
    if (this.record) {
      this.flush();
      this.record.from = songFrame;
    }
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const skip = this.startFrame - currentFrame;
    if (!this.playing || skip >= blockFrames) return true;
    const offset = Math.max(0, skip);
    // Started late (a long seek): the frames already due are rendered unheard, so the song
    // keeps to the context's clock, where the page expects it.
    let late = this.songStart + (currentFrame + offset - this.startFrame) - this.songFrame;
    for (; late > 0; late -= longestRender) this.render(Math.min(late, longestRender));
    const frames = blockFrames - offset;
    const samples = this.render(frames);
    for (let i = 0; i < frames; ++i) {
      left[offset + i] = samples[2 * i] / 32768;
      right[offset + i] = samples[2 * i + 1] / 32768;
    }
    this.player.player_build();
    return true;
  }

  // The song's next `frames` sample frames at the sound system's volume, as the native output
  // scales them: whole samples, toward zero.
  render(frames) {
    const address = this.player.player_render(frames);
    const samples = new Int16Array(this.player.memory.buffer, address, frames * 2);
    const percent = this.percent;
    if (percent !== 100) {
      for (let i = 0; i < samples.length; ++i) samples[i] = Math.trunc(samples[i] * percent / 100);
    }
    this.songFrame += frames;
    if (this.record) {
      this.record.blocks.push(samples.slice());
      this.record.frames += frames;
      if (this.record.frames >= recordFrames) this.flush();
    }
    return samples;
  }

  flush() {
    const record = this.record;
    if (!record.frames) return;
    const all = new Int16Array(record.frames * 2);
    let at = 0;
    for (const block of record.blocks) {
      all.set(block, at);
      at += block.length;
    }
    this.port.postMessage({ recorded: all, from: record.from, since: record.since },
      [all.buffer]);
    record.from += record.frames;
    record.blocks = [];
    record.frames = 0;
  }
}

registerProcessor('music-player', MusicPlayer);
