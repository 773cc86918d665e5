#include "support/unexpected_errors.h"

#include "common/callback_boundary.h"
#include "platform/host.h"

namespace testing_support {

namespace {

std::size_t checkedErrors = 0;  // unexpected errors that a check or take has seen

class UnexpectedErrorCheck : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { checkedErrors = unexpectedErrorCount(); }
  void OnTestEnd(const testing::TestInfo&) override { expectNoUnexpectedErrors(); }
};

// Installed before main runs: the test programs share GoogleTest's own main.
// End events reach the listeners last-first, so this check runs before the
// result printer reports the test.
UnexpectedErrorCheck& installed() {
  static UnexpectedErrorCheck* check = [] {
    auto* listener = new UnexpectedErrorCheck;  // the listener list owns it
    testing::UnitTest::GetInstance()->listeners().Append(listener);
    return listener;
  }();
  return *check;
}
[[maybe_unused]] const UnexpectedErrorCheck& installedAtStart = installed();

}  // namespace

void expectNoUnexpectedErrors() {
  const std::size_t caught = takeUnexpectedErrors();
  if (caught != 0)
    ADD_FAILURE() << "the plugin caught " << caught
                  << " unexpected error(s) at its callback boundary; the last: "
                  << wstos(lastUnexpectedError());
}

std::size_t takeUnexpectedErrors() {
  const std::size_t caught = unexpectedErrorCount() - checkedErrors;
  checkedErrors = unexpectedErrorCount();
  return caught;
}

testing::TestEventListener& unexpectedErrorCheck() {
  return installed();
}

}  // namespace testing_support
