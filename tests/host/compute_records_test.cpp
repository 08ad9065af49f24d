// Compute-API records: the extension split and the look-ups the pages, the
// report and the OpenCL demos use.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compute/compute_records.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/pages/compute_texts.h"

namespace {

std::vector<std::string> split(const char* text) {
  std::vector<Karvexnm::ExtensionName> list;
  SplitClExtensions(text, list);
  std::vector<std::string> names;
  for (const auto& n : list) names.push_back(n.text);
  return names;
}

struct SplitCase {
  const char* text;
  std::vector<std::string> names;
};

TEST(ClExtensionSplit, KeepsEveryNameAndMakesNoEmptyOnes) {
  const SplitCase cases[] = {
      {"cl_khr_fp64 cl_khr_icd ", {"cl_khr_fp64", "cl_khr_icd"}},
      // No trailing space: the last name is kept.
      {"cl_khr_fp64 cl_khr_icd", {"cl_khr_fp64", "cl_khr_icd"}},
      // Runs of spaces (PoCL's list has them) give no empty names.
      {"a   b  c", {"a", "b", "c"}},
      {"  lead", {"lead"}},
      {"", {}},
      {"    ", {}},
      {nullptr, {}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(split(c.text), c.names) << '"' << (c.text ? c.text : "(null)") << '"';
  }
}

TEST(ClExtensionSplit, LongNamesAreCutTo127CharactersAndStillFound) {
  const std::string longName(200, 'x');
  const std::vector<std::string> names = split(("a " + longName + " b").c_str());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[1], std::string(127, 'x'));
  EXPECT_EQ(names[2], "b");

  std::vector<Karvexnm::ExtensionName> list;
  SplitClExtensions(("cl_khr_gl_sharing " + longName).c_str(), list);
  // The comparison runs over at most 127 characters, so the full name matches its cut copy.
  EXPECT_TRUE(ClExtensionListed(list, longName.c_str()));
  EXPECT_TRUE(ClExtensionListed(list, "cl_khr_gl_sharing"));
  // Whole names only: a prefix or a longer name is not listed.
  EXPECT_FALSE(ClExtensionListed(list, "cl_khr_gl"));
  EXPECT_FALSE(ClExtensionListed(list, "cl_khr_gl_sharing_x"));
  EXPECT_FALSE(ClExtensionListed(list, ""));
  EXPECT_FALSE(ClExtensionListed(list, nullptr));
}

// Two platforms: the first with one CPU, the second with GPUs, a CPU, an
// accelerator and a GPU that is also the default device.
class ClLookups : public testing::Test {
 protected:
  void SetUp() override {
    ApplyDefaultValues(app);
    app.compute.openclPlatforms = NewClPlatformRecords(2);
    app.compute.openclPlatformCount = 2;
    OpenClPlatformRecord& p0 = app.compute.openclPlatforms[0];
    p0.platformId = reinterpret_cast<cl_platform_id>(0x100);
    p0.devices = NewClDeviceRecords(1);
    p0.deviceCount = 1;
    p0.devices[0].type = CL_DEVICE_TYPE_CPU;
    OpenClPlatformRecord& p1 = app.compute.openclPlatforms[1];
    p1.platformId = reinterpret_cast<cl_platform_id>(0x200);
    const cl_device_type types[] = {CL_DEVICE_TYPE_GPU, CL_DEVICE_TYPE_CPU, CL_DEVICE_TYPE_GPU,
                                    CL_DEVICE_TYPE_ACCELERATOR,
                                    CL_DEVICE_TYPE_GPU | CL_DEVICE_TYPE_DEFAULT};
    p1.devices = NewClDeviceRecords(5);
    p1.deviceCount = 5;
    for (int d = 0; d < 5; ++d) {
      p1.devices[d].type = types[d];
      p1.devices[d].name[0] = static_cast<char>('A' + d);
    }
    SplitClExtensions("cl_khr_gl_sharing cl_nv_device_attribute_query", p1.devices[2].extensions);
  }
  void TearDown() override {
    FreeClPlatformRecords(app.compute);
    EXPECT_EQ(app.compute.openclPlatforms, nullptr);
    EXPECT_EQ(app.compute.openclPlatformCount, 0);
  }
  AppContext app;
};

TEST_F(ClLookups, PlatformsAndDevicesByIndex) {
  EXPECT_EQ(ClPlatformCount(app.compute), 2);
  EXPECT_TRUE(ClFirstPlatformHasDevice(app.compute));
  EXPECT_EQ(ClPlatformHandle(app.compute, 1), reinterpret_cast<cl_platform_id>(0x200));
  EXPECT_EQ(ClPlatformHandle(app.compute, 2), nullptr);
  EXPECT_EQ(ClPlatformHandle(app.compute, -1), nullptr);
  ASSERT_NE(ClDevice(app.compute, 1, 4), nullptr);
  EXPECT_EQ(ClDevice(app.compute, 1, 4)->name[0], 'E');
  EXPECT_EQ(ClDevice(app.compute, 1, 5), nullptr);
  EXPECT_EQ(ClDevice(app.compute, 1, -1), nullptr);
  EXPECT_EQ(ClDevice(app.compute, 0, 1), nullptr);
}

TEST_F(ClLookups, DevicesOfExactlyOneType) {
  // GPU | DEFAULT is not "exactly GPU".
  EXPECT_EQ(ClDeviceCountOfType(app.compute, 1, CL_DEVICE_TYPE_GPU), 2);
  EXPECT_EQ(ClDeviceCountOfType(app.compute, 1, CL_DEVICE_TYPE_CPU), 1);
  EXPECT_EQ(ClDeviceCountOfType(app.compute, 0, CL_DEVICE_TYPE_GPU), 0);
  EXPECT_FALSE(ClPlatformHasDeviceOfType(app.compute, 0, CL_DEVICE_TYPE_GPU));
  EXPECT_TRUE(ClPlatformHasDeviceOfType(app.compute, 1, CL_DEVICE_TYPE_ACCELERATOR));
  EXPECT_EQ(ClFirstDeviceOfType(app.compute, 1, CL_DEVICE_TYPE_GPU)->name[0], 'A');
  EXPECT_EQ(ClDeviceOfType(app.compute, 1, CL_DEVICE_TYPE_GPU, 1)->name[0], 'C');
  // An index outside the list selects nothing.
  EXPECT_EQ(ClDeviceOfType(app.compute, 1, CL_DEVICE_TYPE_GPU, 2), nullptr);
  EXPECT_EQ(ClDeviceOfType(app.compute, 1, CL_DEVICE_TYPE_GPU, -1), nullptr);
  EXPECT_EQ(ClDeviceOfType(app.compute, 0, CL_DEVICE_TYPE_GPU, 0), nullptr);
  EXPECT_EQ(ClDeviceOfType(app.compute, 7, CL_DEVICE_TYPE_CPU, 0), nullptr);
}

TEST_F(ClLookups, DeviceExtensions) {
  EXPECT_TRUE(ClDeviceHasExtension(app.compute, 1, 2, "cl_khr_gl_sharing"));
  EXPECT_FALSE(ClDeviceHasExtension(app.compute, 1, 0, "cl_khr_gl_sharing"));
  EXPECT_FALSE(ClDeviceHasExtension(app.compute, 1, 9, "cl_khr_gl_sharing"));
}

TEST_F(ClLookups, DemoPlatformAndThePageListsOfPlatformZero) {
  // The demos take the first platform with a device of exactly that type ...
  EXPECT_EQ(ClDemoPlatform(app.compute, CL_DEVICE_TYPE_CPU), 0);
  EXPECT_EQ(ClDemoPlatform(app.compute, CL_DEVICE_TYPE_GPU), 1);
  EXPECT_EQ(ClDemoPlatform(app.compute, CL_DEVICE_TYPE_DEFAULT), -1);
  // ... the page lists platform 0's devices only, as the launcher checks
  // that platform: its CPU, and no GPU although platform 1 has two.
  EXPECT_TRUE(ClDeviceListItems(app.compute, CL_DEVICE_TYPE_GPU).empty());
  const std::vector<ClDeviceListItem> cpu = ClDeviceListItems(app.compute, CL_DEVICE_TYPE_CPU);
  ASSERT_EQ(cpu.size(), 1u);
  EXPECT_STREQ(cpu[0].text, "dev 0");
  // Platform 0 with two GPUs (not the one that is also the default device).
  std::swap(app.compute.openclPlatforms[0], app.compute.openclPlatforms[1]);
  std::vector<std::string> gpu;
  for (const ClDeviceListItem& item : ClDeviceListItems(app.compute, CL_DEVICE_TYPE_GPU)) {
    gpu.push_back(item.text);
    EXPECT_NE(ClDeviceOfType(app.compute, 0, CL_DEVICE_TYPE_GPU, item.index), nullptr);
  }
  EXPECT_EQ(gpu, (std::vector<std::string>{"dev 0", "dev 1"}));
  EXPECT_EQ(ClDeviceListItems(app.compute, CL_DEVICE_TYPE_CPU).size(),
            1u);  // platform 1 had one too
  std::swap(app.compute.openclPlatforms[0], app.compute.openclPlatforms[1]);
}

TEST(ClLookupsEmpty, NothingIsFoundWithoutPlatforms) {
  AppContext app;
  ApplyDefaultValues(app);
  EXPECT_EQ(ClPlatformCount(app.compute), 0);
  EXPECT_FALSE(ClFirstPlatformHasDevice(app.compute));
  EXPECT_EQ(ClPlatform(app.compute, 0), nullptr);
  EXPECT_EQ(ClDevice(app.compute, 0, 0), nullptr);
  EXPECT_EQ(ClDemoPlatform(app.compute, CL_DEVICE_TYPE_GPU), -1);
  EXPECT_TRUE(ClDeviceListItems(app.compute, CL_DEVICE_TYPE_CPU).empty());
  // A count without an array is no platform at all.
  app.compute.openclPlatformCount = 3;
  EXPECT_EQ(ClPlatformCount(app.compute), 0);
  EXPECT_EQ(CudaDeviceCount(app.compute), 0);
  app.compute.cudaDeviceCount = 2;
  EXPECT_EQ(CudaDevice(app.compute, 0), nullptr);
}

TEST(ClLookupsEmpty, APlatformWithoutDevicesHasNone) {
  AppContext app;
  ApplyDefaultValues(app);
  app.compute.openclPlatforms = NewClPlatformRecords(1);
  app.compute.openclPlatformCount = 1;
  app.compute.openclPlatforms[0].deviceCount = 4;  // a count without an array
  EXPECT_FALSE(ClFirstPlatformHasDevice(app.compute));
  EXPECT_EQ(ClDevice(app.compute, 0, 0), nullptr);
  EXPECT_EQ(ClDeviceCountOfType(app.compute, 0, CL_DEVICE_TYPE_GPU), 0);
  FreeClPlatformRecords(app.compute);
}

TEST(CudaLookups, DevicesByIndex) {
  AppContext app;
  ApplyDefaultValues(app);
  app.compute.cudaDevices = NewCudaDeviceRecords(2);
  app.compute.cudaDeviceCount = 2;
  app.compute.cudaDevices[1].warpSize = 32;
  EXPECT_EQ(CudaDeviceCount(app.compute), 2);
  EXPECT_EQ(CudaDevice(app.compute, 1)->warpSize, 32);
  EXPECT_EQ(CudaDevice(app.compute, 2), nullptr);
  EXPECT_EQ(CudaDevice(app.compute, -1), nullptr);
  // Records start zero-filled.
  EXPECT_EQ(CudaDevice(app.compute, 0)->name[0], '\0');
  EXPECT_EQ(CudaDevice(app.compute, 0)->totalMemBytes, 0u);
  FreeCudaDeviceRecords(app.compute);
  EXPECT_EQ(app.compute.cudaDevices, nullptr);
  EXPECT_EQ(app.compute.cudaDeviceCount, 0);
}

}  // namespace
