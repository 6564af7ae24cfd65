#include "host/native/x11_shared_image.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>

#include <X11/Xutil.h>

#include <cstddef>
#include <cstring>

#include "host/native/x11_errors.h"
#include "host/native/x11_pixel_format.h"

std::unique_ptr<SharedImage> SharedImage::make(Display* display, Visual* visual, int depth,
                                               int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::unique_ptr<SharedImage> shared(new SharedImage(display));
  shared->segment_.shmid = -1;
  XImage* image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr,
                                  &shared->segment_, static_cast<unsigned>(width),
                                  static_cast<unsigned>(height));
  if (!image) return nullptr;
  shared->image_ = image;
  if (!holds_scaled_pixels({image->depth, image->bits_per_pixel, image->byte_order == LSBFirst,
                            image->red_mask, image->green_mask, image->blue_mask}))
    return nullptr;
  const size_t size = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
  shared->segment_.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (shared->segment_.shmid < 0) return nullptr;
  void* at = shmat(shared->segment_.shmid, nullptr, 0);
  // Marked for removal at once: the segment goes when the last side detaches, however the
  // program ends. Linux lets the server attach it all the same.
  shmctl(shared->segment_.shmid, IPC_RMID, nullptr);
  if (at == reinterpret_cast<void*>(-1)) return nullptr;
  shared->segment_.shmaddr = image->data = static_cast<char*>(at);
  shared->segment_.readOnly = True;  // the server only reads what we put
  shared->attached_ =
      x_requests_succeed(display, [&] { XShmAttach(display, &shared->segment_); });
  if (!shared->attached_) return nullptr;
  return shared;
}

void SharedImage::take_pages() const {
  const size_t size =
      static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(image_->height);
  // One call where the kernel can (Linux 5.14 on), else a write into each page.
  if (madvise(segment_.shmaddr, size, MADV_POPULATE_WRITE) == 0) return;
  std::memset(segment_.shmaddr, 0, size);
}

SharedImage::~SharedImage() {
  if (attached_) XShmDetach(display_, &segment_);
  if (image_) {
    image_->data = nullptr;  // the segment's, not Xlib's to free
    XDestroyImage(image_);
  }
  if (segment_.shmaddr) shmdt(segment_.shmaddr);
}
