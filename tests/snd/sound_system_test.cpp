// The sound system's life cycle and its failures: each failing call gives 0 and leaves its
// cause in the last error. Runs on SDL's dummy audio driver (and on none, for the silent device).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "snd/config.h"
#include "snd/errors.h"
#include "snd/snd.h"
#include "support/non_regular_files.h"
#include "support/temp_dir.h"
#include "xm_fixture.h"

namespace {

// snd_last_error() and snd_error_text() deal in plain ints and a scoped enum does not convert by
// itself, so expected causes pass through here before they are compared.
int code(SndError error) { return static_cast<int>(error); }

// The sound system is one per process, so each test has to leave it closed for the next. TearDown
// can close even where the test has already done so, because closing with nothing open succeeds.
class SoundSystem : public ::testing::Test {
 protected:
  // Overwrites any earlier value (the last argument), so the bad driver name set by the
  // silent-device test does not reach the tests after it. It has to be set before the audio
  // starts, as SDL picks its driver then.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { snd_close(); }

  // Starts, detects and initialises the sound system.
  void open() {
    // The order matters: detecting needs a started system and initialising needs a detected
    // device, or the call gives 0.
    snd_startup();
    ASSERT_NE(snd_detect(), 0);
    ASSERT_NE(snd_init(), 0) << snd_error_text(snd_last_error());
  }

  // GoogleTest builds a new fixture for each test, so tests can reuse names such as song.xm.
  TempDir dir;
};

TEST(SoundErrors, TextsAreFixedAndDistinct) {
  EXPECT_STREQ(snd_error_text(0), "OK");
  std::set<std::string> texts;
  // Relies on the codes running from 0 without gaps to no_such_device as the last. An error added
  // after it must replace it here and in the bound check below, which expects the next code to be
  // unknown.
  for (int error = 0; error <= code(SndError::no_such_device); ++error) {
    const std::string text = snd_error_text(error);
    EXPECT_FALSE(text.empty()) << error;
    // insert() gives false in second when the text is already in the set, which is how a duplicate
    // shows.
    EXPECT_TRUE(texts.insert(text).second) << "repeated text: " << text;
  }
  EXPECT_STREQ(snd_error_text(-1), "Unknown error");
  EXPECT_STREQ(snd_error_text(code(SndError::no_such_device) + 1), "Unknown error");
}

TEST_F(SoundSystem, CallsOutOfOrderFailWithTheirCause) {
  // Makes sure nothing is started, whatever ran before in this process.
  snd_close();
  EXPECT_EQ(snd_detect(), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::not_started));
  EXPECT_EQ(snd_init(), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::not_started));

  // Starting also clears the last error, which was not_started until here.
  snd_startup();
  EXPECT_EQ(snd_last_error(), 0);
  EXPECT_EQ(snd_init(), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::no_device));
  // The file is a good module, so the refusal can only come from the missing initialisation.
  const std::string xm = dir.write("song.xm", make_test_xm());
  EXPECT_EQ(snd_load_module(xm.c_str()), nullptr);
  EXPECT_EQ(snd_last_error(), code(SndError::not_initialised));
  EXPECT_EQ(snd_stop_module(1), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::not_initialised));
  // The rate is in thousandths of a hertz; 70000 is 70 Hz, a rate the timer can keep, so again
  // only the state is at fault.
  EXPECT_EQ(snd_set_timer_callbacks(70000, 0, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::not_initialised));

  ASSERT_NE(snd_detect(), 0);
  ASSERT_NE(snd_init(), 0);
  EXPECT_EQ(snd_init(), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::already_initialised));

  // Closing twice, or with nothing open, is no failure; after it the system needs starting.
  EXPECT_NE(snd_close(), 0);
  EXPECT_NE(snd_close(), 0);
  EXPECT_EQ(snd_detect(), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::not_started));
}

