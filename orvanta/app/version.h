// Program name and version shown in titles, logs and reports.
#pragma once

constexpr const char* kProgramName = "Orvanta";
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 9;
constexpr int kVersionPatch = 3;
