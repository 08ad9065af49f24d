// The maker's web server: one setting read by both programs.
//
// The environment variable ORVANTA_WEB_HOST names the server as "host" or
// "host:port" (a host name or IPv4 address, port 1 to 65535); anything else,
// or no value, gives the default "www.pelwick.example". Every address on the
// maker's server is built at run time from this host and a path.
#pragma once

#include <string>

namespace Karvexnm {

constexpr const char* kDefaultWebHost = "www.pelwick.example";
constexpr const char* kWebHostVariable = "ORVANTA_WEB_HOST";

// The host to use for a setting's value: the value when it is a plain host
// name or address with an optional numeric port, else the default. Nothing
// that could turn an address into a path, another scheme or extra shell
// arguments is accepted.
std::string webHostFromSetting(const char* value);

// The setting as this process sees it (reads the environment at each call).
std::string webHostSetting();

// The host name part of a validated setting ("127.0.0.1:8080" -> "127.0.0.1").
std::string webHostName(const std::string& host);
// The TCP port of a validated setting: the given port, else 80.
int webHostPort(const std::string& host);

// "http://<host><path>"; the path starts with "/".
std::string webAddress(const std::string& host, const char* path);

}  // namespace Karvexnm
