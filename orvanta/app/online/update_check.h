// The update check: its request, the reading of the server's version and
// the texts of the "Check For Update" dialog (140).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct ServerVersion {
  std::int32_t major, minor, patch;
};

// The request for the newest version ("GET /orvanta/orvanta_version.php"),
// with "Host:" (the server setting as given, port included), "User-Agent:",
// "Referer:" and "Connection: close" (the server ends the connection after
// its answer instead of keeping it open), each line ended by CR LF, then
// the empty line.
std::string UpdateCheckRequest(const std::string& host, const char* buildDate,
                               const char* buildTime);

// Reads "[major.minor.patch]" from the first "[" of the text: true only for
// three non-negative decimal numbers separated by "." and closed by "]".
bool ParseServerVersion(const char* received, std::size_t length, ServerVersion* out);

// 1 when the version is newer than the program's own (major, minor, patch
// compared in that order), else 0.
std::int32_t CompareWithOwnVersion(const ServerVersion& version);

// The whole check's result from the body of the server's 2xx answer: -1
// for nothing received, no "[" or no well-formed version; else
// CompareWithOwnVersion.
std::int32_t UpdateCheckResult(const char* received, std::size_t length, ServerVersion* version);

// Text 1082 of dialog 140 for a check's result.
std::string UpdateDialogText(std::int32_t result, const ServerVersion& version,
                             const std::string& host);
// Title of dialog 140.
std::string UpdateDialogTitle();
// The message when the program is up to date (result 0).
constexpr const char* kLatestVersionText = "You have the latest version of Orvanta. Good!";
constexpr const char* kCheckingCaption = "Checking...";
constexpr const char* kCheckForUpdatesCaption = "Check For Updates...";
