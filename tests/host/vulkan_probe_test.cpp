// The Vulkan probe and its traits against a fake loader: a 1.0-only device,
// a 1.3 one, and failing calls.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "karvex/vulkan_caps.h"
#include "karvex/vulkan_traits.h"

using namespace Karvexnm;

namespace {

// ---- The fake loader ----

struct FakeDevice {
  // Packed as VK_MAKE_API_VERSION does. The tests set it to steer which versioned structures the
  // probe may chain for this device.
  std::uint32_t api;
  const char* name;
  std::uint32_t vendor;
  std::uint32_t driverVersion;
  std::vector<const char*> extensions;
};

// A test fills the upper fields before run(); the callbacks below read them and write the lower
// ones, which the test checks afterwards. The defaults describe a working 1.3 loader with no
// device.
struct FakeState {
  std::uint32_t loaderVersion = VK_API_VERSION_1_3;
  // Read when fakeDispatch() builds the table, not during a call, so it has to be set before
  // run().
  bool hasEnumerateVersion = true;
  VkResult createResult = VK_SUCCESS;
  VkResult enumerateDevicesResult = VK_SUCCESS;
  // The device handles are addresses of these elements, so the vector must not change while a
  // probe still holds handles.
  std::vector<FakeDevice> devices;
  // What the probe asked for.
  std::uint32_t requestedApi = 0;
  // Held as strings because the name pointers in the create info need only live as long as the
  // vkCreateInstance call.
  std::vector<std::string> enabledExtensions;
  // A count rather than a flag: 0 shows that no instance had to be released, 1 that it was
  // released exactly once.
  int destroyed = 0;
  int features2Calls = 0;
  // Collects the sType values in chain order over all devices of a run, so an entry does not tell
  // which device it was asked of.
  std::vector<VkStructureType> featureChain;
  std::vector<VkStructureType> propertyChain;
};
// Vulkan's entry points carry no user pointer, so the callbacks can reach their state only through
// a global.
FakeState g;

// The address of g serves merely as a non-null handle; no callback here looks behind it.
VkInstance fakeInstance() { return reinterpret_cast<VkInstance>(&g); }
// Undoes the cast made in EnumerateDevices, so it holds only for handles given out there.
const FakeDevice& deviceOf(VkPhysicalDevice pd) { return *reinterpret_cast<const FakeDevice*>(pd); }

VKAPI_ATTR VkResult VKAPI_CALL EnumerateVersion(std::uint32_t* v) {
  *v = g.loaderVersion;
  return VK_SUCCESS;
}
VKAPI_ATTR VkResult VKAPI_CALL EnumerateInstanceExtensions(const char*, std::uint32_t* n,
                                                          VkExtensionProperties* p) {
  // The order counts: specVersion is 25 plus the index, so the second name reports 26, which the
  // 1.3 test checks.
  static const char* names[] = {"VK_KHR_surface", "VK_KHR_get_physical_device_properties2"};
  // Vulkan's two-call pattern: a null array asks for the count, and a second call with room for it
  // fetches the entries.
  if (p == nullptr) {
    *n = 2;
    return VK_SUCCESS;
  }
  // Bounded by the caller's room as well as by the two names, so a short array is filled only as
  // far as it goes.
  for (std::uint32_t i = 0; i < *n && i < 2; ++i) {
    std::memset(&p[i], 0, sizeof p[i]);
    std::strcpy(p[i].extensionName, names[i]);
    p[i].specVersion = 25 + i;
  }
  // With room for one entry the caller gets one and VK_INCOMPLETE, as Vulkan reports a list cut
  // short.
  return *n < 2 ? VK_INCOMPLETE : VK_SUCCESS;
}
// Reports zero layers on either call of the pair, so the array parameter is never written.
VKAPI_ATTR VkResult VKAPI_CALL EnumerateLayers(std::uint32_t* n, VkLayerProperties*) {
  *n = 0;
  return VK_SUCCESS;
}
VKAPI_ATTR VkResult VKAPI_CALL CreateInstance(const VkInstanceCreateInfo* info,
                                             const VkAllocationCallbacks*, VkInstance* out) {
  // Recorded before the result is decided, so a refused creation still leaves its request in g.
  // The application info is read without a null check: the probe has to supply one.
  g.requestedApi = info->pApplicationInfo->apiVersion;
  for (std::uint32_t i = 0; i < info->enabledExtensionCount; ++i)
    g.enabledExtensions.push_back(info->ppEnabledExtensionNames[i]);
  // On failure *out stays untouched, so the caller must go by the result and not by the handle.
  if (g.createResult != VK_SUCCESS) return g.createResult;
  *out = fakeInstance();
  return VK_SUCCESS;
}
VKAPI_ATTR void VKAPI_CALL DestroyInstance(VkInstance, const VkAllocationCallbacks*) {
  ++g.destroyed;
}
VKAPI_ATTR VkResult VKAPI_CALL EnumerateDevices(VkInstance, std::uint32_t* n,
                                               VkPhysicalDevice* p) {
  // Fails the counting call already, leaving *n unwritten.
  if (g.enumerateDevicesResult != VK_SUCCESS) return g.enumerateDevicesResult;
  if (p == nullptr) {
    *n = static_cast<std::uint32_t>(g.devices.size());
    return VK_SUCCESS;
  }
  // *n must be no more than the count given by the first call, since it alone bounds the index
  // into g.devices.
  for (std::uint32_t i = 0; i < *n; ++i) p[i] = reinterpret_cast<VkPhysicalDevice>(&g.devices[i]);
  return VK_SUCCESS;
}
VKAPI_ATTR void VKAPI_CALL GetProperties(VkPhysicalDevice pd, VkPhysicalDeviceProperties* p) {
  const FakeDevice& d = deviceOf(pd);
  // Limits not set below therefore read as zero, which is what makes so many of them miss their
  // minimum in the last test.
  std::memset(p, 0, sizeof *p);
  p->apiVersion = d.api;
  p->driverVersion = d.driverVersion;
  p->vendorID = d.vendor;
  p->deviceID = 0x1234;
  p->deviceType = VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU;
  std::strcpy(p->deviceName, d.name);
  p->limits.maxImageDimension2D = 16384;
  p->limits.maxComputeWorkGroupSize[0] = 1024;
  p->limits.maxComputeWorkGroupSize[1] = 1024;
  p->limits.maxComputeWorkGroupSize[2] = 32;  // below the 64 Vulkan requires
  // Wide enough for the required -8192 and 8191, so viewportBoundsRange is one limit of the fake
  // that passes.
  p->limits.viewportBoundsRange[0] = -32768.0f;
  p->limits.viewportBoundsRange[1] = 32767.0f;
  p->limits.framebufferColorSampleCounts = VK_SAMPLE_COUNT_1_BIT | VK_SAMPLE_COUNT_4_BIT;
  p->limits.timestampPeriod = 0.5f;
}
// Fills the core part through GetProperties, then walks the pNext chain. Every structure met is
// recorded, but only the driver properties are filled in; others keep what the caller put there.
VKAPI_ATTR void VKAPI_CALL GetProperties2(VkPhysicalDevice pd, VkPhysicalDeviceProperties2* p) {
  GetProperties(pd, &p->properties);
  // Chainable structures all begin with sType and pNext, so the walk can use the base type and
  // cast once sType is known.
  for (auto* s = static_cast<VkBaseOutStructure*>(p->pNext); s != nullptr; s = s->pNext) {
    g.propertyChain.push_back(s->sType);
    if (s->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_DRIVER_PROPERTIES) {
      auto* drv = reinterpret_cast<VkPhysicalDeviceDriverProperties*>(s);
      drv->driverID = VK_DRIVER_ID_MESA_LLVMPIPE;
      std::strcpy(drv->driverName, "fake driver");
      drv->conformanceVersion = {1, 3, 1, 1};
    }
  }
}
VKAPI_ATTR void VKAPI_CALL GetFeatures(VkPhysicalDevice, VkPhysicalDeviceFeatures* f) {
  std::memset(f, 0, sizeof *f);
  // Geometry on and tessellation off give the last test one feature whose tied limits count and
  // one whose limits do not.
  f->geometryShader = VK_TRUE;
  f->tessellationShader = VK_FALSE;
}
VKAPI_ATTR void VKAPI_CALL GetFeatures2(VkPhysicalDevice pd, VkPhysicalDeviceFeatures2* f) {
  // The core name and the KHR name both lead here, so the count covers either route.
  ++g.features2Calls;
  GetFeatures(pd, &f->features);
  // GetFeatures leaves this bit zero. A probed value of 1 therefore proves that the core features
  // came from this call and not from the 1.0 one.
  f->features.inheritedQueries = VK_TRUE;
  for (auto* s = static_cast<VkBaseOutStructure*>(f->pNext); s != nullptr; s = s->pNext) {
    g.featureChain.push_back(s->sType);
    // Only one member of each structure is set. The others keep the caller's values, so the test
    // that expects maintenance4 to be 0 also relies on the probe passing zeroed structures.
    if (s->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_1_FEATURES)
      reinterpret_cast<VkPhysicalDeviceVulkan11Features*>(s)->multiview = VK_TRUE;
    if (s->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_2_FEATURES)
      reinterpret_cast<VkPhysicalDeviceVulkan12Features*>(s)->timelineSemaphore = VK_TRUE;
    if (s->sType == VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES)
      reinterpret_cast<VkPhysicalDeviceVulkan13Features*>(s)->dynamicRendering = VK_TRUE;
  }
}
VKAPI_ATTR VkResult VKAPI_CALL EnumerateDeviceExtensions(VkPhysicalDevice pd, const char*,
                                                        std::uint32_t* n,
                                                        VkExtensionProperties* p) {
  const FakeDevice& d = deviceOf(pd);
  if (p == nullptr) {
    *n = static_cast<std::uint32_t>(d.extensions.size());
    return VK_SUCCESS;
  }
  // As with the devices, *n must come from the counting call; no shorter or longer array is
  // allowed for.
  for (std::uint32_t i = 0; i < *n; ++i) {
    std::memset(&p[i], 0, sizeof p[i]);
    std::strcpy(p[i].extensionName, d.extensions[i]);
    p[i].specVersion = 3;
  }
  return VK_SUCCESS;
}
VKAPI_ATTR void VKAPI_CALL GetQueueFamilies(VkPhysicalDevice, std::uint32_t* n,
                                           VkQueueFamilyProperties* p) {
  if (p == nullptr) {
    *n = 1;
    return;
  }
  // There is a single family, so the fill call writes element 0 without looking at *n; the array
  // needs room for one.
  p[0] = VkQueueFamilyProperties{};
  p[0].queueFlags = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT;
  p[0].queueCount = 2;
}
VKAPI_ATTR void VKAPI_CALL GetMemory(VkPhysicalDevice, VkPhysicalDeviceMemoryProperties* m) {
  std::memset(m, 0, sizeof *m);
  m->memoryHeapCount = 1;
  // 1u << 30 is 1073741824 bytes, or 1 GiB. The one memory type keeps heap index 0 from the memset
  // and so points at this heap.
  m->memoryHeaps[0].size = 1u << 30;
  m->memoryTypeCount = 1;
}
VKAPI_ATTR void VKAPI_CALL GetFormat(VkPhysicalDevice, VkFormat f, VkFormatProperties* p) {
  *p = VkFormatProperties{};
  // Every other format reports no features at all. The 1.3 test expects exactly one format record,
  // so the probe has to drop formats without any.
  if (f == VK_FORMAT_R8G8B8A8_UNORM) p->optimalTilingFeatures = VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT;
}

// Lives outside g, so resetting g does not clear it; SetUp() does that separately.
std::vector<std::string> g_missing;  // entry points the fake loader does not give

VKAPI_ATTR PFN_vkVoidFunction VKAPI_CALL GetProcAddr(VkInstance, const char* name) {
  // Checked before the table and by exact name: hiding vkGetPhysicalDeviceFeatures2 still leaves
  // its KHR name to be found.
  for (const std::string& m : g_missing)
    if (m == name) return nullptr;
  struct Entry {
    const char* name;
    PFN_vkVoidFunction fn;
  };
  // The table holds instance-level calls only. The loader-level ones go straight into the dispatch
  // in fakeDispatch(), because they are needed before an instance exists.
  const Entry entries[] = {
      {"vkDestroyInstance", reinterpret_cast<PFN_vkVoidFunction>(&DestroyInstance)},
      {"vkEnumeratePhysicalDevices", reinterpret_cast<PFN_vkVoidFunction>(&EnumerateDevices)},
      {"vkGetPhysicalDeviceProperties", reinterpret_cast<PFN_vkVoidFunction>(&GetProperties)},
      {"vkGetPhysicalDeviceProperties2", reinterpret_cast<PFN_vkVoidFunction>(&GetProperties2)},
      {"vkGetPhysicalDeviceProperties2KHR", reinterpret_cast<PFN_vkVoidFunction>(&GetProperties2)},
      {"vkGetPhysicalDeviceFeatures", reinterpret_cast<PFN_vkVoidFunction>(&GetFeatures)},
      {"vkGetPhysicalDeviceFeatures2", reinterpret_cast<PFN_vkVoidFunction>(&GetFeatures2)},
      {"vkGetPhysicalDeviceFeatures2KHR", reinterpret_cast<PFN_vkVoidFunction>(&GetFeatures2)},
      {"vkEnumerateDeviceExtensionProperties",
       reinterpret_cast<PFN_vkVoidFunction>(&EnumerateDeviceExtensions)},
      {"vkGetPhysicalDeviceQueueFamilyProperties",
       reinterpret_cast<PFN_vkVoidFunction>(&GetQueueFamilies)},
      {"vkGetPhysicalDeviceMemoryProperties", reinterpret_cast<PFN_vkVoidFunction>(&GetMemory)},
      {"vkGetPhysicalDeviceFormatProperties", reinterpret_cast<PFN_vkVoidFunction>(&GetFormat)},
  };
  for (const Entry& e : entries)
    if (std::strcmp(e.name, name) == 0) return e.fn;
  // An unknown name gives null, as vkGetInstanceProcAddr does, so the probe must test a pointer
  // before calling it.
  return nullptr;
}

VulkanDispatch fakeDispatch() {
  VulkanDispatch d;
  // Otherwise the member keeps its default, which stands for a loader without this entry point.
  if (g.hasEnumerateVersion) d.enumerateInstanceVersion = &EnumerateVersion;
  d.enumerateInstanceExtensionProperties = &EnumerateInstanceExtensions;
  d.enumerateInstanceLayerProperties = &EnumerateLayers;
  d.createInstance = &CreateInstance;
  d.getInstanceProcAddr = &GetProcAddr;
  return d;
}

class VulkanProbe : public ::testing::Test {
 protected:
  // Also called by hand in the middle of a test to start another scenario. It wipes inputs and
  // records alike, so new inputs go in after it.
  void SetUp() override {
    g = FakeState{};
    g_missing.clear();
  }
  // Builds a new dispatch and snapshot each time, so results do not carry over between runs; the
  // records in g do, until SetUp().
  VulkanSnapshot run() {
    VulkanDispatch d = fakeDispatch();
    VulkanSnapshot s;
    probeVulkan(d, s);
    return s;
  }
};

const VulkanFeatureTrait& featureNamed(const char* name) {
  std::size_t n = 0;
  const VulkanFeatureTrait* t = VulkanFeatureTraits(&n);
  for (std::size_t i = 0; i < n; ++i)
    if (std::strcmp(t[i].name, name) == 0) return t[i];
  // A reference must be returned even for an unknown name, so the test is marked failed and goes
  // on with the first trait.
  ADD_FAILURE() << name;
  return t[0];
}

}  // namespace

