// The entry-point cache, resolved by name from the process's OpenCL runtime.
#include <windows.h>

#include <atomic>
#include <initializer_list>

#include "compute/cl_entry_points.h"

namespace {

// Indexed by the value of ClEntry, so both lists must keep the same order: ClEntry::Finish is 26
// and picks the last of the 27 names. A swapped pair would still compile and hand out a function
// of another signature. A name left out would shift the later ones and leave a null at the end.
constexpr const char* kNames[ClEntryPoints::kCount] = {
    "clGetPlatformIDs",
    "clGetPlatformInfo",
    "clGetDeviceIDs",
    "clGetDeviceInfo",
    "clReleaseContext",
    "clReleaseCommandQueue",
    "clReleaseMemObject",
    "clReleaseProgram",
    "clReleaseKernel",
    "clEnqueueNDRangeKernel",
    "clEnqueueReadBuffer",
    "clCreateContext",
    "clCreateCommandQueue",
    "clCreateProgramWithSource",
    "clBuildProgram",
    "clCreateKernel",
    "clCreateBuffer",
    "clSetKernelArg",
    "clGetProgramBuildInfo",
    "clEnqueueWriteBuffer",
    "clGetKernelWorkGroupInfo",
    "clEnqueueCopyBufferToImage",
    "clCreateFromGLTexture2D",
    "clCreateFromGLBuffer",
    "clEnqueueAcquireGLObjects",
    "clEnqueueReleaseGLObjects",
    "clFinish",
};

// Static storage starts out as null, which means "not resolved yet". A failed lookup leaves the
// same null, so the two states cannot be told apart.
std::atomic<void*> gCache[ClEntryPoints::kCount];
// A borrowed module handle: nothing in this layer loads or frees it. UnloadClRuntime frees the
// module and then resets this to null.
std::atomic<void*> gRuntime{nullptr};

// The enum's underlying type is unsigned, so a single comparison with kCount covers the whole
// range check; ClEntry::Count itself maps to 27 and is rejected.
std::size_t slot(ClEntry entry) { return static_cast<std::size_t>(entry); }

// Goes to the runtime on each call and leaves the cache alone; storing the result is up to the
// caller. With no runtime set it answers null, as for a name that is not exported.
void* lookUp(const char* name) {
  HMODULE runtime = static_cast<HMODULE>(gRuntime.load(std::memory_order_acquire));
  if (runtime == nullptr) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(runtime, name));
}

// Fn is not checked against the entry. A wrapper that pairs the wrong function type with an enum
// value compiles and then calls with wrong arguments, so change the two together.
template <typename Fn>
Fn entry(ClEntry e) {
  return reinterpret_cast<Fn>(ClEntryPoints::resolve(e));
}

}  // namespace

// Gives a valid pointer for out-of-range values too, so the result can be printed without a null
// test.
const char* ClEntryPoints::name(ClEntry entry) {
  return slot(entry) < kCount ? kNames[slot(entry)] : "";
}

void* ClEntryPoints::resolve(ClEntry entry) {
  if (slot(entry) >= kCount) return nullptr;
  std::atomic<void*>& cell = gCache[slot(entry)];
  void* pointer = cell.load(std::memory_order_acquire);
  // Once a pointer is cached the runtime is no longer consulted. After useRuntime with another
  // module the old pointer would still be returned here, until clear() has run.
  if (pointer != nullptr) return pointer;
  pointer = lookUp(kNames[slot(entry)]);
  // Null is not stored, so a call made before the runtime is set does no lasting harm: the next
  // call looks the name up again.
  if (pointer != nullptr) cell.store(pointer, std::memory_order_release);
  return pointer;
}

void* ClEntryPoints::cached(ClEntry entry) {
  return slot(entry) < kCount ? gCache[slot(entry)].load(std::memory_order_acquire) : nullptr;
}

// Leaves the runtime handle in place. If one is still set, the next wrapper call fills its cell
// again from it.
void ClEntryPoints::clear() {
  for (std::atomic<void*>& cell : gCache) cell.store(nullptr, std::memory_order_release);
}

