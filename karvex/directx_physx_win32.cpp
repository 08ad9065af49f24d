// DirectX version (the DirectX Diagnostic provider, else the versions of the
// DirectX system files) and the PhysX registry values.
#include <windows.h>
#include <initguid.h>
#include <dxdiag.h>

#include <vector>

#include "karvex/directx_version.h"
#include "karvex/library_state.h"
#include "karvex/registry_read_win32.h"
#include "karvex/safe_text.h"

namespace Karvexnm {

namespace {

// A DxDiag property of the expected variant type.
bool readDxDiagProperty(IDxDiagContainer* container, const wchar_t* name, VARTYPE type,
                        VARIANT& value) {
  // The variant starts out empty, as COM expects of an output argument. On a type mismatch the
  // value is cleared here, so callers clear only after a true result.
  VariantInit(&value);
  if (FAILED(container->GetProp(name, &value))) return false;
  if (value.vt != type) {
    VariantClear(&value);
    return false;
  }
  return true;
}

// Reads the three properties in turn and clears each variant before reading the next, so an early
// return leaves nothing allocated. v may already hold the major or minor number when this returns
// false, so the caller passes a temporary.
bool readSystemInfo(IDxDiagContainer* info, DirectXVersion& v) {
  VARIANT major, minor, letter;
  if (!readDxDiagProperty(info, L"dwDirectXVersionMajor", VT_UI4, major)) return false;
  v.major = static_cast<std::int32_t>(major.ulVal);
  VariantClear(&major);
  if (!readDxDiagProperty(info, L"dwDirectXVersionMinor", VT_UI4, minor)) return false;
  v.minor = static_cast<std::int32_t>(minor.ulVal);
  VariantClear(&minor);
  if (!readDxDiagProperty(info, L"szDirectXVersionLetter", VT_BSTR, letter)) return false;
  char ansi[8] = {};
  // A null BSTR stands for an empty string, so both forms mean no letter. Only the first character
  // is converted, and the zero-filled buffer keeps the result terminated.
  if (letter.bstrVal != nullptr && letter.bstrVal[0] != L'\0') {
    WideCharToMultiByte(CP_ACP, 0, letter.bstrVal, 1, ansi, sizeof ansi - 1, nullptr, nullptr);
  }
  v.letter = ansi[0] != '\0' ? ansi[0] : ' ';
  VariantClear(&letter);
  return true;
}

// The version information of one file, as the pair of its version words.
std::uint64_t fileVersionOf(const char* path) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return 0;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoA(path, 0, size, data.data())) return 0;
  // This will point into data, so the fields must be read before the vector goes away.
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &length) ||
      info == nullptr || length < sizeof(VS_FIXEDFILEINFO)) {
    return 0;
  }
  return (static_cast<std::uint64_t>(info->dwFileVersionMS) << 32) | info->dwFileVersionLS;
}

bool isWindowsMe() {
  OSVERSIONINFOA ver;
  ZeroMemory(&ver, sizeof ver);
  // GetVersionExA fails unless the structure size is set first.
  ver.dwOSVersionInfoSize = sizeof ver;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExA(&ver)) return false;
#pragma GCC diagnostic pop
  return ver.dwMajorVersion == 4 && ver.dwMinorVersion == 90;
}

}  // namespace

bool queryDirectXVersionDxDiag(DirectXVersion& v) {
  const HRESULT init = CoInitialize(nullptr);
  // S_FALSE, meaning COM was already initialised on this thread, counts as success and also needs
  // a matching CoUninitialize. A failed call must not be balanced, but the query still goes on,
  // since COM may be running in another threading mode.
  const bool comInitialised = SUCCEEDED(init);
  bool ok = false;
  IDxDiagProvider* provider = nullptr;
  IDxDiagContainer* root = nullptr;
  IDxDiagContainer* info = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IDxDiagProvider, reinterpret_cast<void**>(&provider)))) {
    DXDIAG_INIT_PARAMS params;
    ZeroMemory(&params, sizeof params);
    params.dwSize = sizeof params;  // 16 bytes in the 32-bit build
    params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
    params.bAllowWHQLChecks = FALSE;
    params.pReserved = nullptr;
    if (SUCCEEDED(provider->Initialize(&params)) && SUCCEEDED(provider->GetRootContainer(&root)) &&
        SUCCEEDED(root->GetChildContainer(L"DxDiag_SystemInfo", &info))) {
      // Filled separately so that a read that stops halfway leaves v untouched for the file scan.
      DirectXVersion found;
      ok = readSystemInfo(info, found);
      if (ok) v = found;
    }
  }
  // Every interface has to be released before CoUninitialize, which may unload the library that
  // implements it.
  if (info != nullptr) info->Release();
  if (root != nullptr) root->Release();
  if (provider != nullptr) provider->Release();
  if (comInitialised) CoUninitialize();
  return ok;
}

bool queryDirectXVersionFromFiles(DirectXVersion& v) {
  char folder[MAX_PATH];
  const UINT n = GetSystemDirectoryA(folder, sizeof folder);
  // A result at or above the buffer size is the length needed, not a copied path, so it counts as
  // failure.
  if (n == 0 || n >= sizeof folder) return false;
  std::uint64_t versions[8] = {};
  bool d3d9 = false;
  for (int i = 0; i < 8; ++i) {
    char path[MAX_PATH + 32];
    formatTruncated(path, sizeof path, "%s\\%s", folder, kDirectXScanFiles[i]);
    // The last name, d3d9.dll, is tested only for existence; its slot in versions stays 0 and is
    // not used.
    if (i == 7) {
      d3d9 = GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
    } else {
      versions[i] = fileVersionOf(path);
    }
  }
  DirectXFiles files;
  // These indexes follow the order of kDirectXScanFiles, so a change to that list must be matched
  // here.
  files.ddraw = versions[0];
  files.d3drg8x = versions[1];
  files.dplayx = versions[2];
  files.dinput = versions[3];
  files.d3d8 = versions[4];
  files.mpg2splt = versions[5];
  files.dpnet = versions[6];
  files.d3d9Present = d3d9;
  files.windowsMe = isWindowsMe();
  // No matching file gives 0.0, still a result of the scan.
  directXVersionFromFiles(files, v);
  return true;
}

bool detectDirectXVersion(DirectXVersion& v) {
  v = DirectXVersion{};
  // The scan runs only when DxDiag gives no complete answer. If the system folder cannot be found
  // either, v stays at 0.0 and the result is false.
  return queryDirectXVersionDxDiag(v) || queryDirectXVersionFromFiles(v);
}

void readPhysXRegistry(std::uint32_t& version, bool& onGpu) {
  // Both outputs are set first, so a missing key reports version 0 and no GPU.
  version = 0;
  onGpu = false;
  RegistryKey key;
  if (!key.open(HKEY_LOCAL_MACHINE, "SOFTWARE\\AGEIA Technologies")) return;
  key.readUint32("PhysX Version", version);
  std::vector<std::uint8_t> selection;
  DWORD type = 0;
  if (key.readBytes("HwSelection", selection, type, 511)) {
    onGpu = physXSelectionIsGpu(selection.data(), selection.size());
  }
}

}  // namespace Karvexnm
