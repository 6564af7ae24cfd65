// vantre-capture's videos and music files on the demo's own data, read back with FFmpeg's
// tools: their streams, their decoded pictures against the PNG capture, and their music
// against libxmp's render of the same span.
#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "demo/demo_palette.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "timeline.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t rgb_frame = 320 * 200 * 3;

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `program` with `arguments`, words separated by spaces.
ChildResult run(const std::string& program, const std::string& arguments) {
  std::vector<std::string> words;
  std::istringstream split(arguments);
  for (std::string word; split >> word;) words.push_back(word);
  return run_child({program, words});
}

// What ffprobe says of the first stream of `kind` ("v" or "a") of `file`, frames counted by
// decoding: codec_name, width, height, r_frame_rate, nb_read_frames, duration, sample_rate, ...
std::map<std::string, std::string> probe_stream(const std::string& file, const std::string& kind) {
  const ChildResult probe =
      run(FFPROBE_TOOL,
             "-v error -count_frames -select_streams " + kind + ":0 -show_entries "
             "stream=codec_name,width,height,pix_fmt,sample_aspect_ratio,r_frame_rate,nb_read_frames,duration,"
             "sample_rate,channels:format=duration -of default=noprint_wrappers=1 " + file);
  std::map<std::string, std::string> fields;
  for (const std::string& line : lines_of(probe.output)) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    // The format's duration follows the stream's under the same name.
    fields[fields.count(key) ? "format_" + key : key] = line.substr(equals + 1);
  }
  return fields;
}


// The module rendered as the demo plays it: 48 kHz 16-bit stereo, linear interpolation,
// looping; samples [first, end) as bytes.
std::string libxmp_render(int64_t first, int64_t end) {
  xmp_context player = xmp_create_context();
  EXPECT_EQ(xmp_load_module(player, DEMO_DATA "/people2.xm"), 0);
  EXPECT_EQ(xmp_start_player(player, 48000, 0), 0);
  xmp_set_player(player, XMP_PLAYER_INTERP, XMP_INTERP_LINEAR);
  std::string all(static_cast<size_t>(end) * 4, '\0');
  xmp_play_buffer(player, all.data(), static_cast<int>(all.size()), 0);
  xmp_end_player(player);
  xmp_free_context(player);
  return all.substr(static_cast<size_t>(first) * 4);
}

// The stream's r_frame_rate, "N/D", as a number.
double rate_of(std::map<std::string, std::string>& stream) {
  const std::string rate = stream["r_frame_rate"];
  const size_t slash = rate.find('/');
  if (slash == std::string::npos) return 0;
  return std::stod(rate.substr(0, slash)) / std::stod(rate.substr(slash + 1));
}

struct Video : testing::Test {
  const TempDir temp;
  const fs::path& dir = temp.path();

  ChildResult capture(const std::string& arguments) {
    return run(CAPTURE_TOOL, "--data " DEMO_DATA " " + arguments);
  }
  // The file's stream `map` ("0:v" or "0:a") decoded to raw `format` bytes.
  std::string decode(const std::string& input, const std::string& map, const std::string& format) {
    const fs::path raw = dir / "decoded.raw";
    const ChildResult r =
        run(FFMPEG_TOOL, "-v error -y " + input + " -map " + map + " " + format + " " + raw.string());
    EXPECT_EQ(r.exit_code, 0) << r.errors;
    return read_all(raw);
  }
  std::string decode_pictures(const std::string& file) {
    return decode("-i " + file, "0:v", "-f rawvideo -pix_fmt rgb24");
  }
  std::string decode_music(const std::string& file) {
    return decode("-i " + file, "0:a", "-f s16le -acodec pcm_s16le");
  }
  // PNG files frame-FIRST.png ... in the folder, decoded in order.
  std::string decode_pngs(const fs::path& folder, int64_t first) {
    return decode("-start_number " + std::to_string(first) + " -i " +
                      (folder / "frame-%06d.png").string(),
                  "0:v", "-f rawvideo -pix_fmt rgb24");
  }
};