TEST_F(VulkanProbe, Vulkan13DeviceGetsEveryFeatureStructureAndDriverProperties) {
  g.devices = {{VK_MAKE_API_VERSION(0, 1, 3, 230), "gpu13", 0x10005, 1, {"VK_KHR_swapchain"}}};
  VulkanSnapshot s = run();
  EXPECT_EQ(s.failure, "");
  EXPECT_EQ(g.requestedApi, VK_API_VERSION_1_3);
  // The fake offers the properties2 extension here too, but with 1.3 the same calls are core and
  // nothing needs enabling.
  EXPECT_TRUE(g.enabledExtensions.empty());
  EXPECT_EQ(g.destroyed, 1);
  ASSERT_EQ(s.devices.size(), 1u);
  const VulkanDeviceRecord& d = s.devices[0];
  EXPECT_STREQ(d.properties.deviceName, "gpu13");
  EXPECT_TRUE(d.hasFeatures11 && d.hasFeatures12 && d.hasFeatures13);
  EXPECT_EQ(vulkanFeatureValue(featureNamed("multiview"), d), 1);
  EXPECT_EQ(vulkanFeatureValue(featureNamed("timelineSemaphore"), d), 1);
  EXPECT_EQ(vulkanFeatureValue(featureNamed("dynamicRendering"), d), 1);
  // 0 means the structure was read and the feature is off; a structure that was not read gives -1,
  // as in the 1.0 test.
  EXPECT_EQ(vulkanFeatureValue(featureNamed("maintenance4"), d), 0);
  // The 1.0 structure came through the features2 call.
  EXPECT_EQ(vulkanFeatureValue(featureNamed("inheritedQueries"), d), 1);
  ASSERT_TRUE(d.hasDriverProperties);
  EXPECT_STREQ(d.driver.driverName, "fake driver");
  EXPECT_EQ(d.driver.conformanceVersion.major, 1);
  ASSERT_EQ(d.extensions.size(), 1u);
  EXPECT_EQ(d.extensions[0].name, "VK_KHR_swapchain");
  EXPECT_EQ(d.extensions[0].specVersion, 3u);
  ASSERT_EQ(d.queueFamilies.size(), 1u);
  EXPECT_EQ(d.queueFamilies[0].queueCount, 2u);
  EXPECT_EQ(d.memory.memoryHeaps[0].size, 1ull << 30);
  ASSERT_EQ(d.formats.size(), 1u);
  EXPECT_EQ(d.formats[0].format, VK_FORMAT_R8G8B8A8_UNORM);
  ASSERT_EQ(s.instanceExtensions.size(), 2u);
  EXPECT_EQ(s.instanceExtensions[1].specVersion, 26u);
}

