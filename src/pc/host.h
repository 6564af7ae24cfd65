#pragma once
// The seam between the stand-in PC and the computer it runs on: everything the machine needs
// of a host, in one place. Each host (host/native, host/browser, host/null) defines all of
// these; the build links exactly one. The machine calls them on its own thread unless a
// function says otherwise.
#include <atomic>
#include <cstdint>
#include <memory>

// Start-up, from pc_boot once the clock runs and standard output is unbuffered: the host
// checks that it can show the graphics (else prints one line and exits), and takes its
// keyboard.
void host_boot();

// The clock: nanoseconds on the host's monotonic clock since the machine started (its first
// use, or pc_boot). The raster of the VGA and the BIOS tick count are functions of it. Any
// thread.
int64_t machine_time_ns();
// Sleeps until machine time `t` (returns at once when it has passed). Any thread.
void machine_sleep_until(int64_t t);
// True on the thread that started the machine: the only one that drives the display.
bool on_machine_thread();

// The display (pc/display_core.h drives these): the host's window or page shows the graphics
// from host_display_open to host_display_close (which are never called twice in a row).
// host_display_refresh runs once per refresh of the raster clock that the program observes:
// the host takes its events (keys go to display_key), holds the program there while the
// viewer pauses, and presents the picture when display_picture_changed says so.
void host_display_open();
void host_display_close();
void host_display_refresh(int64_t t);

// The keys that do not come through the display (a terminal, a pipe, a page): host_keys_take
// moves those that have arrived into the console's queue (pc/key_queue.h);
// host_keys_wait(until) waits for more until machine time `until` (INT64_MAX: no limit; a
// time passed: only a look) and queues what came.
void host_keys_take();
void host_keys_wait(int64_t until);
// Hands the keyboard's terminal to another user of it (canonical input, echo) and takes it
// back into key mode; nothing where the keys do not come from a terminal.
void host_keys_give_back();
void host_keys_take_back();

// The frame waiter: blocks while `counter` holds `seen`. True once it holds another value;
// false when it has held `seen` for `limit_ns` of the time the program ran. A host whose
// timer can fire its ticks on the waiting thread may do so meanwhile.
bool host_wait_for_change(const std::atomic<int32_t>& counter, int32_t seen, int64_t limit_ns);
// Wakes host_wait_for_change on `counter`; whoever changes it calls this, from any thread.
void host_notify_change(std::atomic<int32_t>& counter);

// An alarm clock by the machine's clock, for a thread that sleeps on it and others that set
// it (the timer's): set(t) makes it ring at machine time `t` (at once where `t` has passed,
// never for INT64_MAX), in place of what it was set to, from any thread. A later time does not
// wake the sleeper. wait() sleeps until it rings and silences it; it may return sooner (a
// signal), so the caller looks again at what it waits for. One thread waits at a time.
class HostAlarm {
 public:
  HostAlarm();
  ~HostAlarm();
  HostAlarm(const HostAlarm&) = delete;
  HostAlarm& operator=(const HostAlarm&) = delete;

  void set(int64_t t);
  void wait();

 private:
  struct Clock;  // each host's own
  std::unique_ptr<Clock> clock_;
};