void* ClEntryPoints::runtime() { return gRuntime.load(std::memory_order_acquire); }

// Does not free the module it replaces; that stays with the caller, who needs to fetch the old
// handle through runtime() first.
void ClEntryPoints::useRuntime(void* module) { gRuntime.store(module, std::memory_order_release); }

// Bypasses resolve(), which would return an already cached pointer without asking the current
// runtime. With no runtime set, the four cells become null and the result is false.
bool ResolveGlSharing() {
  bool all = true;
  for (ClEntry e : {ClEntry::CreateFromGLTexture2D, ClEntry::CreateFromGLBuffer,
                    ClEntry::EnqueueAcquireGLObjects, ClEntry::EnqueueReleaseGLObjects}) {
    void* pointer = lookUp(kNames[slot(e)]);
    gCache[slot(e)].store(pointer, std::memory_order_release);
    // The loop goes on after a miss so that the remaining cells are refreshed too: if the third
    // name is missing, the fourth is still looked up and stored, and the result stays false.
    all = all && pointer != nullptr;
  }
  return all;
}

// Usually called twice, with 0 and null for the count and then with an array. When unresolved,
// numPlatforms keeps its old value, so callers set it to 0 beforehand.
cl_int clGetPlatformIDs(cl_uint numEntries, cl_platform_id* platforms, cl_uint* numPlatforms) {
  auto f = entry<clGetPlatformIDs_fn>(ClEntry::GetPlatformIDs);
  // The pointer is held in a local, so the test and the call use the same value even if another
  // thread clears the cache in between. The other wrappers follow this pattern.
  return f ? f(numEntries, platforms, numPlatforms) : kClUnresolved;
}

cl_int clGetPlatformInfo(cl_platform_id platform, cl_platform_info param, std::size_t size,
                         void* value, std::size_t* sizeRet) {
  auto f = entry<clGetPlatformInfo_fn>(ClEntry::GetPlatformInfo);
  return f ? f(platform, param, size, value, sizeRet) : kClUnresolved;
}

cl_int clGetDeviceIDs(cl_platform_id platform, cl_device_type type, cl_uint numEntries,
                      cl_device_id* devices, cl_uint* numDevices) {
  auto f = entry<clGetDeviceIDs_fn>(ClEntry::GetDeviceIDs);
  return f ? f(platform, type, numEntries, devices, numDevices) : kClUnresolved;
}

// The type behind value depends on param, and size must cover it. Passing size 0 and a null value
// asks for the needed size through sizeRet.
cl_int clGetDeviceInfo(cl_device_id device, cl_device_info param, std::size_t size, void* value,
                       std::size_t* sizeRet) {
  auto f = entry<clGetDeviceInfo_fn>(ClEntry::GetDeviceInfo);
  return f ? f(device, param, size, value, sizeRet) : kClUnresolved;
}

// Like the other release wrappers it does nothing once the runtime is gone, so objects have to be
// released before ReleaseOpenCl unloads it.
cl_int clReleaseContext(cl_context context) {
  auto f = entry<clReleaseContext_fn>(ClEntry::ReleaseContext);
  return f ? f(context) : kClUnresolved;
}

cl_int clReleaseCommandQueue(cl_command_queue queue) {
  auto f = entry<clReleaseCommandQueue_fn>(ClEntry::ReleaseCommandQueue);
  return f ? f(queue) : kClUnresolved;
}

cl_int clReleaseMemObject(cl_mem memory) {
  auto f = entry<clReleaseMemObject_fn>(ClEntry::ReleaseMemObject);
  return f ? f(memory) : kClUnresolved;
}

cl_int clReleaseProgram(cl_program program) {
  auto f = entry<clReleaseProgram_fn>(ClEntry::ReleaseProgram);
  return f ? f(program) : kClUnresolved;
}

cl_int clReleaseKernel(cl_kernel kernel) {
  auto f = entry<clReleaseKernel_fn>(ClEntry::ReleaseKernel);
  return f ? f(kernel) : kClUnresolved;
}

