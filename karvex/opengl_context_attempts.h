// The order in which a versioned OpenGL context is asked for through
// WGL_ARB_create_context, and the attribute lists of each attempt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Karvexnm {

// WGL_ARB_create_context / WGL_ARB_create_context_profile attribute names.
constexpr std::int32_t kWglContextMajorVersionArb = 0x2091;
constexpr std::int32_t kWglContextMinorVersionArb = 0x2092;
constexpr std::int32_t kWglContextFlagsArb = 0x2094;
constexpr std::int32_t kWglContextProfileMaskArb = 0x9126;
constexpr std::int32_t kWglContextDebugBitArb = 0x0001;
constexpr std::int32_t kWglContextCompatibilityProfileBitArb = 0x0002;

enum class ContextAttribList : std::int32_t {
  Full,   // major, minor, debug flag, compatibility profile
  Short,  // major and minor only
};

struct ContextAttempt {
  ContextAttribList list = ContextAttribList::Full;
  std::int32_t major = 0;
  std::int32_t minor = 0;
};

inline bool operator==(const ContextAttempt& a, const ContextAttempt& b) {
  return a.list == b.list && a.major == b.major && a.minor == b.minor;
}

// Whether a context of this version is asked for through the attribute path:
// version 3 or later, and the device context's WGL extension string names
// WGL_ARB_create_context.
bool attributePathApplies(std::int32_t requestedMajor, const char* wglExtensions);

// The attempts for a request, in order (empty below version 3):
//  1. full list, requested major, minor from the requested value down to 0;
//  2. above version 3: full list, major - 1, minor 3 down to 0;
//     otherwise one more full-list attempt with minor 0;
//  3. short list, requested major, minor from the requested value down to 0.
std::vector<ContextAttempt> contextAttemptSequence(std::int32_t requestedMajor,
                                                   std::int32_t requestedMinor);

// Runs the attempts in order and stops at the first that `tryCreate` accepts.
// Returns its position in the sequence, -1 when every attempt failed.
// `tried`, when given, receives how many attempts were made.
std::int32_t runContextAttempts(const std::vector<ContextAttempt>& attempts,
                                const std::function<bool(const ContextAttempt&)>& tryCreate,
                                std::int32_t* tried = nullptr);

// The zero-terminated WGL attribute list of an attempt.
constexpr int kContextAttribListSize = 9;
void contextAttributeList(const ContextAttempt& attempt,
                          std::int32_t (&out)[kContextAttribListSize]);

// "full 4.1" / "short 3.0": the attempt as shown by the diagnostics.
void describeContextAttempt(const ContextAttempt& attempt, char* out, std::size_t outSize);

}  // namespace Karvexnm
