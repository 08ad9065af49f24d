// The NVIDIA OpenGL threading setting: where the display driver's key is
// found (the video device map names it) and how its value reads.
#pragma once

#include <cstddef>
#include <string>

#include "orvanta/app/report/report_snapshot.h"

// Bytes of the device map's value that are looked at.
constexpr std::size_t kVideoDeviceValueBytes = 512;
// Longest key name taken from between the braces.
constexpr std::size_t kVideoKeyGuidMaxChars = 255;

// The text between the first "{" and the next "}" after it in the first
// `length` bytes of a registry value (which need not be terminated; a zero
// byte ends the text). False when either brace is missing, the "}" comes
// only before the "{", the text is empty or longer than kVideoKeyGuidMaxChars.
bool VideoKeyGuid(const char* value, std::size_t length, std::string* guid);

// "SYSTEM\<controlSet>\Control\Video\{<guid>}\0000".
std::string NvDriverKeyPath(const std::string& guid, const char* controlSet);
// The control sets looked in, in order: "ControlSet001", then the current
// one ("CurrentControlSet": the set the device map names, and the only one
// some systems, Wine among them, have).
extern const char* const kNvDriverControlSets[2];

// Reads the setting from the local machine's registry (Windows only).
ReportThreadControl ReadNvThreadControl();
