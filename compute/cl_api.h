// The OpenCL 1.0/1.1 interface as the program uses it: scalar and handle
// types, the parameter numbers it asks for and the function types of the
// runtime's entry points. The runtime is never linked: its functions are
// looked up by name (cl_entry_points.h). On 32-bit Windows every entry point
// uses the standard calling convention.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// The macro stands inside the pointer declarators below, so the convention is part of each
// function type. With __stdcall the callee removes the arguments, and a pointer type without it
// would leave a 32-bit stack unbalanced after the call. 64-bit Windows also defines _WIN32, but
// compilers there ignore the keyword.
#define CL_CALL __stdcall
#else
#define CL_CALL
#endif

using cl_int = std::int32_t;
using cl_uint = std::uint32_t;
using cl_ulong = std::uint64_t;
using cl_bool = cl_uint;
using cl_bitfield = cl_ulong;
using cl_device_type = cl_bitfield;
using cl_platform_info = cl_uint;
using cl_device_info = cl_uint;
using cl_command_queue_properties = cl_bitfield;
using cl_mem_flags = cl_bitfield;
using cl_program_build_info = cl_uint;
using cl_kernel_work_group_info = cl_uint;
using cl_context_properties = std::intptr_t;
using cl_GLuint = unsigned int;
using cl_GLint = int;
using cl_GLenum = unsigned int;

using cl_platform_id = struct _cl_platform_id*;
using cl_device_id = struct _cl_device_id*;
using cl_context = struct _cl_context*;
using cl_command_queue = struct _cl_command_queue*;
using cl_mem = struct _cl_mem*;
using cl_program = struct _cl_program*;
using cl_kernel = struct _cl_kernel*;
using cl_event = struct _cl_event*;

// Result codes.
constexpr cl_int CL_SUCCESS = 0;
// Has the same value as kClUnresolved, so a -1 from clGetDeviceIDs may mean either no matching
// device or an entry point that was not found. ReadDevices treats both as zero devices.
constexpr cl_int CL_DEVICE_NOT_FOUND = -1;
// The reason is not in the code itself: the compiler's text is fetched afterwards with
// clGetProgramBuildInfo and CL_PROGRAM_BUILD_LOG.
constexpr cl_int CL_BUILD_PROGRAM_FAILURE = -11;
// Also the answer to an info query whose buffer is smaller than the result, which is why the C++
// type used to read a parameter must match its width.
constexpr cl_int CL_INVALID_VALUE = -30;
constexpr cl_int CL_INVALID_DEVICE = -33;
// Arrives through the errorCode argument of clCreateKernel, whose return value is then a null
// handle.
constexpr cl_int CL_INVALID_KERNEL_NAME = -46;
// Comes from the platform count query when no platform is installed. QueryOpenCl handles it like
// any failed count: it unloads the runtime and logs no number.
constexpr cl_int CL_PLATFORM_NOT_FOUND_KHR = -1001;

// Device types (a bit set).
constexpr cl_device_type CL_DEVICE_TYPE_DEFAULT = 1;
constexpr cl_device_type CL_DEVICE_TYPE_CPU = 2;
// Types combine with a bitwise or: CPU and GPU together are 2 | 4 = 6.
constexpr cl_device_type CL_DEVICE_TYPE_GPU = 4;
constexpr cl_device_type CL_DEVICE_TYPE_ACCELERATOR = 8;
// The unsigned literal widens to 64 bits as 0x00000000FFFFFFFF. A signed -1 would set the upper
// half of the bit field as well.
constexpr cl_device_type CL_DEVICE_TYPE_ALL = 0xFFFFFFFFu;

// clGetPlatformInfo parameters.
constexpr cl_platform_info CL_PLATFORM_PROFILE = 0x0900;
constexpr cl_platform_info CL_PLATFORM_VERSION = 0x0901;
constexpr cl_platform_info CL_PLATFORM_NAME = 0x0902;
constexpr cl_platform_info CL_PLATFORM_VENDOR = 0x0903;
// A text of unbounded length, so it is read in two calls, first for the size and then for the
// text, not into the fixed buffer used for the other platform texts.
constexpr cl_platform_info CL_PLATFORM_EXTENSIONS = 0x0904;

