/*
 * Splits space-separated extension strings into fixed-size names and looks names up. One
 * tokenizer, forEachName, serves both append functions and the whole-name test, so they agree on
 * what counts as a name. Lookups are linear scans.
 */
#include "karvex/opengl_extension_list.h"

#include <cstring>

#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

// Calls visit(start, length) for each name of a space-separated text.
template <typename Visit>
void forEachName(const char* text, Visit visit) {
  if (text == nullptr) return;
  const char* p = text;
  while (*p != '\0') {
    while (*p == ' ') ++p;
    const char* start = p;
    while (*p != '\0' && *p != ' ') ++p;
    // Trailing spaces bring p to the end with nothing after start, so this test keeps an empty
    // name out.
    if (p > start) visit(start, static_cast<std::size_t>(p - start));
  }
}

ExtensionName makeName(const char* start, std::size_t length) {
  ExtensionName n;
  copyTruncatedN(n.text, sizeof n.text, start, length);
  return n;
}

bool listedName(const std::vector<ExtensionName>& list, const char* name) {
  for (const ExtensionName& n : list) {
    if (std::strncmp(n.text, name, kExtensionNameMax) == 0) return true;
  }
  return false;
}

}  // namespace

void appendExtensionName(std::vector<ExtensionName>& list, const char* name) {
  // A null name still adds an entry, with empty text.
  list.push_back(makeName(name != nullptr ? name : "", name != nullptr ? std::strlen(name) : 0));
}

std::size_t appendExtensionString(std::vector<ExtensionName>& list, const char* text) {
  std::size_t added = 0;
  forEachName(text, [&](const char* start, std::size_t length) {
    list.push_back(makeName(start, length));
    ++added;
  });
  return added;
}

std::size_t appendWglExtensionString(std::vector<ExtensionName>& list, const char* text) {
  std::size_t added = 0;
  forEachName(text, [&](const char* start, std::size_t length) {
    const ExtensionName n = makeName(start, length);
    // The comparison uses the cut name, so long names match in the form they are stored. As the
    // list grows during the walk, a repeat within the same string is dropped too.
    if (listedName(list, n.text)) return;
    list.push_back(n);
    ++added;
  });
  return added;
}

bool extensionListed(const std::vector<ExtensionName>& list, const char* name) {
  if (name == nullptr) return false;
  for (const ExtensionName& n : list) {
    // The whole text must match, so a name over 127 characters is not found even if its cut form
    // is listed.
    if (std::strcmp(n.text, name) == 0) return true;
  }
  return false;
}

bool extensionStringHas(const char* text, const char* name) {
  if (name == nullptr || name[0] == '\0') return false;
  const std::size_t want = std::strlen(name);
  bool found = false;
  forEachName(text, [&](const char* start, std::size_t length) {
    // Comparing lengths first stops prefix matches: "WGL_ARB_create_context" does not match
    // "WGL_ARB_create_context_profile".
    if (length == want && std::strncmp(start, name, length) == 0) found = true;
  });
  return found;
}

}  // namespace Karvexnm
