// The thread routine of each catalogue entry, read from the entry itself
// (demo_catalogue.h): the launcher knows entries, not demo families.
#pragma once

#include <cstddef>

#include "orvanta/demos/launcher/demo_slot.h"

// Null for an index outside the OpenGL list.
DemoThreadRoutine GlDemoRoutine(std::size_t glIndex);
// The routine of the kind's entries (its GPU and CPU entries share it);
// null for a kind no entry has.
DemoThreadRoutine ClDemoRoutine(ClDemoKind kind);
