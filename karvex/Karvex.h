// Karvex: the hardware information library's facade. Both programs use the
// library only through this process-wide singleton.
//
// Strings are returned as pointers into library-owned storage that stay valid
// until shutdown. Getters return null, 0, -1 or false for a bad GPU index or a
// missing value. Temperatures are in degrees Celsius, clocks in MHz, voltages
// in volts.
#pragma once

#include <cstdint>

#include "karvex/adapter_summary.h"
#include "karvex/ati_state.h"
#include "karvex/display_adapter.h"
#include "karvex/gpu_backend.h"
#include "karvex/gpu_record.h"
#include "karvex/opengl_context_facts.h"

namespace Karvexnm {

// Only pointers to these two types appear below, so forward declarations are enough; code that
// uses their members needs the full definitions.
class RenderWindow;
class HardwareContext;

class Karvex {
 public:
  static Karvex* getInstance();
  // Since the destructor is private, a caller cannot use delete on the instance; this is the
  // public call for giving it up.
  static void releaseInstance();

  // ---- Lifecycle (karvex_lifecycle_win32.cpp) ----
  bool initialize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::int32_t glMajor, std::int32_t glMinor);
  bool initialize(std::int32_t glMajor, std::int32_t glMinor);
  bool shutdown();
  bool sortGpusByBusId();
  bool isInitialized() const;
  // The last failure recorded during initialisation (karvex_error.h): its
  // code, 0 when there is none, and its text ("" then) through text.
  std::int32_t getLastError(const char** text);
  // Whether NVAPI memory type 8 is named "GDDR5" (the default) or "unknown";
  // set before initialize.
  void setNvidiaGddr5Named(bool named);

  // ---- System information (karvex_system_getters.cpp) ----
  const char* getCpuName();
  std::int32_t getCpuSpeedMHz();
  std::int32_t getCpuCores();
  std::int32_t getCpuFamily();
  std::int32_t getCpuModel();
  std::int32_t getCpuStepping();
  std::uint32_t getPhysicalMemoryKB();
  // A 32-bit byte count can express just under 4 GiB, while the KB getter above reaches just under
  // 4 TiB.
  std::uint32_t getPhysicalMemoryBytes();
  const char* getOsDescription();
  const char* getOsName();
  bool isVista();

  // ---- DirectX and PhysX (karvex_directx_getters.cpp) ----
  const char* getDirectXVersion();
  std::uint32_t getPhysXVersion();
  bool isPhysXOnGpu();

  // ---- Primary adapter (karvex_adapter_getters_win32.cpp) ----
  bool hasPrimaryAdapter();
  std::int32_t getMainVendorKind();
  const char* getDriverRenderer();
  const char* getDbRenderer();
  const char* getRendererName();
  const char* getDeviceDescription();
  const char* getAdapterString();
  std::int32_t getVendorId();
  std::int32_t getDeviceId();
  std::int32_t getSubVendorId();
  std::int32_t getSubDeviceId();
  const char* getDriverVersionString();
  const char* getCatalystVersion();
  const char* getCatalystReleaseVersion();
  const char* getCodename();
  std::int32_t getUnifiedShaders();
  std::int32_t getVertexShaders();
  std::int32_t getPixelShaders();
  std::int32_t getRopCount();
  std::int32_t getTdpWatts();
  bool hasArrayAndBufferTextures();
  std::int32_t getVideoMemoryMB();
  const char* getBiosVersion();
  std::int32_t getGpuCount();
  std::int32_t getLogicalGpuCount();
  float getMainGpuTemperature(std::int32_t gpuIndex);
  std::int32_t getDisplayWidth();
  std::int32_t getDisplayHeight();
  std::int32_t getDisplayRefreshRate();
  std::int32_t getDisplayBitsPerPixel();
  // The primary device's PCI identifier text and its driver's registry
  // strings as read; the primary adapter's GPU database row (-1: none).
  const char* getPciIdentifierText();
  const DriverStrings* getRegistryDriverStrings();
  std::int32_t getPrimaryGpuRow();

