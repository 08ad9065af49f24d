// The machine identifier of the validation record: the first network
// adapter's hardware address is never sent; a one-way digest of it stands in
// its place, in the same form ("XX-XX-..." with as many bytes as the
// address), so that the server still sees "the same machine" from one
// submission to the next and learns nothing about the address itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// SHA-256 (FIPS 180-4) of a byte string.
std::array<std::uint8_t, 32> Sha256(const std::uint8_t* bytes, std::size_t length);
std::string Sha256Hex(const std::string& bytes);  // lower-case, 64 digits

// The text sent in place of the address: SHA-256 over the salt, the
// program's label and the address bytes, its first `length` bytes (at most
// 32) written as FormatMacAddress writes an address. No address (null or
// length 0) gives kNoMacAddressText, which discloses nothing either.
// The salt is a value of this machine that never leaves it (Windows'
// machine GUID), so the digest cannot be turned back into the address by
// trying every address of an adapter maker.
std::string MachineIdentifierText(const std::uint8_t* address, std::size_t length,
                                  const std::string& salt);
