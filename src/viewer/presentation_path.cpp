/*
 * Decides from the given facts alone: a forced renderer settles it, then any one sign against a
 * GPU picks the surface, and otherwise the GL renderer's name has to be probed.
 */
#include "viewer/presentation_path.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Mesa's reading of a boolean variable: these are true, anything else false.
bool mesa_true(std::string_view value) {
  constexpr std::array<std::string_view, 4> truths = {"1", "true", "y", "yes"};
  return std::any_of(truths.begin(), truths.end(), [value](std::string_view truth) {
    // Equal sizes first keep std::equal within the truth; only the value is lowercased, so "YES"
    // matches.
    return value.size() == truth.size() &&
           std::equal(value.begin(), value.end(), truth.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  });
}

}  // namespace

PresentationPath presentation_path(const PresentationFacts& facts) {
  if (!facts.forced_renderer.empty()) {
    // Any forced name but exactly "software" gives the renderer, even with no window seen.
    return facts.forced_renderer == "software" ? PresentationPath::surface
                                               : PresentationPath::renderer;
  }
  if (!facts.window_seen || !facts.accelerated_driver || mesa_true(facts.gl_always_software) ||
      !facts.render_node) {
    return PresentationPath::surface;
  }
  return PresentationPath::probe;
}

bool gl_renderer_on_the_cpu(std::string_view name) {
  constexpr std::array<std::string_view, 4> rasterisers = {"llvmpipe", "softpipe",
                                                           "Software Rasterizer", "SWR"};
  // Found anywhere in the name, case-sensitively; an empty name matches none.
  return std::any_of(rasterisers.begin(), rasterisers.end(), [name](std::string_view rasteriser) {
    return name.find(rasteriser) != std::string_view::npos;
  });
}
