// The OpenGL probe on the real Wine/Mesa driver: what the context is, what the
// probe leaves behind and that the facade serves exactly what it read.
#include <windows.h>
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "karvex/Karvex.h"
#include "karvex/hardware_context.h"
#include "karvex/render_window.h"
#include "tests/support/win_process.h"

using Karvexnm::Karvex;

namespace {

// GL enums beyond OpenGL 1.1.
constexpr GLenum kContextFlags = 0x821E;
constexpr GLenum kContextProfileMask = 0x9126;
// This bit and the next have the same value but belong to different masks: this one to the context
// flags, the other to the profile mask.
constexpr GLint kContextFlagDebugBit = 0x2;
constexpr GLint kCompatibilityProfileBit = 0x2;
constexpr GLenum kLightModelColorControl = 0x81F8;
constexpr GLint kSeparateSpecularColor = 0x81FA;
constexpr GLenum kPointSizeMin = 0x8126;
constexpr GLenum kPointSizeMax = 0x8127;
constexpr GLenum kShadingLanguageVersion = 0x8B8C;
constexpr GLenum kMaxTessGenLevel = 0x8E7E;

bool ownWindowOfClass(const char* className) {
  return testsupport::findOwnWindowOfClass(className) != nullptr;
}

// Works on the one facade of the process, so every test has to leave it released for the next.
class OpenGlProbe : public ::testing::Test {
 protected:
  void TearDown() override {
    Karvex* k = Karvex::getInstance();
    // shutdown() refuses a facade that isn't initialised, for instance after a failed initialize;
    // releaseInstance() removes it then.
    if (!k->shutdown()) Karvex::releaseInstance();
  }
};

TEST_F(OpenGlProbe, LegacyContextForVersion2AndTheThrowAwayWindowIsGone) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  const Karvexnm::RenderWindow* rw = k->currentRenderWindow();
  ASSERT_NE(rw, nullptr);
  // A request for 2.0 takes the legacy way, so no attribute list is tried and the attempt count
  // stays 0.
  EXPECT_FALSE(rw->createdThroughAttributes());
  EXPECT_EQ(rw->contextAttemptsTried(), 0);
  ASSERT_NE(wglGetCurrentContext(), nullptr);
  // The multisample probe cleaned up after itself.
  WNDCLASSA wc;
  // Windows won't unregister a class that still has a window, so the class and the window are both
  // checked.
  EXPECT_FALSE(GetClassInfoA(GetModuleHandleA(nullptr), "_DummyRW", &wc));
  EXPECT_FALSE(ownWindowOfClass("_DummyRW"));
  // No GL error is handed on to the caller.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // The context on the hidden window has no multisampling.
  EXPECT_EQ(rw->queryCurrentSamples(), 0);
}

TEST_F(OpenGlProbe, AttributePathGivesADebugCompatibilityContext) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(4, 1));
  const Karvexnm::RenderWindow* rw = k->currentRenderWindow();
  ASSERT_TRUE(rw->createdThroughAttributes());
  // The first attempt, with the full list and the version asked for, must succeed without falling
  // back to another.
  EXPECT_EQ(rw->contextAttemptsTried(), 1);
  EXPECT_EQ(rw->contextAttempt().list, Karvexnm::ContextAttribList::Full);
  EXPECT_EQ(rw->contextAttempt().major, 4);
  EXPECT_EQ(rw->contextAttempt().minor, 1);
  // The full attribute list asks for a debug context of the compatibility profile.
  GLint flags = 0, profile = 0;
  glGetIntegerv(kContextFlags, &flags);
  glGetIntegerv(kContextProfileMask, &profile);
  EXPECT_NE(flags & kContextFlagDebugBit, 0);
  EXPECT_NE(profile & kCompatibilityProfileBit, 0);
  // The driver may give a newer version than requested, so this is a lower limit: 4.1 counts as 41
  // and 4.5 as 45.
  EXPECT_GE(k->getGlMajor() * 10 + k->getGlMinor(), 41);
}

