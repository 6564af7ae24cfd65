#pragma once
// The native host's graphics window: its state, shared by the files that open it, take its
// events, carry out the viewer's keys and draw its title. SDL calls happen on the machine's
// thread only.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/native/presenter.h"
#include "viewer/display_options.h"
#include "viewer/present_pacing.h"
#include "viewer/viewer_timing.h"
#include "viewer/volume_setting.h"

struct WindowCloser {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

struct NativeWindow {
  std::unique_ptr<SDL_Window, WindowCloser> window;
  std::unique_ptr<Presenter> presenter;
  PresentPacing pacing;
  ScalingMode scaling = ScalingMode::sharp;
  bool drop_text = false;  // the text of a key that was a viewer's command
  WindowTitle title;
  std::string title_shown;
  int64_t last_pointer_motion = 0;
  bool pointer_visible = true;
  VolumeSetting volume;  // kept from one window to the next
};

NativeWindow& native_window();

// Brings SDL video up on a display the viewer can see; when there is none, prints one line
// and exits with no_display_exit_code. Does nothing once video is up.
void display_require();

bool window_fullscreen();

// The host display's refresh rate, 0 where unknown.
int host_refresh_hz();

// Shows `screen` through the DAC at machine time t, unless that is the picture shown already
// or the host's display has had its picture for this refresh.
void present_picture(int64_t t);

// The title and the pointer as they should be at machine time t.
void show_title_and_pointer(int64_t t);

// Takes the window's events until there are none, or until a pause begins: the events after
// the pause key are the pause's.
void take_window_events(int64_t t);

// Holds the show while paused: the sound system's timer and the module stop where they are,
// the picture stays, and the window still takes its keys, until the pause ends.
void hold_while_paused();
