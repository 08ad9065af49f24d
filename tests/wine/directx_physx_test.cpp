// DirectX version on Wine (its DxDiag provider and its system files) and the
// PhysX registry values, with the AGEIA key seeded by the tests.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "karvex/Karvex.h"
#include "karvex/directx_version.h"
#include "karvex/library_state.h"
#include "tests/wine/registry_sandbox.h"

using namespace Karvexnm;
using testregistry::RegistrySandbox;

namespace {

const char kAgeiaKey[] = "SOFTWARE\\AGEIA Technologies";

std::string text(const DirectXVersion& v) {
  char out[256];
  formatDirectXVersion(out, sizeof out, v);
  return out;
}

TEST(DirectXOnWine, FileScanFindsD3d9) {
  DirectXVersion v;
  ASSERT_TRUE(queryDirectXVersionFromFiles(v));
  EXPECT_EQ(text(v), "9.0");  // Wine ships d3d9.dll
}

// Wine's DxDiag provider reports DirectX 9.0c, and so does the facade.
// (Each provider query takes seconds here: two of them only.)
TEST(DirectXOnWine, DxDiagProviderAndFacadeText) {
  DirectXVersion v;
  ASSERT_TRUE(queryDirectXVersionDxDiag(v));
  EXPECT_EQ(v.major, 9);
  EXPECT_EQ(v.minor, 0);
  EXPECT_EQ(v.letter, 'c');
  EXPECT_EQ(text(v), "9.0c");
  EXPECT_EQ(encodeDirectXVersion(v), 0x90003u);
  const char* facade = Karvex::getInstance()->getDirectXVersion();
  ASSERT_NE(facade, nullptr);
  EXPECT_STREQ(facade, "9.0c");
  Karvex::releaseInstance();
}

// The provider is asked once per process: later calls, also after the
// library was released, give the kept text at once.
TEST(DirectXOnWine, FacadeMeasuresOncePerProcess) {
  const std::string first = Karvex::getInstance()->getDirectXVersion();
  Karvex::releaseInstance();
  const ULONGLONG start = GetTickCount64();
  const std::string second = Karvex::getInstance()->getDirectXVersion();
  const std::string third = Karvex::getInstance()->getDirectXVersion();
  const ULONGLONG elapsed = GetTickCount64() - start;
  Karvex::releaseInstance();
  EXPECT_EQ(first, "9.0c");
  EXPECT_EQ(second, first);
  EXPECT_EQ(third, first);
  EXPECT_LT(elapsed, 200u) << "the DirectX version was detected again";
}

class PhysXRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // A PhysX installation of an earlier run, or a real one, is out of bounds here.
    ASSERT_FALSE(testregistry::keyExists(kAgeiaKey)) << "the AGEIA key exists already";
  }
  RegistrySandbox reg;
};

TEST_F(PhysXRegistry, MissingKeyGivesNoPhysX) {
  std::uint32_t version = 77;
  bool onGpu = true;
  readPhysXRegistry(version, onGpu);
  EXPECT_EQ(version, 0u);
  EXPECT_FALSE(onGpu);
}

TEST_F(PhysXRegistry, VersionAndSelection) {
  ASSERT_TRUE(reg.setDword(kAgeiaKey, "PhysX Version", 0x02080600u));
  std::uint32_t version = 0;
  bool onGpu = true;
  // No "HwSelection": not on the GPU.
  readPhysXRegistry(version, onGpu);
  EXPECT_EQ(version, 0x02080600u);
  EXPECT_FALSE(onGpu);

  ASSERT_TRUE(reg.setString(kAgeiaKey, "HwSelection", "GPU"));
  readPhysXRegistry(version, onGpu);
  EXPECT_TRUE(onGpu);

  ASSERT_TRUE(reg.setString(kAgeiaKey, "HwSelection", "CPU"));
  readPhysXRegistry(version, onGpu);
  EXPECT_FALSE(onGpu);

  ASSERT_TRUE(reg.setString(kAgeiaKey, "HwSelection", "GPU2"));
  readPhysXRegistry(version, onGpu);
  EXPECT_FALSE(onGpu);
}

TEST_F(PhysXRegistry, InitializeReadsTheValues) {
  ASSERT_TRUE(reg.setDword(kAgeiaKey, "PhysX Version", 0x09090928u));
  ASSERT_TRUE(reg.setString(kAgeiaKey, "HwSelection", "GPU"));
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  EXPECT_EQ(k->getPhysXVersion(), 0x09090928u);
  EXPECT_TRUE(k->isPhysXOnGpu());
  if (!k->shutdown()) Karvex::releaseInstance();
}

}  // namespace
