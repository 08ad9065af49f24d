#!/usr/bin/env python3
"""Writes the display devices of the PCI ID repository as C++ constant data.

Reads Debian's copy of the PCI ID repository (/usr/share/misc/pci.ids, package
pciutils' `pci.ids`) and writes karvex/gpu_database_pci_ids.cpp: the display
devices of the graphics makers below, each with the codename and name its
repository line gives, and the boards (subsystems) of those devices with
their maker and model. The generated file is checked in; run this again after
the installed file changes:

    python3 tools/gpudb/generate_pci_ids_table.py            # write
    python3 tools/gpudb/generate_pci_ids_table.py --check    # exit 1 on drift

Naming follows the repository's convention: "AD102 [GeForce RTX 4090]" is
codename "AD102", name "GeForce RTX 4090"; a line without a bracketed part
("Larrabee", "HD Graphics 620") is the name, with no codename.

The repository offers its data under the GNU GPL (version 2 or higher) or the
3-clause BSD licence; this program takes it under the 3-clause BSD licence.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_INPUT = "/usr/share/misc/pci.ids"
OUTPUT = os.path.join(ROOT, "karvex", "gpu_database_pci_ids.cpp")
MAX_TEXT = 127  # the library copies names into 128-byte buffers

# PCI vendor ID, maker (as the library names it)
MAKERS = [
    (0x1002, "AMD/ATI"),
    (0x102B, "Matrox"),
    (0x10DE, "NVIDIA"),
    (0x1106, "VIA"),
    (0x5333, "S3 Graphics"),
    (0x8086, "Intel"),
]

# Device lines that are not a graphics function even though the maker makes
# GPUs: chipset, audio, bus, storage and other companion functions.
NOT_DISPLAY = re.compile(
    r"(?i:audio|azalia|HDMI|TV Wonder|customized Intel|\bHDA\b|\bAC'?97\b|modem|sound|SonicVibes|"
    r"(?<!Ivy )(?<!Sandy )(?<!Ivy)(?<!Sandy)bridge|graphics port|memory controller|controller hub|"
    r"\bUSB|[OEX]HCI|SMBus|\bSATA\b|serial ATA|parallel ATA|\bIDE\b|AHCI|RAID|\bLPC\b|\bISA\b|"
    r"ethernet|network|\bNIC\b|\bGBE\b|XGBE|wireless|wi-?fi|bluetooth|"
    r"PCI ?Express|root (port|complex)|IOMMU|\bI2C\b|UART|serial|COM port|\bSPI\b|GPIO|"
    r"\bSMU\b|\bPMU\b|\bMCI\b|co-?processor|switch|\bACP\b|\bPSP\b|\bCCP\b|crypto|security|"
    r"secure processor|encryption|\bDMA\b|thermal|power management|sensor|camera|capture|"
    r"frame ?grabber|encoding engine|JPEG|tuner|theater|Xilleon|firewire|1394|storage|NVMe|"
    r"management engine|HECI|\bMEI\b|keyboard|mouse|trace hub|P2SB|SRAM|SDIO|eMMC|\bSD host|"
    r"\bGNA\b|gaussian|thunderbolt|manageability|performance counter|registers|watchdog|timer|"
    r"interrupt|clock|scratchpad|fabric|mailbox|\bCXL\b|\bI/O\b|\bAPIC\b|\bPIC\b|"
    r"address decoder|host|legacy|debug|platform|virtual function|NVLink|NVSwitch|infiniband)")

# What makes a device line a graphics function, for the makers whose
# repository section is mostly other devices. AMD/ATI, Matrox and S3 list
# graphics chips only once NOT_DISPLAY has removed the companion functions.
DISPLAY = {
    0x10DE: re.compile(
        r"GeForce|Quadro|Tesla|NVS|TITAN|Titan|RTX|GRID|RIVA|Riva|TNT|Vanta|CMP|Jetson|\bION\b|"
        r"IGP|Graphics|GPU|Display|\b[AHL]\d{2,3}\b|"
        r"\b(NV\d|G\d\d|GT\d{3}|GF1\d\d|GK\d|GM\d|GP\d|GV\d|TU1|GA1|AD1|GH1|GB\d)"),
    0x1106: re.compile(
        r"(?i:chrome|graphics|display|S3G|\bVGA\b|IGP|CLE266|castle ?rock|savage|frame buffer|\bvideo\b)"),
    0x8086: re.compile(
        r"Graphics|GMA|Iris|UHD|\bArc\b|\bXe\b|Display|\bIGD\b|GPU|Ponte Vecchio|Larrabee|"
        r"\bDG[12]\b|\bi7[45]\d\b|Video"),
}
def is_display(vendor, name):
    # A bracketed product name may say "PCI" or "PCIe" of a GPU board.
    if NOT_DISPLAY.search(re.sub(r"\[[^]]*\]", " ", name)):
        return False
    wanted = DISPLAY.get(vendor)
    return wanted is None or wanted.search(name) is not None


def split_name(text):
    """(codename, name) of a device line: "AD102 [GeForce RTX 4090]" gives
    ("AD102", "GeForce RTX 4090"); text after the closing bracket such as
    " (Secondary)" stays with the name; a line without brackets is the name."""
    m = re.fullmatch(r"(.*?)\s*\[(.*)\](.*)", text)
    if m is None or not m.group(1) or not m.group(2):
        return "", text
    codename, name, rest = m.group(1).strip(), m.group(2).strip(), m.group(3).strip()
    if rest:
        name = f"{name} {rest}"
    return codename, name


def clean(text):
    text = text.strip()
    text = "".join(ch if 32 <= ord(ch) < 127 else "?" for ch in text)
    return text[:MAX_TEXT].rstrip()


def read_repository(path):
    """(version, vendor names, devices, boards) of the repository file."""
    version = ""
    vendor_names = {}
    devices = []  # (vendor, device, codename, name)
    boards = []   # (vendor, device, subvendor, subdevice, model)
    wanted = {v for v, _ in MAKERS}
    vendor = None
    device = None
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = re.match(r"#\s*Version:\s*(\S+)", line)
            if m and not version:
                version = m.group(1)
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("C "):
                break  # the device classes follow the vendors
            if not line.startswith("\t"):
                m = re.match(r"([0-9a-f]{4})\s+(.*)", line)
                vendor = int(m.group(1), 16) if m else None
                if m:
                    vendor_names[vendor] = clean(m.group(2))
                device = None
                continue
            if vendor not in wanted:
                continue
            if line.startswith("\t\t"):
                m = re.match(r"\t\t([0-9a-f]{4})\s+([0-9a-f]{4})\s+(.*)", line)
                if m and device is not None:
                    boards.append((vendor, device, int(m.group(1), 16), int(m.group(2), 16),
                                   clean(m.group(3))))
                continue
            m = re.match(r"\t([0-9a-f]{4})\s+(.*)", line)
            device = None
            if m is None:
                continue
            dev, text = int(m.group(1), 16), m.group(2).strip()
            if dev == 0 or not is_display(vendor, text):
                continue
            codename, name = split_name(text)
            devices.append((vendor, dev, clean(codename), clean(name)))
            device = dev
    if not version:
        sys.exit(f"{path}: no version line")
    return version, vendor_names, devices, boards


def c_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("?", "\\?") + '\\0"'


def render(path):
    version, vendor_names, devices, boards = read_repository(path)
    devices.sort(key=lambda d: (d[0], d[1]))
    boards.sort(key=lambda b: (b[0], b[1], b[2], b[3]))
    # Board makers are the subsystem vendors the boards name.
    makers = sorted({b[2] for b in boards if b[2] in vendor_names})
    pool = [""]
    offsets = {"": 0}
    size = 1

    def at(text):
        nonlocal size
        if text not in offsets:
            offsets[text] = size
            pool.append(text)
            size += len(text) + 1
        return offsets[text]

    device_rows = [(v, d, at(c), at(n)) for v, d, c, n in devices]
    board_rows = [(v, d, sv, sd, at(m)) for v, d, sv, sd, m in boards]
    maker_rows = [(v, at(vendor_names[v])) for v in makers]

    per_maker = {v: sum(1 for d in devices if d[0] == v) for v, _ in MAKERS}
    out = [
        "// The display devices of the PCI ID repository (https://pci-ids.ucw.cz/),",
        f"// version {version}, with their boards (subsystems) and the boards' makers.",
        "// The repository's data are used under the 3-clause BSD licence, one of the",
        "// two licences it offers: Copyright (c) Martin Mares and Albert Pool; the",
        "// data are a compilation of factual data, redistributed here in another form.",
        "//",
        "// Generated by tools/gpudb/generate_pci_ids_table.py from Debian's pci.ids;",
        "// do not edit, run the script after the installed file changes.",
        "// Devices per maker: " + ", ".join(
            f"{name} {per_maker[v]}" for v, name in MAKERS) + ".",
        '#include "karvex/gpu_database_pci_ids.h"',
        "",
        "namespace Karvexnm {",
        "",
        f'extern const char kPciIdsVersion[] = "{version}";',
        "",
        "// NUL-separated texts; an entry's texts are offsets into this pool.",
        "extern const char kPciIdsText[] =",
    ]
    line = "    "
    for text in pool:
        piece = c_text(text)
        if len(line) + len(piece) > 98 and line.strip():
            out.append(line.rstrip())
            line = "    "
        line += piece + " "
    out.append(line.rstrip() + ";")
    out.append(f"extern const std::uint32_t kPciIdsTextSize = {size};")
    out.append("")
    out.append("// vendor, device, codename, name; sorted by vendor and device")
    out.append("extern const PciIdsDevice kPciIdsDevices[] = {")
    for v, d, c, n in device_rows:
        out.append(f"    {{0x{v:04X}, 0x{d:04X}, {c}, {n}}},")
    out.append("};")
    out.append(f"extern const std::int32_t kPciIdsDeviceCount = {len(device_rows)};")
    out.append("")
    out.append("// vendor, device, board vendor, board device, model; sorted in that order")
    out.append("extern const PciIdsBoard kPciIdsBoards[] = {")
    for v, d, sv, sd, m in board_rows:
        out.append(f"    {{0x{v:04X}, 0x{d:04X}, 0x{sv:04X}, 0x{sd:04X}, {m}}},")
    out.append("};")
    out.append(f"extern const std::int32_t kPciIdsBoardCount = {len(board_rows)};")
    out.append("")
    out.append("// board vendor, maker name; sorted by vendor")
    out.append("extern const PciIdsMaker kPciIdsMakers[] = {")
    for v, n in maker_rows:
        out.append(f"    {{0x{v:04X}, {n}}},")
    out.append("};")
    out.append(f"extern const std::int32_t kPciIdsMakerCount = {len(maker_rows)};")
    out.append("")
    out.append("}  // namespace Karvexnm")
    return "\n".join(out) + "\n", version, per_maker, len(board_rows), size


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    path = args[0] if args else DEFAULT_INPUT
    text, version, per_maker, boards, size = render(path)
    rel = os.path.relpath(OUTPUT, ROOT)
    if check:
        try:
            with open(OUTPUT, encoding="ascii") as f:
                current = f.read()
        except OSError:
            current = ""
        if current != text:
            sys.exit(f"{rel} differs from what {path} (version {version}) gives; "
                     "run tools/gpudb/generate_pci_ids_table.py")
        print(f"{rel} matches {path} (version {version})")
        return
    with open(OUTPUT, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    print(f"{rel}: version {version}, " + ", ".join(
        f"{name} {per_maker[v]}" for v, name in MAKERS) + f"; {boards} boards, {size} text bytes")


if __name__ == "__main__":
    main()
