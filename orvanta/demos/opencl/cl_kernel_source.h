// Kernel files of the OpenCL demos ("media/particles.cl", ...), read whole
// with bounds.
#pragma once

#include <cstddef>
#include <string>

// Largest kernel file read.
constexpr std::size_t kMaxKernelFileBytes = 1u << 20;

// Reads the file as bytes into text (terminated at the bytes read). False,
// and text empty, when the file is "missing": it cannot be opened, its size
// cannot be told, it is empty or larger than kMaxKernelFileBytes, or it
// cannot be read whole.
bool ReadKernelFile(const char* path, std::string& text);
