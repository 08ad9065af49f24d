// Rules for the display driver's registry data: where the keys are and how
// the HardwareInformation texts (often UTF-16 binary data) are read back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Karvexnm {

// Registry value types, as the registry reports them.
constexpr std::uint32_t kRegistryString = 1;  // REG_SZ
constexpr std::uint32_t kRegistryBinary = 3;  // REG_BINARY

// Bytes of a value that are looked at (the rest of a longer value is ignored).
constexpr std::size_t kRegistryTextBytes = 256;

// The HardwareInformation text rule: the first 255 bytes of the value are
// copied with every zero byte dropped, so a UTF-16 text becomes its narrow
// form and a narrow text stays the same. Also bounded by outSize.
void narrowRegistryText(char* out, std::size_t outSize, const std::uint8_t* data,
                        std::size_t length);

// The rule as a GPU record applies it: REG_BINARY data is narrowed, a REG_SZ
// text is copied unchanged up to its end (at most 255 characters), any other
// type is ignored. Returns whether out was written.
bool recordRegistryText(char* out, std::size_t outSize, std::uint32_t type,
                        const std::uint8_t* data, std::size_t length);

// The display adapter class keys under HKEY_LOCAL_MACHINE: index 0 gives
// "SYSTEM\ControlSet001\Control\Class\{4D36E968-E325-11CE-BFC1-08002BE10318}\0000".
void displayClassKeyPath(char* out, std::size_t outSize, std::int32_t index);

// The driver key path under HKEY_LOCAL_MACHINE from a display device's
// registry-key text ("\Registry\Machine\System\..."): the part that starts at
// "System". False when the text has no "System".
bool adapterKeyPathFromDeviceKey(const char* deviceKey, char* out, std::size_t outSize);

// The driver key path from the device map's "\Device\Video0" value: the text
// between the first "{" and the next "}" (at most 255 characters) in
// "SYSTEM\ControlSet001\Control\Video\{%s}\0000". False without both braces.
bool adapterKeyPathFromDeviceMap(const char* videoValue, char* out, std::size_t outSize);

}  // namespace Karvexnm
