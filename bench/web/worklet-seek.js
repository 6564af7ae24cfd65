#!/usr/bin/env node
// The work a seek costs the page's audio thread: the worklet's music player (music-player.wasm)
// run in Node as the worklet runs it, 128 sample frames a block and a build step after each,
// then seeks timed, first before any player is parked, then after minutes of the song, and
// what playing the song costs with the parked players built on the way and without.
// Usage: node bench/web/worklet-seek.js SITE MODULE   (e.g. build-web/site build/data/people2.xm)
'use strict';
const fs = require('fs');
const path = require('path');

if (process.argv.length !== 4) {
  console.error('usage: node worklet-seek.js SITE MODULE');
  process.exit(2);
}
const [site, modulePath] = process.argv.slice(2);
const rate = 44100;
const none = () => 52;  // ENOSYS: the player reaches none of its C library's system calls
const imports = {
  env: { emscripten_notify_memory_growth: () => {}, __syscall_stat64: none },
  wasi_snapshot_preview1: {
    proc_exit: (code) => { throw new Error('the player exited with ' + code); },
    fd_write: none, fd_read: none, fd_close: none, fd_seek: none,
    environ_sizes_get: none, environ_get: none,
  },
};

function milliseconds(work) {
  const start = process.hrtime.bigint();
  work();
  return Number(process.hrtime.bigint() - start) / 1e6;
}

async function openPlayer() {
  const { instance } = await WebAssembly.instantiate(
    fs.readFileSync(path.join(site, 'music-player.wasm')), imports);
  const player = instance.exports;
  player._initialize();
  const bytes = fs.readFileSync(modulePath);
  new Uint8Array(player.memory.buffer, player.player_module_room(bytes.length), bytes.length)
    .set(bytes);
  if (player.player_open() !== 1) throw new Error('libxmp refuses ' + modulePath);
  return player;
}

async function main() {
  const player = await openPlayer();
  let at = 0;
  const play = (seconds, build) => milliseconds(() => {
    for (let n = 0; n < seconds * rate / 128; ++n) {
      player.player_render(128);
      if (build) player.player_build();
      at += 128;
    }
  });
  const seek = (name, frame) => {
    const ms = milliseconds(() => player.player_seek(frame));
    at = frame;
    console.log('%s: to %s s, %s ms', name.padEnd(34), (frame / rate).toFixed(1), ms.toFixed(1));
  };
  seek('to 230 s before any point', 230 * rate);
  seek('back to 225 s before any point', 225 * rate);
  const built = play(240, true);
  seek('back 5 s', at - 5 * rate);
  seek('back 60 s', at - 60 * rate);
  seek('ahead 60 s', at + 60 * rate);
  seek('back to 1 s', rate);
  seek('to 230 s', 230 * rate);
  const alone = play(240, false);
  console.log('240 s of the song: %s ms played with the points built, %s ms played alone',
              built.toFixed(0), alone.toFixed(0));
}

main().catch((error) => {
  console.error(String(error));
  process.exit(1);
});
