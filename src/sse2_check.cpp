#include "sse2_check.hpp"

// This file is compiled without SSE2 on 32-bit x86, so that the check
// itself runs on any CPU.
#if defined(__i386__)

#include <cpuid.h>
#include <unistd.h>

bool cpu_runs_this_build() {
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
}

namespace {

// Before main and before every other constructor of the program, with
// nothing but system calls: standard error has one line, and the status
// is 2, as for any other trouble.
__attribute__((constructor(101))) void refuse_a_cpu_without_sse2() {
    if (!cpu_runs_this_build()) {
        static const char line[] =
            "regula-falsi: this build for 32-bit x86 needs a CPU with SSE2, which this one lacks\n";
        (void)!write(STDERR_FILENO, line, sizeof line - 1);
        _exit(2);
    }
}

}  // namespace

#else

bool cpu_runs_this_build() { return true; }

#endif
