// The picture enlarged on the CPU in one pass straight into the window's pixels (a canvas:
// SDL's window surface or an X11 image of our own), as SDL's software renderer would do with a
// copy of the whole window more.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/native/presenter.h"
#include "host/native/surface_overlay.h"
#include "host/native/window_canvas.h"
#include "pc/frame_size.h"
#include "viewer/display_geometry.h"

namespace {

// The window system copies the rows that repeat the row above them where each screen row
// shows as this many output rows or more. Below that its work for each copy costs more than
// putting the rows it spares: under Xvfb a 640 x 480 and a 960 x 720 window cost it more with
// copies, a 1440 x 1080 picture less.
constexpr int copied_rows_from = 5;

class SurfacePresenter final : public Presenter {
 public:
  explicit SurfacePresenter(std::unique_ptr<WindowCanvas> canvas) : canvas_(std::move(canvas)) {}

  void show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
            const ChangedRows* changed, ScreenOverlay& overlay) override;
  void show_black() override;
  void wait_until_shown() override { canvas_->wait_until_taken(); }

 private:
  std::unique_ptr<WindowCanvas> canvas_;
  const SDL_Surface* drawn_on_ = nullptr;
  bool rows_left_ = false;  // for the window system to copy, by the last show
  ScalingMode drawn_mode_ = ScalingMode::sharp;
  SharpScaling sharp_;
  NearestScaling nearest_;
  SurfaceOverlay overlay_;
  std::vector<SDL_Rect> boxes_drawn_;  // where the overlay's boxes were at the last show
  // Made anew at each show; members so that their storage is kept from one show to the next.
  std::vector<SDL_Rect> boxes_now_;
  std::vector<SDL_Rect> parts_;
  std::vector<SDL_Rect> copies_;

  // The rows of the picture that were written, and where the boxes were and are, into parts_.
  void note_drawn_parts(const PixelRect& picture, const std::vector<RowBand>& written);
  // parts_ within `target` (less what lies outside it) to the window system alone, then the
  // rows of copies_ to copy there.
  void give_parts(const SDL_Surface* target);
};

SDL_Rect sdl_rect(const PixelRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

// The window's parts that `bands` of the picture's rows cover, in place of what `parts` held.
void picture_rows(const PixelRect& picture, const std::vector<RowBand>& bands,
                  std::vector<SDL_Rect>& parts) {
  parts.clear();
  for (const RowBand& band : bands)
    parts.push_back({picture.x, picture.y + band.top, picture.width, band.bottom - band.top});
}

void SurfacePresenter::note_drawn_parts(const PixelRect& picture,
                                        const std::vector<RowBand>& written) {
  picture_rows(picture, written, parts_);
  parts_.insert(parts_.end(), boxes_drawn_.begin(), boxes_drawn_.end());
  parts_.insert(parts_.end(), boxes_now_.begin(), boxes_now_.end());
}

void SurfacePresenter::give_parts(const SDL_Surface* target) {
  const SDL_Rect whole{0, 0, target->w, target->h};
  std::erase_if(parts_, [&](SDL_Rect& part) {
    const SDL_Rect drawn = part;
    return !SDL_IntersectRect(&drawn, &whole, &part);
  });
  if (!parts_.empty()) canvas_->give(&parts_, copies_);
}

// The surface keeps what was drawn on it: only the rows that show changed screen rows are drawn
// again, and the black around the picture only when the whole window is drawn anew. The window
// system is then given only what was drawn: those rows of the picture, and where the boxes are
// and were.
void SurfacePresenter::show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
                            const ChangedRows* changed, ScreenOverlay& overlay) {
  SDL_Surface* target = canvas_->surface();
  if (!target) return;
  const PictureLayout layout = picture_layout(target->w, target->h, mode, aspect);
  const bool tall = layout.target.height >= copied_rows_from * frame_height;
  // Asked only where the answer counts, since asking reads the window system's connection.
  // Copies sent as the window came to be covered may have copied what was not there.
  const bool copies_rows = (tall || rows_left_) && canvas_->copies_rows();
  if (target != drawn_on_ || mode != drawn_mode_ || (rows_left_ && !copies_rows))
    changed = nullptr;
  drawn_on_ = target;
  drawn_mode_ = mode;
  if (SDL_LockSurface(target) != 0) return;
  const std::vector<OverlayBox>& boxes = overlay.boxes(target->w, target->h);
  // Rows left unwritten keep what they showed before on the canvas, so only rows that are
  // given whole (the whole picture's, and those under the boxes) are never left.
  const bool leave_repeats =
      copies_rows && tall && changed && boxes.empty() && boxes_drawn_.empty();
  sharp_.leave_repeats(leave_repeats);
  nearest_.leave_repeats(leave_repeats);
  rows_left_ = leave_repeats;
  ChangedRows redrawn{};
  if (changed) redrawn = *changed;
  overlay_.uncover(target, layout, boxes, changed ? &redrawn : nullptr);
  if (changed) changed = &redrawn;
  if (!changed) SDL_FillRect(target, nullptr, 0);
  const int pitch = target->pitch / static_cast<int>(sizeof(uint32_t));
  uint32_t* out = static_cast<uint32_t*>(target->pixels) +
                  static_cast<ptrdiff_t>(layout.target.y) * pitch + layout.target.x;
  const std::vector<RowBand>* written;
  const std::vector<RepeatedRows>* repeats;
  if (mode == ScalingMode::sharp) {
    sharp_.scale(picture, layout.target.width, layout.target.height, out, pitch, changed);
    written = &sharp_.written();
    repeats = &sharp_.repeats();
  } else {
    nearest_.scale(picture, layout.target.width, layout.target.height, out, pitch, changed);
    written = &nearest_.written();
    repeats = &nearest_.repeats();
  }
  overlay_.cover(target, boxes);
  SDL_UnlockSurface(target);
  boxes_now_.clear();
  for (const OverlayBox& box : boxes) boxes_now_.push_back(sdl_rect(box.place));
  if (changed) {
    note_drawn_parts(layout.target, *written);
    picture_rows(layout.target, *repeats, copies_);
    give_parts(target);
  } else {
    canvas_->give(nullptr, {});
  }
  boxes_drawn_.swap(boxes_now_);
}

// The canvas black, and the window system given all of it: its first touch of its copy of the
// window's pixels is made here (and ours, where the canvas writes the black).
void SurfacePresenter::show_black() { canvas_->give_black(); }

std::unique_ptr<Presenter> presenter_on(std::unique_ptr<WindowCanvas> canvas) {
  if (!canvas) return nullptr;
  return std::make_unique<SurfacePresenter>(std::move(canvas));
}

}  // namespace

std::unique_ptr<Presenter> surface_presenter(SDL_Window* window) {
  return presenter_on(sdl_window_canvas(window));
}

std::unique_ptr<Presenter> x11_presenter(SDL_Window* window) {
  return presenter_on(x11_canvas(window));
}
