#pragma once
// A MIT-SHM image: a shared-memory segment that we and the X server have both attached, and
// Xlib's XImage over it, in the server's format.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>

class SharedImage {
 public:
  // width x height pixels of `visual` at `depth`, attached by the server of `display`; null
  // where the image's pixels are not 0xRRGGBB words, the segment cannot be made, or the server
  // cannot attach it (a remote display).
  static std::unique_ptr<SharedImage> make(Display* display, Visual* visual, int depth, int width,
                                           int height);
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;  // owns the segment and the server's attachment
  SharedImage& operator=(const SharedImage&) = delete;

  XImage* image() const { return image_; }
  // Gives every page of the pixels its memory, as black as a new segment is, so that no
  // write into them waits for that; safe on another thread while nothing else uses the image.
  void take_pages() const;

 private:
  explicit SharedImage(Display* display) : display_(display) {}

  Display* display_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
  bool attached_ = false;  // by the server
};
