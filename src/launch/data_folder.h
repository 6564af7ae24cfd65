#pragma once
// Where the demo's data files are read from. The demo opens them by bare name, as on DOS, so
// the program changes into that folder before the demo starts.
#include <filesystem>
#include <optional>

// The data folder that belongs to this executable: data/ beside a built program, else
// ../share/vantre for an installed one, whichever holds "font3.bmp"; none when neither does.
std::optional<std::filesystem::path> own_data_folder();

// The folder the data is read from: `given` when it is not empty, else the current folder (".")
// when it holds "font3.bmp", else own_data_folder(), else the current folder.
std::filesystem::path find_data_folder(const std::filesystem::path& given);

// Changes into `given` when it is not empty; when it cannot be entered, prints one line on
// standard error and exits with usage_exit_code. Without a folder given: stays in the current
// folder when it holds "font3.bmp", else enters own_data_folder(), else stays where it is,
// where the demo then fails on its first file.
void enter_data_folder(const std::filesystem::path& given);
