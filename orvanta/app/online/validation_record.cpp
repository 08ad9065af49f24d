#include "orvanta/app/online/validation_record.h"

#include <cstring>

#include "compute/compute_records.h"
#include "karvex/opengl_capability_table.h"
#include "orvanta/app/online/url_filter.h"
#include "orvanta/app/version.h"

namespace {

// Values 1 to 21, in wire order.
constexpr std::int32_t ValidationRecord::*kNumbers[kValidationNumberCount] = {
    &ValidationRecord::vendorId,
    &ValidationRecord::deviceId,
    &ValidationRecord::cpuSpeedMhz,
    &ValidationRecord::textureUnits,
    &ValidationRecord::vertexTextureUnits,
    &ValidationRecord::pixelTextureUnits,
    &ValidationRecord::geometryTextureUnits,
    &ValidationRecord::ropCount,
    &ValidationRecord::gpuCount,
    &ValidationRecord::videoMemoryMB,
    &ValidationRecord::gpuTemperature,
    &ValidationRecord::unifiedShaders,
    &ValidationRecord::vertexShaders,
    &ValidationRecord::pixelShaders,
    &ValidationRecord::maxMsaaSamples,
    &ValidationRecord::maxTextureSize,
    &ValidationRecord::maxViewportSize,
    &ValidationRecord::maxDrawBuffers,
    &ValidationRecord::maxVertexUniforms,
    &ValidationRecord::maxFragmentUniforms,
    &ValidationRecord::maxGeometryUniforms};

}  // namespace

std::int32_t* ValidationNumber(ValidationRecord& record, std::int32_t number) {
  if (number < 1 || number > kValidationNumberCount) return nullptr;
  return &(record.*kNumbers[number - 1]);
}

const std::int32_t* ValidationNumber(const ValidationRecord& record, std::int32_t number) {
  if (number < 1 || number > kValidationNumberCount) return nullptr;
  return &(record.*kNumbers[number - 1]);
}

void FillValidationOpenGl(ValidationRecord& record, const Karvexnm::OpenGLCaps& gl) {
  std::size_t count = 0;
  const Karvexnm::GlCapabilityRow* rows = Karvexnm::GlCapabilityRows(&count);
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t* field = ValidationNumber(record, rows[i].validationValue);
    if (field != nullptr)
      *field = static_cast<std::int32_t>(Karvexnm::GlCapabilityValue(rows[i], gl));
  }
}

void FillValidationOpenCl(ValidationRecord& record, const ComputeInventory& compute) {
  record.clComputeUnits = 0;
  record.clMaxClockMhz = 0;
  record.clDeviceVersion[0] = '\0';
  record.withOpenCl = ClFirstPlatformHasDevice(compute);
  const OpenClPlatformRecord* platform = ClPlatform(compute, 0);
  if (platform == nullptr) return;
  for (std::uint32_t i = 0; i < platform->deviceCount; ++i) {
    const OpenClDeviceRecord& device = platform->devices[i];
    if ((device.type & CL_DEVICE_TYPE_GPU) == 0) continue;
    record.clComputeUnits = static_cast<std::int32_t>(device.maxComputeUnits);
    record.clMaxClockMhz = static_cast<std::int32_t>(device.maxClockMhz);
    std::memcpy(record.clDeviceVersion, device.version, sizeof record.clDeviceVersion);
    record.clDeviceVersion[sizeof record.clDeviceVersion - 1] = '\0';
  }
}

namespace {

// At most 127 characters of a record text (the record's buffers are 128
// bytes, so this only guards a record filled by hand).
std::string raw(const char* text) {
  std::size_t n = 0;
  while (n < 127 && text[n] != '\0') ++n;
  return std::string(text, n);
}

}  // namespace

std::string ValidationWireForm(const ValidationRecord& r) {
  std::string out;
  for (std::int32_t n = 1; n <= kValidationNumberCount; ++n) {
    out += std::to_string(*ValidationNumber(r, n));
    out += '|';
  }
  const char* filtered[] = {r.biosVersion,   r.cpuName,        r.glslVersion,
                            r.codename,      r.driverVersion,  r.glVersion,
                            r.osDescription, r.driverRenderer, r.glRenderer};
  for (const char* text : filtered) {
    out += UrlFilter(text);
    out += '|';
  }
  out += raw(r.email);
  out += '|';
  out += UrlFilter(r.userName);
  out += '|';
  out += raw(r.macAddress);
  if (r.withOpenCl) {
    out += '|' + std::to_string(r.clComputeUnits);
    out += '|' + std::to_string(r.clMaxClockMhz);
    out += '|' + UrlFilter(r.clDeviceVersion);
  }
  return out;
}

std::string ValidationRequest(const std::string& wireForm, const std::string& host,
                              const char* buildDate, const char* buildTime) {
  const std::string program = "Orvanta_" + std::to_string(kVersionMajor) + "." +
                              std::to_string(kVersionMinor) + "." + std::to_string(kVersionPatch) +
                              "_Build_" + (buildDate ? buildDate : "") + "_at_" +
                              (buildTime ? buildTime : "");
  return "GET /gpu/db/validate.php?vd=" + wireForm + " HTTP/1.1\r\n" + "Host: " + host + "\r\n" +
         "User-Agent: " + program + "\r\n" + "Referer: " + program + "\r\n" +
         "Connection: close\r\n" + "\r\n";
}

std::string ValidationAnswer(const char* received, std::size_t length) {
  if (received == nullptr) return std::string();
  const std::string text(received, length);
  const std::size_t open = text.find('[');
  if (open == std::string::npos || text.find(']') == std::string::npos) return std::string();
  if (open + 1 < text.size() && text[open + 1] == ']') return std::string();
  std::size_t close = text.find(']', open + 1);
  if (close == std::string::npos) close = text.size();
  std::size_t n = close - open - 1;
  if (n > 511) n = 511;
  return text.substr(open + 1, n);
}

SubmissionOutcome SubmissionOutcomeFor(const std::string& answer, bool emailGiven) {
  if (answer.empty() || answer == "_NULL_") return SubmissionOutcome::kFailed;
  return emailGiven ? SubmissionOutcome::kThanksWithEmail : SubmissionOutcome::kThanks;
}

const char* SubmissionOutcomeText(SubmissionOutcome outcome) {
  switch (outcome) {
    case SubmissionOutcome::kThanksWithEmail:
      return "Validation data successfully sent.\n\rYou will receive an email with the url of the "
             "validation data.\n\rThank you for your submission!";
    case SubmissionOutcome::kThanks:
      return "Validation data successfully sent.\n\rThank you for your submission!";
    case SubmissionOutcome::kFailed:
    default:
      return "Could not send validation data. Sorry...";
  }
}

std::string SubmissionConnectionFailureText(const std::string& host, const std::string& failure) {
  return "Could not send validation data to the server " + host + ": " +
         (failure.empty() ? std::string("the connection could not be made") : failure) + ".";
}