// Each lossless codec, in its container: FFmpeg decodes its frames to exactly the PNG files'
// colours, and its music to exactly libxmp's samples.
TEST_F(Video, LosslessFramesEqualThePngCaptureAndTheMusicEqualsLibxmp) {
  const struct {
    const char* options;
    const char* file;
    const char* codec;
    const char* pixel_format;
    const char* music_codec;
  } codecs[] = {
      {"--lossless", "exact.mkv", "png", "pal8", "flac"},
      {"--lossless-codec png", "png.mkv", "png", "pal8", "flac"},
      {"--lossless --lossless-codec=ffv1", "ffv1.mkv", "ffv1", "bgr0", "flac"},
      {"--lossless-codec zmbv", "zmbv.avi", "zmbv", "pal8", "pcm_s16le"},
  };
  for (const auto& c : codecs) {
    SCOPED_TRACE(c.options);
    const std::string mkv = (dir / c.file).string();
    const ChildResult r = capture(std::string("--frames 300..339 ") + c.options + " --video " + mkv +
                                  " --out " + (dir / c.file).string() + ".png");
    ASSERT_EQ(r.exit_code, 0) << r.errors;
    // No progress bar when standard error is not a terminal: its figures in one line at the end.
    ASSERT_EQ(lines_of(r.errors).size(), 1u) << r.errors;
    EXPECT_EQ(r.errors.rfind("vantre-capture: 80 frames (0.571 s of the show) in ", 0), 0u) << r.errors;

    auto video = probe_stream(mkv, "v");
    EXPECT_EQ(video["codec_name"], c.codec);
    EXPECT_EQ(video["width"] + "x" + video["height"], "320x200");
    EXPECT_EQ(video["pix_fmt"], c.pixel_format);
    EXPECT_EQ(video["sample_aspect_ratio"], "5:6");
    EXPECT_NEAR(rate_of(video), 125875.0 / 1796, 1e-4);
    EXPECT_EQ(video["nb_read_frames"], "40");
    EXPECT_NEAR(std::stod(video["format_duration"]), 40 * 1796.0 / 125875, 0.002);

    const std::string pictures = decode_pictures(mkv);
    const std::string pngs = decode_pngs(dir / (std::string(c.file) + ".png"), 300);
    ASSERT_EQ(pictures.size(), 40 * rgb_frame);
    ASSERT_EQ(pngs.size(), pictures.size());
    for (size_t frame = 0; frame < 40; ++frame)
      ASSERT_TRUE(pictures.compare(frame * rgb_frame, rgb_frame, pngs, frame * rgb_frame,
                                   rgb_frame) == 0) << "frame " << 300 + frame;

    auto audio = probe_stream(mkv, "a");
    EXPECT_EQ(audio["codec_name"], c.music_codec);
    EXPECT_EQ(audio["sample_rate"], "48000");
    EXPECT_EQ(audio["channels"], "2");
    const int64_t first = sample_at(300 * vga_frame_units), end = sample_at(340 * vga_frame_units);
    const std::string music = decode_music(mkv);
    ASSERT_EQ(music.size(), static_cast<size_t>(end - first) * 4);
    EXPECT_TRUE(music == libxmp_render(first, end));
    // The music lasts as long as the pictures, to within one sample.
    EXPECT_LE(std::abs(static_cast<double>(end - first) / 48000 - 40 * 1796.0 / 125875), 1.0 / 48000);
  }
}

TEST_F(Video, SixtyFpsShowsTheDemoFrameOnScreenAtEachFrameStart) {
  const std::string mkv = (dir / "sixty.mkv").string();
  const ChildResult r = capture("--frames 0..69 --fps 60 --lossless --video " + mkv + " --out " +
                            (dir / "png").string());
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  auto video = probe_stream(mkv, "v");
  EXPECT_EQ(video["r_frame_rate"], "60/1");
  EXPECT_EQ(video["nb_read_frames"], "60");  // 70 demo frames last 59.93 frames at 60 fps
  const std::string pictures = decode_pictures(mkv);
  const std::string pngs = decode_pngs(dir / "png", 0);
  ASSERT_EQ(pictures.size(), 60 * rgb_frame);
  ASSERT_EQ(pngs.size(), 70 * rgb_frame);
  for (size_t k = 0; k < 60; ++k) {
    const size_t shown = k * 25175 / 21552;  // 0, 1, 2, 3, 4, 5, 7, 8, ...
    ASSERT_TRUE(pictures.compare(k * rgb_frame, rgb_frame, pngs, shown * rgb_frame, rgb_frame) == 0)
        << "video frame " << k << " should show demo frame " << shown;
  }
  EXPECT_EQ(decode_music(mkv), libxmp_render(0, 60 * 800));
}

