// What the engine demos share: one run's engine objects (everything a run
// creates is recorded here and released at its tear-down, by the demo
// thread, under the engine lock), the thread routine around a demo's
// set-up and frame, the logo and the HUD text.
#pragma once

#include <cstdint>
#include <vector>

#include "orvanta/demos/launcher/demo_frame.h"
#include "tevrin/maravel.h"

struct EngineRun {
  Maravel_nsp::mvRenderWindow* window = nullptr;
  Maravel_nsp::mvScene* scene = nullptr;
  Maravel_nsp::mvCamera* camera = nullptr;
  Maravel_nsp::mvFont* font = nullptr;
  std::vector<Maravel_nsp::mvLight*> lights;
  std::vector<Maravel_nsp::mvMaterial*> materials;
  std::vector<Maravel_nsp::mvTexture*> textures;
  std::vector<Maravel_nsp::mvGpuShader*> shaders;
  bool firstFrame = true;
  std::int32_t polygons = 0;
  // The demo's own state (owned by the demo's code).
  void* demoState = nullptr;

  // Factories that record what they create.
  Maravel_nsp::mvMaterial* material(const char* stem, std::uint32_t demoId);
  Maravel_nsp::mvLight* pointLight(const char* name);
  Maravel_nsp::mvTexture* keep(Maravel_nsp::mvTexture* texture);
};

// One engine demo: set-up (lock held; false fails the run after its message
// was set), frame drawing (lock held, window current, before the HUD), and
// whether the thread's affinity is set and the start counted.
struct EngineDemoKind {
  bool (*setup)(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message);
  // dtMs: milliseconds since the previous frame. Called under the lock with
  // the render window current.
  void (*frame)(DemoSlot& slot, EngineRun& run, std::uint32_t dtMs);
  // Outside the lock, before the frame (scene animation).
  void (*animate)(DemoSlot& slot, EngineRun& run, std::uint32_t dtMs);
  // Releases demoState (under the lock, window current).
  void (*release)(EngineRun& run);
  bool countsStart;
  bool drawsPolygons;  // the HUD's fifth line
};

void RunEngineDemo(DemoSlot& slot, const EngineDemoKind& kind);

// Common set-up steps: the render window (message on failure) with scene and
// camera; the logo overlay and font; each returns false after setting the
// message.
bool CreateEngineWindow(DemoSlot& slot, EngineRun& run, PendingDemoMessage& message);
void CreateEngineScene(DemoSlot& slot, EngineRun& run, float r, float g, float b, float a);
void CreateEngineLogoAndFont(DemoSlot& slot, EngineRun& run);
// Camera "Camera_<id>": perspective, added to the scene, viewport, projection
// again with the far plane and field of view given, eye and target.
void CreateEngineCamera(DemoSlot& slot, EngineRun& run, float fov, float farFirst, float fovSecond,
                        float farSecond, const float eye[3]);
// The HUD lines in white.
void DrawEngineHud(const DemoSlot& slot, const EngineRun& run, bool withPolygons);
