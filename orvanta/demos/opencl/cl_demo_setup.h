// The OpenCL set-up the OpenCL demos share, run on the demo's own thread
// after its OpenGL window exists: platform and device choice, context (with
// OpenGL sharing when allowed and possible), command queue, program from the
// demo's kernel file or its embedded source, build, kernel and the kernel's
// maximum work-group size. Every step is checked; on failure everything
// created so far is released and the result says what to show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compute/cl_api.h"
#include "compute/compute_records.h"
#include "orvanta/demos/demo_settings.h"
#include "orvanta/demos/opencl/cl_demo_rules.h"

struct ClDemoRequest {
  cl_device_type deviceType = CL_DEVICE_TYPE_GPU;  // GPU (4) or CPU (2)
  const char* programFile = nullptr;     // kernel file (its path in the program's folder), or null
  const char* embeddedSource = nullptr;  // used when the file is missing; null: none
  ClBuildRule buildRule = ClBuildRule::None;
  const char* kernelName = nullptr;
  bool sharingAllowed = false;
};

// One running demo's OpenCL objects, owned by its thread.
struct ClDemoObjects {
  cl_platform_id platform = nullptr;
  std::int32_t platformIndex = -1;
  cl_device_type deviceType = 0;
  // The platform's devices of exactly that type (the OpenCL page's list).
  std::vector<cl_device_id> devices;
  cl_device_id device = nullptr;
  bool sharing = false;
  cl_context context = nullptr;
  cl_command_queue queue = nullptr;
  cl_program program = nullptr;
  cl_kernel kernel = nullptr;
  // The kernel's maximum work-group size on the device (1024 until read).
  std::uint32_t maxGroupSize = 1024;
};

enum class ClSetupStatus : std::uint8_t {
  Ok,
  NoPlatform,     // no platform with a device of exactly that type
  NoDevice,       // the platform's device list of that type is empty
  ContextFailed,
  QueueFailed,
  SourceMissing,  // no readable kernel file and no embedded source
  ProgramFailed,
  BuildFailed,
  KernelFailed,   // also a program holding no kernel of that name
  GroupSizeFailed,
};

struct ClSetupResult {
  ClSetupStatus status = ClSetupStatus::Ok;
  cl_int clError = CL_SUCCESS;
  // The text for ShowError; empty for Ok and SourceMissing (the demo says
  // what is missing in its own words).
  std::string message;
  bool ok() const { return status == ClSetupStatus::Ok; }
};

// Runs the set-up for the application's start-up records and settings
// (`clDemoGlInterop`, `clDemoExplicitWorkgroupSize`, the device selections
// of the OpenCL page). On failure `objects` holds nothing to release.
ClSetupResult ClDemoSetup(const ComputeInventory& compute, const DemoSettings& settings,
                          const ClDemoRequest& request, ClDemoObjects& objects);

// Releases the kernel, program, command queue and context, in that order
// (the reverse of their creation); the demo releases its own memory objects
// before. Safe on a partly filled or empty record.
void ClDemoRelease(ClDemoObjects& objects);
