// Every test a run of its own: handles count from 1, the quota is the
// default, and nothing another test left behind is counted.
#include <gtest/gtest.h>

#include <optional>

#include "draw/session.h"
#include "test_surface.h"

namespace draw_test {
namespace {

std::optional<draw::Session> g_session;

// Called before each test's fixture is made and after it is gone.
class FreshSession final : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { g_session.emplace(); }
  void OnTestEnd(const testing::TestInfo&) override { g_session.reset(); }
};

}  // namespace

draw::Session& ThisTestsSession() {
  return *g_session;
}

}  // namespace draw_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new draw_test::FreshSession);
  return RUN_ALL_TESTS();
}
