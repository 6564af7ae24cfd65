#pragma once
// The program's exit statuses, in one table: the DOS program's own ends, and those of its
// launcher and its host. The help text is made from it and the tests and the man page are
// checked against it.
#include <array>

enum ExitCode : int {
  // A normal end returns what the farewell line's printf returned: its length with its line end.
  normal_end_exit_code = 79,
  viewer_left_exit_code = 0,  // nothing failed, so it is success
  data_error_exit_code,
  usage_exit_code,
  no_display_exit_code,
  lost_display_exit_code,
  fatal_exit_code = 255,
};

struct ExitCodeMeaning {
  int code;
  const char* meaning;  // as the help text says it, lines broken for an 80-column terminal
};

constexpr std::array<ExitCodeMeaning, 7> exit_code_meanings{{
    {normal_end_exit_code, "a normal end (the length of the farewell line with its line end)"},
    {viewer_left_exit_code,
     "the viewer left before the show: Esc on the setup screen or at the\n"
     "refresh-rate prompt"},
    {data_error_exit_code,
     "a picture or pisara.dat is missing, unreadable or unusable, or standard\n"
     "output could not take the farewell line"},
    {usage_exit_code, "a command line the program does not take"},
    {no_display_exit_code, "no display"},
    {lost_display_exit_code, "the display was lost during the run"},
    {fatal_exit_code,
     "a sound-system failure: any failure of people2.xm, or a frame clock that\n"
     "has not ticked for 2 s, among them"},
}};
