// Addresses the capabilities viewer opens in the browser: pages on the
// maker's web server (through its redirect page) and the vendors' pages of
// the compute APIs.
//
// The maker's server host is the setting both programs share
// (karvex/web_host.h: ORVANTA_WEB_HOST, "host" or "host:port", default
// "www.pelwick.example").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "karvex/web_host.h"

constexpr const char* kMakerSiteName = "Pelwick";
constexpr const char* kDefaultMakerHost = Karvexnm::kDefaultWebHost;
constexpr const char* kMakerHostVariable = Karvexnm::kWebHostVariable;

// Redirect ids of the compute pages' maker buttons.
constexpr std::int32_t kCudaRedirectId = 23;
constexpr std::int32_t kOpenClRedirectId = 24;

// The host for a setting's value: the value when it is a plain host name or
// address with an optional numeric port, else the default.
std::string MakerHostFromSetting(const char* value);
// "http://<host>/redirect.php?id=<id>".
std::string MakerRedirectAddress(const std::string& host, std::int32_t redirectId);

// The vendors' pages, with a query naming the program.
const char* CudaHomeAddress();
const char* KhronosOpenClAddress();

// "<api> @ Pelwick" (caption of the maker button of a compute page).
void FormatMakerLinkCaption(char* out, std::size_t size, const char* api);
