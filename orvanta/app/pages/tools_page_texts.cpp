#include "orvanta/app/pages/tools_page_texts.h"

ShaderCheckMessage ShaderCheckResultMessage(ShaderKind kind, ShaderCheckOutcome outcome,
                                            const std::string& detail) {
  const std::string stage = kind == ShaderKind::kVertex ? "Vertex Shader" : "Pixel Shader";
  switch (outcome) {
    case ShaderCheckOutcome::kLoadingError:
      return {true, stage + " Loading Error:\n\r" + detail};
    case ShaderCheckOutcome::kBuildError:
      return {true, stage + " Error:\n\r" + detail};
    case ShaderCheckOutcome::kOk:
    default:
      return {false, stage + " is ok."};
  }
}

const char* ShaderFileFilterName(ShaderKind kind) {
  return kind == ShaderKind::kVertex ? "Vertex Shader / Vertex Program - GLSL Files"
                                     : "Pixel Shader / Fragment Program - GLSL Files";
}

const char* ShaderFileDialogTitle(ShaderKind kind) {
  return kind == ShaderKind::kVertex ? "Load Vertex Shader File" : "Load Pixel Shader File";
}
