/*
 * Defines the one application object and its reset: ApplyDefaultValues zeroes every byte first, so
 * a default has to be assigned below the memset or it is lost.
 */
#include <cstring>

#include "orvanta/app/app_context.h"

AppContext gApp;

void ApplyDefaultValues(AppContext& app) {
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
  ApplyDemoDefaults(app.demoSettings);
  app.onlineCheckEnabled = 1;
  app.processorCount = 1;
}
