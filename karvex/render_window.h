// The hidden render window of the library: creates the probing OpenGL context
// and owns the HardwareContext.
#pragma once

#include <cstdint>
#include <memory>

#include "karvex/hardware_context.h"
#include "karvex/opengl_context_attempts.h"
#include "karvex/opengl_context_facts.h"

namespace Karvexnm {

class RenderWindow {
 public:
  explicit RenderWindow(std::int32_t instanceNumber);
  virtual ~RenderWindow();
  RenderWindow(const RenderWindow&) = delete;
  RenderWindow& operator=(const RenderWindow&) = delete;

  // Runs hardware detection, stores the request and creates the context.
  bool create(void* window, std::int32_t colourBits, std::int32_t depthBits,
              std::int32_t stencilBits, std::int32_t samples, std::int32_t glMajor,
              std::int32_t glMinor);
  bool createContext();
  void releaseContext();

  std::int32_t getMaxSamples() const;
  std::int32_t findMsaaFormat(std::int32_t samples) const;
  std::int32_t queryCurrentSamples() const;

  HardwareContext& hardware() { return *hardware_; }
  const HardwareContext& hardware() const { return *hardware_; }
  std::int32_t instanceNumber() const { return instanceNumber_; }
  std::int32_t requestedMajor() const { return glMajor_; }
  std::int32_t requestedMinor() const { return glMinor_; }
  bool createdThroughAttributes() const { return attributePath_; }
  // The attempt that made the context on the attribute path (see
  // createdThroughAttributes) and how many attempts were made.
  const ContextAttempt& contextAttempt() const { return contextAttempt_; }
  std::int32_t contextAttemptsTried() const { return contextAttemptsTried_; }
  const ProbeTimings& timings() const { return timings_; }

  // The facade's initialisation ran its detection and probe on this window
  // (a window of a later facade starts without, whatever an earlier one did).
  bool detectionComplete() const { return detectionComplete_; }
  void markDetectionComplete() { detectionComplete_ = true; }
  // The hidden "mvDummyRW" window the context was made on (HWND); the facade
  // destroys it at shutdown.
  void* hiddenWindow() const { return hiddenWindow_; }
  void setHiddenWindow(void* window) { hiddenWindow_ = window; }

 private:
  std::int32_t instanceNumber_;
  std::unique_ptr<HardwareContext> hardware_;
  std::int32_t glMajor_ = 2;
  std::int32_t glMinor_ = 0;
  bool attributePath_ = false;
  ContextAttempt contextAttempt_;
  std::int32_t contextAttemptsTried_ = 0;
  ProbeTimings timings_;
  bool detectionComplete_ = false;
  void* hiddenWindow_ = nullptr;
};

}  // namespace Karvexnm
