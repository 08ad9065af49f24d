// Texts of the validation record as they travel in a query: the filter of the
// record's texts, the e-mail check and the form of a hardware address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Longest text the filter and the e-mail check look at.
constexpr std::size_t kUrlFilterLimit = 127;
// Longest filtered text: every examined character a space (3 characters).
constexpr std::size_t kUrlFilterMaxOutput = 3 * kUrlFilterLimit;

// An empty or null text becomes "NULL"; otherwise each of the first `limit`
// characters: a space becomes "%20"; letters a-z and A-Z, digits and "@",
// "/", "." and "-" are kept; every other character is dropped.
std::string UrlFilter(const char* text, std::size_t limit = kUrlFilterLimit);

// False for a null or empty text, for a text without "@", and for one whose
// first 127 characters hold anything but letters, digits, "@", "." and "-".
bool IsValidEmail(const char* text);

// Each byte as two upper-case hexadecimal digits, separated by "-"
// ("00-1A-2B-3C-4D-5E" for six bytes); an empty address gives the text of
// a missing one, "00-00-00-00-00-00".
std::string FormatMacAddress(const std::uint8_t* bytes, std::size_t length);
constexpr const char* kNoMacAddressText = "00-00-00-00-00-00";