  // ---- GPU list (karvex_gpu_list.cpp) ----
  std::int32_t getGpuRecordCount();
  const char* getGpuName(std::int32_t i);
  const char* getGpuCodename(std::int32_t i);
  const char* getGpuBiosString(std::int32_t i);
  const char* getGpuDriverVersion(std::int32_t i);
  const char* getGpuCatalystVersion(std::int32_t i);
  const char* getGpuReleaseVersion(std::int32_t i);
  const char* getGpuDriverDate(std::int32_t i);
  std::int32_t getGpuBusId(std::int32_t i);
  std::int32_t getGpuMemorySizeMB(std::int32_t i);
  const char* getGpuMemoryType(std::int32_t i);
  bool getGpuPciIds(std::int32_t i, std::uint32_t* vendor, std::uint32_t* device,
                    std::uint32_t* subVendor, std::uint32_t* subDevice);
  bool getGpuMemoryBus(std::int32_t i, std::int32_t* width, const char** locationText);
  std::int32_t getGpuShaderCores(std::int32_t i);
  std::int32_t getGpuVertexShaders(std::int32_t i);
  std::int32_t getGpuPixelShaders(std::int32_t i);
  std::int32_t getGpuTdpWatts(std::int32_t i);
  std::int32_t getGpuTpcCount(std::int32_t i);
  std::uint32_t getGpuTpcMask(std::int32_t i);
  std::int32_t getGpuSmCount(std::int32_t i);
  std::int32_t getGpuSpCount(std::int32_t i);
  std::int32_t getGpuVendorKind(std::int32_t i);
  bool readGpuTemperatures(std::int32_t i, float* gpu, float* board, float* memory,
                           float* powerSupply);
  bool readGpuTemperatureMinima(std::int32_t i, float* gpu, float* board, float* memory,
                                float* powerSupply);
  bool readGpuTemperatureMaxima(std::int32_t i, float* gpu, float* board, float* memory,
                                float* powerSupply);
  std::uint32_t getGpuPerfLevelCount(std::int32_t i);
  bool readGpuPerfLevel(std::int32_t i, std::uint32_t level, std::uint32_t* id, float* gpuMHz,
                        float* memMHz, float* shaderMHz, float* volts);
  bool readGpuCurrentClocks(std::int32_t i, std::int32_t* levelId, float* gpuMHz, float* memMHz,
                            float* shaderMHz, float* volts);
  bool readGpuFan(std::int32_t i, float* percent, float* rpm);
  bool readGpuUsage(std::int32_t i, float* gpu, float* memoryController);
  bool readGpuVideoMemory(std::int32_t i, std::uint32_t* dedicatedKB, std::uint32_t* availableKB,
                          float* usagePercent);
  // One reading of everything live about GPU i: temperatures with their minima
  // and maxima, performance levels and current clocks (one performance-state
  // query), fan, usage and video memory. False for a bad index.
  bool sampleGpu(std::int32_t i, GpuSample* sample);

  // ---- NVIDIA (karvex_nvidia_getters.cpp) ----
  std::int32_t getNvMemoryTypeCode(std::int32_t i);
  std::int32_t getNvTpcCount(std::int32_t i);
  std::int32_t getNvSmCount(std::int32_t i);
  std::int32_t getNvClockLevelCount(std::int32_t i);
  // Clocks here are in kHz, unlike the MHz of readGpuPerfLevel: 850000 here equals 850 there.
  bool readNvLevelClocks(std::int32_t i, std::int32_t level, std::uint32_t* gpuKHz,
                         std::uint32_t* memoryKHz, std::uint32_t* shaderKHz);
  float getNvcplCoreTemperature();
  const char* getNvcplAdapterName();
  const char* getNvcplBoardFamily();
  const char* getNvcplDriverText();
  const char* getNvcplBusMode();
  std::int32_t getNvcplBusRate();
  std::int32_t getNvcplVideoMemoryMB();
  std::int32_t getNvcplGpuCount();
  std::int32_t getNvcplSliGpuCount();
  const char* getNvcplSliMode();