TEST_F(VulkanProbe, Vulkan10LoaderAndDeviceAskFor10AndUseTheExtension) {
  g.loaderVersion = VK_API_VERSION_1_0;
  g.hasEnumerateVersion = false;  // a 1.0 loader has no vkEnumerateInstanceVersion
  g.devices = {{VK_MAKE_API_VERSION(0, 1, 0, 61), "gpu10", 0x10DE, 0, {}}};
  VulkanSnapshot s = run();
  EXPECT_EQ(s.instanceVersion, VK_API_VERSION_1_0);
  EXPECT_EQ(g.requestedApi, VK_API_VERSION_1_0);
  // At 1.0 the properties2 calls exist only through this instance extension, so the probe has to
  // enable it by name.
  ASSERT_EQ(g.enabledExtensions.size(), 1u);
  EXPECT_EQ(g.enabledExtensions[0], "VK_KHR_get_physical_device_properties2");
  ASSERT_EQ(s.devices.size(), 1u);
  const VulkanDeviceRecord& d = s.devices[0];
  // No 1.1-1.3 structure is asked of a 1.0 device, and no driver properties
  // without the extension.
  EXPECT_EQ(g.features2Calls, 0);
  EXPECT_FALSE(d.hasFeatures11 || d.hasFeatures12 || d.hasFeatures13);
  EXPECT_FALSE(d.hasDriverProperties);
  EXPECT_EQ(vulkanFeatureValue(featureNamed("multiview"), d), -1);
  // Still known without any features2 call, because the 1.0 entry point supplies the core
  // structure.
  EXPECT_EQ(vulkanFeatureValue(featureNamed("geometryShader"), d), 1);
}