TEST_F(SoundSystem, DetectionTakesTheFirstHostOutput) {
  snd_startup();
  ASSERT_NE(snd_detect(), 0);
  EXPECT_EQ(snd_config().device, 0);
}

TEST_F(SoundSystem, WithoutHostAudioTheSilentDeviceRunsTheShow) {
  // Replaces the fixture's dummy driver before the start. SDL knows no driver of this name, so
  // detection has to succeed without any host output.
  setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
  snd_startup();
  ASSERT_NE(snd_detect(), 0);
  ASSERT_NE(snd_init(), 0);
  SndModule* module = snd_load_module(dir.write("song.xm", make_test_xm()).c_str());
  ASSERT_NE(module, nullptr);
  const int32_t handle = snd_play_module(module, 1);
  EXPECT_GE(handle, 1);
  EXPECT_LE(handle, 16);
  EXPECT_NE(snd_stop_module(handle), 0);
  EXPECT_NE(snd_free_module(module), 0);
  EXPECT_NE(snd_close(), 0);
}

TEST_F(SoundSystem, BadModuleFilesAreRefusedNamingTheFileAndTheReason) {
  open();
  std::vector<uint8_t> xm = make_test_xm();
  std::vector<uint8_t> lower_case(xm.begin(), xm.end());
  // Byte 9 is the M of "Extended Module: ", so a single letter's case is enough to refuse the
  // file.
  lower_case[9] = 'm';
  std::vector<uint8_t> no_patterns(xm.begin(), xm.end());
  // Offset 70 holds the low byte of the XM header's pattern count. The cut.xm case keeps bytes 0
  // to 69 and so ends just before that count.
  no_patterns[70] = 0;
  const std::string folder = dir.path().string();
  const struct {
    const char* name;
    std::string path;
    SndError error;
    std::string text;
  } cases[] = {
      {"missing file", folder + "/missing.xm", SndError::file_open,
       folder + "/missing.xm: no such file"},
      {"empty file", dir.write("empty.xm", {}), SndError::unknown_format,
       folder + "/empty.xm is not an XM module"},
      {"text file", dir.write("text.xm", {'H', 'e', 'l', 'l', 'o', '\n'}),
       SndError::unknown_format, folder + "/text.xm is not an XM module"},
      {"lower-case signature", dir.write("lower.xm", lower_case), SndError::unknown_format,
       folder + "/lower.xm is not an XM module"},
      {"cut in its header", dir.write("cut.xm", {xm.begin(), xm.begin() + 70}),
       SndError::damaged_module, folder + "/cut.xm is damaged: it ends inside its header"},
      {"cut in its sample", dir.write("short.xm", {xm.begin(), xm.end() - 1}),
       SndError::damaged_module,
       folder + "/short.xm is damaged: it ends inside the samples of instrument 1"},
      {"nothing to play", dir.write("none.xm", no_patterns), SndError::damaged_module,
       folder + "/none.xm is damaged: it has no patterns"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(snd_load_module(c.path.c_str()), nullptr) << c.name;
    EXPECT_EQ(snd_last_error(), code(c.error)) << c.name;
    // Read while this failure is still the last one: the text names the path of that load, where a
    // code alone would give its fixed text.
    EXPECT_EQ(snd_error_text(snd_last_error()), c.text) << c.name;
  }
  // Without a file name to name, the code's own text.
  EXPECT_EQ(snd_load_module(nullptr), nullptr);
  EXPECT_EQ(snd_last_error(), code(SndError::file_open));
  EXPECT_STREQ(snd_error_text(snd_last_error()), "Module file could not be opened");
}

// In the place of the module, each kind of special file is refused at once: a FIFO without a
// writer would otherwise hold the load in open(), /dev/zero would read for ever.
TEST_F(SoundSystem, SpecialFilesAreRefusedBeforeTheyAreRead) {
  open();
  for (const SpecialFile& special : special_files()) {
    const std::string path = (dir / "song.xm").string();
    // Every kind takes its turn at the same path, so the one before must go first; on the first
    // round there is nothing to remove and that is no error.
    std::filesystem::remove_all(path);
    make_special_file(special.kind, path);
    EXPECT_EQ(snd_load_module(path.c_str()), nullptr) << special.words;
    EXPECT_EQ(snd_last_error(), code(SndError::file_open)) << special.words;
    EXPECT_EQ(snd_error_text(snd_last_error()),
              path + " is " + special.words + ", not a regular file");
  }
}

TEST_F(SoundSystem, BadHandlesAreRefused) {
  open();
  const std::string xm = dir.write("song.xm", make_test_xm());
  SndModule* module = snd_load_module(xm.c_str());
  ASSERT_NE(module, nullptr);
  const int32_t handle = snd_play_module(module, 1);
  ASSERT_GE(handle, 1);

  // A module has at most one play at a time; the second is refused although 15 handles are free.
  EXPECT_EQ(snd_play_module(module, 1), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::module_playing));
  EXPECT_EQ(snd_play_module(nullptr, 1), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::bad_module));
  // Zero, a negative and 17 lie outside 1 to 16. The last is in range but not playing: handle 1
  // gives 2, and 16 wraps round to 1.
  for (int32_t bad : {0, -1, 17, handle % 16 + 1}) {
    EXPECT_EQ(snd_stop_module(bad), 0) << bad;
    EXPECT_EQ(snd_last_error(), code(SndError::bad_play_handle)) << bad;
  }
  ASSERT_NE(snd_stop_module(handle), 0);
  // A handle is good for one stop; after it, the same number is refused until a new play gets it.
  EXPECT_EQ(snd_stop_module(handle), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::bad_play_handle));

  // Freeing a module that plays ends its play.
  ASSERT_EQ(snd_play_module(module, 1), handle);
  ASSERT_NE(snd_free_module(module), 0);
  EXPECT_EQ(snd_stop_module(handle), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::bad_play_handle));
  // From here the pointer is stale, and both freeing and playing it must be reported as
  // bad_module, the same cause as for null.
  EXPECT_EQ(snd_free_module(module), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::bad_module));
  EXPECT_EQ(snd_play_module(module, 1), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::bad_module));
  EXPECT_EQ(snd_free_module(nullptr), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::bad_module));
}