// clGetDeviceInfo parameters.
constexpr cl_device_info CL_DEVICE_TYPE = 0x1000;
constexpr cl_device_info CL_DEVICE_VENDOR_ID = 0x1001;
constexpr cl_device_info CL_DEVICE_MAX_COMPUTE_UNITS = 0x1002;
constexpr cl_device_info CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS = 0x1003;
// Answered as a size_t, which takes 8 bytes in a 64-bit process and 4 in a 32-bit one. Reading it
// into a cl_uint fails in the 64-bit case.
constexpr cl_device_info CL_DEVICE_MAX_WORK_GROUP_SIZE = 0x1004;
// An array of size_t with one element per dimension, its length given by
// CL_DEVICE_MAX_WORK_ITEM_DIMENSIONS. ReadDevice offers room for 16 elements and keeps the first
// three.
constexpr cl_device_info CL_DEVICE_MAX_WORK_ITEM_SIZES = 0x1005;
constexpr cl_device_info CL_DEVICE_PREFERRED_VECTOR_WIDTH_CHAR = 0x1006;
constexpr cl_device_info CL_DEVICE_PREFERRED_VECTOR_WIDTH_SHORT = 0x1007;
constexpr cl_device_info CL_DEVICE_PREFERRED_VECTOR_WIDTH_INT = 0x1008;
constexpr cl_device_info CL_DEVICE_PREFERRED_VECTOR_WIDTH_LONG = 0x1009;
constexpr cl_device_info CL_DEVICE_PREFERRED_VECTOR_WIDTH_FLOAT = 0x100A;
constexpr cl_device_info CL_DEVICE_PREFERRED_VECTOR_WIDTH_DOUBLE = 0x100B;
// In megahertz, whereas the clock rate kept for a CUDA device is in kilohertz; the two need
// scaling before they are compared.
constexpr cl_device_info CL_DEVICE_MAX_CLOCK_FREQUENCY = 0x100C;
constexpr cl_device_info CL_DEVICE_ADDRESS_BITS = 0x100D;
constexpr cl_device_info CL_DEVICE_MAX_READ_IMAGE_ARGS = 0x100E;
constexpr cl_device_info CL_DEVICE_MAX_WRITE_IMAGE_ARGS = 0x100F;
// A cl_ulong in 32-bit processes too, so a size_t variable would be too small for it there. The
// global, cache, constant and local memory sizes below follow the same rule.
constexpr cl_device_info CL_DEVICE_MAX_MEM_ALLOC_SIZE = 0x1010;
constexpr cl_device_info CL_DEVICE_IMAGE2D_MAX_WIDTH = 0x1011;
constexpr cl_device_info CL_DEVICE_IMAGE2D_MAX_HEIGHT = 0x1012;
constexpr cl_device_info CL_DEVICE_IMAGE3D_MAX_WIDTH = 0x1013;
constexpr cl_device_info CL_DEVICE_IMAGE3D_MAX_HEIGHT = 0x1014;
constexpr cl_device_info CL_DEVICE_IMAGE3D_MAX_DEPTH = 0x1015;
constexpr cl_device_info CL_DEVICE_IMAGE_SUPPORT = 0x1016;
constexpr cl_device_info CL_DEVICE_MAX_PARAMETER_SIZE = 0x1017;
constexpr cl_device_info CL_DEVICE_MAX_SAMPLERS = 0x1018;
// Counted in bits, not bytes: an answer of 1024 means an alignment of 128 bytes.
constexpr cl_device_info CL_DEVICE_MEM_BASE_ADDR_ALIGN = 0x1019;
// The numbers jump from 0x1019 to 0x101C here, so the list cannot be turned into a counting
// enumeration without shifting the later values.
constexpr cl_device_info CL_DEVICE_GLOBAL_MEM_CACHE_TYPE = 0x101C;
constexpr cl_device_info CL_DEVICE_GLOBAL_MEM_CACHELINE_SIZE = 0x101D;
constexpr cl_device_info CL_DEVICE_GLOBAL_MEM_CACHE_SIZE = 0x101E;
constexpr cl_device_info CL_DEVICE_GLOBAL_MEM_SIZE = 0x101F;
constexpr cl_device_info CL_DEVICE_MAX_CONSTANT_BUFFER_SIZE = 0x1020;
constexpr cl_device_info CL_DEVICE_MAX_CONSTANT_ARGS = 0x1021;
// Answers with CL_LOCAL or CL_GLOBAL, which ReadDevice turns into text before storing it.
constexpr cl_device_info CL_DEVICE_LOCAL_MEM_TYPE = 0x1022;
constexpr cl_device_info CL_DEVICE_LOCAL_MEM_SIZE = 0x1023;
// A cl_bool, which is 4 bytes wide. A C++ bool as the target would be too small and the query
// would fail.
constexpr cl_device_info CL_DEVICE_ERROR_CORRECTION_SUPPORT = 0x1024;
constexpr cl_device_info CL_DEVICE_PROFILING_TIMER_RESOLUTION = 0x1025;
constexpr cl_device_info CL_DEVICE_ENDIAN_LITTLE = 0x1026;
constexpr cl_device_info CL_DEVICE_AVAILABLE = 0x1027;
constexpr cl_device_info CL_DEVICE_COMPILER_AVAILABLE = 0x1028;
// A 64-bit set of the CL_EXEC_ flags, to be tested with a mask and not compared for equality.
constexpr cl_device_info CL_DEVICE_EXECUTION_CAPABILITIES = 0x1029;
constexpr cl_device_info CL_DEVICE_QUEUE_PROPERTIES = 0x102A;
constexpr cl_device_info CL_DEVICE_NAME = 0x102B;
constexpr cl_device_info CL_DEVICE_VENDOR = 0x102C;
constexpr cl_device_info CL_DRIVER_VERSION = 0x102D;
constexpr cl_device_info CL_DEVICE_PROFILE = 0x102E;
constexpr cl_device_info CL_DEVICE_VERSION = 0x102F;
// ReadDevice decides from this list whether to ask for the NVIDIA parameters, so its trait has to
// come before theirs in the trait table.
constexpr cl_device_info CL_DEVICE_EXTENSIONS = 0x1030;
// NVIDIA device attribute query ("cl_nv_device_attribute_query").
constexpr cl_device_info CL_DEVICE_COMPUTE_CAPABILITY_MAJOR_NV = 0x4000;
// Major and minor form one version: 1 and 3 read as compute capability 1.3.
constexpr cl_device_info CL_DEVICE_COMPUTE_CAPABILITY_MINOR_NV = 0x4001;
constexpr cl_device_info CL_DEVICE_REGISTERS_PER_BLOCK_NV = 0x4002;
constexpr cl_device_info CL_DEVICE_WARP_SIZE_NV = 0x4003;
constexpr cl_device_info CL_DEVICE_GPU_OVERLAP_NV = 0x4004;
constexpr cl_device_info CL_DEVICE_KERNEL_EXEC_TIMEOUT_NV = 0x4005;
constexpr cl_device_info CL_DEVICE_INTEGRATED_MEMORY_NV = 0x4006;

