// The validation record: a one-line summary of the machine that "Submit" on
// the Tools page sends to the maker's web server, its wire form, the request
// that carries it and the reading of the server's answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compute/compute_records.h"
#include "karvex/opengl_caps.h"

struct ValidationRecord {
  // Values 1 to 21.
  std::int32_t vendorId, deviceId, cpuSpeedMhz;
  std::int32_t textureUnits, vertexTextureUnits, pixelTextureUnits, geometryTextureUnits;
  std::int32_t ropCount, gpuCount, videoMemoryMB, gpuTemperature;
  std::int32_t unifiedShaders, vertexShaders, pixelShaders;
  std::int32_t maxMsaaSamples, maxTextureSize, maxViewportSize, maxDrawBuffers;
  std::int32_t maxVertexUniforms, maxFragmentUniforms, maxGeometryUniforms;
  // Values 22 to 33, each at most 127 characters.
  char biosVersion[128];
  char cpuName[128];
  char glslVersion[128];
  char codename[128];
  char driverVersion[128];
  char glVersion[128];
  char osDescription[128];
  char driverRenderer[128];
  char glRenderer[128];
  char email[128];
  char userName[128];
  char macAddress[128];
  // Values 34 to 36: the last GPU device of OpenCL platform 0.
  std::int32_t clComputeUnits, clMaxClockMhz;
  char clDeviceVersion[128];
  // Whether values 34 to 36 travel: OpenCL platform 0 exists and has a device.
  bool withOpenCl;
};

// The field of integer value `number` (1 to 21); null for another number.
std::int32_t* ValidationNumber(ValidationRecord& record, std::int32_t number);
const std::int32_t* ValidationNumber(const ValidationRecord& record, std::int32_t number);
constexpr std::int32_t kValidationNumberCount = 21;

// The OpenGL limits among values 1 to 21, as the capability table places them.
void FillValidationOpenGl(ValidationRecord& record, const Karvexnm::OpenGLCaps& gl);

// Values 34 to 36 and `withOpenCl` from the compute records read at start-up.
void FillValidationOpenCl(ValidationRecord& record, const ComputeInventory& compute);

// The value of the query key "vd": the values joined by "|" (33, or 36 with
// OpenCL). Texts pass through UrlFilter except the e-mail and the hardware
// address; integers are decimal.
std::string ValidationWireForm(const ValidationRecord& record);

// The whole request: request line, "Host:", "User-Agent:", "Referer:" and
// "Connection: close", each ended by CR LF, and the empty line. `host` is
// the server setting as given ("name" or "name:port"); buildDate and
// buildTime as the compiler writes them.
std::string ValidationRequest(const std::string& wireForm, const std::string& host,
                              const char* buildDate, const char* buildTime);

// The answer inside the first "[...]" of the body of the server's 2xx answer: empty when
// there is no "[", no "]" or "[" is directly followed by "]"; else the text
// after that "[" up to the next "]" or the end, at most 511 characters.
std::string ValidationAnswer(const char* received, std::size_t length);

// The message after a submission that got an answer.
enum class SubmissionOutcome { kFailed, kThanksWithEmail, kThanks };
SubmissionOutcome SubmissionOutcomeFor(const std::string& answer, bool emailGiven);
const char* SubmissionOutcomeText(SubmissionOutcome outcome);

// The message when the record did not reach the server (no connection, or
// the request not sent): names the server and what failed.
std::string SubmissionConnectionFailureText(const std::string& host, const std::string& failure);

constexpr const char* kInvalidEmailText = "Invalid email format!";
