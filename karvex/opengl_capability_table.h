// One table of the OpenGL capabilities: a row per limit the probe reads and a
// row per feature flag. Each row holds what every consumer needs: the GL
// query and its name, the OpenGLCaps field it fills, the flags the query
// waits for, the flag's condition, the console diagnostic's key, the report's
// label and XML attribute, the OpenGL page's line and the place in the
// validation record. The probe, the OpenGL page, the report, the validation
// record and karvexinfo loop over it; a new limit is one row here and one
// field of OpenGLCaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "karvex/opengl_caps.h"
#include "karvex/opengl_feature_flags.h"

namespace Karvexnm {

enum class GlCapKind : std::uint8_t {
  Int,          // glGetIntegerv into an int32 field
  Float,        // glGetFloatv into a float field
  FirstOfPair,  // glGetIntegerv of a pair; the first value, when above 0
  Flag,         // a feature flag (featureFlags[flag])
  Text,         // glGetString into a text field ("n.a." when null)
};

// When the probe decides a flag.
enum class GlFlagStep : std::uint8_t {
  Limits,   // with the limits, in the table's order
  Version,  // when the version is read
  Never,    // never set
};

// A flag's condition.
enum class GlFlagRule : std::uint8_t {
  None,           // never set
  AtLeast,        // version major.minor or higher
  MajorAtLeast,   // major version `major` or higher
  MajorAndMinor,  // major version `major` or higher and minor version `minor` or higher
  ExposedAny,     // one of `names` exposed by the driver (as the loader reports it)
  Listed,         // names[0] in the library's own extension list
  Custom,         // `custom`
};

// What the probe does besides reading, once the row is read or set.
enum class GlProbeEffect : std::uint8_t {
  None,
  SeparateSpecularLighting,  // light model: separate specular colour, two-sided
  PointSizeRange,            // point size range 1.0 to the value read
};

// How the report's text shows a value (its XML attribute holds the number,
// a float cut to an integer, or "yes"/"no").
enum class GlReportShow : std::uint8_t {
  Plain,   // "%d", "%.1f", "[yes]"
  Square,  // "%dx%d"
  Times,   // "X%.1f"
};

// The OpenGL page's capability list, in its order (the multisample modes come
// between the GLSL and the misc. sections and are not in the table).
enum class GlPageSection : std::uint8_t { None, TextureUnits, Glsl, Misc };

enum class GlPageShow : std::uint8_t {
  Plain,      // "%d", "%.1f", "YES"/"NO"
  MTexels,    // "%d (%d MTexels)": the value and the value / 2^20
};

struct GlFlagCondition {
  GlFlagStep step;
  GlFlagRule rule;
  std::int32_t major, minor;
  // The extensions of ExposedAny and Listed; for Custom names[0] says in
  // words what `custom` tests.
  const char* names[3];
  bool (*custom)(const GlFeatureInputs&);
};

struct GlCapabilityRow {
  GlCapKind kind;
  // ---- the probe ----
  std::uint32_t glEnum;  // the query; 0 for a flag
  const char* glName;    // the query's GL name; for a flag its name in the code
  std::int32_t OpenGLCaps::*i32;
  float OpenGLCaps::*f32;
  char (OpenGLCaps::*text)[256];
  GlFeatureFlag flag;         // the flag of a Flag row
  GlFeatureFlag needs[2];     // flags the query waits for (kNoFlag: none)
  GlProbeEffect effect;
  GlFlagCondition condition;  // of a Flag row
  // ---- karvexinfo: "<key>: <value>", in `infoPlace` order (0: not printed) ----
  const char* infoKey;
  std::int32_t infoPlace;
  // ---- the report's OpenGL section, in `reportPlace` order (0: not there) ----
  std::int32_t reportPlace;
  const char* reportLabel;  // "- <label>: <value>", a flag "- <label>:[yes]"
  GlReportShow reportShow;
  const char* xmlAttribute;
  // ---- the OpenGL page's capability list ----
  GlPageSection pageSection;
  std::int32_t pagePlace;  // order within the section
  const char* pageLabel;   // null: glName
  GlPageShow pageShow;
  GlFeatureFlag pageOnlyWith;  // the line is there only with this flag (kNoFlag: always)
  // ---- the validation record: value number 1 to 21, 0 when not sent ----
  std::int32_t validationValue;
};

// Every row, in the probe's order: a limit a flag condition uses comes before
// that flag (the texture units before flag 7, the draw buffers before flag
// 27), and a flag a query waits for comes before the query.
const GlCapabilityRow* GlCapabilityRows(std::size_t* count);

// The row of a flag; null outside 0..47.
const GlCapabilityRow* GlFlagRow(std::int32_t flag);

// Rows of karvexinfo or of the report, in its order; the page's rows come by
// section.
enum class GlConsumer : std::uint8_t { Info, Report };
struct GlRowList {
  const GlCapabilityRow* rows[96];
  std::size_t count;
};
GlRowList GlRowsFor(GlConsumer consumer);
GlRowList GlPageRows(GlPageSection section);

// A row's value in a caps record: int fields and flags as integers, floats as
// they are.
double GlCapabilityValue(const GlCapabilityRow& row, const OpenGLCaps& gl);
bool GlCapabilityIsFloat(const GlCapabilityRow& row);

// The report's text line and XML attribute fragment ("\n\t\t\tname=\"v\"").
std::string GlReportTextLine(const GlCapabilityRow& row, const OpenGLCaps& gl);
std::string GlReportXmlAttribute(const GlCapabilityRow& row, const OpenGLCaps& gl);
// The OpenGL page's line (at most 127 characters).
std::string GlPageLine(const GlCapabilityRow& row, const OpenGLCaps& gl);

}  // namespace Karvexnm
