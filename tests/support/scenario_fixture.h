// Tests of Karvex against the vendor-library doubles: a test initialises the
// library with ORVANTA_SCENARIO naming a scenario file; TearDown shuts the
// library down again and clears the variable.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "karvex/Karvex.h"

namespace testsupport {

class KarvexScenarioTest : public ::testing::Test {
 protected:
  // Initialises the library with the doubles serving the scenario file at path.
  Karvexnm::Karvex* startWithScenarioFile(const std::string& path) {
    SetEnvironmentVariableA("ORVANTA_SCENARIO", path.c_str());
    Karvexnm::Karvex* k = Karvexnm::Karvex::getInstance();
    EXPECT_TRUE(k->initialize(2, 0));
    return k;
  }
  void TearDown() override {
    Karvexnm::Karvex* k = Karvexnm::Karvex::getInstance();
    if (!k->shutdown()) Karvexnm::Karvex::releaseInstance();
    SetEnvironmentVariableA("ORVANTA_SCENARIO", nullptr);
  }
};

}  // namespace testsupport
