#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "search.hpp"
#include "test_function.hpp"

namespace {

struct Settings {
    double a;
    double b;
    double convergence_criteria;
    std::int32_t max_iterations;
    double relaxation_factor;
};

constexpr Settings typical{1.0, 1.5, 0.000001, 100, 0.9};
// Criteria 0 and no relaxation: the search runs to its limit.
constexpr Settings long_run{1.0, 1.5, 0.0, 100000, 1.0};

// The arguments at which one search evaluates test_function, in order.
std::vector<double> evaluation_points(const Settings& s) {
    std::vector<double> points;
    regula_falsi::search(
        [&points](double x) {
            points.push_back(x);
            return test_function(x);
        },
        s.a, s.b, s.convergence_criteria, s.max_iterations, s.relaxation_factor);
    return points;
}

// The search alone, as the program runs it, without printing its outcome.
regula_falsi::Solution solve(const Settings& s) {
    return regula_falsi::search(test_function, s.a, s.b, s.convergence_criteria, s.max_iterations,
                                s.relaxation_factor);
}

// Seconds per call of test_function over `points`, timed by hand so that
// a solver benchmark can set it against its own time per iteration.
double seconds_per_evaluation(const std::vector<double>& points) {
    const auto start = std::chrono::steady_clock::now();
    constexpr int passes = 20;
    for (int pass = 0; pass < passes; ++pass) {
        for (double x : points) {
            benchmark::DoNotOptimize(test_function(x));
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (passes * static_cast<double>(points.size()));
}

void BM_TestFunction(benchmark::State& state) {
    // A spread of arguments in (0, 6], where the function is real-valued.
    std::vector<double> points(1024);
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i] = 6.0 * (static_cast<double>(i) + 1.0) / static_cast<double>(points.size());
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(test_function(points[i]));
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_TestFunction);

void BM_TypicalSolve(benchmark::State& state) {
    const auto evaluations = evaluation_points(typical).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(solve(typical));
    }
    state.counters["evaluations"] = static_cast<double>(evaluations);
}
BENCHMARK(BM_TypicalSolve);

void BM_LongRun(benchmark::State& state) {
    const std::vector<double> points = evaluation_points(long_run);
    std::chrono::duration<double> solving{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(solve(long_run));
        solving += std::chrono::steady_clock::now() - start;
    }
    // Time per iteration, and what is left of it after one evaluation of
    // test_function at the same arguments: the solver's own overhead.
    const double per_iteration = solving.count() / (static_cast<double>(state.iterations()) *
                                                    static_cast<double>(long_run.max_iterations));
    const double per_evaluation = seconds_per_evaluation(points);
    state.counters["evaluations"] = static_cast<double>(points.size());
    state.counters["ns_per_iteration"] = per_iteration * 1e9;
    state.counters["ns_per_evaluation"] = per_evaluation * 1e9;
    state.counters["ns_overhead_per_iteration"] = (per_iteration - per_evaluation) * 1e9;
}
BENCHMARK(BM_LongRun)->Unit(benchmark::kMillisecond);

}  // namespace
