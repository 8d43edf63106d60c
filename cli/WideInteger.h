#pragma once

namespace tarvik::cli {

// A 128-bit integer, GCC's and Clang's extension of the language, for exact decimal arithmetic
// with more digits than 64 bits hold.
__extension__ typedef __int128 WideInteger;
__extension__ typedef unsigned __int128 UnsignedWideInteger;

}  // namespace tarvik::cli
