#include "orvanta/app/online/engine_lock_wait_win32.h"

void EnterLockHandlingMessages(CRITICAL_SECTION* lock) {
  bool quit = false;
  WPARAM quitCode = 0;
  while (!TryEnterCriticalSection(lock)) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        quitCode = msg.wParam;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
}
