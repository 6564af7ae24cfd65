/*
 * Turns output modes and interpolation settings into text, and holds the one set of preferences
 * the process starts from. The switches have no default case, so a value outside the enumerators
 * reaches the last return and gives an empty string, not null.
 */
#include "snd/config.h"

const char* mode_name(SndOutputMode mode) {
  switch (mode) {
    case SndOutputMode::mono_8bit: return "8-bit mono";
    case SndOutputMode::stereo_8bit: return "8-bit stereo";
    case SndOutputMode::mono_16bit: return "16-bit mono";
    case SndOutputMode::stereo_16bit: return "16-bit stereo";
  }
  return "";
}

const char* quality_name(SndQuality quality) {
  switch (quality) {
    case SndQuality::nearest: return "No interpolation";
    case SndQuality::linear: return "Linear interpolation";
    case SndQuality::spline: return "Spline interpolation";
  }
  return "";
}

const char* quality_word(SndQuality quality) {
  switch (quality) {
    case SndQuality::nearest: return "nearest";
    case SndQuality::linear: return "linear";
    case SndQuality::spline: return "spline";
  }
  return "";
}

SndPreferences& snd_preferences() {
  // Built on the first call and shared by reference, so what one caller changes is what the next
  // one reads.
  static SndPreferences preferences;
  return preferences;
}
