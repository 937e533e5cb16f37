// Whether this build runs under AddressSanitizer, which some tests cannot
// run beside: a limit on the address space, valgrind.
#ifndef REGULA_FALSI_TESTS_SANITIZER_HPP
#define REGULA_FALSI_TESTS_SANITIZER_HPP

#if defined(__SANITIZE_ADDRESS__)
#define REGULA_FALSI_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REGULA_FALSI_ADDRESS_SANITIZER 1
#endif
#endif

#endif
