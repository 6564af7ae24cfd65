#pragma once
// A small XM module for the sound system's tests, written by the data generator's XM writer: two
// channels panned apart, one looping sawtooth instrument, two patterns of four rows in the order
// 0, 1, restarting at position 1. One pass lasts 480 ms (8 rows, speed 3, 125 BPM); from then on
// pattern 1 repeats. With `held`, the left channel holds its last note of pattern 0 through
// pattern 1 instead: its sawtooth is at another phase at each loop's start, so that no loop is
// like the one before.
#include <cstdint>
#include <vector>

constexpr int test_xm_pass_ms = 480;
constexpr int test_xm_loop_ms = 240;

std::vector<uint8_t> make_test_xm(bool held = false);
