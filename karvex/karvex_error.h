// The library's one error path: every failure of initialisation records a
// code and a text here (formatted once); the facade's getLastError hands the
// last one back, and the programs show it under their own failure text.
#pragma once

#include <cstdint>
#include <string>

namespace Karvexnm {

enum KarvexErrorCode : std::int32_t {
  kKarvexErrorNone = 0,
  kKarvexErrorNoRenderWindow = 1,    // the facade has no render window
  kKarvexErrorNoHiddenWindow = 2,    // the hidden window could not be created
  kKarvexErrorNoGlContext = 3,       // no OpenGL context could be created
  kKarvexErrorNoDisplayAdapter = 4,  // no primary display adapter was found
};

// Records a failure: printf-style text, cut at 511 characters.
void recordKarvexError(std::int32_t code, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The last failure's code (0 when none) and its text ("" when none).
std::int32_t lastKarvexError(const char** text);
void clearKarvexError();

// A failure box's text: the program's own first line, then the reason below
// it when there is one.
std::string failureBoxText(const char* firstLine, const char* reason);

}  // namespace Karvexnm
