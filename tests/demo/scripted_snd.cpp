// A sound system whose answers the test sets, for running the demo's sequence through every
// path. The answers come from the environment variable SOUND_SCRIPT, a list of key=value
// words; each key left out gives success:
//   detect=0|1  screen=accept|cancel|fail  refresh=<milli-Hz>  init=0|1  load=0|1  play=0|1
//   callbacks=0|1  stop=0|1  free=0|1  close=0|1  ticks=0|1 (0: the callbacks are taken but
//   never called, a timer that has stopped)
// Every call is written to standard output as "snd: ..." between the demo's own lines, so a
// test reads one transcript in the order things happened. A failing call leaves a code whose
// text is "<call> refused". The timer is the sound system's own: its thread calls the callbacks
// rate / 1000 times a second from snd_set_timer_callbacks until snd_close. When the show got as
// far as stopping the music, the process's end writes to standard error whether the display's
// palette (the DAC) was then all black, which tells whether the fade ran.
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "demo/frame_clock.h"
#include "fx/frame_counter.h"
#include "pc/dac.h"
#include "pc/screen.h"
#include "snd/config.h"
#include "snd/device_names.h"
#include "snd/snd.h"
#include "snd/timer.h"

struct SndModule {
  int unused;
};

namespace {

std::map<std::string, std::string> script;
int last_error = 0;
SndModule the_module;
constexpr int32_t the_play_handle = 3;

// Error codes: one per call that can fail, so the text names who failed.
const char* const call_names[] = {"OK",          "snd_detect",  "snd_setup_screen",
                                  "snd_init",    "snd_load_module", "snd_play_module",
                                  "snd_set_timer_callbacks", "snd_stop_module",
                                  "snd_free_module", "snd_close"};
enum Code {
  no_error, detect_code, screen_code, init_code, load_code, play_code, callbacks_code,
  stop_code, free_code, close_code
};

std::string answer(const char* key, const char* otherwise) {
  const auto found = script.find(key);
  return found == script.end() ? otherwise : found->second;
}

// The scripted result of a call that gives 1 or 0; a 0 leaves its code as the last error.
int succeeds(const char* key, Code code) {
  const int result = answer(key, "1") == "1" ? 1 : 0;
  if (!result) last_error = code;
  return result;
}

void log(const std::string& line) { std::printf("snd: %s\n", line.c_str()); }

const char* callback_name(SndCallback callback) {
  if (callback == nullptr) return "none";
  if (callback == count_frame) return "count_frame";
  if (callback == frame_idle) return "frame_idle";
  return "other";
}

// The sound system's own timer thread.
SndTimer timer;

bool music_stopped = false;

void report_palette_at_exit() {
  if (!music_stopped) return;
  const uint8_t* dac = vga_dac();
  bool black = true;
  for (int i = 0; i < 768; ++i) black = black && dac[i] == 0;
  std::fprintf(stderr, "snd: at exit the DAC is %s\n", black ? "black" : "lit");
}

}  // namespace

int snd_startup() {
  if (const char* text = std::getenv("SOUND_SCRIPT")) {
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
      const auto equals = word.find('=');
      script[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
    }
  }
  std::atexit(report_palette_at_exit);
  log("startup");
  return 1;
}

// Detection names the device the viewer's settings chose, when they chose one.
int snd_detect() {
  const int result = succeeds("detect", detect_code);
  const std::string& device = snd_preferences().device;
  log("detect" + (device.empty() ? "" : " '" + device + "'") + " -> " + std::to_string(result));
  return result;
}

int snd_setup_screen() {
  last_error = no_error;  // the screen has opened
  const std::string choice = answer("screen", "accept");
  if (choice == "fail") last_error = screen_code;
  const int result = choice == "accept" ? 1 : 0;
  log("setup_screen -> " + std::to_string(result));
  return result;
}

uint32_t snd_refresh_rate() {
  const auto rate = static_cast<uint32_t>(std::stoul(answer("refresh", "10000")));
  log("refresh_rate -> " + std::to_string(rate));
  return rate;
}

int snd_init() {
  const int result = succeeds("init", init_code);
  log("init -> " + std::to_string(result));
  return result;
}

SndModule* snd_load_module(const char* file_name) {
  SndModule* module = succeeds("load", load_code) ? &the_module : nullptr;
  log(std::string("load_module(") + file_name + ") -> " + (module ? "module" : "null"));
  return module;
}

int32_t snd_play_module(SndModule* module, int32_t loop) {
  const int32_t handle = module == &the_module && succeeds("play", play_code) ? the_play_handle : 0;
  log("play_module(" + std::string(module == &the_module ? "module" : "?") + ", " +
      std::to_string(loop) + ") -> " + std::to_string(handle));
  return handle;
}

int snd_set_timer_callbacks(uint32_t rate, int sync, SndCallback first, SndCallback second,
                            SndCallback third) {
  const int result = succeeds("callbacks", callbacks_code);
  log("set_timer_callbacks(" + std::to_string(rate) + ", " + std::to_string(sync) + ", " +
      callback_name(first) + ", " + callback_name(second) + ", " + callback_name(third) +
      ") -> " + std::to_string(result));
  if (result && rate > 0 && answer("ticks", "1") == "1") timer.start(rate, first, second, third);
  return result;
}

int snd_stop_module(int32_t play_handle) {
  music_stopped = true;
  const int result = play_handle == the_play_handle && succeeds("stop", stop_code);
  // The frame count here tells how many turns the loop ran: one tick a turn at a slow rate.
  log("stop_module(" + std::to_string(play_handle) + ") at frame " +
      std::to_string(frame_counter.load()) + " -> " + std::to_string(result));
  return result;
}

int snd_free_module(SndModule* module) {
  const int result = module == &the_module && succeeds("free", free_code);
  log(std::string("free_module(") + (module == &the_module ? "module" : "?") + ") -> " +
      std::to_string(result));
  return result;
}

int snd_close() {
  timer.stop();
  const int result = succeeds("close", close_code);
  log("close -> " + std::to_string(result));
  return result;
}

int snd_last_error() { return last_error; }

const char* snd_error_text(int code) {
  static std::string text;
  if (code < 0 || code >= static_cast<int>(std::size(call_names))) return "unknown code";
  text = code == no_error ? "OK" : std::string(call_names[code]) + " refused";
  return text.c_str();
}

std::vector<std::string> snd_device_names() { return {"Scripted output", "No Sound"}; }
