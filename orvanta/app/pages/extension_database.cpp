// Lookups in the built-in extension database.
#include "orvanta/app/pages/extension_database.h"

const char kRequirementNotAvailable[] = "Requires: N.A.";

namespace {

constexpr std::size_t kNameLimit = 127;

// Length of `s` within the name limit, without trailing blanks.
std::size_t trimmedLength(const char* s) {
  std::size_t n = 0;
  while (n < kNameLimit && s[n] != '\0') ++n;
  while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t')) --n;
  return n;
}

bool sameName(const char* a, const char* b) {
  const std::size_t na = trimmedLength(a);
  if (na != trimmedLength(b)) return false;
  for (std::size_t i = 0; i < na; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

std::int32_t ExtensionDatabaseSize() {
  std::int32_t n = 0;
  while (kExtensionDatabase[n].name != nullptr) ++n;
  return n;
}

std::int32_t FindExtensionRow(const char* name) {
  if (name == nullptr) return -1;
  for (std::int32_t i = 0; kExtensionDatabase[i].name != nullptr; ++i)
    if (sameName(kExtensionDatabase[i].name, name)) return i;
  return -1;
}

ExtensionDetail ExtensionDetailFor(const char* name) {
  ExtensionDetail d{-1, kRequirementNotAvailable, "", false};
  d.index = FindExtensionRow(name);
  if (d.index < 0) return d;
  const ExtensionRow& row = kExtensionDatabase[d.index];
  if (row.requirement[0] != '\0') d.requirement = row.requirement;
  d.specification = row.specification;
  d.canJump = row.specification[0] != '\0';
  return d;
}
