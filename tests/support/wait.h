// Waiting for a state instead of sleeping a fixed time (Windows side).
//
//   ASSERT_TRUE(testsupport::waitUntil("the window at 350 x 720", [&] { ... }, 5000))
//       << "size: " << ...;   // the state seen last, streamed after a time-out
//
// Programs under test share two processors with other tests: how long a
// state takes to come varies a lot, so a test waits for it up to a generous
// deadline and goes on as soon as it is there.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace testsupport {

// Polls condition every 20 ms until it holds (success) or timeoutMs has
// passed (failure naming what was awaited and for how long). The condition
// is always evaluated at least once, and once more at the deadline.
inline ::testing::AssertionResult waitUntil(const std::string& awaited,
                                            const std::function<bool()>& condition,
                                            unsigned timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    const bool deadline = GetTickCount64() - start >= timeoutMs;
    if (condition()) return ::testing::AssertionSuccess();
    if (deadline) {
      return ::testing::AssertionFailure()
             << "waited " << timeoutMs << " ms for " << awaited << " in vain";
    }
    Sleep(20);
  }
}

// Checks condition every 20 ms for periodMs: success when it held every time,
// failure at the first time it did not (naming what should have held and when).
inline ::testing::AssertionResult holdsFor(const std::string& expected,
                                           const std::function<bool()>& condition,
                                           unsigned periodMs) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    const ULONGLONG elapsed = GetTickCount64() - start;
    if (!condition()) {
      return ::testing::AssertionFailure()
             << expected << " stopped holding after " << elapsed << " ms";
    }
    if (elapsed >= periodMs) return ::testing::AssertionSuccess();
    Sleep(20);
  }
}

}  // namespace testsupport
