// Texts of the Tools page: the shader check and what "Submit" sends.
#pragma once

#include <string>

enum class ShaderKind { kVertex, kPixel };

// How a check ended: the file did not load, the shader did not build, or it
// built (compile and link status; the driver's warnings do not count).
enum class ShaderCheckOutcome { kLoadingError, kBuildError, kOk };

struct ShaderCheckMessage {
  bool error;        // an error box, else an info box
  std::string text;  // the box's text
};

// "Vertex Shader Loading Error:\n\r<detail>", "Vertex Shader Error:\n\r<log>",
// "Vertex Shader is ok." (and the same for "Pixel Shader").
ShaderCheckMessage ShaderCheckResultMessage(ShaderKind kind, ShaderCheckOutcome outcome,
                                            const std::string& detail);

// The open-file dialog: filter name, title.
const char* ShaderFileFilterName(ShaderKind kind);
const char* ShaderFileDialogTitle(ShaderKind kind);

// The note of the "Validation" box saying what "Submit" sends, in the order
// of the validation record.
constexpr const char* kSubmissionDataNote =
    "Submit sends: GPU and driver identifiers, OpenGL/OpenCL limits, CPU name and clock, BIOS "
    "and Windows versions, the fields above, and a one-way code of the network adapter "
    "(never its address).";
