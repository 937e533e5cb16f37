// The proof of the real f's signs (real_function.hpp) as a library of its
// own, opened only when a run needs a proof: MPFI, MPFR and GMP, and the
// relocations of all three, then cost nothing to a run that proves nothing.
// The program calls the library through a table of the four functions that
// certify needs, found by one symbol.
#ifndef REGULA_FALSI_PROOF_LIBRARY_HPP
#define REGULA_FALSI_PROOF_LIBRARY_HPP

#include "certificate.hpp"
#include "fast_sign.hpp"

namespace regula_falsi {

// The functions of real_function.hpp that certify needs, as the library
// gives them.
struct ProofTable {
    int version;
    Sign (*sign)(double x);
    Bracket (*within)(double x, double convergence_criteria, double a, double b);
    Sign (*sign_at)(const Vicinity& v, double t);
    Sign (*sign_over)(const Vicinity& v, double t0, double t1);
    int (*phase_points)(const Vicinity& v, double (&t)[proof_phase_points]);
};

// Raised whenever ProofTable, or a type that it passes, changes: a program
// then refuses a library of another layout instead of calling into it.
inline constexpr int proof_table_version = 2;

// The name of the function, exported by the library, that returns its table.
inline constexpr char proof_table_symbol[] = "regula_falsi_proof_table";

// The real f as certify takes it, each call made through the library's
// table.  The library is opened on the first call, and closed when this
// object goes.  Where it cannot be opened, every sign is undecided and
// every bracket is x alone, so nothing is proven, and error() says why.
class ProofLibrary {
public:
    // The library installed with the program, found from the program's own
    // file (see proof_library.cpp).
    ProofLibrary() = default;
    // The library at `path`.
    explicit ProofLibrary(const char* path) : path_(path) {}
    // A table linked into the caller: nothing to open.
    explicit ProofLibrary(const ProofTable& linked) : table_(&linked), tried_(true) {}
    ~ProofLibrary();
    ProofLibrary(const ProofLibrary&) = delete;
    ProofLibrary& operator=(const ProofLibrary&) = delete;

    // The fast path first, in the program itself: the library is opened
    // only where it cannot decide.
    Proof quick_proof(const Vicinity& v, const Bracket& last) const { return fast_proof(v, last); }
    Sign sign(double x) const;
    Bracket around(double x, double convergence_criteria, double a, double b) const;
    Sign sign_at(const Vicinity& v, double t) const;
    Sign sign_over(const Vicinity& v, double t0, double t1) const;
    int phase_points(const Vicinity& v, double (&t)[proof_phase_points]) const;

    // Why the library could not be opened, once a call has tried; null
    // where it was opened or never tried.
    const char* error() const { return error_[0] != '\0' ? error_ : nullptr; }

private:
    const ProofTable* table() const;
    void open() const;

    const char* path_ = nullptr;
    // Opened by the first call, which may come from a const certify.
    mutable void* handle_ = nullptr;
    mutable const ProofTable* table_ = nullptr;
    mutable bool tried_ = false;
    mutable char error_[512] = {};
};

}  // namespace regula_falsi

// The library's one exported function.
extern "C" const regula_falsi::ProofTable* regula_falsi_proof_table();

#endif
