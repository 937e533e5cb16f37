// A 32-bit x86 build computes in SSE2, which not every CPU that Debian's
// i386 port runs on has: on one without it, the first instruction of that
// kind would end the program with SIGILL.  The program checks first.  Built
// only for 32-bit x86, and without SSE2, so that the check itself runs on
// any CPU.
#include <cpuid.h>
#include <unistd.h>

#include "messages.hpp"

namespace {

bool cpu_has_sse2() {
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_SSE2) != 0;
}

// Before main and before every other constructor of the program, with
// nothing but system calls: standard error has one line, and the status
// is 2, as for any other trouble.
__attribute__((constructor(101))) void refuse_a_cpu_without_sse2() {
    if (!cpu_has_sse2()) {
        const char* line = regula_falsi::no_sse2_line;
        (void)!write(STDERR_FILENO, line, sizeof regula_falsi::no_sse2_line - 1);
        _exit(2);
    }
}

}  // namespace
