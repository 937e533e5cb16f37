// The proof's library: real_function.cpp's functions in a table, the
// library's only export.
#include <mpfr.h>

#include "proof_library.hpp"
#include "real_function.hpp"

namespace {

constexpr regula_falsi::ProofTable table = {regula_falsi::proof_table_version,
                                            regula_falsi::proven_sign,
                                            regula_falsi::within,
                                            regula_falsi::proven_sign_at,
                                            regula_falsi::proven_sign_over,
                                            regula_falsi::proven_phase_points};

// The proof leaves MPFR's caches of constants, which nothing else frees.
// Freed as the library is closed, or at exit, a run leaves no memory behind
// for a leak checker to flag.
[[gnu::destructor]] void free_caches() { mpfr_free_cache(); }

}  // namespace

extern "C" [[gnu::visibility("default")]] const regula_falsi::ProofTable*
regula_falsi_proof_table() {
    return &table;
}
