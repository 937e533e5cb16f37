// How many cases of a heavy test to run.  The native build runs them all;
// a cross build, whose tests run under an emulator tens of times slower
// (or on i386 natively, where the native build has run them already),
// runs every test group on an evenly taken sample of them, so that every
// architecture still meets every kind of case.
#ifndef REGULA_FALSI_TESTS_SAMPLED_HPP
#define REGULA_FALSI_TESTS_SAMPLED_HPP

#if defined(REGULA_FALSI_CROSS_BUILD)
inline constexpr bool cross_build = true;
#else
inline constexpr bool cross_build = false;
#endif

// All `cases` natively; one in `stride`, and at least one, in a cross build.
constexpr int sampled(int cases, int stride = 16) {
    return cross_build ? (cases + stride - 1) / stride : cases;
}

#endif
