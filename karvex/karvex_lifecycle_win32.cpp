// Facade lifecycle: the singleton, initialisation in its fixed order and shutdown.
#include <windows.h>

#include <cstring>
#include <vector>

#include "karvex/Karvex.h"
#include "karvex/karvex_error.h"
#include "karvex/library_state.h"

namespace Karvexnm {

namespace {

const char kHiddenWindowClass[] = "mvDummyRW";

HWND createHiddenWindow(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc;
  ZeroMemory(&wc, sizeof wc);
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = kHiddenWindowClass;
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  HWND window = CreateWindowExA(0, kHiddenWindowClass, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                x, y, width, height, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) UnregisterClassA(kHiddenWindowClass, instance);
  return window;
}

// Destroys the windows, then the class (which fails, harmlessly, while
// another window of it still exists).
void destroyHiddenWindows(const std::vector<void*>& windows) {
  for (void* window : windows) {
    if (window != nullptr) DestroyWindow(static_cast<HWND>(window));
  }
  UnregisterClassA(kHiddenWindowClass, GetModuleHandleA(nullptr));
}

}  // namespace

LibraryState& libraryState() {
  static LibraryState state;
  return state;
}

Karvex::Karvex() {
  LibraryState& st = libraryState();
  st.renderWindows.emplace_back(new RenderWindow(st.nextInstanceNumber++));
  st.current = st.renderWindows.back().get();
}

Karvex::~Karvex() = default;

Karvex* Karvex::getInstance() {
  LibraryState& st = libraryState();
  if (st.facade == nullptr) st.facade = new Karvex();
  return st.facade;
}

void Karvex::releaseInstance() {
  LibraryState& st = libraryState();
  delete st.facade;
  st.facade = nullptr;
}

bool Karvex::isInitialized() const { return libraryState().initialized; }

std::int32_t Karvex::getLastError(const char** text) { return lastKarvexError(text); }

void Karvex::setNvidiaGddr5Named(bool named) { libraryState().nvidiaGddr5Named = named; }

RenderWindow* Karvex::currentRenderWindow() { return libraryState().current; }

GlContextFacts Karvex::getGlContextFacts() {
  GlContextFacts f;
  const RenderWindow* rw = libraryState().current;
  if (rw == nullptr) return f;
  f.known = true;
  f.requestedMajor = rw->requestedMajor();
  f.requestedMinor = rw->requestedMinor();
  f.createdThroughAttributes = rw->createdThroughAttributes();
  f.contextAttemptsTried = rw->contextAttemptsTried();
  if (f.createdThroughAttributes) {
    describeContextAttempt(rw->contextAttempt(), f.contextAttempt, sizeof f.contextAttempt);
  }
  f.currentSamples = rw->queryCurrentSamples();
  f.timings = rw->timings();
  return f;
}

HardwareContext* Karvex::hardware() {
  RenderWindow* rw = libraryState().current;
  return rw != nullptr ? &rw->hardware() : nullptr;
}

bool Karvex::initialize(std::int32_t glMajor, std::int32_t glMinor) {
  return initialize(2, 2, 2, 2, glMajor, glMinor);
}

bool Karvex::initialize(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        std::int32_t glMajor, std::int32_t glMinor) {
  LibraryState& st = libraryState();
  if (st.initialized) return true;
  RenderWindow* rw = st.current;
  if (rw == nullptr) {
    recordKarvexError(kKarvexErrorNoRenderWindow, "the library has no render window");
    return false;
  }
  // A second call after a run that found no primary display device must not
  // enumerate the vendor libraries again. The mark belongs to the window: the
  // window of a facade created after releaseInstance has not been probed.
  if (rw->detectionComplete()) return true;

  clearKarvexError();
  HWND window = createHiddenWindow(x, y, width, height);
  if (window == nullptr) {
    recordKarvexError(kKarvexErrorNoHiddenWindow, "the hidden window could not be created (error %lu)",
                      static_cast<unsigned long>(GetLastError()));
    return false;
  }
  rw->setHiddenWindow(window);
  rw->hardware().nvapi.gddr5Named = st.nvidiaGddr5Named;

  if (!rw->create(window, 32, 24, 8, 0, glMajor, glMinor)) {
    rw->releaseContext();
    rw->hardware().releaseAll();
    rw->setHiddenWindow(nullptr);
    destroyHiddenWindows({window});
    return false;
  }
  HardwareContext& hw = rw->hardware();
  hw.pixelFormat.deviceContextOwnedByWindow = true;
  st.maxMsaaSamples = rw->getMaxSamples();
  st.vista = std::strstr(hw.system.osDescription, "Vista") != nullptr;
  readPhysXRegistry(st.physXVersion, st.physXOnGpu);
  rw->markDetectionComplete();
  if (!hw.primaryDevice.found) {
    recordKarvexError(kKarvexErrorNoDisplayAdapter, "no display adapter found");
    return true;
  }
  st.initialized = true;
  buildAdapterSummary(hw, st.summary);
  return true;
}

bool Karvex::shutdown() {
  LibraryState& st = libraryState();
  if (!st.initialized) return false;
  // Every render window's hidden window (an earlier facade's window that found
  // no primary display device has one too), destroyed once its context is gone.
  std::vector<void*> hiddenWindows;
  for (const auto& rw : st.renderWindows) hiddenWindows.push_back(rw->hiddenWindow());
  // Destroying a render window releases its contexts, vendor libraries and records.
  st.renderWindows.clear();
  st.current = nullptr;
  destroyHiddenWindows(hiddenWindows);
  st.summary = AdapterSummary{};
  st.initialized = false;
  releaseInstance();
  return true;
}

bool Karvex::sortGpusByBusId() {
  HardwareContext* hw = hardware();
  return hw != nullptr && hw->gpus.sortByBusId();
}

}  // namespace Karvexnm
