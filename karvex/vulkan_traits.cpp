/*
 * Two constant tables describe the members of the Vulkan limit and feature structures by name and
 * byte offset, and the functions here read, print and judge a device's values through them. A
 * limit goes from its table row through a typed read at the offset to either a text or a
 * comparison with the required value. Features are read the same way, with a tag that picks the
 * structure. The tables are the only shared state and never change, so calls need no set order;
 * device records must already be filled by the probe.
 */
#include "karvex/vulkan_traits.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace Karvexnm {

namespace {

using Lim = VkPhysicalDeviceLimits;
using Feat = VkPhysicalDeviceFeatures;

// Offsets are into VkPhysicalDeviceLimits itself, so readers must start from the limits structure
// and not from the device properties around it.
#define KV_OFF(m) offsetof(Lim, m)
#define KV_FEAT(m) offsetof(Feat, m)
// A limit without a requirement.
#define KV_ANY(type, m, n) {#m, VkLimitType::type, n, KV_OFF(m), VkRequire::None, {0, 0, 0}, kNoFeature}
// A limit with a requirement on every element.
#define KV_REQ(type, m, n, req, v0, v1, v2) \
  {#m, VkLimitType::type, n, KV_OFF(m), VkRequire::req, {v0, v1, v2}, kNoFeature}
// The same, holding only with the feature.
#define KV_REQF(type, m, n, req, v0, v1, v2, f) \
  {#m, VkLimitType::type, n, KV_OFF(m), VkRequire::req, {v0, v1, v2}, KV_FEAT(f)}
// Shorthand for the commonest row: one 32-bit unsigned value with a lower bound. A member of
// another type needs KV_REQ with its own type, or the wrong number of bytes or the wrong encoding
// is read.
#define KV_MIN(m, v) KV_REQ(U32, m, 1, Min, v, 0, 0)
#define KV_MINF(m, v, f) KV_REQF(U32, m, 1, Min, v, 0, 0, f)

// The mask 1 | 4 = 5, held as a double because it shares the value slots with fractional bounds
// such as -0.5. Small integers are exact in a double, so the cast back to bits loses nothing.
constexpr double kBits1And4 = VK_SAMPLE_COUNT_1_BIT | VK_SAMPLE_COUNT_4_BIT;

// One row per limit, in the order of the structure. The type must match the member's real type and
// n its array length, since both steer raw reads; n may not exceed the three value slots, and
// unused slots hold 0. Min means larger is better. Max means smaller is better, as for alignments,
// and also serves negative lower limits: minTexelOffset must be -8 or less.
const VulkanLimitTrait kLimits[] = {
    KV_MIN(maxImageDimension1D, 4096),
    KV_MIN(maxImageDimension2D, 4096),
    KV_MIN(maxImageDimension3D, 256),
    KV_MIN(maxImageDimensionCube, 4096),
    KV_MIN(maxImageArrayLayers, 256),
    KV_MIN(maxTexelBufferElements, 65536),
    KV_MIN(maxUniformBufferRange, 16384),
    KV_MIN(maxStorageBufferRange, 134217728.0),
    KV_MIN(maxPushConstantsSize, 128),
    KV_MIN(maxMemoryAllocationCount, 4096),
    KV_MIN(maxSamplerAllocationCount, 4000),
    KV_REQ(U64, bufferImageGranularity, 1, Max, 131072, 0, 0),
    KV_REQF(U64, sparseAddressSpaceSize, 1, Min, 2147483648.0, 0, 0, sparseBinding),
    KV_MIN(maxBoundDescriptorSets, 4),
    KV_MIN(maxPerStageDescriptorSamplers, 16),
    KV_MIN(maxPerStageDescriptorUniformBuffers, 12),
    KV_MIN(maxPerStageDescriptorStorageBuffers, 4),
    KV_MIN(maxPerStageDescriptorSampledImages, 16),
    KV_MIN(maxPerStageDescriptorStorageImages, 4),
    KV_MIN(maxPerStageDescriptorInputAttachments, 4),
    KV_MIN(maxPerStageResources, 128),
    KV_MIN(maxDescriptorSetSamplers, 96),
    KV_MIN(maxDescriptorSetUniformBuffers, 72),
    KV_MIN(maxDescriptorSetUniformBuffersDynamic, 8),
    KV_MIN(maxDescriptorSetStorageBuffers, 24),
    KV_MIN(maxDescriptorSetStorageBuffersDynamic, 4),
    KV_MIN(maxDescriptorSetSampledImages, 96),
    KV_MIN(maxDescriptorSetStorageImages, 24),
    KV_MIN(maxDescriptorSetInputAttachments, 4),
    KV_MIN(maxVertexInputAttributes, 16),
    KV_MIN(maxVertexInputBindings, 16),
    KV_MIN(maxVertexInputAttributeOffset, 2047),
    KV_MIN(maxVertexInputBindingStride, 2048),
    KV_MIN(maxVertexOutputComponents, 64),
    KV_MINF(maxTessellationGenerationLevel, 64, tessellationShader),
    KV_MINF(maxTessellationPatchSize, 32, tessellationShader),
    KV_MINF(maxTessellationControlPerVertexInputComponents, 64, tessellationShader),
    KV_MINF(maxTessellationControlPerVertexOutputComponents, 64, tessellationShader),
    KV_MINF(maxTessellationControlPerPatchOutputComponents, 120, tessellationShader),
    KV_MINF(maxTessellationControlTotalOutputComponents, 2048, tessellationShader),
    KV_MINF(maxTessellationEvaluationInputComponents, 64, tessellationShader),
    KV_MINF(maxTessellationEvaluationOutputComponents, 64, tessellationShader),
    KV_MINF(maxGeometryShaderInvocations, 32, geometryShader),
    KV_MINF(maxGeometryInputComponents, 64, geometryShader),
    KV_MINF(maxGeometryOutputComponents, 64, geometryShader),
    KV_MINF(maxGeometryOutputVertices, 256, geometryShader),
    KV_MINF(maxGeometryTotalOutputComponents, 1024, geometryShader),
    KV_MIN(maxFragmentInputComponents, 64),
    KV_MIN(maxFragmentOutputAttachments, 4),
    KV_MINF(maxFragmentDualSrcAttachments, 1, dualSrcBlend),
    KV_MIN(maxFragmentCombinedOutputResources, 4),
    KV_MIN(maxComputeSharedMemorySize, 16384),
    KV_REQ(U32, maxComputeWorkGroupCount, 3, Min, 65535, 65535, 65535),
    KV_MIN(maxComputeWorkGroupInvocations, 128),
    KV_REQ(U32, maxComputeWorkGroupSize, 3, Min, 128, 128, 64),
    KV_MIN(subPixelPrecisionBits, 4),
    KV_MIN(subTexelPrecisionBits, 4),
    KV_MIN(mipmapPrecisionBits, 4),
    KV_MIN(maxDrawIndexedIndexValue, 16777215.0),
    KV_MINF(maxDrawIndirectCount, 65535, multiDrawIndirect),
    KV_REQ(F32, maxSamplerLodBias, 1, Min, 2, 0, 0),
    KV_REQF(F32, maxSamplerAnisotropy, 1, Min, 16, 0, 0, samplerAnisotropy),
    KV_MINF(maxViewports, 16, multiViewport),
    KV_REQ(U32, maxViewportDimensions, 2, Min, 4096, 4096, 0),
    KV_REQ(F32, viewportBoundsRange, 2, Range, -8192, 8191, 0),
    KV_ANY(U32, viewportSubPixelBits, 1),
    KV_REQ(Size, minMemoryMapAlignment, 1, Min, 64, 0, 0),
    KV_REQ(U64, minTexelBufferOffsetAlignment, 1, Max, 256, 0, 0),
    KV_REQ(U64, minUniformBufferOffsetAlignment, 1, Max, 256, 0, 0),
    KV_REQ(U64, minStorageBufferOffsetAlignment, 1, Max, 256, 0, 0),
    KV_REQ(I32, minTexelOffset, 1, Max, -8, 0, 0),
    KV_MIN(maxTexelOffset, 7),
    KV_REQF(I32, minTexelGatherOffset, 1, Max, -8, 0, 0, shaderImageGatherExtended),
    KV_MINF(maxTexelGatherOffset, 7, shaderImageGatherExtended),
    KV_REQF(F32, minInterpolationOffset, 1, Max, -0.5, 0, 0, sampleRateShading),
    KV_REQF(F32, maxInterpolationOffset, 1, Min, 0.4375, 0, 0, sampleRateShading),
    KV_MINF(subPixelInterpolationOffsetBits, 4, sampleRateShading),
    KV_MIN(maxFramebufferWidth, 4096),
    KV_MIN(maxFramebufferHeight, 4096),
    KV_MIN(maxFramebufferLayers, 256),
    KV_REQ(SampleCounts, framebufferColorSampleCounts, 1, Bits, kBits1And4, 0, 0),
    KV_REQ(SampleCounts, framebufferDepthSampleCounts, 1, Bits, kBits1And4, 0, 0),
    KV_REQ(SampleCounts, framebufferStencilSampleCounts, 1, Bits, kBits1And4, 0, 0),
    KV_REQ(SampleCounts, framebufferNoAttachmentsSampleCounts, 1, Bits, kBits1And4, 0, 0),
    KV_MIN(maxColorAttachments, 4),
    KV_REQ(SampleCounts, sampledImageColorSampleCounts, 1, Bits, kBits1And4, 0, 0),
    KV_REQ(SampleCounts, sampledImageIntegerSampleCounts, 1, Bits, VK_SAMPLE_COUNT_1_BIT, 0, 0),
    KV_REQ(SampleCounts, sampledImageDepthSampleCounts, 1, Bits, kBits1And4, 0, 0),
    KV_REQ(SampleCounts, sampledImageStencilSampleCounts, 1, Bits, kBits1And4, 0, 0),
    KV_REQ(SampleCounts, storageImageSampleCounts, 1, Bits, VK_SAMPLE_COUNT_1_BIT, 0, 0),
    KV_MIN(maxSampleMaskWords, 1),
    KV_ANY(Bool32, timestampComputeAndGraphics, 1),
    KV_ANY(F32, timestampPeriod, 1),
    KV_MINF(maxClipDistances, 8, shaderClipDistance),
    KV_MINF(maxCullDistances, 8, shaderCullDistance),
    KV_MINF(maxCombinedClipAndCullDistances, 8, shaderCullDistance),
    KV_MIN(discreteQueuePriorities, 2),
    // 64 - ULP and 8 - ULP at the coarsest granularity Vulkan allows (1.0 each): 63 and 7.
    KV_REQF(F32, pointSizeRange, 2, Range, 1.0, 63.0, 0, largePoints),
    KV_REQF(F32, lineWidthRange, 2, Range, 1.0, 7.0, 0, wideLines),
    KV_REQF(F32, pointSizeGranularity, 1, Max, 1.0, 0, 0, largePoints),
    KV_REQF(F32, lineWidthGranularity, 1, Max, 1.0, 0, 0, wideLines),
    KV_ANY(Bool32, strictLines, 1),
    KV_ANY(Bool32, standardSampleLocations, 1),
    KV_ANY(U64, optimalBufferCopyOffsetAlignment, 1),
    KV_ANY(U64, optimalBufferCopyRowPitchAlignment, 1),
    KV_REQ(U64, nonCoherentAtomSize, 1, Max, 256, 0, 0),
};

#undef KV_MINF
#undef KV_MIN
#undef KV_REQF
#undef KV_REQ
#undef KV_ANY
#undef KV_FEAT
#undef KV_OFF

// Reads element i as a double, so that one comparison serves every type. All 32-bit values convert
// exactly. A 64-bit value above 2^53 may be rounded, but it stays far above the table's bounds,
// the largest of which is 2147483648, so no verdict changes. The index is not checked here;
// callers keep it below t.count.
double elementOf(const VulkanLimitTrait& t, const Lim& limits, std::size_t i) {
  const unsigned char* base = reinterpret_cast<const unsigned char*>(&limits) + t.offset;
  switch (t.type) {
    case VkLimitType::U32:
    case VkLimitType::Bool32:
    // VkBool32 and VkSampleCountFlags are both 32-bit unsigned integers, so the three types share
    // one read.
    case VkLimitType::SampleCounts: {
      std::uint32_t v;
      // Copying the bytes avoids reading the structure through a pointer of another type; i
      // advances by whole elements, so element 2 of a 32-bit array lies 8 bytes in.
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      return v;
    }
    case VkLimitType::I32: {
      std::int32_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      return v;
    }
    case VkLimitType::U64: {
      std::uint64_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      return static_cast<double>(v);
    }
    // size_t differs in width between 32-bit and 64-bit builds, so it has a case of its own and is
    // not read as U64.
    case VkLimitType::Size: {
      std::size_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      return static_cast<double>(v);
    }
    case VkLimitType::F32: {
      float v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      return v;
    }
  }
  return 0;
}

// Reads the member again in its own type instead of going through elementOf, so that 64-bit values
// keep every digit: 18446744073709551615 prints in full, where a double would have rounded it.
std::string formatElement(const VulkanLimitTrait& t, const Lim& limits, std::size_t i) {
  const unsigned char* base = reinterpret_cast<const unsigned char*>(&limits) + t.offset;
  char text[64];
  switch (t.type) {
    case VkLimitType::U32: {
      std::uint32_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      std::snprintf(text, sizeof text, "%" PRIu32, v);
      break;
    }
    case VkLimitType::Bool32: {
      std::uint32_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      // Any nonzero value counts as true and prints as 1.
      std::snprintf(text, sizeof text, "%d", v != 0 ? 1 : 0);
      break;
    }
    case VkLimitType::SampleCounts: {
      std::uint32_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      std::string counts;
      // Lists the sample counts whose bits are set, lowest first: a mask of 5 gives "1,4". Bits
      // above 64 are ignored, and an empty mask gives "0" so that the text is never blank.
      for (std::uint32_t bit = 1; bit <= 64; bit <<= 1) {
        if ((v & bit) == 0) continue;
        if (!counts.empty()) counts += ',';
        counts += std::to_string(bit);
      }
      return counts.empty() ? std::string("0") : counts;
    }
    case VkLimitType::I32: {
      std::int32_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      std::snprintf(text, sizeof text, "%" PRId32, v);
      break;
    }
    case VkLimitType::U64: {
      std::uint64_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      std::snprintf(text, sizeof text, "%" PRIu64, v);
      break;
    }
    case VkLimitType::Size: {
      std::size_t v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      // Widened to 64 bits so that the argument matches PRIu64 whatever the width of size_t.
      std::snprintf(text, sizeof text, "%" PRIu64, static_cast<std::uint64_t>(v));
      break;
    }
    case VkLimitType::F32: {
      float v;
      std::memcpy(&v, base + i * sizeof v, sizeof v);
      // Nine significant digits are enough to tell any two floats apart, and %g drops trailing
      // zeros: 0.4375 stays "0.4375" and 16 prints as "16".
      std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
      break;
    }
  }
  return text;
}

// Prints the bounds from the table, which are doubles even where the limit is an integer. %g
// leaves out a needless fraction, so 4096 prints as "4096", and 134217728, with nine digits, still
// prints whole.
std::string formatNumber(double v) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace

// Hands out the static table itself: the caller must not free it, and the pointer stays valid as
// long as the program runs. count is written without a test, so it may not be null.
const VulkanLimitTrait* VulkanLimitTraits(std::size_t* count) {
  *count = sizeof kLimits / sizeof kLimits[0];
  return kLimits;
}

// The names are the member names as spelled in the Vulkan header, and the match is exact and
// case-sensitive. An unknown name gives nullptr, which callers must expect.
const VulkanLimitTrait* VulkanLimitTraitFor(const char* name) {
  for (const VulkanLimitTrait& t : kLimits) {
    if (std::strcmp(t.name, name) == 0) return &t;
  }
  return nullptr;
}

// Array elements are joined by commas without spaces, as in "65535,65535,65535"; a single value
// stands alone. Both t and limits are only read.
std::string formatVulkanLimit(const VulkanLimitTrait& t, const VkPhysicalDeviceLimits& limits) {
  std::string out;
  for (std::size_t i = 0; i < t.count; ++i) {
    if (i > 0) out += ',';
    out += formatElement(t, limits, i);
  }
  return out;
}

// Puts the bound in words for display, for example ">= 128,128,64", "<= 256" or "has 1,4". A limit
// without a requirement gives an empty string. The text leaves out the feature the requirement may
// depend on, so a caller who wants that shown has to look at t.feature.
std::string describeVulkanRequirement(const VulkanLimitTrait& t) {
  std::string out;
  switch (t.require) {
    case VkRequire::None:
      return out;
    case VkRequire::Min:
    case VkRequire::Max:
      out = t.require == VkRequire::Min ? ">= " : "<= ";
      for (std::size_t i = 0; i < t.count; ++i) {
        if (i > 0) out += ',';
        out += formatNumber(t.value[i]);
      }
      return out;
    case VkRequire::Bits: {
      out = "has ";
      // The mask comes back from its double slot and is listed the way formatElement lists sample
      // counts, so requirement and reported value can be compared by eye.
      const auto bits = static_cast<std::uint32_t>(t.value[0]);
      bool first = true;
      for (std::uint32_t bit = 1; bit <= 64; bit <<= 1) {
        if ((bits & bit) == 0) continue;
        if (!first) out += ',';
        out += std::to_string(bit);
        first = false;
      }
      return out;
    }
    case VkRequire::Range:
      // Only the ends matter: the reported range has to start at or below the first value and end
      // at or above the second. For viewportBoundsRange this reads "<= -8192 / >= 8191".
      return "<= " + formatNumber(t.value[0]) + " / >= " + formatNumber(t.value[1]);
  }
  return out;
}

// True means the device misses the requirement. A limit without one, or one whose feature the
// device lacks, gives false, so false does not prove that a bound was compared. A value equal to
// its bound passes.
bool vulkanLimitBelowRequired(const VulkanLimitTrait& t, const VkPhysicalDeviceLimits& limits,
                              const VkPhysicalDeviceFeatures& features) {
  if (t.require == VkRequire::None) return false;
  // Offset 0 is a real feature, robustBufferAccess, so the absence of a condition is tested
  // against kNoFeature and not against zero.
  if (t.feature != kNoFeature) {
    VkBool32 on;
    std::memcpy(&on, reinterpret_cast<const unsigned char*>(&features) + t.feature, sizeof on);
    // With tessellationShader off, for instance, a maxTessellationPatchSize of 0 is not counted as
    // too low.
    if (on == VK_FALSE) return false;
  }
  switch (t.require) {
    case VkRequire::None:
      return false;
    case VkRequire::Min:
      // One short element is enough: a maxComputeWorkGroupSize of 128,128,32 fails because 32 < 64
      // in the third place.
      for (std::size_t i = 0; i < t.count; ++i) {
        if (elementOf(t, limits, i) < t.value[i]) return true;
      }
      return false;
    case VkRequire::Max:
      // The comparison is signed, which negative limits rely on: minTexelOffset -8 passes, while
      // -7 > -8 reports a shortfall.
      for (std::size_t i = 0; i < t.count; ++i) {
        if (elementOf(t, limits, i) > t.value[i]) return true;
      }
      return false;
    case VkRequire::Bits: {
      const auto need = static_cast<std::uint32_t>(t.value[0]);
      const auto have = static_cast<std::uint32_t>(elementOf(t, limits, 0));
      // Every needed bit must be present and extra ones do no harm. With need 5, a device mask of
      // 7 leaves 5 and passes; a mask of 1 leaves 1 and fails.
      return (have & need) != need;
    }
    case VkRequire::Range:
      // Reads elements 0 and 1 without looking at t.count, so a Range row must describe a
      // two-element member.
      return elementOf(t, limits, 0) > t.value[0] || elementOf(t, limits, 1) < t.value[1];
  }
  return false;
}

// ---- Features ----

namespace {

// The tag and the structure in offsetof must name the same set. vulkanFeatureValue picks the
// structure by the tag alone, so a mismatch would read some other member without any error.
#define KV_F10(m) {#m, VkFeatureSet::Core10, offsetof(VkPhysicalDeviceFeatures, m)}
#define KV_F11(m) {#m, VkFeatureSet::Core11, offsetof(VkPhysicalDeviceVulkan11Features, m)}
#define KV_F12(m) {#m, VkFeatureSet::Core12, offsetof(VkPhysicalDeviceVulkan12Features, m)}
#define KV_F13(m) {#m, VkFeatureSet::Core13, offsetof(VkPhysicalDeviceVulkan13Features, m)}

// Grouped by structure, core 1.0 first. Each row is a VkBool32 member; the sType and pNext fields
// that open the later structures are not listed, and offsetof already accounts for the space they
// take.
const VulkanFeatureTrait kFeatures[] = {
    KV_F10(robustBufferAccess), KV_F10(fullDrawIndexUint32), KV_F10(imageCubeArray),
    KV_F10(independentBlend), KV_F10(geometryShader), KV_F10(tessellationShader),
    KV_F10(sampleRateShading), KV_F10(dualSrcBlend), KV_F10(logicOp),
    KV_F10(multiDrawIndirect), KV_F10(drawIndirectFirstInstance), KV_F10(depthClamp),
    KV_F10(depthBiasClamp), KV_F10(fillModeNonSolid), KV_F10(depthBounds), KV_F10(wideLines),
    KV_F10(largePoints), KV_F10(alphaToOne), KV_F10(multiViewport), KV_F10(samplerAnisotropy),
    KV_F10(textureCompressionETC2), KV_F10(textureCompressionASTC_LDR),
    KV_F10(textureCompressionBC), KV_F10(occlusionQueryPrecise),
    KV_F10(pipelineStatisticsQuery), KV_F10(vertexPipelineStoresAndAtomics),
    KV_F10(fragmentStoresAndAtomics), KV_F10(shaderTessellationAndGeometryPointSize),
    KV_F10(shaderImageGatherExtended), KV_F10(shaderStorageImageExtendedFormats),
    KV_F10(shaderStorageImageMultisample), KV_F10(shaderStorageImageReadWithoutFormat),
    KV_F10(shaderStorageImageWriteWithoutFormat),
    KV_F10(shaderUniformBufferArrayDynamicIndexing),
    KV_F10(shaderSampledImageArrayDynamicIndexing),
    KV_F10(shaderStorageBufferArrayDynamicIndexing),
    KV_F10(shaderStorageImageArrayDynamicIndexing), KV_F10(shaderClipDistance),
    KV_F10(shaderCullDistance), KV_F10(shaderFloat64), KV_F10(shaderInt64), KV_F10(shaderInt16),
    KV_F10(shaderResourceResidency), KV_F10(shaderResourceMinLod), KV_F10(sparseBinding),
    KV_F10(sparseResidencyBuffer), KV_F10(sparseResidencyImage2D),
    KV_F10(sparseResidencyImage3D), KV_F10(sparseResidency2Samples),
    KV_F10(sparseResidency4Samples), KV_F10(sparseResidency8Samples),
    KV_F10(sparseResidency16Samples), KV_F10(sparseResidencyAliased),
    KV_F10(variableMultisampleRate), KV_F10(inheritedQueries),

    KV_F11(storageBuffer16BitAccess), KV_F11(uniformAndStorageBuffer16BitAccess),
    KV_F11(storagePushConstant16), KV_F11(storageInputOutput16), KV_F11(multiview),
    KV_F11(multiviewGeometryShader), KV_F11(multiviewTessellationShader),
    KV_F11(variablePointersStorageBuffer), KV_F11(variablePointers), KV_F11(protectedMemory),
    KV_F11(samplerYcbcrConversion), KV_F11(shaderDrawParameters),

    KV_F12(samplerMirrorClampToEdge), KV_F12(drawIndirectCount), KV_F12(storageBuffer8BitAccess),
    KV_F12(uniformAndStorageBuffer8BitAccess), KV_F12(storagePushConstant8),
    KV_F12(shaderBufferInt64Atomics), KV_F12(shaderSharedInt64Atomics), KV_F12(shaderFloat16),
    KV_F12(shaderInt8), KV_F12(descriptorIndexing),
    KV_F12(shaderInputAttachmentArrayDynamicIndexing),
    KV_F12(shaderUniformTexelBufferArrayDynamicIndexing),
    KV_F12(shaderStorageTexelBufferArrayDynamicIndexing),
    KV_F12(shaderUniformBufferArrayNonUniformIndexing),
    KV_F12(shaderSampledImageArrayNonUniformIndexing),
    KV_F12(shaderStorageBufferArrayNonUniformIndexing),
    KV_F12(shaderStorageImageArrayNonUniformIndexing),
    KV_F12(shaderInputAttachmentArrayNonUniformIndexing),
    KV_F12(shaderUniformTexelBufferArrayNonUniformIndexing),
    KV_F12(shaderStorageTexelBufferArrayNonUniformIndexing),
    KV_F12(descriptorBindingUniformBufferUpdateAfterBind),
    KV_F12(descriptorBindingSampledImageUpdateAfterBind),
    KV_F12(descriptorBindingStorageImageUpdateAfterBind),
    KV_F12(descriptorBindingStorageBufferUpdateAfterBind),
    KV_F12(descriptorBindingUniformTexelBufferUpdateAfterBind),
    KV_F12(descriptorBindingStorageTexelBufferUpdateAfterBind),
    KV_F12(descriptorBindingUpdateUnusedWhilePending), KV_F12(descriptorBindingPartiallyBound),
    KV_F12(descriptorBindingVariableDescriptorCount), KV_F12(runtimeDescriptorArray),
    KV_F12(samplerFilterMinmax), KV_F12(scalarBlockLayout), KV_F12(imagelessFramebuffer),
    KV_F12(uniformBufferStandardLayout), KV_F12(shaderSubgroupExtendedTypes),
    KV_F12(separateDepthStencilLayouts), KV_F12(hostQueryReset), KV_F12(timelineSemaphore),
    KV_F12(bufferDeviceAddress), KV_F12(bufferDeviceAddressCaptureReplay),
    KV_F12(bufferDeviceAddressMultiDevice), KV_F12(vulkanMemoryModel),
    KV_F12(vulkanMemoryModelDeviceScope), KV_F12(vulkanMemoryModelAvailabilityVisibilityChains),
    KV_F12(shaderOutputViewportIndex), KV_F12(shaderOutputLayer),
    KV_F12(subgroupBroadcastDynamicId),

    KV_F13(robustImageAccess), KV_F13(inlineUniformBlock),
    KV_F13(descriptorBindingInlineUniformBlockUpdateAfterBind),
    KV_F13(pipelineCreationCacheControl), KV_F13(privateData),
    KV_F13(shaderDemoteToHelperInvocation), KV_F13(shaderTerminateInvocation),
    KV_F13(subgroupSizeControl), KV_F13(computeFullSubgroups), KV_F13(synchronization2),
    KV_F13(textureCompressionASTC_HDR), KV_F13(shaderZeroInitializeWorkgroupMemory),
    KV_F13(dynamicRendering), KV_F13(shaderIntegerDotProduct), KV_F13(maintenance4),
};

#undef KV_F13
#undef KV_F12
#undef KV_F11
#undef KV_F10

}  // namespace

// The same contract as VulkanLimitTraits: static storage, a count that must not be null, and rows
// in table order.
const VulkanFeatureTrait* VulkanFeatureTraits(std::size_t* count) {
  *count = sizeof kFeatures / sizeof kFeatures[0];
  return kFeatures;
}

// Gives the name of the Vulkan structure that holds the set, as a literal; a value outside the
// four sets gives an empty string, not null.
const char* vulkanFeatureSetName(VkFeatureSet set) {
  switch (set) {
    case VkFeatureSet::Core10: return "VkPhysicalDeviceFeatures";
    case VkFeatureSet::Core11: return "VkPhysicalDeviceVulkan11Features";
    case VkFeatureSet::Core12: return "VkPhysicalDeviceVulkan12Features";
    case VkFeatureSet::Core13: return "VkPhysicalDeviceVulkan13Features";
  }
  return "";
}

// Three answers: 1 for supported, 0 for not supported, and -1 when the device was never asked for
// that structure. A 1.1 device gives -1 for timelineSemaphore, so testing the result as a plain
// boolean would take unknown for supported.
int vulkanFeatureValue(const VulkanFeatureTrait& t, const VulkanDeviceRecord& device) {
  const void* base = nullptr;
  switch (t.set) {
    case VkFeatureSet::Core10: base = &device.features; break;
    // The has flags decide, not the contents: a block that was not queried holds no answer from
    // the driver and must not be read as a row of unsupported features.
    case VkFeatureSet::Core11: base = device.hasFeatures11 ? &device.features11 : nullptr; break;
    case VkFeatureSet::Core12: base = device.hasFeatures12 ? &device.features12 : nullptr; break;
    case VkFeatureSet::Core13: base = device.hasFeatures13 ? &device.features13 : nullptr; break;
  }
  if (base == nullptr) return -1;
  VkBool32 v;
  std::memcpy(&v, static_cast<const unsigned char*>(base) + t.offset, sizeof v);
  return v != VK_FALSE ? 1 : 0;
}

// Counts limits, not elements: a maxComputeWorkGroupCount that is short in all three places adds
// one. Limits tied to a feature are judged by the device's own core feature flags, so features
// must be filled along with the properties.
std::size_t countVulkanLimitsBelowRequired(const VulkanDeviceRecord& device) {
  std::size_t n = 0;
  for (const VulkanLimitTrait& t : kLimits) {
    if (vulkanLimitBelowRequired(t, device.properties.limits, device.features)) ++n;
  }
  return n;
}

}  // namespace Karvexnm