TEST_F(SoundSystem, SixteenPlaysAtOnceAndNoMore) {
  open();
  const std::string xm = dir.write("song.xm", make_test_xm());
  std::set<int32_t> handles;
  std::vector<SndModule*> modules;
  for (int i = 0; i < 16; ++i) {
    // Each play needs a module of its own, since one that is playing cannot be played again; the
    // same file may be loaded many times.
    modules.push_back(snd_load_module(xm.c_str()));
    ASSERT_NE(modules.back(), nullptr);
    handles.insert(snd_play_module(modules.back(), 1));
  }
  // Sixteen different values with 1 the smallest and 16 the largest can only be 1 to 16. A
  // repeated handle would shrink the set, and a failed play would put 0 at its front.
  EXPECT_EQ(handles.size(), 16u);
  EXPECT_EQ(*handles.begin(), 1);
  EXPECT_EQ(*handles.rbegin(), 16);
  // Loading is not bound by the sixteen handles; only playing the extra module fails.
  SndModule* extra = snd_load_module(xm.c_str());
  EXPECT_EQ(snd_play_module(extra, 1), 0);
  EXPECT_EQ(snd_last_error(), code(SndError::no_free_handle));
  // Closing stops every play; the modules stay until freed.
  EXPECT_NE(snd_close(), 0);
  EXPECT_EQ(snd_stop_module(1), 0);
  // The extra module never played but is still loaded, so it is freed with the others, all after
  // the close.
  modules.push_back(extra);
  for (SndModule* module : modules) EXPECT_NE(snd_free_module(module), 0);
}

}  // namespace
