// Pictures compiled into the program (made by tools/media/generate_media.py),
// decoded by the engine from memory.
#pragma once

#include <cstddef>

extern const unsigned char kFurBackgroundJpeg[];
extern const std::size_t kFurBackgroundJpegSize;
extern const unsigned char kLogoJpeg[];
extern const std::size_t kLogoJpegSize;
extern const unsigned char kTorusColourJpeg[];  // progressive JPEG
extern const std::size_t kTorusColourJpegSize;
