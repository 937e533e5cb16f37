// The whole dialogue written as plainly as C allows: scanf and printf, the
// search inline, no checks of any kind, nothing on standard error, and no
// proof: the same bytes on standard output as the program, and nothing
// else.  What a run of regula-falsi costs beyond this is the price of what
// it adds: the certificate on f as computed, the proof of its root, the
// lines about replies, the stream checks.
#include <cmath>
#include <cstdio>

#include "dialogue_text.hpp"

namespace {

double f(double x) {
    return std::cos(1.0 / x) / (std::exp(std::pow(x, 0.2)) + std::exp(x)) +
           std::sin(std::pow(x, 3.0));
}

}  // namespace

int main() {
    double a = 0.0;
    double b = 0.0;
    double criteria = 0.0;
    int max_iterations = 0;
    double factor = 0.0;
    int replies = 0;  // counted only to use scanf's result, never tested
    std::printf("%s", prompt_a);
    std::fflush(stdout);
    replies += std::scanf("%lf", &a);
    std::printf("%s", prompt_b);
    std::fflush(stdout);
    replies += std::scanf("%lf", &b);
    std::printf("%s", prompt_criteria);
    std::fflush(stdout);
    replies += std::scanf("%lf", &criteria);
    std::printf("%s", prompt_count);
    std::fflush(stdout);
    replies += std::scanf("%d", &max_iterations);
    std::printf("%s", prompt_factor);
    std::fflush(stdout);
    replies += std::scanf("%lf", &factor);

    double root = 0.0;
    double fa = f(a);
    double fb = f(b);
    const double width = std::fabs(b - a);
    int i = 1;
    for (; i <= max_iterations; ++i) {
        const double relative = (b - a) / width;
        const double x = a - relative * width * fa / (fb - fa);
        const double fx = f(x);
        if (std::fabs(relative) < criteria) {
            std::printf("\nModified Regula Falsi Method used %d iterations.", i);
            root = x;
            break;
        }
        if (fa * fx < 0) {
            b = x;
            fb = fx;
            fa *= factor;
        } else {
            a = x;
            fa = fx;
            fb *= factor;
        }
    }
    std::printf("\nroot is %lf", root);
    static_cast<void>(replies);
    return 0;
}
