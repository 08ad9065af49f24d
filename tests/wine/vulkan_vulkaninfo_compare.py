#!/usr/bin/env python3
"""karvexinfo's Vulkan lines against the native vulkaninfo --json of the same
device (its Vulkan profile file). Exit 0 when they agree, 1 with every
difference printed otherwise.

    vulkan_vulkaninfo_compare.py KARVEXINFO_OUTPUT VULKANINFO_JSON
"""
import json
import sys

# What Wine's winevulkan gives a Windows program instead of the host's
# extensions: the POSIX handle and DRM ones are hidden, their Win32 twins shown.
WINE_HIDES = {
    "VK_KHR_external_memory_fd", "VK_KHR_external_semaphore_fd", "VK_KHR_external_fence_fd",
    "VK_EXT_external_memory_dma_buf", "VK_EXT_image_drm_format_modifier",
    "VK_EXT_physical_device_drm", "VK_EXT_queue_family_foreign",
}
WINE_ADDS = {
    "VK_KHR_external_memory_win32", "VK_KHR_external_semaphore_win32",
    "VK_KHR_external_fence_win32", "VK_KHR_win32_keyed_mutex",
}
FEATURE_STRUCTS = ["VkPhysicalDeviceFeatures", "VkPhysicalDeviceVulkan11Features",
                   "VkPhysicalDeviceVulkan12Features", "VkPhysicalDeviceVulkan13Features"]


def api_text(v):
    return "%d.%d.%d" % ((v >> 22) & 0x7F, (v >> 12) & 0x3FF, v & 0xFFF)


def driver_text(vendor, v):
    if vendor == 0x10DE:
        return "%d.%d.%d.%d" % (v >> 22, (v >> 14) & 0xFF, (v >> 6) & 0xFF, v & 0x3F)
    if vendor == 0x8086:
        return "%d.%d" % (v >> 14, v & 0x3FFF)
    return api_text(v)


def numbers(value):
    """A JSON limit as the list of numbers karvexinfo prints."""
    if isinstance(value, bool):
        return [1 if value else 0]
    if isinstance(value, list):
        if value and isinstance(value[0], str):  # sample count bit names
            return sorted(int(n.split("_")[3]) for n in value) or [0]
        return [float(v) for v in value]
    return [float(value)]


def main():
    lines = {}
    with open(sys.argv[1], encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if ": " in line:
                k, v = line.split(": ", 1)
                lines[k] = v
    dev = json.load(open(sys.argv[2]))["capabilities"]["device"]
    props = dev["properties"]["VkPhysicalDeviceProperties"]
    errors = []
    checked = 0

    def expect(label, want):
        nonlocal checked
        got = lines.get(label)
        checked += 1
        if got != want:
            errors.append("%s: karvexinfo %r, vulkaninfo %r" % (label, got, want))

    if lines.get("vulkan.device_count", "0") == "0":
        print("FAIL: karvexinfo saw no Vulkan device (%s)" % lines.get("vulkan.status"))
        return 1
    pre = "vulkan.device0."
    expect(pre + "name", props["deviceName"])
    expect(pre + "type", props["deviceType"].replace("VK_PHYSICAL_DEVICE_TYPE_", ""))
    expect(pre + "api_version", api_text(props["apiVersion"]))
    expect(pre + "driver_version", driver_text(props["vendorID"], props["driverVersion"]))
    expect(pre + "vendor_id", "0x%04X" % props["vendorID"])
    expect(pre + "device_id", "0x%04X" % props["deviceID"])
    drv = dev["properties"].get("VkPhysicalDeviceDriverProperties")
    if drv:
        expect(pre + "driver_name", drv["driverName"])
        expect(pre + "driver_info", drv["driverInfo"])
        c = drv["conformanceVersion"]
        expect(pre + "conformance_version", "%d.%d.%d.%d" % (c["major"], c["minor"], c["subminor"], c["patch"]))

    limits = props["limits"]
    printed = {k[len(pre + "limits."):] for k in lines if k.startswith(pre + "limits.")}
    for name in sorted(set(limits) ^ printed):
        errors.append("limit %s only in %s" % (name, "vulkaninfo" if name in limits else "karvexinfo"))
    for name, value in limits.items():
        got = lines.get(pre + "limits." + name)
        if got is None:
            continue
        checked += 1
        want = numbers(value)
        have = [float(x) for x in got.split(",")]
        if len(have) != len(want) or any(abs(a - b) > 1e-6 * max(1.0, abs(b)) for a, b in zip(have, want)):
            errors.append("limits.%s: karvexinfo %s, vulkaninfo %s" % (name, got, value))

    printed = {k[len(pre + "features."):] for k in lines if k.startswith(pre + "features.")}
    known = set()
    for struct in FEATURE_STRUCTS:
        for name, value in dev["features"].get(struct, {}).items():
            known.add(name)
            expect(pre + "features." + name, "1" if value else "0")
    for name in sorted(printed - known):
        errors.append("feature %s only in karvexinfo" % name)

    native = set(dev["extensions"])
    got = set(lines.get(pre + "extensions", "").split())
    if native - WINE_HIDES != got - WINE_ADDS:
        errors.append("extensions: only native %s, only karvexinfo %s"
                      % (sorted((native - WINE_HIDES) - (got - WINE_ADDS)),
                         sorted((got - WINE_ADDS) - (native - WINE_HIDES))))
    checked += 1

    for e in errors:
        print("FAIL: " + e)
    print("%d values compared, %d differ" % (checked, len(errors)))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
