/*
 * Turns the /alert_temp option into a threshold and keeps one alert state per GPU against it.
 * parseAlertOptions yields the threshold or an error text, update is fed the temperatures of each
 * pass in turn, and the text helpers word the outcome for the log, the title and the message box.
 */
#include "gpu/temperature_alert.h"

#include "gpu/command_options.h"

namespace Brontide {

namespace {

constexpr const char* kAlertTempOption = "/alert_temp=";

// Only digits pass, so signs, blanks and decimals are refused. Four characters at most keep n at
// 9999 or below, far from overflow; "0090" gives 90 and "151" is out of range. On failure out is
// not written.
bool parseDegrees(const std::string& text, std::int32_t* out) {
  if (text.empty() || text.size() > 4) return false;
  std::int32_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < kMinAlertTemp || n > kMaxAlertTemp) return false;
  *out = n;
  return true;
}

}  // namespace

AlertOptions parseAlertOptions(const char* commandLine) {
  AlertOptions o;
  // Separates an absent option, which is no error, from one given with an empty value, which is.
  bool asked = false;
  for (const std::string& argument : splitCommandLine(commandLine)) {
    std::string value;
    if (takeCommandOption(argument, kAlertTempOption, &value)) {
      asked = true;
      o.text = value;  // the last one given counts
    }
  }
  if (!asked) return o;
  if (!parseDegrees(o.text, &o.thresholdC)) {
    o.thresholdC = 0;
    o.error = "The option /alert_temp=" + o.text + " needs a whole number of degrees Celsius from " +
              std::to_string(kMinAlertTemp) + " to " + std::to_string(kMaxAlertTemp) + ".";
    return o;
  }
  o.enabled = true;
  return o;
}

std::string alertFailureText(const std::string& reason) {
  return "Temperature alert:\n" + reason + "\nThe monitor goes on without alerts.";
}

bool TemperatureAlerts::update(const float* gpuTemps, std::uint32_t count) {
  bool newlyRaised = false;
  if (gpuTemps == nullptr) return false;
  // GPUs beyond either bound are skipped and keep their state.
  for (std::uint32_t i = 0; i < count && i < gpus_.size(); ++i) {
    GpuAlert& a = gpus_[i];
    const float t = gpuTemps[i];
    if (!(t > 0.0f)) {  // no reading (NaN included)
      // A missing reading breaks the run of hot passes, but does not clear a raised alert.
      a.hotPasses = 0;
      continue;
    }
    if (t >= static_cast<float>(thresholdC_)) {
      // The count stops at the limit, so it cannot overflow during a long hot spell. With a
      // threshold of 80, the readings 80, 81, 80 raise the alert on the third pass, while a 79 in
      // between starts the count again.
      if (a.hotPasses < kAlertRaisePasses) ++a.hotPasses;
      if (!a.raised && a.hotPasses >= kAlertRaisePasses) {
        a.raised = true;
        newlyRaised = true;
      }
    } else {
      a.hotPasses = 0;
      // With a threshold of 80, a raised alert stays at 77 and clears at 76.9.
      if (a.raised && t < static_cast<float>(thresholdC_ - kAlertClearMargin)) a.raised = false;
    }
  }
  return newlyRaised;
}

bool TemperatureAlerts::anyRaised() const {
  for (const GpuAlert& a : gpus_) {
    if (a.raised) return true;
  }
  return false;
}

std::string alertLogField(bool raised, std::int32_t thresholdC) {
  return raised ? "gpu_temp>=" + std::to_string(thresholdC) : std::string();
}

// Pass the plain title each time; one that already carries the mark would get a second.
std::string alertTitle(const std::string& title, bool anyRaised) {
  return anyRaised ? "(!) " + title : title;
}

}  // namespace Brontide
