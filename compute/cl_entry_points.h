// Every OpenCL call of the program goes through these wrappers. Each one
// looks its entry point up by name in the process's OpenCL runtime (the
// module handed to `ClEntryPoints::useRuntime`) on first use and keeps it in one process-wide cache
// (`ClEntryPoints`); a lookup that fails is tried again on the next call.
// While an entry point cannot be resolved its wrapper returns the
// "unresolved" result (-1, or null for the creating calls) without calling
// anything and without writing any error output argument.
//
// The cache is written by whichever thread calls first; every writer stores
// the same pointer for a name, so concurrent first calls are harmless.
#pragma once

#include <cstddef>

#include "compute/cl_api.h"

// Result of a wrapper whose entry point cannot be resolved.
constexpr cl_int kClUnresolved = -1;

// The entry points, in the order of the cache.
enum class ClEntry : unsigned {
  GetPlatformIDs,
  GetPlatformInfo,
  GetDeviceIDs,
  GetDeviceInfo,
  ReleaseContext,
  ReleaseCommandQueue,
  ReleaseMemObject,
  ReleaseProgram,
  ReleaseKernel,
  EnqueueNDRangeKernel,
  EnqueueReadBuffer,
  CreateContext,
  CreateCommandQueue,
  CreateProgramWithSource,
  BuildProgram,
  CreateKernel,
  CreateBuffer,
  SetKernelArg,
  GetProgramBuildInfo,
  EnqueueWriteBuffer,
  GetKernelWorkGroupInfo,
  EnqueueCopyBufferToImage,
  CreateFromGLTexture2D,
  CreateFromGLBuffer,
  EnqueueAcquireGLObjects,
  EnqueueReleaseGLObjects,
  Finish,
  Count
};

class ClEntryPoints {
 public:
  static constexpr std::size_t kCount = static_cast<std::size_t>(ClEntry::Count);
  // The runtime's exported name of an entry point ("clGetPlatformIDs", ...).
  static const char* name(ClEntry entry);
  // The cached pointer, resolving it first when it is still null; null when
  // there is no runtime or it does not export the name.
  static void* resolve(ClEntry entry);
  // The cached pointer as it is, without resolving.
  static void* cached(ClEntry entry);
  // Forgets every pointer (the runtime is being unloaded).
  static void clear();
  // The runtime the lookups go to (an HMODULE; null: none), and its
  // replacement. Replacing it keeps the cache: clear() goes with an unload.
  static void* runtime();
  static void useRuntime(void* module);
};

// Looks up the four OpenGL sharing entry points in the runtime (replacing
// their cached pointers, also with null) and tells whether all four exist.
bool ResolveGlSharing();

// The wrappers: the OpenCL functions of the same names, passed through.
cl_int clGetPlatformIDs(cl_uint numEntries, cl_platform_id* platforms, cl_uint* numPlatforms);
cl_int clGetPlatformInfo(cl_platform_id platform, cl_platform_info param, std::size_t size,
                         void* value, std::size_t* sizeRet);
cl_int clGetDeviceIDs(cl_platform_id platform, cl_device_type type, cl_uint numEntries,
                      cl_device_id* devices, cl_uint* numDevices);
cl_int clGetDeviceInfo(cl_device_id device, cl_device_info param, std::size_t size, void* value,
                       std::size_t* sizeRet);
cl_int clReleaseContext(cl_context context);
cl_int clReleaseCommandQueue(cl_command_queue queue);
cl_int clReleaseMemObject(cl_mem memory);
cl_int clReleaseProgram(cl_program program);
cl_int clReleaseKernel(cl_kernel kernel);
cl_int clEnqueueNDRangeKernel(cl_command_queue queue, cl_kernel kernel, cl_uint workDim,
                              const std::size_t* globalOffset, const std::size_t* globalSize,
                              const std::size_t* localSize, cl_uint numEvents,
                              const cl_event* waitList, cl_event* event);
cl_int clEnqueueReadBuffer(cl_command_queue queue, cl_mem buffer, cl_bool blocking,
                           std::size_t offset, std::size_t size, void* target, cl_uint numEvents,
                           const cl_event* waitList, cl_event* event);
cl_context clCreateContext(const cl_context_properties* properties, cl_uint numDevices,
                           const cl_device_id* devices, ClContextNotify notify, void* userData,
                           cl_int* errorCode);
cl_command_queue clCreateCommandQueue(cl_context context, cl_device_id device,
                                      cl_command_queue_properties properties, cl_int* errorCode);
cl_program clCreateProgramWithSource(cl_context context, cl_uint count, const char** strings,
                                     const std::size_t* lengths, cl_int* errorCode);
cl_int clBuildProgram(cl_program program, cl_uint numDevices, const cl_device_id* devices,
                      const char* options, ClBuildNotify notify, void* userData);
cl_kernel clCreateKernel(cl_program program, const char* kernelName, cl_int* errorCode);
cl_mem clCreateBuffer(cl_context context, cl_mem_flags flags, std::size_t size, void* hostPtr,
                      cl_int* errorCode);
cl_int clSetKernelArg(cl_kernel kernel, cl_uint index, std::size_t size, const void* value);
cl_int clGetProgramBuildInfo(cl_program program, cl_device_id device, cl_program_build_info param,
                             std::size_t size, void* value, std::size_t* sizeRet);
cl_int clEnqueueWriteBuffer(cl_command_queue queue, cl_mem buffer, cl_bool blocking,
                            std::size_t offset, std::size_t size, const void* source,
                            cl_uint numEvents, const cl_event* waitList, cl_event* event);
cl_int clGetKernelWorkGroupInfo(cl_kernel kernel, cl_device_id device,
                                cl_kernel_work_group_info param, std::size_t size, void* value,
                                std::size_t* sizeRet);
cl_int clEnqueueCopyBufferToImage(cl_command_queue queue, cl_mem buffer, cl_mem image,
                                  std::size_t offset, const std::size_t* origin,
                                  const std::size_t* region, cl_uint numEvents,
                                  const cl_event* waitList, cl_event* event);
cl_mem clCreateFromGLTexture2D(cl_context context, cl_mem_flags flags, cl_GLenum target,
                               cl_GLint mipLevel, cl_GLuint texture, cl_int* errorCode);
cl_mem clCreateFromGLBuffer(cl_context context, cl_mem_flags flags, cl_GLuint buffer,
                            cl_int* errorCode);
cl_int clEnqueueAcquireGLObjects(cl_command_queue queue, cl_uint numObjects, const cl_mem* objects,
                                 cl_uint numEvents, const cl_event* waitList, cl_event* event);
cl_int clEnqueueReleaseGLObjects(cl_command_queue queue, cl_uint numObjects, const cl_mem* objects,
                                 cl_uint numEvents, const cl_event* waitList, cl_event* event);
// Waits until everything enqueued on the queue has finished (the demos that
// share objects with OpenGL finish their OpenCL work before handing an
// object back).
cl_int clFinish(cl_command_queue queue);