// Names of a space-separated extension string, sorted.
std::vector<std::string> names(const char* list) {
  // A null list gives an empty vector, and repeated or trailing spaces give no empty names. The
  // sorting lets callers compare lists whatever order the driver uses.
  std::vector<std::string> out;
  std::istringstream in(list ? list : "");
  for (std::string name; in >> name;) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(OpenGlProbe, FacadeServesWhatTheContextReports) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  // The test asks the driver itself through the context that initialize left current, and compares
  // the characters, not the pointers.
  EXPECT_STREQ(k->getGlVendor(), reinterpret_cast<const char*>(glGetString(GL_VENDOR)));
  EXPECT_STREQ(k->getGlRenderer(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  EXPECT_STREQ(k->getGlVersionText(), reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  EXPECT_STREQ(k->getGlslVersionText(),
               reinterpret_cast<const char*>(glGetString(kShadingLanguageVersion)));

  // GL names first, then the WGL names of both WGL strings, each once.
  std::vector<std::string> gl, wgl;
  // The facade has one index range for both kinds: with 10 GL and 2 WGL names, 0 to 9 go to gl and
  // 10 to 11 to wgl.
  for (int i = 0; i < k->getExtensionCount(); ++i) {
    (i < k->getGlExtensionCount() ? gl : wgl).push_back(k->getExtensionName(i));
  }
  EXPECT_EQ(k->getGlExtensionCount() + k->getWglExtensionCount(), k->getExtensionCount());
  EXPECT_EQ(k->getExtensionName(k->getExtensionCount()), nullptr);
  // Duplicates survive the sorting, so a name the facade lists twice would make the comparison
  // below fail.
  std::sort(gl.begin(), gl.end());
  std::sort(wgl.begin(), wgl.end());
  // Wine's GL string also names two WGL extensions, for programs of old.
  std::vector<std::string> driverGl;
  for (const std::string& n : names(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)))) {
    // With start position 0, rfind can match only at the beginning, which makes it a prefix test
    // that drops the "WGL_" names.
    if (n.rfind("GL_", 0) == 0) driverGl.push_back(n);
  }
  EXPECT_EQ(gl, driverGl);
  using WglExtensionsArb = const char*(WINAPI*)(HDC);
  using WglExtensionsExt = const char*(WINAPI*)();
  // wglGetProcAddress works only with a current context. The cast by way of void* changes the
  // function type without a compiler warning about mismatched signatures.
  const auto arb = reinterpret_cast<WglExtensionsArb>(
      reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringARB")));
  const auto ext = reinterpret_cast<WglExtensionsExt>(
      reinterpret_cast<void*>(wglGetProcAddress("wglGetExtensionsStringEXT")));
  ASSERT_NE(arb, nullptr);
  std::vector<std::string> driverWgl = names(arb(wglGetCurrentDC()));
  // The EXT string is optional; without it the ARB names alone are the expected list.
  if (ext != nullptr) {
    for (const std::string& n : names(ext())) driverWgl.push_back(n);
    std::sort(driverWgl.begin(), driverWgl.end());
    // std::unique removes only neighbouring duplicates, so the joined list has to be sorted first.
    // A name in both strings then stays once.
    driverWgl.erase(std::unique(driverWgl.begin(), driverWgl.end()), driverWgl.end());
  }
  EXPECT_FALSE(driverWgl.empty());
  EXPECT_EQ(wgl, driverWgl);

  // Flags that follow one extension of the list, and flags never set.
  auto listed = [&](const char* name) { return std::binary_search(gl.begin(), gl.end(), name); };
  // These three hold on any driver, because flag and list are compared with each other; both may
  // be false.
  EXPECT_EQ(k->hasFeature(41), listed("GL_ARB_tessellation_shader"));
  EXPECT_EQ(k->hasFeature(37), listed("GL_ARB_gpu_shader5"));
  EXPECT_EQ(k->hasFeature(39), listed("GL_ATI_texture_compression_3dc"));
  EXPECT_TRUE(k->hasFeature(41)) << "llvmpipe has tessellation shaders";
  for (int never : {0, 1, 4, 12, 16, 34, 35, 40}) EXPECT_FALSE(k->hasFeature(never)) << never;
  EXPECT_FALSE(k->hasFeature(Karvexnm::kFeatureFlagCount));

  // Strictly rising sample counts also rule out two modes with the same count.
  for (int i = 1; i < k->getMsaaModeCount(); ++i) {
    EXPECT_GT(k->getMsaaModeSamples(i), k->getMsaaModeSamples(i - 1));
  }
  if (k->getMsaaModeCount() > 0) {
    EXPECT_EQ(k->getMaxMsaaSamples(), k->getMsaaModeSamples(k->getMsaaModeCount() - 1));
    // A request of -1 picks the mode with the most samples, which is the last entry of the rising
    // list.
    EXPECT_EQ(k->currentRenderWindow()->findMsaaFormat(-1),
              k->hardware()->gl.msaaModes.back().pixelFormat);
  }
  // A request for 1048576 samples is above what the list offers and gives 0, not the highest mode.
  EXPECT_EQ(k->currentRenderWindow()->findMsaaFormat(1 << 20), 0);

  // Limits: a few read back directly.
  GLint size = 0, lights = 0, tessLevel = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  // A driver that didn't know this enum would leave the variable at 0, which is why the value is
  // checked for being positive before the comparison.
  glGetIntegerv(kMaxTessGenLevel, &tessLevel);
  EXPECT_EQ(k->getMaxTextureSize(), size);
  EXPECT_EQ(k->getMaxLights(), lights);
  EXPECT_GT(tessLevel, 0);
  EXPECT_EQ(k->getMaxTessGenLevel(), tessLevel);
  EXPECT_EQ(k->hasArrayAndBufferTextures(), k->hasFeature(30) && k->hasFeature(31));
}

TEST_F(OpenGlProbe, LeavesTheLightModelAndPointRangeItSets) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  // The settings checked below depend on this extension, so without it the test stops here.
  ASSERT_TRUE(k->hasFeature(3)) << "Mesa exposes GL_EXT_separate_specular_color";
  GLint colorControl = 0;
  GLboolean twoSide = GL_FALSE;
  glGetIntegerv(kLightModelColorControl, &colorControl);
  glGetBooleanv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide);
  // GL itself starts with a single colour and one-sided lighting, so these two values can only
  // come from the probe.
  EXPECT_EQ(colorControl, kSeparateSpecularColor);
  EXPECT_EQ(twoSide, GL_TRUE);
  ASSERT_TRUE(k->hasFeature(24)) << "Mesa exposes GL_ARB_point_sprite";
  GLfloat minSize = 0.0f, maxSize = 0.0f;
  glGetFloatv(kPointSizeMin, &minSize);
  glGetFloatv(kPointSizeMax, &maxSize);
  // GL's initial minimum is 0, so a value of 1 shows that the probe has set the range.
  EXPECT_EQ(minSize, 1.0f);
  EXPECT_EQ(maxSize, k->getMaxPointSize());
  EXPECT_GT(k->getMaxPointSize(), 1.0f);
}