TEST_F(VulkanProbe, Vulkan11DeviceOnA13LoaderGetsDriverPropertiesOnlyThroughTheExtension) {
  g.devices = {{VK_MAKE_API_VERSION(0, 1, 1, 0), "gpu11", 0x1002, 0, {"VK_KHR_driver_properties"}},
               {VK_MAKE_API_VERSION(0, 1, 2, 0), "gpu12", 0x1002, 0, {}}};
  VulkanSnapshot s = run();
  ASSERT_EQ(s.devices.size(), 2u);
  EXPECT_TRUE(s.devices[0].hasDriverProperties);
  EXPECT_FALSE(s.devices[0].hasFeatures11);  // the 1.1 feature structure is a 1.2 one
  // This device lists no extension: driver properties became core in 1.2, so its version alone is
  // enough.
  EXPECT_TRUE(s.devices[1].hasDriverProperties);
  EXPECT_TRUE(s.devices[1].hasFeatures12);
  EXPECT_FALSE(s.devices[1].hasFeatures13);
  // The 1.2 device was not handed a 1.3 structure.
  for (VkStructureType t : g.featureChain)
    EXPECT_NE(t, VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_VULKAN_1_3_FEATURES);
}

TEST_F(VulkanProbe, FailingCallsRemoveOnlyTheirData) {
  g.createResult = VK_ERROR_INCOMPATIBLE_DRIVER;
  VulkanSnapshot s = run();
  EXPECT_FALSE(s.instanceCreated);
  // VK_ERROR_INCOMPATIBLE_DRIVER has the value -9, which the message prints as a number.
  EXPECT_EQ(s.failure, "vkCreateInstance failed (VkResult -9)");
  EXPECT_TRUE(s.devices.empty());
  EXPECT_EQ(s.instanceExtensions.size(), 2u);  // read before the instance
  EXPECT_EQ(g.destroyed, 0);

  SetUp();
  g.enumerateDevicesResult = VK_ERROR_INITIALIZATION_FAILED;
  s = run();
  EXPECT_TRUE(s.instanceCreated);
  EXPECT_EQ(s.failure, "vkEnumeratePhysicalDevices failed");
  EXPECT_TRUE(s.devices.empty());
  EXPECT_EQ(g.destroyed, 1);  // the instance is not leaked

  SetUp();
  // Every call succeeds here but the device list is empty, and the probe reports that as a failure
  // of its own.
  s = run();
  EXPECT_EQ(s.failure, "no Vulkan device");

  // A missing device-level entry point leaves out its data only.
  SetUp();
  g.devices = {{VK_API_VERSION_1_3, "gpu13", 0x10005, 1, {"VK_KHR_swapchain"}}};
  // Without the features2 call the versioned structures are lost, while geometryShader below still
  // arrives through the 1.0 call.
  g_missing = {"vkEnumerateDeviceExtensionProperties", "vkGetPhysicalDeviceFeatures2"};
  s = run();
  ASSERT_EQ(s.devices.size(), 1u);
  EXPECT_TRUE(s.devices[0].extensions.empty());
  EXPECT_FALSE(s.devices[0].hasFeatures13);
  EXPECT_STREQ(s.devices[0].properties.deviceName, "gpu13");
  EXPECT_EQ(vulkanFeatureValue(featureNamed("geometryShader"), s.devices[0]), 1);

  // No loader entry at all.
  VulkanDispatch empty;
  VulkanSnapshot none;
  probeVulkan(empty, none);
  EXPECT_EQ(none.failure, "vkCreateInstance not found");
  // With no way to ask the loader for its version, the snapshot says 1.0, the same answer as for a
  // 1.0 loader.
  EXPECT_EQ(none.instanceVersion, VK_API_VERSION_1_0);
}

