/*
 * Defines the application object and gives its fields their starting values.
 */
#include <cstring>

#include "orvanta/app/app_context.h"

AppContext gApp;

void ApplyDefaultValues(AppContext& app) {
  // The wipe must come first, since it would erase any default set before it. It also clears
  // handles and pointers without releasing them, so call this before the object owns anything.
  std::memset(&app, 0, sizeof app);
  app.refreshTimerId = 1;
  app.showProductInTitle = 1;
  app.demoFrameDelayMs = 0;
  app.staticBackBrush = 16;
  app.captionTextColour = 0x000000;  // black on white until the vendor is known
  app.captionBackColour = 0xFFFFFF;
  app.openclInfoEnabled = 1;
  app.glContextMajor = 4;
  app.glContextMinor = 1;
  app.demoWindowWidth = 600;
  app.demoWindowHeight = 600;
  app.openclDemoDeviceType = 4;
  app.clDemoExplicitWorkgroupSize = 1;
  app.clDemoNativeSin = 1;
  app.clJuliaAnimated = 1;
  app.clJuliaRttSize = 512;
  app.clParticlesGpu = 1000000;
  app.clParticlesCpu = 1000000;
  app.clSurfaceSegsX = 511;
  app.clSurfaceSegsZ = 511;
  app.gl3TorusRadeonFix = 1;
  app.glRenderInClDemos = 1;
  app.onlineCheckEnabled = 1;
  app.processorCount = 1;
}
