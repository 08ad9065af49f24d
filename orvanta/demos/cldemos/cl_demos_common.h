// Pieces the OpenCL demo threads share.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compute/cl_api.h"
#include "orvanta/demos/cldemos/cl_demos_rules.h"
#include "orvanta/demos/gl3kit/gl_window.h"
#include "orvanta/demos/gl3kit/logo_overlay.h"
#include "orvanta/demos/launcher/demo_slot.h"

// Loads and releases "OpenCL.dll": false (after the error box "Oooooops!
// OpenCL is not installed on this system...") when it cannot be loaded.
bool CheckOpenClRuntime();

// `relative` in the program's folder (GetModuleFileName), into out.
bool ProgramMediaPath(const char* relative, char* out, std::size_t size);

// Whether a file can be opened for reading.
bool MediaFileExists(const char* path);

// The device's limits (zero where a query fails: not checked).
ClDeviceLimits QueryClDeviceLimits(cl_device_id device);

// Checks count x unit bytes against the device and the host; on failure shows
// the error ("The OpenCL <what> of ... bytes is larger ...") and returns false.
bool CheckClBuffer(const char* what, std::uint64_t count, std::uint64_t unitBytes,
                   const ClDeviceLimits& limits, std::int32_t deviceType, std::size_t* bytes);

// Reports an OpenCL call that failed during a frame; the demo then ends.
void ReportClFrameError(const char* what, cl_int error);

// The end of every OpenCL demo frame: logo, test frame hook, swap,
// statistics (and the title when a window closed) and the frame delay.
void FinishClDemoFrame(DemoSlot& slot, GlWindow& window, LogoOverlay& logo, ClDemoTitle title,
                       int major, int minor);

// Gives an acquired OpenGL object back to OpenGL (call it whenever the acquire
// succeeded, whatever the frame's work did): finishes the queue so the work
// on the object is done, releases it, and finishes again so that OpenGL draws
// only after the release. The first failure of the three goes into *error and
// *failed ("finish of the release" for the last) unless *error already holds
// one.
void ReleaseSharedGlObject(cl_command_queue queue, cl_mem object, const char* finishWhat,
                           const char* releaseWhat, cl_int* error, const char** failed);

// clSetKernelArg; a failure says which argument and its CL error in a box.
bool SetClDemoKernelArg(cl_kernel kernel, cl_uint index, std::size_t size, const void* value);

// The OpenGL 3.1 check of the OpenCL demos after PrepareDemoWindow ("Ouch!
// This demo requires at least an OpenGL 3.1 support...").
bool CheckClDemoGlVersion(GlWindow& window, int& major, int& minor);
