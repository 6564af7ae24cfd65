// The window's picture and its title: `screen` through the DAC into the presenter with the
// on-screen display over it, paced to the host's refresh; the title's notes and the pointer
// that hides in fullscreen.
#include "host/native/window_picture.h"

#include <array>

#include "host/native/window_state.h"
#include "pc/dac.h"
#include "pc/display_core.h"
#include "pc/screen.h"
#include "pc/shown_colours.h"

namespace {

// Nothing is drawn that no one can see: under a video driver that shows nothing, or while the
// window is hidden or minimised. The window's events mark the picture lost when it shows again.
bool window_seen(const NativeWindow& display) {
  constexpr uint32_t unseen = SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED;
  return display.driver_shows && !(SDL_GetWindowFlags(display.window.get()) & unseen);
}

}  // namespace

void present_picture(int64_t t) {
  NativeWindow& display = native_window();
  if (!window_seen(display)) return;
  display.overlay.set({display.title.on_screen(t, display_paused()), display.help_shown});
  const bool picture_changed = display_picture_changed();
  if (!picture_changed && display.overlay.generation() == display.overlay_shown) return;
  if (!display.pacing.may_present(t)) return;
  ChangedRows rows{};  // none when only the overlay changed
  const bool whole = picture_changed && display_take_picture(&rows);
  const std::array<uint32_t, dac_entries> colours = shown_colour_table(vga_dac());
  display.presenter->show({screen, &colours}, display.scaling, display_options().aspect,
                          whole ? nullptr : &rows, display.overlay);
  display.overlay_shown = display.overlay.generation();
}

void show_title_and_pointer(int64_t t) {
  NativeWindow& display = native_window();
  const std::string title = display.title.at(t, display_paused());
  if (title != display.title_shown) {
    SDL_SetWindowTitle(display.window.get(), title.c_str());
    display.title_shown = title;
  }
  const bool visible = pointer_shown(window_fullscreen(), display.last_pointer_motion, t);
  if (visible != display.pointer_visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    display.pointer_visible = visible;
  }
}