// The size arrays hold workDim elements. A null localSize leaves the choice of the work-group size
// to the runtime.
cl_int clEnqueueNDRangeKernel(cl_command_queue queue, cl_kernel kernel, cl_uint workDim,
                              const std::size_t* globalOffset, const std::size_t* globalSize,
                              const std::size_t* localSize, cl_uint numEvents,
                              const cl_event* waitList, cl_event* event) {
  auto f = entry<clEnqueueNDRangeKernel_fn>(ClEntry::EnqueueNDRangeKernel);
  return f ? f(queue, kernel, workDim, globalOffset, globalSize, localSize, numEvents, waitList,
               event)
           : kClUnresolved;
}

cl_int clEnqueueReadBuffer(cl_command_queue queue, cl_mem buffer, cl_bool blocking,
                           std::size_t offset, std::size_t size, void* target, cl_uint numEvents,
                           const cl_event* waitList, cl_event* event) {
  auto f = entry<clEnqueueReadBuffer_fn>(ClEntry::EnqueueReadBuffer);
  return f ? f(queue, buffer, blocking, offset, size, target, numEvents, waitList, event)
           : kClUnresolved;
}

// When unresolved, errorCode is not written, so a caller that preset it to CL_SUCCESS must test
// the returned handle. This holds for the other creating wrappers as well.
cl_context clCreateContext(const cl_context_properties* properties, cl_uint numDevices,
                           const cl_device_id* devices, ClContextNotify notify, void* userData,
                           cl_int* errorCode) {
  auto f = entry<clCreateContext_fn>(ClEntry::CreateContext);
  return f ? f(properties, numDevices, devices, notify, userData, errorCode) : nullptr;
}

cl_command_queue clCreateCommandQueue(cl_context context, cl_device_id device,
                                      cl_command_queue_properties properties, cl_int* errorCode) {
  auto f = entry<clCreateCommandQueue_fn>(ClEntry::CreateCommandQueue);
  return f ? f(context, device, properties, errorCode) : nullptr;
}

// A null lengths array means that the strings are null-terminated.
cl_program clCreateProgramWithSource(cl_context context, cl_uint count, const char** strings,
                                     const std::size_t* lengths, cl_int* errorCode) {
  auto f = entry<clCreateProgramWithSource_fn>(ClEntry::CreateProgramWithSource);
  return f ? f(context, count, strings, lengths, errorCode) : nullptr;
}

// With a notify function the build may still be running on return; without one the call waits for
// its end.
cl_int clBuildProgram(cl_program program, cl_uint numDevices, const cl_device_id* devices,
                      const char* options, ClBuildNotify notify, void* userData) {
  auto f = entry<clBuildProgram_fn>(ClEntry::BuildProgram);
  return f ? f(program, numDevices, devices, options, notify, userData) : kClUnresolved;
}

cl_kernel clCreateKernel(cl_program program, const char* kernelName, cl_int* errorCode) {
  auto f = entry<clCreateKernel_fn>(ClEntry::CreateKernel);
  return f ? f(program, kernelName, errorCode) : nullptr;
}

cl_mem clCreateBuffer(cl_context context, cl_mem_flags flags, std::size_t size, void* hostPtr,
                      cl_int* errorCode) {
  auto f = entry<clCreateBuffer_fn>(ClEntry::CreateBuffer);
  return f ? f(context, flags, size, hostPtr, errorCode) : nullptr;
}

// For a buffer argument, value points to the cl_mem handle and size is the size of that handle,
// not of the buffer. Local memory is requested with a null value and the wanted size.
cl_int clSetKernelArg(cl_kernel kernel, cl_uint index, std::size_t size, const void* value) {
  auto f = entry<clSetKernelArg_fn>(ClEntry::SetKernelArg);
  return f ? f(kernel, index, size, value) : kClUnresolved;
}

