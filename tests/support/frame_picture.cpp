/*
 * Dumps an RGBA frame as a binary PPM, giving up silently when there is nothing to write or no
 * file can be opened.
 */
#include "tests/support/frame_picture.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {

void saveFramePicture(const char* folderVariable, const char* name, const unsigned char* rgba,
                      int width, int height) {
  const char* dir = std::getenv(folderVariable);
  if (!dir || !dir[0] || !rgba || width <= 0 || height <= 0) return;
  const std::string path = std::string(dir) + "\\" + name + ".ppm";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6\n%d %d\n255\n", width, height);
  // The last row in memory is the picture's top row; the alpha byte of each pixel is left out.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) std::fwrite(rgba + 4 * (y * width + x), 1, 3, f);
  }
  std::fclose(f);
}

}  // namespace testsupport
