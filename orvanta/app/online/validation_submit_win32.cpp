#include "orvanta/app/online/validation_submit_win32.h"

// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <vector>

#include "karvex/Karvex.h"
#include "karvex/safe_text.h"
#include "karvex/web_host.h"
#include "orvanta/app/app_context.h"
#include "orvanta/app/cpu_clock.h"
#include "orvanta/app/online/http_client_win32.h"
#include "orvanta/app/online/machine_identifier.h"
#include "orvanta/app/online/update_check.h"
#include "orvanta/app/online/url_filter.h"
#include "orvanta/app/pages/about_page_texts.h"
#include "orvanta/resources/about_page_ids.h"
#include "orvanta/resources/tools_page_ids.h"
#include "orvanta/shared/messages.h"

using Karvexnm::Karvex;

namespace {

// IP Helper's adapter list, loaded by name when first needed (the types
// come from its header; nothing is linked).
using GetAdaptersInfoFn = ULONG(WINAPI*)(PIP_ADAPTER_INFO, PULONG);

}  // namespace

namespace {

// Windows' machine GUID (made when Windows is installed, never sent): the
// salt of the machine identifier. Read from the 64-bit registry view, where
// it lives also for a 32-bit program.
std::string MachineSalt() {
  HKEY key = nullptr;
  std::string salt;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Cryptography", 0,
                    KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) == ERROR_SUCCESS) {
    char value[128] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    if (RegQueryValueExA(key, "MachineGuid", nullptr, &type, reinterpret_cast<BYTE*>(value),
                         &size) == ERROR_SUCCESS &&
        type == REG_SZ) {
      salt = value;
    }
    RegCloseKey(key);
  }
  if (salt.empty()) {
    // No GUID: the computer's name still keeps the digest from being a
    // table lookup shared by every machine.
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    if (GetComputerNameA(name, &size)) salt = name;
  }
  return salt;
}

}  // namespace

std::string GetMacAddressText() {
  static const GetAdaptersInfoFn getAdaptersInfo = [] {
    HMODULE library = LoadLibraryA("iphlpapi.dll");
    return library ? reinterpret_cast<GetAdaptersInfoFn>(
                         reinterpret_cast<void*>(GetProcAddress(library, "GetAdaptersInfo")))
                   : nullptr;
  }();
  if (getAdaptersInfo == nullptr) return kNoMacAddressText;
  ULONG size = 0;
  if (getAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW || size == 0) {
    return kNoMacAddressText;
  }
  std::vector<IP_ADAPTER_INFO> storage(size / sizeof(IP_ADAPTER_INFO) + 1);
  IP_ADAPTER_INFO* first = storage.data();
  if (getAdaptersInfo(first, &size) != ERROR_SUCCESS) return kNoMacAddressText;
  const UINT length = first->AddressLength < MAX_ADAPTER_ADDRESS_LENGTH
                          ? first->AddressLength
                          : MAX_ADAPTER_ADDRESS_LENGTH;
  return MachineIdentifierText(first->Address, length, MachineSalt());
}

ValidationRecord ReadValidationRecord(const char* email, const char* name) {
  Karvex& k = *Karvex::getInstance();
  ValidationRecord r{};
  r.vendorId = k.getVendorId();
  r.deviceId = k.getDeviceId();
  r.cpuSpeedMhz = CpuSpeedMhz();  // waits for the measurement when it still runs
  r.ropCount = k.getRopCount();
  r.gpuCount = k.getGpuCount();
  r.videoMemoryMB = k.getVideoMemoryMB();
  r.gpuTemperature = static_cast<std::int32_t>(k.getMainGpuTemperature(0));
  r.unifiedShaders = k.getUnifiedShaders();
  r.vertexShaders = k.getVertexShaders();
  r.pixelShaders = k.getPixelShaders();
  const std::int32_t modes = k.getMsaaModeCount();
  r.maxMsaaSamples = modes > 0 ? k.getMsaaModeSamples(modes - 1) : 0;
  FillValidationOpenGl(r, k.getOpenGlCaps());
  Karvexnm::copyTruncated(r.biosVersion, k.getBiosVersion());
  Karvexnm::copyTruncated(r.cpuName, k.getCpuName());
  Karvexnm::copyTruncated(r.glslVersion, k.getGlslVersionText());
  Karvexnm::copyTruncated(r.codename, k.getCodename());
  Karvexnm::copyTruncated(r.driverVersion, k.getDriverVersionString());
  Karvexnm::copyTruncated(r.glVersion, k.getGlVersionText());
  Karvexnm::copyTruncated(r.osDescription, k.getOsDescription());
  Karvexnm::copyTruncated(r.driverRenderer, k.getDriverRenderer());
  Karvexnm::copyTruncated(r.glRenderer, k.getGlRenderer());
  Karvexnm::copyTruncated(r.email, email);
  Karvexnm::copyTruncated(r.userName, name);
  Karvexnm::copyTruncated(r.macAddress, GetMacAddressText().c_str());
  FillValidationOpenCl(r, gApp.compute);
  return r;
}