cl_int clGetProgramBuildInfo(cl_program program, cl_device_id device, cl_program_build_info param,
                             std::size_t size, void* value, std::size_t* sizeRet) {
  auto f = entry<clGetProgramBuildInfo_fn>(ClEntry::GetProgramBuildInfo);
  return f ? f(program, device, param, size, value, sizeRet) : kClUnresolved;
}

cl_int clEnqueueWriteBuffer(cl_command_queue queue, cl_mem buffer, cl_bool blocking,
                            std::size_t offset, std::size_t size, const void* source,
                            cl_uint numEvents, const cl_event* waitList, cl_event* event) {
  auto f = entry<clEnqueueWriteBuffer_fn>(ClEntry::EnqueueWriteBuffer);
  return f ? f(queue, buffer, blocking, offset, size, source, numEvents, waitList, event)
           : kClUnresolved;
}

cl_int clGetKernelWorkGroupInfo(cl_kernel kernel, cl_device_id device,
                                cl_kernel_work_group_info param, std::size_t size, void* value,
                                std::size_t* sizeRet) {
  auto f = entry<clGetKernelWorkGroupInfo_fn>(ClEntry::GetKernelWorkGroupInfo);
  return f ? f(kernel, device, param, size, value, sizeRet) : kClUnresolved;
}

// offset counts bytes in the buffer, while origin and region are three-element arrays in pixels;
// for a 2D image the third region element is 1.
cl_int clEnqueueCopyBufferToImage(cl_command_queue queue, cl_mem buffer, cl_mem image,
                                  std::size_t offset, const std::size_t* origin,
                                  const std::size_t* region, cl_uint numEvents,
                                  const cl_event* waitList, cl_event* event) {
  auto f = entry<clEnqueueCopyBufferToImage_fn>(ClEntry::EnqueueCopyBufferToImage);
  return f ? f(queue, buffer, image, offset, origin, region, numEvents, waitList, event)
           : kClUnresolved;
}

// Shares its cache cell with ResolveGlSharing. If that stored null, this call tries the lookup
// once more before giving up.
cl_mem clCreateFromGLTexture2D(cl_context context, cl_mem_flags flags, cl_GLenum target,
                               cl_GLint mipLevel, cl_GLuint texture, cl_int* errorCode) {
  auto f = entry<clCreateFromGLTexture2D_fn>(ClEntry::CreateFromGLTexture2D);
  return f ? f(context, flags, target, mipLevel, texture, errorCode) : nullptr;
}

cl_mem clCreateFromGLBuffer(cl_context context, cl_mem_flags flags, cl_GLuint buffer,
                            cl_int* errorCode) {
  auto f = entry<clCreateFromGLBuffer_fn>(ClEntry::CreateFromGLBuffer);
  return f ? f(context, flags, buffer, errorCode) : nullptr;
}

// Shared objects must be acquired before OpenCL commands use them and given back with
// clEnqueueReleaseGLObjects before OpenGL does.
cl_int clEnqueueAcquireGLObjects(cl_command_queue queue, cl_uint numObjects, const cl_mem* objects,
                                 cl_uint numEvents, const cl_event* waitList, cl_event* event) {
  auto f = entry<clEnqueueAcquireGLObjects_fn>(ClEntry::EnqueueAcquireGLObjects);
  return f ? f(queue, numObjects, objects, numEvents, waitList, event) : kClUnresolved;
}

cl_int clEnqueueReleaseGLObjects(cl_command_queue queue, cl_uint numObjects, const cl_mem* objects,
                                 cl_uint numEvents, const cl_event* waitList, cl_event* event) {
  auto f = entry<clEnqueueReleaseGLObjects_fn>(ClEntry::EnqueueReleaseGLObjects);
  return f ? f(queue, numObjects, objects, numEvents, waitList, event) : kClUnresolved;
}

// When unresolved it returns at once without waiting, so only CL_SUCCESS tells the caller that the
// queue has drained.
cl_int clFinish(cl_command_queue queue) {
  auto f = entry<clFinish_fn>(ClEntry::Finish);
  return f ? f(queue) : kClUnresolved;
}
