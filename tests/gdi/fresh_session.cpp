// Every test a run of its own: handles count from 1, the quota is the
// default, and nothing another test left behind is counted.
#include <gtest/gtest.h>

#include <optional>

#include "gdi/session.h"
#include "test_surface.h"

namespace gdi_test {
namespace {

std::optional<gdi::Session> g_session;

// Called before each test's fixture is made and after it is gone.
class FreshSession final : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { g_session.emplace(); }
  void OnTestEnd(const testing::TestInfo&) override { g_session.reset(); }
};

}  // namespace

gdi::Session& ThisTestsSession() {
  return *g_session;
}

}  // namespace gdi_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new gdi_test::FreshSession);
  return RUN_ALL_TESTS();
}
