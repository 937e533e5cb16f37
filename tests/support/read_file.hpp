// The whole of a file, for tests and the documentation tools.
#ifndef REGULA_FALSI_TESTS_READ_FILE_HPP
#define REGULA_FALSI_TESTS_READ_FILE_HPP

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        throw std::runtime_error("cannot read all of " + path);
    }
    return text.str();
}

#endif
