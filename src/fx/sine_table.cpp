#include "fx/sine_table.h"

#include <cmath>

int32_t sine_table[1024];

void build_sine_table() {
  const float step = 0.0009765625f;  // 1/1024
  const float turn = 6.2831855f;     // 2 pi in single precision
  for (int i = 0; i < 1024; ++i) {
    // The product is exact in double; rounding it to float gives the angle that defines the table.
    const float angle = static_cast<float>(static_cast<double>(i) * step * turn);
    sine_table[i] = static_cast<int32_t>(std::sin(static_cast<double>(angle)) * 127.0);
  }
}

int32_t sine_lookup(int32_t index) {
  return sine_table[index & 1023];  // two's complement: the residue in 0..1023 for every index
}
