// The program's message boxes and the shell "open". Each message call formats
// into its own buffer, so the interface thread and demo threads may call them
// at the same time; the text also goes to the trace log (info 4, warning 2,
// error 1). No exception leaves them. A demo thread never calls them while
// holding the engine lock (the interface thread may be waiting for it).
#pragma once

#include <cstdint>

void ShowInfo(const char* fmt, ...) noexcept
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
void ShowWarning(const char* fmt, ...) noexcept
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
void ShowError(const char* fmt, ...) noexcept
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Asks the shell to open an address, a file or a program; 0 for a null or
// empty text, else the shell's result (above 32 is success).
std::intptr_t OpenDocument(const char* text);

// Size of one formatted message, terminator included.
constexpr unsigned kMessageBufferSize = 32000;