// Values of some device parameters.
constexpr cl_uint CL_LOCAL = 1;
// Reported by devices whose local memory is simply a part of global memory, so using it there
// brings no faster storage.
constexpr cl_uint CL_GLOBAL = 2;
constexpr cl_bitfield CL_EXEC_KERNEL = 1;
// The second bit. A capability value of 3 has it set (3 & 2 = 2), a value of 1 does not (1 & 2 =
// 0).
constexpr cl_bitfield CL_EXEC_NATIVE_KERNEL = 2;
constexpr cl_bitfield CL_QUEUE_OUT_OF_ORDER_EXEC_MODE_ENABLE = 1;
constexpr cl_bitfield CL_QUEUE_PROFILING_ENABLE = 2;

// Context properties.
constexpr cl_context_properties CL_CONTEXT_PLATFORM = 0x1084;
// Context properties are passed as name and value pairs closed by a single 0, for example
// platform, GL context and device context: six elements and the terminator. The element type is
// pointer-sized so that handles fit.
constexpr cl_context_properties CL_GL_CONTEXT_KHR = 0x2008;
constexpr cl_context_properties CL_WGL_HDC_KHR = 0x200B;

// Program, kernel and memory parameters.
constexpr cl_program_build_info CL_PROGRAM_BUILD_LOG = 0x1183;
// A size_t for one kernel on one device. It can be lower than the device's own maximum, so a local
// size has to respect this value too.
constexpr cl_kernel_work_group_info CL_KERNEL_WORK_GROUP_SIZE = 0x11B0;
constexpr cl_mem_flags CL_MEM_READ_WRITE = 1;
// Access is named from the kernel's side: the kernel writes such a buffer, and the host may still
// read it back.
constexpr cl_mem_flags CL_MEM_WRITE_ONLY = 2;
constexpr cl_mem_flags CL_MEM_READ_ONLY = 4;
// The buffer works on the caller's memory, which must therefore outlive the memory object.
constexpr cl_mem_flags CL_MEM_USE_HOST_PTR = 8;
// The contents are copied while the buffer is created, so the caller may free its memory
// afterwards. It excludes CL_MEM_USE_HOST_PTR. The value is 32, not the next power of two after 8.
constexpr cl_mem_flags CL_MEM_COPY_HOST_PTR = 32;
// As the blocking argument of a read or write it makes the call return after the host memory has
// been used.
constexpr cl_bool CL_TRUE = 1;
// As the blocking argument it lets the call return early; the host memory must then stay valid
// until the command has completed, for example until clFinish returns.
constexpr cl_bool CL_FALSE = 0;

