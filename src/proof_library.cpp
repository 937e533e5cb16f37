#include "proof_library.hpp"

#include <dlfcn.h>
#include <limits.h>  // PATH_MAX (POSIX)
#include <unistd.h>  // readlink (POSIX)

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "messages.hpp"

namespace regula_falsi {

namespace {

// The library's path from the folder of the program's file, set at
// configure time from the install folders; the build tree lays out the
// same folders (CMakeLists.txt).
constexpr char from_the_program[] = REGULA_FALSI_PROOF_LIBRARY;

// The program's own file, as the kernel knows it: an absolute path with
// every symbolic link resolved, whatever name or working folder it was
// started with.  One system call, and qemu-user and valgrind answer it for
// the program they run.  The name given to execve (AT_EXECFN) can be
// relative, or a link to the file elsewhere, and resolving it would cost a
// call per folder of the path.
constexpr char own_file[] = "/proc/self/exe";

// The library beside the program: its folder, less one folder for each
// leading "../" of the relative path.  Lexically, which is sound since the
// program's path has no symbolic link left in it.  False where the
// program's file cannot be read or a path would not fit.
bool beside_the_program(char (&path)[PATH_MAX], int& error) {
    const ssize_t length = readlink(own_file, path, sizeof path);
    if (length < 0) {
        error = errno;
        return false;
    }
    // readlink cuts a path that does not fit, and says nothing.
    if (static_cast<std::size_t>(length) == sizeof path) {
        error = ENAMETOOLONG;
        return false;
    }
    path[length] = '\0';
    char* end = std::strrchr(path, '/');
    const char* rest = from_the_program;
    while (end != nullptr && std::strncmp(rest, "../", 3) == 0) {
        *end = '\0';
        end = std::strrchr(path, '/');
        rest += 3;
    }
    if (end == nullptr) {
        error = ENOENT;
        return false;
    }
    const auto kept = static_cast<std::size_t>(end - path);
    const int written = std::snprintf(end, sizeof path - kept, "/%s", rest);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof path - kept) {
        error = ENAMETOOLONG;
        return false;
    }
    return true;
}

}  // namespace

ProofLibrary::~ProofLibrary() {
    if (handle_ != nullptr) {
        dlclose(handle_);
    }
}

void ProofLibrary::open() const {
    char found[PATH_MAX];
    const char* file = path_;
    if (file == nullptr) {
        int error = 0;
        if (!beside_the_program(found, error)) {
            std::snprintf(error_, sizeof error_, "%s: %s", own_file, std::strerror(error));
            return;
        }
        file = found;
    }
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        std::snprintf(error_, sizeof error_, "%s", dlerror());
        return;
    }
    void* const symbol = dlsym(handle_, proof_table_symbol);
    if (symbol == nullptr) {
        std::snprintf(error_, sizeof error_, "%s", dlerror());
        return;
    }
    // A function's address in an object pointer, as dlsym gives it.
    const ProofTable* (*entry)() = nullptr;
    static_assert(sizeof entry == sizeof symbol);
    std::memcpy(&entry, &symbol, sizeof entry);
    const ProofTable* const opened = entry();
    if (opened == nullptr || opened->version != proof_table_version) {
        // A path that would not fit in the line is cut short, not the reason.
        std::snprintf(error_, sizeof error_, "%.400s: %s", file, proof_library_of_another_version);
        return;
    }
    table_ = opened;
}

const ProofTable* ProofLibrary::table() const {
    if (!tried_) {
        tried_ = true;
        open();
    }
    return table_;
}

Sign ProofLibrary::sign(double x) const {
    const ProofTable* t = table();
    return t != nullptr ? t->sign(x) : Sign::undecided;
}

Bracket ProofLibrary::around(double x, double convergence_criteria, double a, double b) const {
    const ProofTable* t = table();
    return t != nullptr ? t->within(x, convergence_criteria, a, b) : Bracket{x, x};
}

Sign ProofLibrary::sign_at(const Vicinity& v, double t) const {
    const ProofTable* opened = table();
    return opened != nullptr ? opened->sign_at(v, t) : Sign::undecided;
}

Sign ProofLibrary::sign_over(const Vicinity& v, double t0, double t1) const {
    const ProofTable* opened = table();
    return opened != nullptr ? opened->sign_over(v, t0, t1) : Sign::undecided;
}

int ProofLibrary::phase_points(const Vicinity& v, double (&t)[proof_phase_points]) const {
    const ProofTable* opened = table();
    return opened != nullptr ? opened->phase_points(v, t) : 0;
}

}  // namespace regula_falsi
