// For test helpers: a call that fails stops the test loudly, naming the
// call and the system's reason, instead of leaving a later check to fail
// for no visible cause.
#ifndef REGULA_FALSI_TESTS_SYSTEM_CALL_HPP
#define REGULA_FALSI_TESTS_SYSTEM_CALL_HPP

#include <cerrno>
#include <string>
#include <system_error>

inline void check_call(bool succeeded, const std::string& call) {
    if (!succeeded) {
        throw std::system_error(errno, std::generic_category(), call);
    }
}

#endif
