#pragma once
// The settings file and the remembered state on disk: read whole, written whole or not at all.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct ReadText {
  std::optional<std::string> text;  // none when the file is missing or cannot be read
  std::string problem;              // why it cannot be read; empty when it is just missing
};

// The whole text of the regular file at `path`; anything else in its place is refused without
// waiting on it.
ReadText read_settings_file(const std::filesystem::path& path);

// Writes `text` to `path` whole or not at all (write_whole_file, synced), the folder made when
// missing. Returns what went wrong, empty on success; a failure leaves `path` as it was and
// no temporary behind.
std::string write_file_whole(const std::filesystem::path& path, std::string_view text);
