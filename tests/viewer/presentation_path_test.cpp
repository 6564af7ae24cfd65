// The presentation path as a table of what the video system and the computer report.
#include "viewer/presentation_path.h"

#include <gtest/gtest.h>

namespace {

// Tests two decisions: which presentation path follows from the reported facts, and whether an
// OpenGL renderer's name means drawing on the CPU. These facts describe a host with nothing
// against its GPU, for which the answer is to probe. The path table starts from them and changes
// only what each row is about, so a wrong result points at the changed fact.
constexpr PresentationFacts gpu_host{.forced_renderer = "",
                                     .window_seen = true,
                                     .accelerated_driver = true,
                                     .gl_always_software = "",
                                     .render_node = true};

// Takes the facts by value, so each row changes its own copy and gpu_host stays as it is for the
// next.
PresentationFacts with(PresentationFacts facts, auto change) {
  change(facts);
  return facts;
}

// The variable counts as set for "1", "true", "Yes" and "y", but not for "yess", so a matching
// start is not enough.
TEST(PresentationPath, FollowsTheReportedFacts) {
  using enum PresentationPath;
  const struct {
    const char* what;
    PresentationFacts facts;
    PresentationPath path;
  } cases[] = {
      {"a GPU's render node: its renderer is asked", gpu_host, probe},
      {"no render node: Mesa would rasterise", with(gpu_host, [](auto& f) { f.render_node = false; }),
       surface},
      {"no accelerated render driver", with(gpu_host, [](auto& f) { f.accelerated_driver = false; }),
       surface},
      {"a driver that shows nothing", with(gpu_host, [](auto& f) { f.window_seen = false; }), surface},
      {"LIBGL_ALWAYS_SOFTWARE=1", with(gpu_host, [](auto& f) { f.gl_always_software = "1"; }), surface},
      {"LIBGL_ALWAYS_SOFTWARE=true", with(gpu_host, [](auto& f) { f.gl_always_software = "true"; }),
       surface},
      {"LIBGL_ALWAYS_SOFTWARE=Yes", with(gpu_host, [](auto& f) { f.gl_always_software = "Yes"; }),
       surface},
      {"LIBGL_ALWAYS_SOFTWARE=y", with(gpu_host, [](auto& f) { f.gl_always_software = "y"; }), surface},
      {"LIBGL_ALWAYS_SOFTWARE=0", with(gpu_host, [](auto& f) { f.gl_always_software = "0"; }), probe},
      {"LIBGL_ALWAYS_SOFTWARE=false", with(gpu_host, [](auto& f) { f.gl_always_software = "false"; }),
       probe},
      {"LIBGL_ALWAYS_SOFTWARE=yess", with(gpu_host, [](auto& f) { f.gl_always_software = "yess"; }),
       probe},
      {"software forced on a GPU host",
       with(gpu_host, [](auto& f) { f.forced_renderer = "software"; }), surface},
      {"opengl forced on a CPU-only host",
       with(gpu_host, [](auto& f) {
         // Two facts that would each lead to the surface are set as well, to show that a forced
         // renderer outranks them.
         f.forced_renderer = "opengl";
         f.render_node = false;
         f.gl_always_software = "1";
       }),
       renderer},
      {"opengles2 forced under a driver that shows nothing",
       with(gpu_host, [](auto& f) {
         f.forced_renderer = "opengles2";
         f.window_seen = false;
       }),
       renderer},
  };
  for (const auto& c : cases) EXPECT_EQ(presentation_path(c.facts), c.path) << c.what;
}

// The AMD name mentions LLVM as llvmpipe's does, yet is a GPU, so "LLVM" alone cannot decide. An
// empty name does not count as the CPU.
TEST(PresentationPath, TellsMesaRasterisersFromGpus) {
  const struct {
    const char* name;
    bool on_the_cpu;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Gallium 0.4 on SWR", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(gl_renderer_on_the_cpu(c.name), c.on_the_cpu) << c.name;
}

}  // namespace
