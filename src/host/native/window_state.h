#pragma once
// The native host's graphics window: its state, shared by the files that open it, take its
// events, carry out the viewer's keys and draw its picture and title. SDL calls happen on the
// machine's thread only.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/native/event_arrivals.h"
#include "host/native/presenter.h"
#include "host/native/screenshot_writer.h"
#include "viewer/display_options.h"
#include "viewer/present_pacing.h"
#include "viewer/screen_overlay.h"
#include "viewer/viewer_timing.h"
#include "viewer/volume_setting.h"

struct WindowCloser {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct NativeWindow {
  std::unique_ptr<SDL_Window, WindowCloser> window;
  std::unique_ptr<Presenter> presenter;
  std::optional<EventArrivals> arrivals;  // while the window is open
  bool driver_shows = true;  // false under a video driver that shows nothing (dummy, offscreen)
  PresentPacing pacing;
  ScalingMode scaling = ScalingMode::sharp;
  bool drop_text = false;  // the text of a key that was a viewer's command
  WindowTitle title;  // its notes show on the screen too
  std::string title_shown;
  bool help_shown = false;  // the key help panel
  ScreenOverlay overlay;
  uint64_t overlay_shown = 0;  // the overlay's generation last presented
  int64_t last_pointer_motion = 0;
  bool pointer_visible = true;
  VolumeSetting volume;  // kept from one window to the next
  // The size and place while not fullscreen, the last seen, for the remembered state.
  std::optional<WindowSize> windowed_size;
  std::optional<WindowPlace> windowed_place;
  bool fullscreen = false;  // as the window last was
  std::unique_ptr<ScreenshotWriter> screenshots;  // made at the first shot
};

NativeWindow& native_window();

bool window_fullscreen();

// Notes whether the window is fullscreen and, when it is not, its size and place.
void note_window_geometry();

// The host display's refresh rate, 0 where unknown.
int host_refresh_hz();
