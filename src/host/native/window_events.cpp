// The window's events: keys for the console and for the viewer, the window's own changes, and
// the pause that holds the program while the window goes on taking them.
#include "host/native/window_events.h"

#include "host/native/remembered_state.h"
#include "host/native/sdl_keys.h"
#include "host/native/viewer_actions.h"
#include "host/native/window_picture.h"
#include "host/native/window_state.h"
#include "pc/display_core.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "viewer/key_mapping.h"
#include "viewer/viewer_commands.h"

namespace {

void take_event(const SDL_Event& event, int64_t t) {
  NativeWindow& display = native_window();
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.windowID != SDL_GetWindowID(display.window.get())) break;
      display_redraw();  // shown, exposed, resized, moved...: draw it again
      note_window_geometry();
      display.pacing.set_host_rate(host_refresh_hz());
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) display_key(esc_key);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: display_redraw(); break;
    case SDL_MOUSEMOTION: display.last_pointer_motion = t; break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) carry_out(click_meaning(event.button.clicks), t);
      break;
    case SDL_KEYDOWN: {
      const KeyMeaning meaning = key_meaning(key_press(event.key.keysym));
      // A held screenshot key takes one shot, not one for each repeat.
      if (event.key.repeat && meaning.action == ViewerAction::screenshot) break;
      // The text of a viewer's key is dropped, and so is that of a printable key that gave a
      // code of its own (q comes as Esc, not as the letter).
      const bool printable = event.key.keysym.sym < 128 &&
                             text_meaning(static_cast<char>(event.key.keysym.sym)).code != 0;
      display.drop_text = meaning.action != ViewerAction::none || (meaning.code != 0 && printable);
      if (meaning.code) display_key(meaning.code);
      carry_out(meaning.action, t);
      break;
    }
    case SDL_TEXTINPUT:
      if (display.drop_text) break;
      for (const char* c = event.text.text; *c; ++c) {
        const KeyMeaning meaning = text_meaning(*c);
        if (meaning.code) display_key(meaning.code);
        carry_out(meaning.action, t);
      }
      break;
    default: break;
  }
}

}  // namespace

void take_window_events(int64_t t) {
  EventArrivals& arrivals = *native_window().arrivals;
  if (arrivals.may_have_come(t)) {
    int taken = 0;
    SDL_Event event;
    for (; !display_paused() && SDL_PollEvent(&event); ++taken) take_event(event, t);
    arrivals.pumped(t, taken);
  }
  report_screenshots(t);
}

void hold_while_paused() {
  run_viewer_command(ViewerCommand::pause);
  while (display_paused()) {
    const int64_t t = machine_time_ns();
    report_screenshots(t);
    keep_window_state_ready();
    show_title_and_pointer(t);
    present_picture(t);
    // Wakes at the next event, or when the title's note or the pointer is due to change.
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 100)) continue;
    take_event(event, machine_time_ns());
    while (display_paused() && SDL_PollEvent(&event)) take_event(event, machine_time_ns());
  }
  run_viewer_command(ViewerCommand::resume);
  show_title_and_pointer(machine_time_ns());
}
