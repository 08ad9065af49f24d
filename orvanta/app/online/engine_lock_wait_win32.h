// Entering the engine lock on the interface thread without blocking it: a
// demo thread that holds the lock may be sending a message to one of this
// thread's windows and waiting for the answer.
#pragma once

#include <windows.h>

// Waits for the lock while dispatching this thread's messages; returns
// holding it. A WM_QUIT met meanwhile is posted again afterwards.
void EnterLockHandlingMessages(CRITICAL_SECTION* lock);
