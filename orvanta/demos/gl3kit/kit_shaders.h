// The kit's shader texts: the texture program (logo) and the flat-colour
// program, each in a "#version 140" and a "#version 150 core" variant, and
// the texture program's "#version 400 core" form.
#pragma once

enum class GlslVariant { V140, V150, V400 };

// The variant for a context's minor version (below 2: 140, else 150 core).
inline GlslVariant VariantForMinor(int minor) { return minor >= 2 ? GlslVariant::V150 : GlslVariant::V140; }

const char* TextureVertexSource(GlslVariant v);
const char* TextureFragmentSource(GlslVariant v);
const char* FlatColourVertexSource(GlslVariant v);
const char* FlatColourFragmentSource(GlslVariant v);
