// Closes the next message box of this process with a given caption from
// another thread: a box shown by a start request blocks the main thread in
// its own message loop, so the test cannot close it from there.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

#include "tests/support/message_pump.h"

namespace testsupport {

struct BoxCloser {
  std::string text;
  std::thread worker;
  // Looks for the box for up to 30 s.
  explicit BoxCloser(const char* caption) {
    worker = std::thread([this, caption] {
      for (int i = 0; i < 3000; ++i) {
        std::string body;
        if (HWND box = FindBox(caption, &body)) {
          text = body;
          PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
          return;
        }
        Sleep(10);
      }
    });
  }
  ~BoxCloser() {
    if (worker.joinable()) worker.join();
  }
  // The box's text once it was closed (empty when none came).
  std::string Take() {
    if (worker.joinable()) worker.join();
    return text;
  }
};

}  // namespace testsupport
