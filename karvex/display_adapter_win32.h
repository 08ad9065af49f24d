// The registry procedures behind HardwareContext::readPrimaryDriverData and
// readGpuDriverData (Windows only; display_adapter_win32.cpp). They are
// separate so the Windows tests can run each one whatever the Windows
// version.
#pragma once

#include <windows.h>

#include <cstdint>

#include "karvex/display_adapter.h"
#include "karvex/gpu_record.h"

namespace Karvexnm {

// The first display device flagged as the primary one; false when none is.
bool findPrimaryDisplayAdapter(DISPLAY_DEVICEA& dd);

// The driver key of the first primary display adapter, under
// HKEY_LOCAL_MACHINE; false when there is no primary adapter or its key text
// has no "System". sawPrimary tells whether a primary adapter was listed.
bool primaryAdapterKeyPath(char* out, std::size_t outSize, bool& sawPrimary);

// Windows 2000 and XP: the adapter key (adapterKeyPath, or when null the one
// found from the display devices and the device map) for the device
// description, Catalyst, HardwareInformation and memory values; the first of
// the five display class keys whose matching-device identifier fits the
// device for the driver version, description and date.
bool readDriverDataBeforeVista(const PrimaryDisplayDevice& device, DriverStrings& driver,
                               const char* adapterKeyPath = nullptr);

// Windows Vista and later: every value from the adapter key (adapterKeyPath,
// or when null the one found from the display devices); when that key is
// missing, from the first of four display class keys that fits the device.
// Catalyst values are read only for an ATI/AMD main adapter.
bool readDriverDataVista(const PrimaryDisplayDevice& device, std::int32_t mainVendorKind,
                         DriverStrings& driver, const char* adapterKeyPath = nullptr);

// The driver strings of one GPU record from the first display device whose
// driver key's matching-device identifier has the record's vendor and device.
bool readGpuDriverDataFromRegistry(GpuRecord& record);

}  // namespace Karvexnm
