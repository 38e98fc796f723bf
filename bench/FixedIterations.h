#pragma once
// bench/instructions counts instructions of N and of 2N iterations and divides
// the difference, so set-up does not count. That needs an exact iteration
// count: `BENCHMARK(BM_X)->Apply(bench::FixedIterations)` takes it from
// PANMIRE_BENCH_ITERATIONS when set, and leaves timing runs alone otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace bench {
inline void FixedIterations(benchmark::internal::Benchmark* b) {
  if (const char* n = std::getenv("PANMIRE_BENCH_ITERATIONS")) b->Iterations(std::atoll(n));
}
}  // namespace bench
