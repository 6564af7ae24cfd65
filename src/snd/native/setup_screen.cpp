/*
 * Lets the viewer edit a sound configuration with the keyboard on a curses screen and tells the
 * caller how that ended. The settings are held as indices into the device list and the option
 * tables, so a key only moves an index, and a configuration is rebuilt from the indices to be
 * shown or accepted. One loop draws, waits for a key and acts on it until an outcome ends it. That
 * outcome is acted on only after the curses session has closed and the console has resumed.
 */
#include "snd/native/setup_screen.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <string>

#include "pc/console.h"
#include "pc/hardware.h"
#include "snd/native/curses_session.h"

namespace {


enum class Outcome { accepted, cancelled, interrupted, terminal_lost };

// The keys that raise a signal from a terminal in its usual modes.
struct SignalKey {
  int key;
  int signal_number;
};
constexpr SignalKey signal_keys[] = {{3, SIGINT}, {28, SIGQUIT}};
constexpr int suspend_key = 26;  // Ctrl-Z

// Passing no new action makes sigaction only read the current one. While a signal is ignored, its
// key merely redraws the screen.
bool ignored(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

// The order serves the labels, the choices and the screen rows alike, and field_count must stay
// last. The switches below treat the buffer length as their default case.
enum Field { device_field, rate_field, mode_field, quality_field, buffer_field, field_count };

constexpr int value_column = 20;
constexpr const char* field_labels[field_count] = {"Device", "Mixing rate", "Output mode",
                                                   "Quality", "Buffer length"};

// The position of `value` in `options`, 0 when it is not among them.
template <typename Options, typename Value>
int index_of(const Options& options, const Value& value) {
  const auto found = std::find(std::begin(options), std::end(options), value);
  return found == std::end(options) ? 0 : static_cast<int>(found - std::begin(options));
}

// Device names come from the host: show them in plain ASCII.
std::string printable(const std::string& text) {
  std::string shown = text;
  for (char& c : shown) {
    if (c < 0x20 || c > 0x7E) c = '?';
  }
  return shown;
}

class SetupScreen {
 public:
  SetupScreen(const std::vector<SndDevice>& devices, const SndConfig& config)
      : devices_(devices), config_(config) {
    // A device of -1, none chosen yet, starts on the first one. The list must not be empty, or the
    // upper bound falls below the lower.
    choice_[device_field] = std::clamp(config.device, 0, static_cast<int>(devices.size()) - 1);
    // A value missing from its table starts at the first option, and accepting the screen then
    // stores that option.
    choice_[rate_field] = index_of(snd_rates, config.rate);
    choice_[mode_field] = index_of(snd_modes, config.mode);
    choice_[quality_field] = index_of(snd_qualities, config.quality);
    choice_[buffer_field] = index_of(snd_buffer_lengths, config.buffer_frames);
  }

  // Ctrl-Z: the terminal as found while the process is stopped, the screen again after fg.
  static void suspend() {
    // The curses modes are saved before endwin gives the terminal back, and restored once the
    // process continues. The shell may have written over the screen meanwhile, so clearok makes
    // the next refresh repaint all of it.
    def_prog_mode();
    endwin();
    std::raise(SIGTSTP);
    reset_prog_mode();
    clearok(curscr, TRUE);
  }

  // Runs until Enter, Esc or a signal key; on `interrupted`, `signal_number` tells which.
  Outcome run(int& signal_number) {
    for (;;) {
      draw();
      // getch returns ERR for an interrupted read and for a lost terminal alike; a stale EINTR
      // would pass the second off as the first.
      errno = 0;
      const int key = getch();
      for (const SignalKey& signal_key : signal_keys) {
        if (key == signal_key.key && !ignored(signal_key.signal_number)) {
          signal_number = signal_key.signal_number;
          return Outcome::interrupted;
        }
      }
      switch (key) {
        // Adding field_count - 1 steps back without going negative: from 0, (0 + 4) % 5 gives 4,
        // the last field.
        case KEY_UP: field_ = (field_ + field_count - 1) % field_count; break;
        case KEY_DOWN: field_ = (field_ + 1) % field_count; break;
        case KEY_LEFT: step(-1); break;
        case KEY_RIGHT: step(1); break;
        case '\r':
        case '\n':
        case KEY_ENTER: return Outcome::accepted;
        case esc_key: return Outcome::cancelled;
        case suspend_key: suspend(); break;
        case ERR:
          if (errno != EINTR) return Outcome::terminal_lost;
          break;
        default: break;  // KEY_RESIZE and every other key: draw again
      }
    }
  }

  SndConfig chosen() const {
    SndConfig config = config_;
    config.device = choice_[device_field];
    config.rate = snd_rates[choice_[rate_field]];
    config.mode = snd_modes[choice_[mode_field]];
    config.quality = snd_qualities[choice_[quality_field]];
    config.buffer_frames = snd_buffer_lengths[choice_[buffer_field]];
    return config;
  }

 private:
  int option_count(int field) const {
    switch (field) {
      case device_field: return static_cast<int>(devices_.size());
      case rate_field: return static_cast<int>(snd_rates.size());
      case mode_field: return static_cast<int>(snd_modes.size());
      case quality_field: return static_cast<int>(snd_qualities.size());
      default: return static_cast<int>(snd_buffer_lengths.size());
    }
  }

  void step(int direction) {
    const int count = option_count(field_);
    // Wraps at both ends: with four options, left from 0 gives (0 - 1 + 4) % 4 = 3.
    choice_[field_] = (choice_[field_] + direction + count) % count;
  }

  std::string value_text(int field) const {
    const SndConfig config = chosen();
    char text[96];
    switch (field) {
      case device_field:
        std::snprintf(text, sizeof text, "%s  (%d of %d)",
                      printable(devices_[config.device].label).c_str(), config.device + 1,
                      static_cast<int>(devices_.size()));
        break;
      case rate_field: std::snprintf(text, sizeof text, "%d Hz", config.rate); break;
      case mode_field: std::snprintf(text, sizeof text, "%s", mode_name(config.mode)); break;
      case quality_field:
        std::snprintf(text, sizeof text, "%s", quality_name(config.quality));
        break;
      default:
        // Whole milliseconds, rounded down: 2048 frames at 44100 Hz show as 46 ms.
        std::snprintf(text, sizeof text, "%d samples (%d ms)", config.buffer_frames,
                      config.buffer_frames * 1000 / config.rate);
        break;
    }
    return text;
  }

  void draw() const {
    erase();
    attron(A_BOLD);
    mvaddstr(1, 2, "Sound setup");
    attroff(A_BOLD);
    const char* driver = SDL_GetCurrentAudioDriver();
    mvprintw(2, 2, "Audio driver: %s", driver ? printable(driver).c_str() : "none");
    for (int field = 0; field < field_count; ++field) {
      const int row = 4 + 2 * field;
      mvaddstr(row, 4, field_labels[field]);
      std::string value = value_text(field);
      // The brackets and their spaces take four columns and one stays free at the edge: 80 columns
      // leave 55 for the value. The floor of 0 keeps a narrow terminal from turning into a huge
      // unsigned size.
      const size_t room = static_cast<size_t>(std::max(COLS - value_column - 5, 0));
      if (value.size() > room) value.resize(room);  // a long device name ends at the edge
      if (field == field_) attron(A_REVERSE);
      mvprintw(row, value_column, "< %s >", value.c_str());
      if (field == field_) attroff(A_REVERSE);
    }
    mvaddstr(4 + 2 * field_count + 1, 4, "Up/Down: choose a setting   Left/Right: change it");
    mvaddstr(4 + 2 * field_count + 2, 4, "Enter: accept   Esc: cancel");
    refresh();
  }

  // Held by reference: the caller's list must outlive the screen.
  const std::vector<SndDevice>& devices_;
  const SndConfig config_;
  int field_ = device_field;
  int choice_[field_count] = {};
};

}  // namespace

SetupResult run_setup_screen(const std::vector<SndDevice>& devices, SndConfig& config) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return SetupResult::no_terminal;
  }
  // Stands when the session does not open, which then reports no_terminal.
  Outcome outcome = Outcome::terminal_lost;
  int signal_number = 0;
  console_suspend();
  {
    CursesSession session;
    if (session.is_open()) {
      SetupScreen screen(devices, config);
      outcome = screen.run(signal_number);
      if (outcome == Outcome::accepted) config = screen.chosen();
    }
  }
  console_resume();
  switch (outcome) {
    case Outcome::accepted: return SetupResult::accepted;
    case Outcome::interrupted:
      std::raise(signal_number);  // with the terminal restored; a handler that returns cancels
      return SetupResult::cancelled;
    case Outcome::cancelled: return SetupResult::cancelled;
    case Outcome::terminal_lost: break;
  }
  return SetupResult::no_terminal;
}
