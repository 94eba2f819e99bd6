/*
 * Sorts its own copy of the samples, which puts the median mid-way and the extremes at the ends.
 */
#include "results.h"

#include <algorithm>

namespace bench {

Result Summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  const double median = n % 2 != 0 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
  return {median, samples.front(), samples.back()};
}

}  // namespace bench
