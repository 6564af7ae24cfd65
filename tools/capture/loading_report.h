#pragma once
// The demo prints a line on standard output for each picture it reads, and its failure line
// there too, as the DOS program did. The capture tool's standard output is not the demo's: the
// report is held back (or, verbose, goes to standard error), and a failure's line goes to
// standard error.
#include <string>

#include "demo/show_data.h"

// load_show_data(folder) with its report redirected so.
ScenePictures load_show_data_reported(const std::string& folder, bool verbose);
