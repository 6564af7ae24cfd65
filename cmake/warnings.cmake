# The warnings every file of ours is built with, by the native and the browser build alike: the
# usual set, a name that hides another, and an implicit conversion that can change a value.
# Clang's -Wconversion takes in sign conversions too, which GCC keeps apart (-Wsign-conversion);
# the code is held to GCC's set with either compiler (emscripten is clang).
set(VANTRE_WARNINGS -Wall -Wextra -Wshadow -Wconversion
  $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)
