// The built-in extension database: one row per known OpenGL or WGL
// extension (name, requirement text, address of its specification document),
// in a fixed order, ended by a row whose name is null. Generated from
// orvanta/data/extension-database.csv.
#pragma once

#include <cstddef>
#include <cstdint>

struct ExtensionRow {
  const char* name;           // as listed; four names end with a blank
  const char* requirement;    // "" when the table has none
  const char* specification;  // "" when the table has none
};

extern const ExtensionRow kExtensionDatabase[];

// Number of rows before the terminating one (305).
std::int32_t ExtensionDatabaseSize();

// Index of the first row whose name equals `name` over at most 127
// characters, trailing blanks of either side ignored; -1 when none does.
std::int32_t FindExtensionRow(const char* name);

// What the detail dialog shows for a name.
struct ExtensionDetail {
  std::int32_t index;         // -1: the table lacks the name
  const char* requirement;    // the row's text, or "Requires: N.A."
  const char* specification;  // "" when no row or no address
  bool canJump;               // the jump button is enabled
};
ExtensionDetail ExtensionDetailFor(const char* name);

extern const char kRequirementNotAvailable[];  // "Requires: N.A."