  // ---- ATI/AMD (karvex_ati_getters.cpp) ----
  std::int32_t getAtiPhysicalAdapterCount();
  const AdlAdapterRecord* getAdlAdapterRecord(std::int32_t i);
  bool readAdlAdapterPerfLevels(std::int32_t i);
  // The linked-GPU count of the driver escape (at least 1), the number of
  // AdlAdapterRecords and the Overdrive temperature of record i (0 for none).
  std::int32_t getAtiLinkedGpuCount();
  std::int32_t getAdlAdapterCount();
  float readAdlAdapterTemperature(std::int32_t i);

  // ---- OpenGL (karvex_opengl_getters.cpp) ----
  std::int32_t getGlMajor();
  std::int32_t getGlMinor();
  const char* getGlVersionText();
  const char* getGlslVersionText();
  const char* getGlVendor();
  const char* getGlRenderer();
  std::int32_t getMaxTextureUnits();
  std::int32_t getMaxVertexTextureUnits();
  std::int32_t getMaxPixelTextureUnits();
  std::int32_t getMaxGeometryTextureUnits();
  std::int32_t getMaxTextureSize();
  float getMaxAnisotropy();
  std::int32_t getMaxDrawBuffers();
  std::int32_t getMaxVertexUniformComponents();
  std::int32_t getMaxFragmentUniformComponents();
  std::int32_t getMaxGeometryUniformComponents();
  std::int32_t getMaxVaryingFloats();
  std::int32_t getMaxVertexAttribs();
  float getMaxPointSize();
  std::int32_t getMaxLights();
  std::int32_t getMaxViewportWidth();
  std::int32_t getMaxArrayTextureLayers();
  std::int32_t getMaxTextureBufferSize();
  std::int32_t getMaxVertexBindableUniforms();
  std::int32_t getMaxFragmentBindableUniforms();
  std::int32_t getMaxGeometryBindableUniforms();
  std::int32_t getMaxTessControlTextureUnits();
  std::int32_t getMaxTessEvaluationTextureUnits();
  std::int32_t getMaxTessGenLevel();
  std::int32_t getMaxTessControlUniformComponents();
  std::int32_t getMaxTessEvaluationUniformComponents();
  std::int32_t getMaxMsaaSamples();
  std::int32_t getMsaaModeCount();
  std::int32_t getMsaaModeSamples(std::int32_t index);
  std::int32_t getExtensionCount();
  std::int32_t getGlExtensionCount();
  std::int32_t getWglExtensionCount();
  const char* getExtensionName(std::int32_t index);
  bool hasFeature(std::int32_t index);
  std::uint32_t getAmdSimdCount();
  // Every limit and flag at once, for the loops over the capability table
  // (opengl_capability_table.h); the named getters above read the same record.
  const OpenGLCaps& getOpenGlCaps();
  // Live queries of the NVIDIA memory extension on the current context.
  bool hasNvxGpuMemoryInfo();
  std::int32_t getNvxDedicatedVideoMemoryKB();
  std::int32_t getNvxTotalAvailableMemoryKB();
  std::int32_t getNvxCurrentAvailableVideoMemoryKB();
  std::int32_t getNvxEvictionCount();
  std::int32_t getNvxEvictedMemoryKB();

  // The probing context's request, path, attempts, sample count (a live
  // query) and step timings; known is false before getInstance.
  GlContextFacts getGlContextFacts();
  // The current render window and its state; null before getInstance.
  RenderWindow* currentRenderWindow();
  HardwareContext* hardware();

 private:
  Karvex();
  ~Karvex();
  Karvex(const Karvex&) = delete;
  Karvex& operator=(const Karvex&) = delete;
};

}  // namespace Karvexnm
