// Reading the replies of the dialogue from a FILE stream.
#ifndef REGULA_FALSI_READING_HPP
#define REGULA_FALSI_READING_HPP

#include <cstdint>
#include <cstdio>

namespace regula_falsi {

// Reads a real as "%lf" does.  On a failed read (not a number, or the end of
// input) `value` is left as it was.
void read_real(std::FILE* in, double& value);

// Reads an integer consuming exactly what "%d" would: white space, an
// optional sign, decimal digits.  A reply beyond the 32-bit range saturates
// to INT32_MAX or INT32_MIN instead of being undefined.  On a failed read
// `value` is left as it was and the offending character stays in the input.
void read_iteration_count(std::FILE* in, std::int32_t& value);

}  // namespace regula_falsi

#endif
