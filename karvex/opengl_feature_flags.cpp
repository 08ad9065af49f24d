#include "karvex/opengl_feature_flags.h"

#include "karvex/opengl_capability_table.h"
#include "karvex/opengl_extension_list.h"

namespace Karvexnm {

namespace {

// A higher major version passes whatever its minor: 2.0 meets 1.4, while 1.3 does not.
bool atLeast(const GlFeatureInputs& in, std::int32_t major, std::int32_t minor) {
  return in.glMajor > major || (in.glMajor == major && in.glMinor >= minor);
}

bool exposes(const GlFeatureInputs& in, const char* name) {
  return name != nullptr && in.driverExposes && in.driverExposes(name);
}

}  // namespace

bool featureFlagSet(std::int32_t index, const GlFeatureInputs& in) {
  const GlCapabilityRow* row = GlFlagRow(index);
  if (row == nullptr) return false;
  const GlFlagCondition& c = row->condition;
  switch (c.rule) {
    case GlFlagRule::None: return false;
    case GlFlagRule::AtLeast: return atLeast(in, c.major, c.minor);
    case GlFlagRule::MajorAtLeast: return in.glMajor >= c.major;
    // Compares the minor number of whatever major version the context has:
    // a 4.0 context has "3 or higher" but not "3 or higher, minor 1".
    case GlFlagRule::MajorAndMinor: return in.glMajor >= c.major && in.glMinor >= c.minor;
    case GlFlagRule::ExposedAny:
      return exposes(in, c.names[0]) || exposes(in, c.names[1]) || exposes(in, c.names[2]);
    case GlFlagRule::Listed:
      return in.listed != nullptr && c.names[0] != nullptr && extensionListed(*in.listed, c.names[0]);
    case GlFlagRule::Custom: return c.custom != nullptr && c.custom(in);
  }
  return false;
}

void computeFeatureFlags(const GlFeatureInputs& in, std::uint8_t (&flags)[kFeatureFlagCount]) {
  // Evaluates every number against one set of inputs, so the limits and extension sources must all
  // be filled in beforehand. Numbers without a rule are written as 0.
  for (std::int32_t i = 0; i < kFeatureFlagCount; ++i) flags[i] = featureFlagSet(i, in) ? 1 : 0;
}

void setVersionFlags(std::int32_t glMajor, std::int32_t glMinor,
                     std::uint8_t (&flags)[kFeatureFlagCount]) {
  GlFeatureInputs in;
  in.glMajor = glMajor;
  in.glMinor = glMinor;
  for (std::int32_t i = 0; i < kFeatureFlagCount; ++i) {
    const GlCapabilityRow* row = GlFlagRow(i);
    if (row != nullptr && row->condition.step == GlFlagStep::Version) {
      flags[i] = featureFlagSet(i, in) ? 1 : 0;
    }
  }
}

}  // namespace Karvexnm