TEST_F(Video, EachContainerHoldsItsCodecsAtTheRightRateSizeAndLength) {
  const struct {
    std::string name, options, video_codec, audio_codec, size, rate;
    int frames;
    std::string pixel_format = "yuv420p";
  } cases[] = {
      {"default.mkv", "--frames 0..9", "h264", "flac", "1600x1200", "125875/1796", 10},
      {"site.mp4", "--frames 200..239 --scale 1", "h264", "aac", "320x240", "125875/1796", 40},
      {"sixty.mp4", "--seconds 1 --fps 60 --size 640x360", "h264", "aac", "640x360", "60/1", 60},
      {"page.webm", "--frames 0..19 --scale 1", "vp9", "opus", "320x240", "125875/1796", 20},
      {"web.mp4", "--frames 0..9 --quality web", "h264", "aac", "1600x1200", "125875/1796", 10},
      // A master: 4:4:4 at 10 x 12 blocks, or at the size asked for.
      {"master.mp4", "--frames 0..9 --quality master", "h264", "aac", "3200x2400", "125875/1796",
       10, "yuv444p"},
      {"master.webm", "--frames 0..4 --quality=master", "vp9", "opus", "3200x2400", "125875/1796",
       5, "yuv444p"},
      {"small-master.mkv", "--frames 0..4 --quality master --scale 2", "h264", "flac", "640x480",
       "125875/1796", 5, "yuv444p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir / c.name).string();
    const ChildResult r = capture(c.options + " --video " + file);
    ASSERT_EQ(r.exit_code, 0) << r.errors;
    auto video = probe_stream(file, "v");
    EXPECT_EQ(video["codec_name"], c.video_codec);
    EXPECT_EQ(video["pix_fmt"], c.pixel_format);
    EXPECT_EQ(video["width"] + "x" + video["height"], c.size);
    // MP4 keeps the exact rational; Matroska times are whole milliseconds, so the rate read
    // back from its nanosecond frame duration is within a millionth.
    if (c.name.ends_with(".mp4")) {
      EXPECT_EQ(video["r_frame_rate"], c.rate);
    }
    EXPECT_NEAR(rate_of(video), c.rate == "60/1" ? 60 : 125875.0 / 1796, 1e-4);
    EXPECT_EQ(video["nb_read_frames"], std::to_string(c.frames));
    const double seconds = c.rate == "60/1" ? c.frames / 60.0 : c.frames * 1796.0 / 125875;
    // Lossy music encoders add their own lead-in; the container keeps the length within it.
    EXPECT_NEAR(std::stod(video["format_duration"]), seconds, 0.03);
    auto audio = probe_stream(file, "a");
    EXPECT_EQ(audio["codec_name"], c.audio_codec);
    EXPECT_EQ(audio["sample_rate"], "48000");
  }
}

// The web video, the default, keeps under 10 Mbit/s with its music over the busiest of the
// show (the scroll text, the tile band and the plane all moving), where crf 18 alone takes
// about 40.
TEST_F(Video, TheWebVideoKeepsUnderTenMegabitsASecond) {
  for (const char* name : {"busy.mp4", "busy.webm"}) {
    SCOPED_TRACE(name);
    const std::string file = (dir / name).string();
    ASSERT_EQ(capture("--frames 1400..1609 --video " + file).exit_code, 0);
    const double seconds = 210 * 1796.0 / 125875;
    const double megabits = static_cast<double>(fs::file_size(file)) * 8 / 1e6;
    EXPECT_LE(megabits / seconds, 10.0) << megabits << " Mbit in " << seconds << " s";
  }
}

TEST_F(Video, TheShowEndsWithTheMusicStoppedAndTheFadeOfTheEscFrame) {
  // Esc at 0.5 s is read at tick 35; the fade's 256 refreshes follow: frames 0 to 291.
  const std::string flac = (dir / "show.flac").string();
  const ChildResult r = capture("--show --esc-at 0.5 --out " + (dir / "png").string() + " --audio " + flac);
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "png")) ++files;
  EXPECT_EQ(files, 292u);

  // Palette (768 bytes) and colour indices (64000) of a frame, read back with Pillow.
  auto frame = [&](int tick) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", tick);
    const fs::path raw = dir / "frame.raw";
    const ChildResult read =
        run(PIL_PYTHON, std::string(READ_PNG_SCRIPT) + " " + (dir / "png" / name).string() + " " +
                            raw.string());
    EXPECT_EQ(read.exit_code, 0) << read.errors;
    return read_all(raw);
  };
  const std::string esc = frame(35);
  ASSERT_EQ(esc.size(), 768u + 64000u);
  for (int pass : {1, 2, 100, 251, 256}) {
    SCOPED_TRACE(pass);
    const std::string fading = frame(35 + pass);
    ASSERT_EQ(fading.size(), esc.size());
    EXPECT_TRUE(fading.compare(768, 64000, esc, 768, 64000) == 0);  // the Esc frame stays
    // Every 8-bit level of the Esc frame's palette, less one a pass, through the 6-bit DAC.
    for (size_t i = 0; i < 768; ++i) {
      const int level = std::max(0, demo_palette[i] - pass);
      ASSERT_EQ(static_cast<uint8_t>(fading[i]), ((level >> 2) * 259 + 33) >> 6) << i;
    }
  }
  EXPECT_EQ(frame(291).substr(0, 768), std::string(768, '\0'));

  // The music plays to the end of the Esc frame, then stops.
  const int64_t stop = sample_at(36 * vga_frame_units), end = sample_at(292 * vga_frame_units);
  const std::string music = decode_music(flac);
  ASSERT_EQ(music.size(), static_cast<size_t>(end) * 4);
  EXPECT_TRUE(music.substr(0, static_cast<size_t>(stop) * 4) == libxmp_render(0, stop));
  EXPECT_EQ(music.find_first_not_of('\0', static_cast<size_t>(stop) * 4), std::string::npos);
}

