// The stopwatch on the system's performance counter, tick count and affinity.
#include <windows.h>

#include <gtest/gtest.h>

#include "orvanta/shared/stopwatch.h"

namespace {

DWORD_PTR threadMask() {
  // Setting a mask returns the previous one; put it straight back.
  const DWORD_PTR previous = SetThreadAffinityMask(GetCurrentThread(), 1);
  SetThreadAffinityMask(GetCurrentThread(), previous);
  return previous;
}

TEST(StopwatchWin32, MeasuresSleepsAndRestoresTheAffinity) {
  DWORD_PTR process = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  Stopwatch sw{};
  sw.Start();
  EXPECT_GT(sw.frequency, 0);
  EXPECT_EQ(sw.affinityMask, static_cast<std::uint32_t>(process));
  Sleep(120);
  const std::int32_t ms = sw.ElapsedMs();
  EXPECT_GE(ms, 100);
  EXPECT_LT(ms, 2000);
  EXPECT_EQ(threadMask(), process);
  for (int i = 0; i < 400; ++i) EXPECT_GE(sw.ElapsedMs(), ms);  // through two re-reads
}

TEST(StopwatchWin32, ReadingsLeaveTheThreadsAffinityAloneFromVistaOn) {
  OSVERSIONINFOA ver{};
  ver.dwOSVersionInfoSize = sizeof ver;
  ASSERT_TRUE(GetVersionExA(&ver));
  ASSERT_GE(ver.dwMajorVersion, 6u) << "this system reports a version before Vista";
  DWORD_PTR process = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
  Stopwatch sw{};
  sw.Start();
  EXPECT_FALSE(sw.pinned);
  if ((process & 2) == 0) GTEST_SKIP() << "a single processor: no other mask to keep";
  // A mask of its own: a pinning reading would put the process mask back.
  const DWORD_PTR previous = SetThreadAffinityMask(GetCurrentThread(), 2);
  ASSERT_NE(previous, 0u);
  Sleep(20);
  EXPECT_GE(sw.ElapsedMs(), 10);
  EXPECT_EQ(threadMask(), static_cast<DWORD_PTR>(2));
  SetThreadAffinityMask(GetCurrentThread(), previous);
}

DWORD WINAPI StartStopwatchOnThisThread(void* out) {
  Stopwatch sw{};
  sw.Start();
  *static_cast<HANDLE*>(out) = static_cast<HANDLE>(sw.thread);
  DWORD flags = 0;
  return GetHandleInformation(static_cast<HANDLE>(sw.thread), &flags) ? 1 : 0;
}

TEST(StopwatchWin32, ThreadHandleLivesAsLongAsItsThread) {
  // Each demo runs on a thread of its own: the thread handle a stopwatch
  // keeps must not outlive the thread (one leaked handle per demo start).
  HANDLE seen = nullptr;
  HANDLE thread = CreateThread(nullptr, 0, StartStopwatchOnThisThread, &seen, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  CloseHandle(thread);
  EXPECT_EQ(code, 1u) << "no live thread handle while the thread ran";
  ASSERT_NE(seen, nullptr);
  DWORD flags = 0;
  EXPECT_FALSE(GetHandleInformation(seen, &flags)) << "thread handle still open after the thread ended";
}

DWORD WINAPI StartStopwatchAndRelease(void*) {
  Stopwatch sw{};
  sw.Start();
  DWORD flags = 0;
  if (!GetHandleInformation(static_cast<HANDLE>(sw.thread), &flags)) return 1;
  ReleaseStopwatchThreadHandle();
  if (GetHandleInformation(static_cast<HANDLE>(sw.thread), &flags)) return 2;
  // A stopwatch started afterwards on the same thread gets a new handle.
  Stopwatch again{};
  again.Start();
  const bool open = GetHandleInformation(static_cast<HANDLE>(again.thread), &flags) != FALSE;
  ReleaseStopwatchThreadHandle();
  return open ? 0 : 3;
}

TEST(StopwatchWin32, ThreadHandleIsClosedByItsRelease) {
  // Demo threads close the handle explicitly as they end.
  HANDLE thread = CreateThread(nullptr, 0, StartStopwatchAndRelease, nullptr, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(code, 0u) << "1: no handle, 2: still open after the release, 3: none after it";
}

TEST(StopwatchWin32, TickVariant) {
  Stopwatch sw{};
  sw.Restart();
  Sleep(60);
  const std::uint32_t ms = sw.TickElapsedMs();
  EXPECT_GE(ms, 40u);
  EXPECT_LT(ms, 2000u);
  EXPECT_EQ(sw.lastTickElapsedMs, ms);
}

}  // namespace
