// A 32-bit x86 build computes in SSE2, which not every CPU that Debian's
// i386 port runs on has: on one without it, the first instruction of that
// kind would end the program with SIGILL.  The program checks first.
#ifndef REGULA_FALSI_SSE2_CHECK_HPP
#define REGULA_FALSI_SSE2_CHECK_HPP

// Whether this CPU can run this build: on 32-bit x86, whether it has SSE2;
// on every other target, true.
bool cpu_runs_this_build();

#endif