void SubmitValidation(HWND toolsPage) {
  if (!Karvex::getInstance()->hasPrimaryAdapter()) return;
  char email[128] = {};
  char name[128] = {};
  GetDlgItemTextA(toolsPage, IDC_TOOLS_EMAIL, email, sizeof email);
  if (email[0] != '\0' && !IsValidEmail(email)) {
    ShowError("%s", kInvalidEmailText);
    return;
  }
  GetDlgItemTextA(toolsPage, IDC_TOOLS_NAME, name, sizeof name);
  const ValidationRecord record = ReadValidationRecord(email, name);
  const std::string host = Karvexnm::webHostSetting();
  const std::string request =
      ValidationRequest(ValidationWireForm(record), host, __DATE__, __TIME__);
  const HttpExchange exchange = HttpExchangeWithServer(host, request, kServerTimeoutMs);
  // Nothing reached the server: the user is told what failed.
  if (!exchange.connected || !exchange.sent) {
    ShowError("%s", SubmissionConnectionFailureText(host, exchange.failure).c_str());
    return;
  }
  const std::string answer = ValidationAnswer(exchange.received.data(), exchange.received.size());
  const SubmissionOutcome outcome = SubmissionOutcomeFor(answer, email[0] != '\0');
  if (outcome == SubmissionOutcome::kFailed) {
    ShowError("%s", SubmissionOutcomeText(outcome));
  } else {
    ShowInfo("%s", SubmissionOutcomeText(outcome));
  }
}

std::int32_t CheckForUpdate() {
  const std::string host = Karvexnm::webHostSetting();
  const HttpExchange exchange =
      HttpExchangeWithServer(host, UpdateCheckRequest(host, __DATE__, __TIME__), kServerTimeoutMs);
  if (!exchange.connected || !exchange.sent) return -1;
  // A status other than 2xx, or an answer cut short, is no answer: its
  // body (a 404 page, say) is not read for a version.
  ServerVersion version{};
  const std::int32_t result =
      UpdateCheckResult(exchange.received.data(), exchange.received.size(), &version);
  if (result >= 0) {
    gApp.serverVersionMajor = version.major;
    gApp.serverVersionMinor = version.minor;
    gApp.serverVersionPatch = version.patch;
  }
  return result;
}

namespace {

INT_PTR CALLBACK UpdateDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG: {
      SetWindowTextA(dlg, UpdateDialogTitle().c_str());
      const ServerVersion version{gApp.serverVersionMajor, gApp.serverVersionMinor,
                                  gApp.serverVersionPatch};
      SetDlgItemTextA(
          dlg, IDC_UPDATE_TEXT,
          UpdateDialogText(gApp.updateCheckResult, version, Karvexnm::webHostSetting()).c_str());
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_UPDATE_HOMEPAGE:
          OpenDocument(OrvantaHomePageAddress(Karvexnm::webHostSetting()).c_str());
          return TRUE;
        case IDOK:
        case IDCANCEL:
          EndDialog(dlg, LOWORD(wParam));
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

}  // namespace

void RunUpdateCheck(HWND aboutPage) {
  HWND button = GetDlgItem(aboutPage, IDC_ABOUT_CHECK_UPDATES);
  SetWindowTextA(button, kCheckingCaption);
  UpdateWindow(button);
  gApp.updateCheckResult = CheckForUpdate();
  SetWindowTextA(button, kCheckForUpdatesCaption);
  if (gApp.updateCheckResult == 0) {
    ShowInfo("%s", kLatestVersionText);
    return;
  }
  DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_CHECK_UPDATE),
                  GetAncestor(aboutPage, GA_ROOT), UpdateDialogProc, 0);
}
