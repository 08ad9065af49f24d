// Pictures of demo frames for a person to look at.
#pragma once

namespace testsupport {

// Writes a frame read back from OpenGL (RGBA, bottom row first) as a PPM
// (top row first) named "<name>.ppm" into the folder the environment
// variable folderVariable names (a Windows path). Nothing when the variable
// is unset or empty, the frame is empty or the file cannot be made.
void saveFramePicture(const char* folderVariable, const char* name, const unsigned char* rgba,
                      int width, int height);

}  // namespace testsupport
