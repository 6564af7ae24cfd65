#pragma once
// The demo's entry point: start-up in text mode, the graphics and the frame loop, the shutdown.

// The last line the show prints; the process's exit code is its length plus the line end.
constexpr char farewell_line[] =
    "Thanks for watching! Follow the makers on Mastodon: @vantre@social.example.net";

int demo_main(int argc, char** argv);