TEST_F(Video, EveryThreadCountWritesTheSameBytes) {
  for (const char* jobs : {"1", "3"}) {
    const ChildResult r = capture(std::string("--frames 190..229 --lossless --jobs ") + jobs +
                              " --video " + (dir / (std::string(jobs) + ".mkv")).string() +
                              " --out " + (dir / jobs).string());
    ASSERT_EQ(r.exit_code, 0) << r.errors;
  }
  const ChildResult r = capture("--frames 190..229 --lossless --video " + (dir / "all.mkv").string() +
                            " --out " + (dir / "all").string());
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_TRUE(read_all(dir / "1.mkv") == read_all(dir / "all.mkv"));
  EXPECT_TRUE(read_all(dir / "3.mkv") == read_all(dir / "all.mkv"));
  for (int tick = 190; tick < 230; ++tick) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06d.png", tick);
    ASSERT_TRUE(read_all(dir / "1" / name) == read_all(dir / "all" / name)) << name;
    ASSERT_TRUE(read_all(dir / "3" / name) == read_all(dir / "all" / name)) << name;
  }
}

TEST_F(Video, MusicAloneEqualsLibxmpInEitherFormat) {
  for (const char* name : {"music.wav", "music.flac"}) {
    SCOPED_TRACE(name);
    const std::string file = (dir / name).string();
    const ChildResult r = capture("--frames 1000..1139 --audio " + file);
    ASSERT_EQ(r.exit_code, 0) << r.errors;
    const int64_t first = sample_at(1000 * vga_frame_units), end = sample_at(1140 * vga_frame_units);
    EXPECT_TRUE(decode_music(file) == libxmp_render(first, end));
  }
}