TEST(VulkanVersions, DriverVersionPerVendor) {
  struct Case {
    std::uint32_t vendor, version;
    const char* text;
  };
  // All bits set shows the field widths: 10, 8, 8 and 6 bits give 1023.255.255.63. A plain 1 from
  // another vendor lands in Vulkan's patch field and gives 0.0.1.
  const Case cases[] = {
      // NVIDIA 10.8.8.6: 546.33 packs as 546 << 22 | 33 << 14.
      {0x10DE, (546u << 22) | (33u << 14) | (2u << 6) | 5u, "546.33.2.5"},
      {0x10DE, 0xFFFFFFFFu, "1023.255.255.63"},
      // Intel on Windows: 18.14 bits, 101.4953.
      {0x8086, (101u << 14) | 4953u, "101.4953"},
      // Everyone else: Vulkan's own packing.
      {0x1002, VK_MAKE_API_VERSION(0, 2, 0, 279), "2.0.279"},
      {0x10005, 1, "0.0.1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatVulkanDriverVersion(c.vendor, c.version), c.text) << c.vendor;
  EXPECT_EQ(formatVulkanApiVersion(VK_MAKE_API_VERSION(0, 1, 3, 230)), "1.3.230");
  EXPECT_STREQ(vulkanDeviceTypeName(VK_PHYSICAL_DEVICE_TYPE_CPU), "CPU");
  // 42 is no enumerator of the type, so this covers the fallback for values the name table does
  // not know.
  EXPECT_STREQ(vulkanDeviceTypeName(static_cast<VkPhysicalDeviceType>(42)), "UNKNOWN");
}

TEST(VulkanTraits, EveryLimitMemberOnceInStructureOrder) {
  std::size_t n = 0;
  const VulkanLimitTrait* t = VulkanLimitTraits(&n);
  ASSERT_EQ(n, 106u);  // VkPhysicalDeviceLimits' members
  // The byte just past the previous member. Starting each member at or after it rules out
  // duplicates and overlaps, while "at or after" leaves room for alignment padding.
  std::size_t end = 0;
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_GE(t[i].offset, end) << t[i].name;  // in order, no overlap
    // Size of one element: a three-element 32-bit array such as maxComputeWorkGroupSize moves the
    // end on by 4 * 3 = 12 bytes.
    std::size_t elem = t[i].type == VkLimitType::U64 ? 8
                       : t[i].type == VkLimitType::Size ? sizeof(std::size_t)
                                                          : 4;
    end = t[i].offset + elem * t[i].count;
  }
  // Together with the count this shows that the table reaches the structure's very last member.
  EXPECT_EQ(end, sizeof(VkPhysicalDeviceLimits));
  std::size_t f = 0;
  VulkanFeatureTraits(&f);
  // The core features followed by the 1.1, 1.2 and 1.3 structures, 129 in all.
  EXPECT_EQ(f, 55u + 12u + 47u + 15u);
}

TEST(VulkanTraits, FormatsAndRequirements) {
  VkPhysicalDeviceLimits l{};
  VkPhysicalDeviceFeatures f{};
  l.maxComputeWorkGroupSize[0] = 1024;
  l.maxComputeWorkGroupSize[1] = 1024;
  l.maxComputeWorkGroupSize[2] = 64;
  l.viewportBoundsRange[0] = -32768.0f;
  l.viewportBoundsRange[1] = 32767.0f;
  l.maxInterpolationOffset = 0.4375f;
  l.framebufferColorSampleCounts = VK_SAMPLE_COUNT_1_BIT | VK_SAMPLE_COUNT_4_BIT;
  l.sampledImageIntegerSampleCounts = 0;
  l.minTexelOffset = -8;
  l.bufferImageGranularity = 131072;
  // Any non-zero VkBool32 has to print as 1, hence a value other than VK_TRUE.
  l.strictLines = 7;
  l.minMemoryMapAlignment = 4096;

  // Both lambdas take l and f by reference, so the changes made further down are seen. They
  // dereference the lookup result, so the name must be one in the table.
  auto fmt = [&](const char* name) { return formatVulkanLimit(*VulkanLimitTraitFor(name), l); };
  auto below = [&](const char* name) {
    return vulkanLimitBelowRequired(*VulkanLimitTraitFor(name), l, f);
  };
  EXPECT_EQ(fmt("maxComputeWorkGroupSize"), "1024,1024,64");
  EXPECT_EQ(fmt("viewportBoundsRange"), "-32768,32767");
  EXPECT_EQ(fmt("maxInterpolationOffset"), "0.4375");
  // The mask is 1 | 4 = 5, and it prints as the sample counts in it rather than as a number.
  EXPECT_EQ(fmt("framebufferColorSampleCounts"), "1,4");
  EXPECT_EQ(fmt("sampledImageIntegerSampleCounts"), "0");
  EXPECT_EQ(fmt("minTexelOffset"), "-8");
  EXPECT_EQ(fmt("strictLines"), "1");
  EXPECT_EQ(fmt("minMemoryMapAlignment"), "4096");
  EXPECT_EQ(fmt("bufferImageGranularity"), "131072");

  EXPECT_FALSE(below("maxComputeWorkGroupSize"));
  // One element under its minimum is enough: 1024 and 1024 pass, 63 misses 64, and the whole limit
  // counts as below.
  l.maxComputeWorkGroupSize[2] = 63;
  EXPECT_TRUE(below("maxComputeWorkGroupSize"));
  EXPECT_FALSE(below("viewportBoundsRange"));
  // The two ends have opposite rules: the lower may be at most -8192, the upper must be at least
  // 8191. Here only the upper one, 8000, misses.
  l.viewportBoundsRange[1] = 8000.0f;
  EXPECT_TRUE(below("viewportBoundsRange"));
  EXPECT_FALSE(below("framebufferColorSampleCounts"));
  EXPECT_TRUE(below("sampledImageIntegerSampleCounts"));  // 1 is required
  EXPECT_FALSE(below("minTexelOffset"));
  l.minTexelOffset = -7;
  EXPECT_TRUE(below("minTexelOffset"));  // a maximum: -8 or less
  EXPECT_FALSE(below("bufferImageGranularity"));
  // For this limit smaller is better: 131072 just passes and one more fails.
  l.bufferImageGranularity = 131073;
  EXPECT_TRUE(below("bufferImageGranularity"));
  EXPECT_FALSE(below("timestampPeriod"));  // no requirement
  // A requirement tied to a feature holds only with it.
  l.maxGeometryOutputVertices = 1;
  EXPECT_FALSE(below("maxGeometryOutputVertices"));
  f.geometryShader = VK_TRUE;
  EXPECT_TRUE(below("maxGeometryOutputVertices"));

  EXPECT_EQ(describeVulkanRequirement(*VulkanLimitTraitFor("maxImageDimension3D")), ">= 256");
  EXPECT_EQ(describeVulkanRequirement(*VulkanLimitTraitFor("maxComputeWorkGroupSize")),
            ">= 128,128,64");
  // An array whose elements have different rules is described element by element, with a slash
  // between them.
  EXPECT_EQ(describeVulkanRequirement(*VulkanLimitTraitFor("viewportBoundsRange")),
            "<= -8192 / >= 8191");
  EXPECT_EQ(describeVulkanRequirement(*VulkanLimitTraitFor("framebufferDepthSampleCounts")),
            "has 1,4");
  // An empty text means that the limit has no requirement to describe.
  EXPECT_EQ(describeVulkanRequirement(*VulkanLimitTraitFor("strictLines")), "");
  EXPECT_EQ(VulkanLimitTraitFor("noSuchLimit"), nullptr);
}

TEST_F(VulkanProbe, CountsTheProbedDevicesLimitsBelowRequirement) {
  g.devices = {{VK_API_VERSION_1_3, "gpu13", 0x10005, 1, {}}};
  VulkanSnapshot s = run();
  ASSERT_EQ(s.devices.size(), 1u);
  // The fake's limits are mostly zero: every unconditional minimum is missed,
  // maxComputeWorkGroupSize among them; no conditional one of an absent feature.
  const VulkanDeviceRecord& d = s.devices[0];
  // The fake reports 1024,1024,32 against a required 128,128,64, so the third element misses.
  EXPECT_TRUE(vulkanLimitBelowRequired(*VulkanLimitTraitFor("maxComputeWorkGroupSize"),
                                       d.properties.limits, d.features));
  EXPECT_FALSE(vulkanLimitBelowRequired(*VulkanLimitTraitFor("maxTessellationPatchSize"),
                                        d.properties.limits, d.features));
  // The fake turns geometryShader on and leaves this limit at zero, so the tied requirement
  // applies and is missed.
  EXPECT_TRUE(vulkanLimitBelowRequired(*VulkanLimitTraitFor("maxGeometryOutputVertices"),
                                       d.properties.limits, d.features));
  EXPECT_FALSE(vulkanLimitBelowRequired(*VulkanLimitTraitFor("viewportBoundsRange"),
                                        d.properties.limits, d.features));
  // A loose bound, so the test does not depend on the exact number of limits that carry a
  // requirement.
  EXPECT_GT(countVulkanLimitsBelowRequired(d), 10u);
}
