// The temperature alert: /alert_temp=C raises a GPU's alert when its GPU
// temperature has been at or above C degrees for three passes in a row, and
// clears it once the temperature falls below C - 3 (so a value hovering at
// the line does not make the alert blink). Plain functions of the samples;
// the window shows the result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Brontide {

constexpr std::uint32_t kAlertRaisePasses = 3;
constexpr std::int32_t kAlertClearMargin = 3;
constexpr std::int32_t kMinAlertTemp = 1;
constexpr std::int32_t kMaxAlertTemp = 150;

struct AlertOptions {
  bool enabled = false;         // a valid /alert_temp=C was given
  std::int32_t thresholdC = 0;  // C, whole degrees Celsius
  std::string text;             // the value as given, for the message
  std::string error;            // non-empty: the option is wrong, no alerts
};

// Reads /alert_temp=C from the program's UTF-8 command line (split and
// matched like the log options).
AlertOptions parseAlertOptions(const char* commandLine);

// The message of the box shown when the option is refused (UTF-8).
std::string alertFailureText(const std::string& reason);

struct GpuAlert {
  std::uint32_t hotPasses = 0;  // consecutive passes at or above the threshold
  bool raised = false;
};

class TemperatureAlerts {
 public:
  TemperatureAlerts(std::int32_t thresholdC, std::uint32_t gpuCount)
      : thresholdC_(thresholdC), gpus_(gpuCount) {}

  // One pass: gpuTemps[i] is GPU i's GPU temperature, 0 or less when it has
  // none (which counts as not hot and leaves a raised alert as it is).
  // Returns true when at least one GPU's alert was raised by this pass.
  bool update(const float* gpuTemps, std::uint32_t count);

  bool raised(std::uint32_t i) const { return i < gpus_.size() && gpus_[i].raised; }
  bool anyRaised() const;
  std::int32_t thresholdC() const { return thresholdC_; }

 private:
  std::int32_t thresholdC_;
  std::vector<GpuAlert> gpus_;
};

// The sensor log's alert field of a GPU: "gpu_temp>=C" while raised, else empty.
std::string alertLogField(bool raised, std::int32_t thresholdC);

// The main window's title with the alert's "(!) " in front while raised.
std::string alertTitle(const std::string& title, bool anyRaised);

}  // namespace Brontide
