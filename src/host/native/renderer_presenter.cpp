// The picture through an SDL_Renderer on a GPU: a 320 x 200 streaming texture that the GPU
// enlarges as the layout says, presented with vsync where offered.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/native/presenter.h"
#include "host/native/renderer_overlay.h"
#include "pc/frame_size.h"
#include "pc/shown_colours.h"
#include "viewer/display_geometry.h"

namespace {

class RendererPresenter final : public Presenter {
 public:
  explicit RendererPresenter(SDL_Renderer* renderer) : renderer_(renderer), overlay_(renderer) {}
  ~RendererPresenter() override {
    overlay_.reset();  // its textures go before the renderer
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    if (picture_) SDL_DestroyTexture(picture_);
    SDL_DestroyRenderer(renderer_);
  }

  // The 320 x 200 texture; false where the renderer makes none.
  bool make_picture_texture();
  void show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
            const ChangedRows* changed, ScreenOverlay& overlay) override;
  void show_black() override;

 private:
  SDL_Texture* prescaled(int width, int height);

  SDL_Renderer* renderer_;
  SDL_Texture* picture_ = nullptr;    // 320 x 200, nearest neighbour
  std::vector<uint32_t> pixels_;      // what goes into it
  SDL_Texture* prescaled_ = nullptr;  // sharp scaling's whole-factor stage, bilinear onwards
  int prescaled_width_ = 0;
  int prescaled_height_ = 0;
  std::optional<RendererOverlay> overlay_;
};

bool RendererPresenter::make_picture_texture() {
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               frame_width, frame_height);
  if (!picture_) return false;
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  return true;
}

// The texture of the whole-factor stage at that size, made anew when the size changes; null
// where the renderer cannot draw into textures.
SDL_Texture* RendererPresenter::prescaled(int width, int height) {
  if (prescaled_ && prescaled_width_ == width && prescaled_height_ == height) return prescaled_;
  if (prescaled_) SDL_DestroyTexture(prescaled_);
  prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                 width, height);
  prescaled_width_ = width;
  prescaled_height_ = height;
  if (prescaled_) SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
  return prescaled_;
}

// A GPU's picture is gone after each present: it is drawn whole each time.
void RendererPresenter::show(const IndexedPicture& picture, ScalingMode mode, PixelAspect aspect,
                             const ChangedRows*, ScreenOverlay& overlay) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  const PictureLayout layout = picture_layout(width, height, mode, aspect);
  const SDL_Rect target{layout.target.x, layout.target.y, layout.target.width,
                        layout.target.height};
  pixels_.resize(frame_size);
  shown_pixels(picture.frame, *picture.colours, pixels_.data());
  SDL_UpdateTexture(picture_, nullptr, pixels_.data(), frame_width * sizeof(uint32_t));
  SDL_Texture* source = picture_;
  const int prescaled_width = frame_width * layout.prescale_x;
  const int prescaled_height = frame_height * layout.prescale_y;
  // Sharp scaling whose whole factors are not the target's size already: enlarge by them,
  // then filter to the target.
  if (mode == ScalingMode::sharp && (prescaled_width != target.w || prescaled_height != target.h)) {
    SDL_Texture* stage = prescaled(prescaled_width, prescaled_height);
    if (stage && SDL_SetRenderTarget(renderer_, stage) == 0) {
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      source = stage;
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, source, nullptr, &target);
  overlay_->draw(overlay, width, height);
  SDL_RenderPresent(renderer_);
}

void RendererPresenter::show_black() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Presenter> renderer_presenter(SDL_Window* window) {
  // The renderer SDL picks, with vsync where it offers it, else one without.
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return nullptr;
  auto presenter = std::make_unique<RendererPresenter>(renderer);
  if (!presenter->make_picture_texture()) return nullptr;
  return presenter;
}
