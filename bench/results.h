#pragma once

#include <map>
#include <string>
#include <vector>

// What one run measured: each figure by name, as the ratios name them.
namespace bench {

// The median of a figure's repetitions or rounds, and their least and most.
struct Result {
  double median = 0;
  double min = 0;
  double max = 0;
};

using Results = std::map<std::string, Result>;

// Of `samples`, which must not be empty.
Result Summarise(std::vector<double> samples);

}  // namespace bench
