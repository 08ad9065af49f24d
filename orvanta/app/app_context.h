// AppContext: the capabilities viewer's one application object. Zero-filled
// and given its defaults by InitDefaults, then set up by the start-up
// sequence; never copied.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compute/compute_records.h"
#include "orvanta/app/version.h"
#include "orvanta/demos/demo_settings.h"
#include "orvanta/demos/launcher/demo_launch_state.h"
#include "orvanta/shared/handles.h"

struct WebLinkSection;
namespace Karvexnm {
struct VulkanSnapshot;
}

struct AppContext {
  // ---- Application and windows ----
  ModuleHandle instance;
  WindowHandle mainWindow;
  WindowHandle tabControl;
  WindowHandle gpuPage, openglPage, cudaPage, openclPage, toolsPage, aboutPage;
  std::int32_t gpuPageFilled, openglPageFilled, cudaPageFilled, openclPageFilled, toolsPageFilled,
      aboutPageFilled;
  WindowHandle vulkanPage;
  // The library's Vulkan snapshot once probed (the report's Vulkan section), else null.
  const Karvexnm::VulkanSnapshot* vulkan;
  WindowHandle splashWindow;
  WindowHandle extensionListWindow;
  std::uint32_t refreshTimerId;          // 1
  std::uint8_t showProductInTitle;       // 1; 0 while minimised
  volatile std::int32_t demoFrameDelayMs;  // 0, or 50 while minimised
  BrushHandle whiteBrush, blackBrush, groupBoxBrush;
  std::int32_t staticBackBrush;          // 16: button face colour index + 1
  EngineLock engineLock;
  char programFolder[1028];

  // Caption colours of the group boxes (chosen by the main GPU's vendor).
  std::uint32_t captionTextColour;       // COLORREF
  std::uint32_t captionBackColour;       // COLORREF

  // ---- Compute-API results ----
  ComputeInventory compute;
  std::uint8_t openclInfoEnabled;  // 1
  std::int32_t openclDetailPlatform, openclDetailDevice;

  // ---- Hardware summary ----
  std::int32_t isVistaOrLater;
  std::int32_t physxVersion;
  std::int32_t temperatureAvailable;
  float maxGpuClockMhz, maxMemoryClockMhz, maxShaderClockMhz, maxGpuVoltage;
  char rendererName[256];
  char driverText[256];

  // ---- Online state (the report's documents are in ProgramReport()) ----
  std::int32_t serverVersionMajor, serverVersionMinor, serverVersionPatch;
  std::int32_t updateCheckResult;
  const WebLinkSection* driverLinks;
  const WebLinkSection* reviewLinks;
  std::int32_t selectedExtensionIndex;
  char selectedExtensionName[128];

  // ---- OpenGL context request ----
  std::int32_t glContextMajor;           // 4
  std::int32_t glContextMinor;           // 1

  // ---- Demo settings (command line; the demos read them through demo_host.h) ----
  DemoSettings demoSettings;
  std::uint8_t onlineCheckEnabled;                 // 1; "/no_online_check" clears it

  // ---- Demo launch state (the launcher's) ----
  DemoLaunchState launch;
  std::int32_t processorCount;
  std::int32_t glDemoSelection;   // selected item of combo box 1135
  std::int32_t clDemoSelection;   // selected item of combo box 1136
};

// The program's one instance.
extern AppContext gApp;

// Zero-fills the object and sets the default values of every field that has
// one (no handles, brushes, lock or buffers: InitDefaults adds those).
void ApplyDefaultValues(AppContext& app);
