/*
 * Decides from the OpenGL probe's results whether a demo may start, giving null for yes or the
 * text to show for no.
 */
#include "orvanta/demos/demo_requirements.h"

#include "orvanta/demos/demo_catalogue.h"

const char* GlDemoRefusal(std::size_t index, const GlDemoCaps& caps) {
  // A null hasFeature counts as no support for any feature.
  auto feature = [&caps](std::int32_t i) { return caps.hasFeature && caps.hasFeature(i); };
  const bool gl20 = feature(kFeatureOpenGL20);
  switch (index) {
    // These entries are not checked against the probe here.
    case 0:
    case 1:
    case 2:
    case 10:
      return nullptr;
    case 3:
    case 9:
      return gl20 ? nullptr : "This demo requires the support of OpenGL 2.0.";
    case 4:
      // Both conditions must hold: OpenGL 2.0 with maxDrawBuffers at 1 is still refused.
      return gl20 && caps.maxDrawBuffers > 1
                 ? nullptr
                 : "This demo requires the support of OpenGL 2.0 and two render targets.";
    case 5:
      return feature(kFeatureInstancing)
                 ? nullptr
                 : "This demo requires the support of OpenGL Geometry Instancing.";
    case 6:
      return gl20 && feature(kFeatureFbo) ? nullptr
                                          : "This demo requires the support of OpenGL 2.0 and FBO.";
    case 7:
      return gl20 && feature(kFeaturePointSprite)
                 ? nullptr
                 : "This demo requires the support of OpenGL 2.0 and Point Sprite.";
    case 8:
      return gl20 && caps.maxVertexTextureUnits != 0
                 ? nullptr
                 : "This demo requires the support of OpenGL 2.0 and one vertex texture unit.";
    // Catches every index from 11 up.
    default:
      return "This demo is not available.";
  }
}
