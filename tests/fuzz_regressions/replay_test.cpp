/*
 * Replays the kept fuzz inputs through fuzz::RunDrawingScript as ordinary tests, one per file.
 * AllInputs lists the files at run time, TestName turns each path into a test name, and Replay
 * feeds the bytes in and expects no fault. Corpus files must also reach a minimum of calls, which
 * regressions need not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "drawing_script.h"
#include "read_file.h"

namespace {

namespace fs = std::filesystem;

// Every input kept in `dir`, by name; hidden files are notes, not inputs.
std::vector<std::string> InputsIn(const fs::path& dir) {
  // A missing directory gives an empty list, not an error. Subdirectories are not searched, and
  // sorting is needed because directory_iterator promises no order.
  std::vector<std::string> inputs;
  if (!fs::is_directory(dir)) return inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (entry.is_regular_file() && !entry.path().filename().string().starts_with(".")) {
      inputs.push_back(entry.path().string());
    }
  }
  std::ranges::sort(inputs);
  return inputs;
}

std::vector<std::string> AllInputs() {
  std::vector<std::string> inputs = InputsIn(FUZZ_CORPUS);
  std::ranges::copy(InputsIn(FUZZ_REGRESSIONS), std::back_inserter(inputs));
  return inputs;
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  const std::string bytes = ReadFile(path);
  return {bytes.begin(), bytes.end()};
}

// "corpus_figures", "regressions_crash_3f2a...".
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  // GoogleTest wants unique names of letters, digits and underscores. The directory name keeps
  // equal file names apart, but a-b and a_b in one directory would clash.
  const fs::path path(info.param);
  std::string name = path.parent_path().filename().string() + "_" + path.filename().string();
  std::ranges::replace_if(
      name, [](unsigned char c) { return !std::isalnum(c); }, '_');
  return name;
}

class Replay : public ::testing::TestWithParam<std::string> {};

TEST_P(Replay, KeepsEveryRule) {
  const std::vector<std::uint8_t> input = Bytes(GetParam());
  ASSERT_FALSE(input.empty()) << GetParam();
  const fuzz::ScriptOutcome outcome = fuzz::RunDrawingScript(input);
  EXPECT_EQ(outcome.fault, "");
  // A seed that no longer reaches its calls would pass while testing nothing.
  if (fs::path(GetParam()).parent_path() == fs::path(FUZZ_CORPUS)) {
    // The paths are compared as written, so FUZZ_CORPUS must not end in a slash, or this check is
    // skipped.
    EXPECT_GT(outcome.calls, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Replay, ::testing::ValuesIn(AllInputs()), TestName);

// An empty corpus would merely leave Replay with fewer cases, so it is made a failure here.
TEST(Seeds, AreThere) {
  EXPECT_FALSE(InputsIn(FUZZ_CORPUS).empty()) << FUZZ_CORPUS;
}

}  // namespace
