#pragma once
// A series of frame files made whole or not at all: the frames go into a fresh hidden folder
// beside the folder named, which takes that name only once every frame is in it. The name must
// be free or an empty folder (which is replaced, unless Replace::refused); a symbolic link, a
// file or a folder with anything in it there is refused. Until it is in place the hidden folder
// is listed in unfinished_files, so exit() or an ending signal removes it with its frames.
#include <string>
#include <string_view>

#include "viewer/whole_file.h"

class FrameSeries {
 public:
  // Makes the hidden folder; on failure `error` says why and the series is not open().
  FrameSeries(const std::string& folder, Replace replace, std::string* error);
  // Removes the hidden folder with its frames unless it was put in place.
  ~FrameSeries();
  FrameSeries(const FrameSeries&) = delete;
  FrameSeries& operator=(const FrameSeries&) = delete;

  bool open() const { return !hidden_.empty(); }
  const std::string& target() const { return target_; }

  // Writes one frame file `name` of the series; any thread may. Empty on success, else why.
  std::string write(const std::string& name, std::string_view bytes) const;
  // Gives the folder its name; false with `error` set when it cannot.
  bool commit(std::string* error);

 private:
  void remove();

  std::string target_;
  std::string hidden_;
  Replace replace_;
  int slot_ = -1;  // its place in the list of unfinished files
};
