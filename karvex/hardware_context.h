// The library's state block: everything detection learns, owned by the
// RenderWindow. Operations are grouped by the detector that implements them;
// each group lives in its own source file.
#pragma once

#include <cstdint>

#include "karvex/ati_state.h"
#include "karvex/display_adapter.h"
#include "karvex/gpu_backend.h"
#include "karvex/gpu_database.h"
#include "karvex/gpu_record.h"
#include "karvex/nvidia_state.h"
#include "karvex/opengl_caps.h"
#include "karvex/system_info.h"

namespace Karvexnm {

struct PixelFormatRequest {
  std::int32_t colourBits = 0;
  std::int32_t depthBits = 0;
  std::int32_t stencilBits = 0;
  std::int32_t samples = 0;
  void* window = nullptr;         // HWND
  void* deviceContext = nullptr;  // HDC
  void* glContext = nullptr;      // HGLRC
  bool deviceContextOwnedByWindow = false;
  bool contextReady = false;
};

class HardwareContext {
 public:
  HardwareContext();
  ~HardwareContext();
  HardwareContext(const HardwareContext&) = delete;
  HardwareContext& operator=(const HardwareContext&) = delete;

  // Hardware detection, in its fixed order (hardware_detection.cpp).
  void runHardwareDetection();

  // Display adapters and registry driver data (display_adapter_win32.cpp).
  void findPrimaryDisplayDevice();
  bool readPrimaryDriverData();
  bool readGpuDriverData(GpuRecord& record);

  // GPU database lookups (gpu_database_lookup.cpp).
  std::int32_t findGpuRow(std::int32_t vendorId, std::int32_t deviceId) const;
  std::int32_t findPrimaryGpuRow() const;
  const char* getRowFullName(std::int32_t vendorId, std::int32_t row) const;
  const char* getRowCodename(std::int32_t vendorId, std::int32_t row) const;
  std::int32_t getRowUnifiedShaders(std::int32_t row) const;
  std::int32_t getRowVertexShaders(std::int32_t row) const;
  std::int32_t getRowPixelShaders(std::int32_t row) const;
  std::int32_t getRowRops(std::int32_t row) const;
  std::int32_t getRowTdpWatts(std::int32_t row) const;
  // Per-record form: a row's number from the given vendor's sub-table; 0 for a bad row.
  std::int32_t getVendorRowValue(std::int32_t vendorId, std::int32_t row, GpuDbField field) const;
  // Names a new record from the database; false when its device is not listed.
  bool nameGpuRecordFromDatabase(GpuRecord& record) const;

  // NVIDIA back end (nvidia_backend_win32.cpp).
  void enumerateNvidiaGpus();
  bool refreshNvidiaTemperatures(GpuRecord& record);
  bool refreshNvidiaPerfLevels(GpuRecord& record);
  bool readNvidiaCurrentClocks(GpuRecord& record, std::int32_t* levelId, float* gpuMHz,
                               float* memMHz, float* shaderMHz, float* volts);
  // One performance-state query for the levels, the current clocks or both.
  bool readNvidiaPerfStates(GpuRecord& record, bool levels, GpuCurrentClocks* current);
  bool refreshNvidiaFan(GpuRecord& record);
  bool refreshNvidiaUsage(GpuRecord& record);
  bool refreshNvidiaVideoMemory(GpuRecord& record);
  bool readNvidiaPerfLimit(GpuRecord& record, std::uint32_t* reasons);
  void releaseNvapi();
  bool loadNvcpl();
  bool readNvcplData();
  void freeNvcpl();

  // ATI/AMD back end (ati_backend_win32.cpp).
  std::int32_t queryAtiLinkedGpuCount();
  bool enumerateAtiGpus();
  bool refreshAtiTemperature(GpuRecord& record);
  bool refreshAtiFan(GpuRecord& record);
  bool refreshAtiPerfLevels(GpuRecord& record, bool current);
  bool readAtiCurrentClocks(GpuRecord& record, float* gpuMHz, float* memMHz, float* volts);
  // The current levels, or (levels false) the current clocks of readAtiCurrentClocks.
  bool readAtiPerfStates(GpuRecord& record, bool levels, GpuCurrentClocks* current);
  float readAdlTemperature(std::int32_t index);
  float readAtidlTemperature(std::int32_t index);
  // Re-reads the current Overdrive levels of AdlAdapterRecord index.
  bool readAdlAdapterPerfLevels(std::int32_t index);
  void releaseAdl();

  // CPU, memory and operating system (system_info_win32.cpp).
  void describeSystem();
  std::int32_t measureCpuSpeedMHz();

  // Frees the vendor libraries, the GPU records and the lists.
  void releaseAll();

  std::int32_t mainVendorKind = kVendorNone;
  OpenGLCaps gl;
  DriverStrings driver;
  NvcplData nvcpl;
  SystemInfo system;
  PrimaryDisplayDevice primaryDevice;
  NvapiState nvapi;
  AdlState adl;
  PixelFormatRequest pixelFormat;
  GpuList gpus;
  // The vendor back ends serving the records (set up by the constructor).
  GpuBackendSet backends;
  bool detectionSucceeded = false;  // the last detection step's result
  std::int32_t detectionRuns = 0;   // how often runHardwareDetection ran
};

}  // namespace Karvexnm
