// Process-wide state behind the Karvex facade (internal to the library).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "karvex/adapter_summary.h"
#include "karvex/render_window.h"

namespace Karvexnm {

class Karvex;

struct LibraryState {
  Karvex* facade = nullptr;
  std::vector<std::unique_ptr<RenderWindow>> renderWindows;
  RenderWindow* current = nullptr;
  std::int32_t nextInstanceNumber = 0;
  bool initialized = false;
  AdapterSummary summary;
  std::int32_t maxMsaaSamples = 0;
  bool vista = false;
  std::uint32_t physXVersion = 0;
  bool physXOnGpu = false;
  char directXText[256] = {};
  char nvcplBoardFamilyText[32] = {};
  bool nvidiaGddr5Named = true;  // setNvidiaGddr5Named, handed to each detection
};

LibraryState& libraryState();

// Fills the summary from the detected state (adapter_summary_build.cpp).
void buildAdapterSummary(const HardwareContext& hw, AdapterSummary& summary);

}  // namespace Karvexnm

namespace Karvexnm {

// PhysX registry values, read during initialize (directx_physx_win32.cpp).
void readPhysXRegistry(std::uint32_t& version, bool& onGpu);

// DirectX version (directx_physx_win32.cpp): the DirectX Diagnostic provider,
// the file scan, and both in turn (false when neither gives a version).
struct DirectXVersion;
bool queryDirectXVersionDxDiag(DirectXVersion& version);
bool queryDirectXVersionFromFiles(DirectXVersion& version);
bool detectDirectXVersion(DirectXVersion& version);

}  // namespace Karvexnm
