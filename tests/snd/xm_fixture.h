#pragma once
// A small XM module for the sound system's tests, written by the data generator's XM writer: two
// channels panned apart, one looping sawtooth instrument, two patterns of four rows in the order
// 0, 1, restarting at position 1. One pass lasts 480 ms (8 rows, speed 3, 125 BPM); from then on
// pattern 1 repeats.
#include <cstdint>
#include <vector>

constexpr int test_xm_pass_ms = 480;

std::vector<uint8_t> make_test_xm();
