// A proof's library of another layout than this build's, which a test
// opens: the program must refuse it without calling into it.
#include "proof_library.hpp"

namespace {

constexpr regula_falsi::ProofTable table = {
    regula_falsi::proof_table_version + 1, nullptr, nullptr, nullptr, nullptr, nullptr};

}  // namespace

extern "C" const regula_falsi::ProofTable* regula_falsi_proof_table() { return &table; }
