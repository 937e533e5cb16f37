#include <cstdio>

#include "dialogue.hpp"

int main() {
    regula_falsi::run_dialogue(stdin, stdout);
    return 0;
}