// Function types of the entry points (Khronos OpenCL 1.0/1.1 and its OpenGL
// sharing extension).
using ClContextNotify = void(CL_CALL*)(const char*, const void*, std::size_t, void*);
using ClBuildNotify = void(CL_CALL*)(cl_program, void*);

using clGetPlatformIDs_fn = cl_int(CL_CALL*)(cl_uint, cl_platform_id*, cl_uint*);
using clGetPlatformInfo_fn = cl_int(CL_CALL*)(cl_platform_id, cl_platform_info, std::size_t, void*,
                                              std::size_t*);
using clGetDeviceIDs_fn = cl_int(CL_CALL*)(cl_platform_id, cl_device_type, cl_uint, cl_device_id*,
                                           cl_uint*);
using clGetDeviceInfo_fn = cl_int(CL_CALL*)(cl_device_id, cl_device_info, std::size_t, void*,
                                            std::size_t*);
using clReleaseContext_fn = cl_int(CL_CALL*)(cl_context);
using clReleaseCommandQueue_fn = cl_int(CL_CALL*)(cl_command_queue);
using clReleaseMemObject_fn = cl_int(CL_CALL*)(cl_mem);
using clReleaseProgram_fn = cl_int(CL_CALL*)(cl_program);
using clReleaseKernel_fn = cl_int(CL_CALL*)(cl_kernel);
using clEnqueueNDRangeKernel_fn = cl_int(CL_CALL*)(cl_command_queue, cl_kernel, cl_uint,
                                                   const std::size_t*, const std::size_t*,
                                                   const std::size_t*, cl_uint, const cl_event*,
                                                   cl_event*);
using clEnqueueReadBuffer_fn = cl_int(CL_CALL*)(cl_command_queue, cl_mem, cl_bool, std::size_t,
                                                std::size_t, void*, cl_uint, const cl_event*,
                                                cl_event*);
using clCreateContext_fn = cl_context(CL_CALL*)(const cl_context_properties*, cl_uint,
                                                const cl_device_id*, ClContextNotify, void*,
                                                cl_int*);
using clCreateCommandQueue_fn = cl_command_queue(CL_CALL*)(cl_context, cl_device_id,
                                                           cl_command_queue_properties, cl_int*);
using clCreateProgramWithSource_fn = cl_program(CL_CALL*)(cl_context, cl_uint, const char**,
                                                          const std::size_t*, cl_int*);
using clBuildProgram_fn = cl_int(CL_CALL*)(cl_program, cl_uint, const cl_device_id*, const char*,
                                           ClBuildNotify, void*);
using clCreateKernel_fn = cl_kernel(CL_CALL*)(cl_program, const char*, cl_int*);
using clCreateBuffer_fn = cl_mem(CL_CALL*)(cl_context, cl_mem_flags, std::size_t, void*, cl_int*);
using clSetKernelArg_fn = cl_int(CL_CALL*)(cl_kernel, cl_uint, std::size_t, const void*);
using clGetProgramBuildInfo_fn = cl_int(CL_CALL*)(cl_program, cl_device_id, cl_program_build_info,
                                                  std::size_t, void*, std::size_t*);
using clEnqueueWriteBuffer_fn = cl_int(CL_CALL*)(cl_command_queue, cl_mem, cl_bool, std::size_t,
                                                 std::size_t, const void*, cl_uint, const cl_event*,
                                                 cl_event*);
using clGetKernelWorkGroupInfo_fn = cl_int(CL_CALL*)(cl_kernel, cl_device_id,
                                                     cl_kernel_work_group_info, std::size_t, void*,
                                                     std::size_t*);
using clEnqueueCopyBufferToImage_fn = cl_int(CL_CALL*)(cl_command_queue, cl_mem, cl_mem,
                                                       std::size_t, const std::size_t*,
                                                       const std::size_t*, cl_uint, const cl_event*,
                                                       cl_event*);
using clCreateFromGLTexture2D_fn = cl_mem(CL_CALL*)(cl_context, cl_mem_flags, cl_GLenum, cl_GLint,
                                                    cl_GLuint, cl_int*);
using clCreateFromGLBuffer_fn = cl_mem(CL_CALL*)(cl_context, cl_mem_flags, cl_GLuint, cl_int*);
using clEnqueueAcquireGLObjects_fn = cl_int(CL_CALL*)(cl_command_queue, cl_uint, const cl_mem*,
                                                      cl_uint, const cl_event*, cl_event*);
using clEnqueueReleaseGLObjects_fn = cl_int(CL_CALL*)(cl_command_queue, cl_uint, const cl_mem*,
                                                      cl_uint, const cl_event*, cl_event*);
using clFinish_fn = cl_int(CL_CALL*)(cl_command_queue);