TEST_F(Video, RefusesBadOutputsAndSpansInOneLineLeavingNoFile) {
  fs::create_directory(dir / "outputs");
  fs::create_directory(dir / "outputs" / "folder.mkv");
  std::ofstream(dir / "plain") << "a file, not a folder";
  const std::string in = (dir / "outputs").string() + "/";
  const std::string cases[] = {
      "--frames 0..9 --video " + in + "clip.avi",
      "--frames 0..9 --video " + in + "clip",
      "--frames 0..9 --audio " + in + "music.mp3",
      "--frames 0..9 --video " + in + "missing/clip.mkv",
      "--frames 0..9 --video " + in + "folder.mkv",
      "--frames 0..9 --audio " + in + "a.wav --video " + (dir / "plain").string() + "/clip.mkv",
      "--frames 9..0 --video " + in + "clip.mkv",
      "--frames 0..9 --size 0x0 --video " + in + "clip.mkv",
      "--frames 0..9 --size 7682x4320 --video " + in + "clip.mkv",
      "--frames 0..9 --size 1600x4322 --video " + in + "clip.mkv",
      "--frames 0..9 --size 1601x1200 --video " + in + "clip.mkv",
      "--frames 0..9 --scale 0 --video " + in + "clip.mkv",
      "--frames 0..9 --scale 19 --video " + in + "clip.mkv",
      "--frames 0..9 --lossless --video " + in + "clip.mp4",
      "--frames 0..9 --lossless --scale 2 --video " + in + "clip.mkv",
      "--frames 0..9 --lossless-codec zmbv --video " + in + "clip.mkv",
      "--frames 0..9 --lossless-codec ffv1 --video " + in + "clip.avi",
      "--frames 0..9 --lossless-codec huffyuv --video " + in + "clip.mkv",
      "--frames 0..9 --lossless --quality master --video " + in + "clip.mkv",
      "--frames 0..9 --quality print --video " + in + "clip.mp4",
      "--frames 0..9 --quality=web --audio " + in + "a.wav",
      "--frames 0..9 --crf 52 --video " + in + "clip.mp4",
      "--frames 0..9 --fps 50 --video " + in + "clip.mkv",
      "--seconds 0 --video " + in + "clip.mkv",
      "--seconds 1.2345 --video " + in + "clip.mkv",
      "--esc-at 3 --frames 0..9 --video " + in + "clip.mkv",
      "--frames 0..9 --show --video " + in + "clip.mkv",
      "--frames 0..9",
      "--frames 0..9 --crf 20 --audio " + in + "music.wav",
      "--frames 0..9 --scale 2 --out " + in + "frames",
      "--frames 0..9 --scale 2 --size 640x480 --video " + in + "clip.mkv",
      "--data= --frames 0..9 --video " + in + "clip.mkv",
  };
  for (const std::string& arguments : cases) {
    SCOPED_TRACE(arguments);
    const ChildResult r = capture(arguments);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(lines_of(r.errors).size(), 1u) << r.errors;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir / "outputs"))
      left.push_back(entry.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"folder.mkv"});
  }
  fs::remove(dir / "outputs" / "folder.mkv");
  // Data that cannot be read fails before anything is written.
  const ChildResult r = run(CAPTURE_TOOL, "--data " + (dir / "nothing").string() +
                                              " --frames 0..9 --video " + in + "clip.mkv");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(fs::is_empty(dir / "outputs"));
}

TEST_F(Video, AWriteThatFailsMidwayEndsWithOneLineAndLeavesNoFile) {
  // A file-size limit of 1 MB makes the video's writes fail after a few dozen frames.
  fs::create_directory(dir / "outputs");
  const std::string video = (dir / "outputs" / "long.mkv").string();
  const std::string music = (dir / "outputs" / "long.flac").string();
  const ChildResult r =
      run_child({"/bin/sh", {"-c", "ulimit -f 1000; exec " CAPTURE_TOOL " --data " DEMO_DATA
                                   " --seconds 20 --lossless --video " + video + " --audio " + music}});
  EXPECT_EQ(r.exit_code, 1);
  ASSERT_EQ(lines_of(r.errors).size(), 1u) << r.errors;
  EXPECT_NE(r.errors.find(video), std::string::npos) << r.errors;
  EXPECT_TRUE(fs::is_empty(dir / "outputs"));
}

TEST_F(Video, FindsTheDataAsTheDemoDoes) {
  // From a folder without the data, the data beside the program: the build's data folder.
  const ChildResult r = run_child(
      {CAPTURE_TOOL, {"--frames", "5", "--audio", "five.wav", "--out", "png"}, dir});
  ASSERT_EQ(r.exit_code, 0) << r.errors;
  EXPECT_TRUE(fs::exists(dir / "png" / "frame-000005.png"));
  EXPECT_TRUE(decode_music((dir / "five.wav").string()) ==
              libxmp_render(sample_at(5 * vga_frame_units), sample_at(6 * vga_frame_units)));
}

TEST(CaptureHelp, GivesTheTickRateAndEveryOption) {
  const TempDir temp;
  const ChildResult help = run(CAPTURE_TOOL, "--help");
  EXPECT_EQ(help.exit_code, 0);
  for (const char* word : {"25,175,000 / 359,200", "70.0863", "--data", "--frames A..B",
                           "--seconds", "--show", "--esc-at", "--out", "--video", "--audio",
                           "--fps", "--scale", "--size", "--crf", "--preset", "--lossless",
                           "--jobs", ".mkv", ".mp4", ".webm", ".wav", ".flac"})
    EXPECT_NE(help.output.find(word), std::string::npos) << word;
}

}  // namespace
