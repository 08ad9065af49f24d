// The temperature alert: its option, three passes to raise, the clearing
// margin, several GPUs each on its own, and the texts it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gpu/temperature_alert.h"

using namespace Brontide;

namespace {

// Feeds one GPU's temperatures a pass at a time; the letters say after each
// pass whether the alert is raised (R) or not (-), and '!' where that pass raised it.
std::string run(std::int32_t threshold, const std::vector<float>& temps) {
  TemperatureAlerts alerts(threshold, 1);
  std::string out;
  for (float t : temps) {
    const bool newly = alerts.update(&t, 1);
    out += newly ? '!' : (alerts.raised(0) ? 'R' : '-');
  }
  return out;
}

}  // namespace

TEST(GpuTemperatureAlert, OptionValues) {
  struct Case {
    const char* commandLine;
    bool enabled;
    std::int32_t threshold;
    bool error;
  };
  const Case cases[] = {
      {"gpu.exe", false, 0, false},
      {"gpu.exe /alert_temp=85", true, 85, false},
      {"gpu.exe /ALERT_TEMP=90 /log_csv=x.csv", true, 90, false},
      {"gpu.exe \"/alert_temp=70\"", true, 70, false},
      {"gpu.exe /alert_temp=1", true, 1, false},
      {"gpu.exe /alert_temp=150", true, 150, false},
      {"gpu.exe /alert_temp=", false, 0, true},
      {"gpu.exe /alert_temp=0", false, 0, true},
      {"gpu.exe /alert_temp=151", false, 0, true},
      {"gpu.exe /alert_temp=-5", false, 0, true},
      {"gpu.exe /alert_temp=85.5", false, 0, true},
      {"gpu.exe /alert_temp=85C", false, 0, true},
      {"gpu.exe /alert_temp=99999999999", false, 0, true},
      {"gpu.exe /alert_temp=abc", false, 0, true},
      // The last one given counts.
      {"gpu.exe /alert_temp=50 /alert_temp=60", true, 60, false},
  };
  for (const Case& c : cases) {
    const AlertOptions o = parseAlertOptions(c.commandLine);
    EXPECT_EQ(o.enabled, c.enabled) << c.commandLine;
    EXPECT_EQ(o.thresholdC, c.threshold) << c.commandLine;
    EXPECT_EQ(!o.error.empty(), c.error) << c.commandLine << ": " << o.error;
  }
  const AlertOptions bad = parseAlertOptions("gpu.exe /alert_temp=hot");
  EXPECT_NE(bad.error.find("/alert_temp=hot"), std::string::npos) << bad.error;
  const std::string box = alertFailureText(bad.error);
  EXPECT_NE(box.find(bad.error), std::string::npos);
  EXPECT_NE(box.find("goes on without alerts"), std::string::npos);
}

TEST(GpuTemperatureAlert, RaisesOnTheThirdConsecutivePassAtOrAboveTheThreshold) {
  EXPECT_EQ(run(80, {80, 80, 80, 80}), "--!R");
  EXPECT_EQ(run(80, {85, 90, 95}), "--!");
  // A pass below the line starts the count again.
  EXPECT_EQ(run(80, {81, 81, 79.9f, 81, 81, 81}), "-----!");
  EXPECT_EQ(run(80, {79.9f, 79.9f, 79.9f, 79.9f}), "----");
}

TEST(GpuTemperatureAlert, ClearsOnlyBelowThresholdMinusThree) {
  // 77 is exactly C - 3: still raised; 76.9 clears.
  EXPECT_EQ(run(80, {80, 80, 80, 79, 77, 76.9f}), "--!RR-");
  // Hovering between C - 3 and C neither clears nor raises again.
  EXPECT_EQ(run(80, {81, 81, 81, 78, 82, 78, 82}), "--!RRRR");
  // Once cleared, three more hot passes are needed to raise it again.
  EXPECT_EQ(run(80, {81, 81, 81, 70, 81, 81, 81}), "--!---!");
}

TEST(GpuTemperatureAlert, MissingReadingsCountAsNotHotAndKeepTheState) {
  const float nan = std::nanf("");
  EXPECT_EQ(run(80, {0, 0, 0, 0}), "----");
  EXPECT_EQ(run(80, {81, 81, 0, 81}), "----");
  EXPECT_EQ(run(80, {81, nan, 81, 81}), "----");
  EXPECT_EQ(run(80, {81, 81, 81, 0, -1}), "--!RR");
}

TEST(GpuTemperatureAlert, SeveralGpusEachOnTheirOwn) {
  TemperatureAlerts alerts(70, 3);
  EXPECT_FALSE(alerts.anyRaised());
  const float pass1[] = {75, 60, 71};
  const float pass2[] = {75, 72, 69};
  const float pass3[] = {75, 72, 71};
  const float pass4[] = {60, 72, 71};
  EXPECT_FALSE(alerts.update(pass1, 3));
  EXPECT_FALSE(alerts.update(pass2, 3));
  EXPECT_TRUE(alerts.update(pass3, 3));
  EXPECT_TRUE(alerts.raised(0));
  EXPECT_FALSE(alerts.raised(1));
  EXPECT_FALSE(alerts.raised(2));
  // GPU 1 reaches its third hot pass while GPU 0 clears.
  EXPECT_TRUE(alerts.update(pass4, 3));
  EXPECT_FALSE(alerts.raised(0));
  EXPECT_TRUE(alerts.raised(1));
  EXPECT_TRUE(alerts.anyRaised());
  // Out-of-range indices and a short pass.
  EXPECT_FALSE(alerts.raised(3));
  const float one[] = {10};
  EXPECT_FALSE(alerts.update(one, 1));
  EXPECT_TRUE(alerts.raised(1));
  EXPECT_FALSE(alerts.update(nullptr, 3));
}

TEST(GpuTemperatureAlert, Texts) {
  EXPECT_EQ(alertLogField(true, 85), "gpu_temp>=85");
  EXPECT_EQ(alertLogField(false, 85), "");
  EXPECT_EQ(alertTitle("Brontide", true), "(!) Brontide");
  EXPECT_EQ(alertTitle("Brontide", false), "Brontide");
}