TEST_F(OpenGlProbe, NvidiaMemoryQueriesGiveNothingOnMesa) {
  Karvex* k = Karvex::getInstance();
  ASSERT_TRUE(k->initialize(2, 0));
  EXPECT_FALSE(k->hasNvxGpuMemoryInfo());
  EXPECT_EQ(k->getNvxDedicatedVideoMemoryKB(), 0);
  EXPECT_EQ(k->getNvxTotalAvailableMemoryKB(), 0);
  EXPECT_EQ(k->getNvxCurrentAvailableVideoMemoryKB(), 0);
  EXPECT_EQ(k->getNvxEvictionCount(), 0);
  EXPECT_EQ(k->getNvxEvictedMemoryKB(), 0);
  // A driver without this extension answers its enums with GL_INVALID_ENUM, so the getters must
  // not leave such an error behind.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A render window of its own that asks for multisampling gets a multisample
// pixel format from the probe's list.
TEST(OpenGlProbeWindow, MultisampleRequestUsesAModeFromTheList) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc;
  ZeroMemory(&wc, sizeof wc);
  // With CS_OWNDC the window keeps one device context for life, so the pixel format and the GL
  // context stay with the same one.
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = "OpenGlProbeMsaaTest";
  ASSERT_TRUE(RegisterClassA(&wc));
  HWND window = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                instance, nullptr);
  ASSERT_NE(window, nullptr);
  {
    // The block ends the render window's life before its window is destroyed.
    Karvexnm::RenderWindow rw(99);
    ASSERT_TRUE(rw.create(window, 32, 24, 8, 2, 2, 0));
    const auto& modes = rw.hardware().gl.msaaModes;
    ASSERT_FALSE(modes.empty()) << "llvmpipe offers multisample formats";
    HDC dc = static_cast<HDC>(rw.hardware().pixelFormat.deviceContext);
    // A window's pixel format can be set only once, so the multisample format has to be chosen
    // before the context is made.
    EXPECT_EQ(GetPixelFormat(dc), rw.findMsaaFormat(2));
    // Compared with the first mode and not with 2, since a driver's smallest mode may have more
    // samples: if the list starts at 4, a request for 2 gives 4.
    EXPECT_EQ(rw.queryCurrentSamples(), modes.front().samples);
    EXPECT_TRUE(rw.hardware().pixelFormat.contextReady);
    // Released by hand while rw still exists, so that its cleared fields can be checked.
    rw.releaseContext();
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(rw.hardware().pixelFormat.deviceContext, nullptr);
  }
  // The window goes first, because its class can't be unregistered while it exists.
  DestroyWindow(window);
  UnregisterClassA(wc.lpszClassName, instance);
}

}  // namespace
