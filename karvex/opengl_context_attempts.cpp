/*
 * Plans and runs the fallback order for creating a versioned OpenGL context. The sequence is built
 * as plain data, and the runner passes each entry to a callback, so nothing in this code calls WGL
 * itself. A callback can turn its attempt into the attribute array with contextAttributeList. The
 * functions share no state and work only on their arguments.
 */
#include "karvex/opengl_context_attempts.h"

#include "karvex/opengl_extension_list.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

bool attributePathApplies(std::int32_t requestedMajor, const char* wglExtensions) {
  return requestedMajor >= 3 && extensionStringHas(wglExtensions, "WGL_ARB_create_context");
}

std::vector<ContextAttempt> contextAttemptSequence(std::int32_t requestedMajor,
                                                   std::int32_t requestedMinor) {
  std::vector<ContextAttempt> out;
  if (requestedMajor < 3) return out;
  auto add = [&](ContextAttribList list, std::int32_t major, std::int32_t minor) {
    ContextAttempt a;
    a.list = list;
    a.major = major;
    a.minor = minor;
    out.push_back(a);
  };
  // A request for 4.1 yields full 4.1, 4.0, 3.3, 3.2, 3.1, 3.0, then short 4.1, 4.0: eight
  // attempts.
  for (std::int32_t m = requestedMinor; m >= 0; --m) add(ContextAttribList::Full, requestedMajor, m);
  if (requestedMajor > 3) {
    for (std::int32_t m = 3; m >= 0; --m) add(ContextAttribList::Full, requestedMajor - 1, m);
  } else {
    // For major 3 this repeats the 3.0 attempt that the loop above ended with, so a 3.2 request
    // makes seven attempts in total.
    add(ContextAttribList::Full, requestedMajor, 0);
  }
  for (std::int32_t m = requestedMinor; m >= 0; --m) add(ContextAttribList::Short, requestedMajor, m);
  return out;
}

std::int32_t runContextAttempts(const std::vector<ContextAttempt>& attempts,
                                const std::function<bool(const ContextAttempt&)>& tryCreate,
                                std::int32_t* tried) {
  std::int32_t count = 0;
  std::int32_t found = -1;
  for (std::size_t i = 0; i < attempts.size(); ++i) {
    // Counted before the call, so the successful attempt is included: success at position 2
    // reports 3 tried.
    ++count;
    if (tryCreate(attempts[i])) {
      found = static_cast<std::int32_t>(i);
      break;
    }
  }
  if (tried != nullptr) *tried = count;
  return found;
}

void contextAttributeList(const ContextAttempt& attempt,
                          std::int32_t (&out)[kContextAttribListSize]) {
  // The zero fill supplies the terminator. A full list uses slots 0 to 7 and ends at slot 8; a
  // short one ends at slot 4.
  for (std::int32_t& v : out) v = 0;
  out[0] = kWglContextMajorVersionArb;
  out[1] = attempt.major;
  out[2] = kWglContextMinorVersionArb;
  out[3] = attempt.minor;
  if (attempt.list == ContextAttribList::Full) {
    out[4] = kWglContextFlagsArb;
    out[5] = kWglContextDebugBitArb;
    out[6] = kWglContextProfileMaskArb;
    out[7] = kWglContextCompatibilityProfileBitArb;
  }
}

void describeContextAttempt(const ContextAttempt& attempt, char* out, std::size_t outSize) {
  formatTruncated(out, outSize, "%s %d.%d",
                  attempt.list == ContextAttribList::Full ? "full" : "short",
                  static_cast<int>(attempt.major), static_cast<int>(attempt.minor));
}

}  // namespace Karvexnm
