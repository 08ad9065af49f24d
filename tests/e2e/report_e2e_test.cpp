// The full report under Wine: the Report dialog opened from the Tools page,
// its XML export through the save dialog (twice to one name: the overwrite
// question, identical files), the values against karvexinfo's of the same
// machine, and the report files written from the command line without a
// window. The exported files are kept in report_files\ beside this program,
// where the test's wrapper (report_xml_check.sh) has xmllint judge them. The
// command line's files of the three adapters are compared with the golden
// files in tests/e2e/report-golden/<build>/ (the machine's own values masked); a
// change of the reports on purpose rewrites them with ORVANTA_UPDATE_GOLDEN=1
// and commits them with the change.
#include <windows.h>

#include <cctype>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "tests/driver/ui_driver.h"
#include "tests/support/vendor_environment.h"
#include "tests/support/wait.h"
#include "tests/support/win_process.h"
#include "tests/wine/registry_sandbox.h"

namespace {

using testsupport::labelValue;
using testsupport::parseLabelLines;
using testsupport::programFolder;
using testsupport::runProcess;

constexpr unsigned kStartTimeoutMs = 60000;
constexpr int kTabs = 1000;
constexpr int kXmlExportButton = 1070, kSubmit = 1139, kDriverLinks = 1067;
constexpr int kReportText = 1090, kReportXmlExport = 1092;
constexpr int kFileTypeCombo = 1136;  // the save dialog's filter list
constexpr const char* kReportTitlePrefix = "Orvanta Full Report - ";

std::string filesFolder() {
  const std::string folder = programFolder() + "report_files\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

bool fileExists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(f);
  return ok;
}

// The whole text of a (long) edit control of another process.
std::string longControlText(HWND dialog, int id) {
  HWND edit = GetDlgItem(dialog, id);
  if (edit == nullptr) return std::string();
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(edit, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) {
    return std::string();
  }
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                           SMTO_ABORTIFHUNG, 5000, &copied)) {
    return std::string();
  }
  text.resize(copied);
  return text;
}

// The CPU clock is measured anew by every run: its digits are left out when
// two runs' reports are compared.
std::string withoutCpuClock(std::string text) {
  for (const char* key : {"- CPU Core Speed: ", "core_speed_mhz=\""}) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) continue;
    const std::size_t from = at + std::strlen(key);
    std::size_t to = from;
    while (to < text.size() && text[to] >= '0' && text[to] <= '9') ++to;
    text.replace(from, to - from, "#");
  }
  return text;
}

// The values that belong to this machine or this day, masked with "#": the
// CPU's lines and its XML element, the memory size, the driver's date (Wine
// dates its adapter's driver on the day the prefix is made), the width
// llvmpipe gives its vectors (the host CPU's), the display's refresh rate and
// the OpenCL section (PoCL describes the host CPU). Everything else of a report
// depends only on the build, the scenario and Debian's Wine and Mesa.
std::string machineValuesMasked(const std::string& report) {
  std::string out = report;
  for (const char* prefix : {"\n- CPU Name: ", "\n- CPU Core Speed: ", "\n- CPU Num Cores: ",
                             "\n- Family: ", "\n- Physical Memory Size: "}) {
    const std::size_t at = out.find(prefix);
    if (at == std::string::npos) continue;
    const std::size_t from = at + std::strlen(prefix);
    out.replace(from, out.find('\r', from) - from, "#");
  }
  const std::size_t cpu = out.find("<cpu ");
  if (cpu != std::string::npos) {
    const std::size_t end = out.find("/>", cpu);
    std::string element = out.substr(cpu, end - cpu);
    element = std::regex_replace(element, std::regex("=\"[^\"]*\""), "=\"#\"");
    out.replace(cpu, end - cpu, element);
  }
  out = std::regex_replace(out, std::regex("megabytes_physical_amount=\"[0-9]+\""),
                           "megabytes_physical_amount=\"#\"");
  out = std::regex_replace(out, std::regex("\\([0-9]{1,2}-[0-9]{1,2}-[0-9]{4}\\)"), "(#)");
  out = std::regex_replace(out, std::regex(", [0-9]+ bits\\)"), ", # bits)");
  // The OpenCL section of the 64-bit build is PoCL's view of the host CPU.
  const std::string clHeader = "===================================[ OpenCL Capabilities ]\r\n";
  const std::size_t cl = out.find(clHeader);
  if (cl != std::string::npos) {
    const std::size_t from = cl + clHeader.size();
    const std::size_t to = out.find("===================================[", from);
    out.replace(from, (to == std::string::npos ? out.size() : to) - from, "#\r\n");
  }
  const std::size_t clXml = out.find("<opencl ");
  if (clXml != std::string::npos) {
    const std::size_t end = out.find("</opencl>", clXml);
    if (end != std::string::npos) out.replace(clXml, end + 9 - clXml, "<opencl>#</opencl>");
  }
  // The display's refresh rate is the test display's (Xvfb gives some Wine
  // builds none).
  out = std::regex_replace(out, std::regex(" @ [0-9]+ Hz - "), " @ # Hz - ");
  return out;
}

// Compares a report file, masked, with its golden file; with
// ORVANTA_UPDATE_GOLDEN=1 in the environment writes the golden file instead.
void expectLikeGolden(const std::string& reportPath, const std::string& goldenName) {
  SCOPED_TRACE(goldenName);
  const std::string report = machineValuesMasked(uidriver::readFile(reportPath));
  ASSERT_FALSE(report.empty()) << reportPath;
  const std::string golden = std::string("Z:") + ORVANTA_GOLDEN_DIR + "/" + goldenName;
  const char* update = std::getenv("ORVANTA_UPDATE_GOLDEN");
  if (update != nullptr && std::strcmp(update, "1") == 0) {
    ASSERT_TRUE(writeFile(golden, report)) << golden;
    return;
  }
  const std::string expected = uidriver::readFile(golden);
  ASSERT_FALSE(expected.empty()) << "no golden file " << golden;
  if (report == expected) return;
  // The first line that differs, with its number, rather than two whole reports.
  std::size_t line = 1, at = 0;
  while (at < report.size() && at < expected.size() && report[at] == expected[at]) {
    if (report[at] == '\n') ++line;
    ++at;
  }
  auto lineAround = [at](const std::string& text) {
    const std::size_t from = text.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t start = from == std::string::npos ? 0 : from + 1;
    return text.substr(start, text.find('\n', start) - start);
  };
  ADD_FAILURE() << goldenName << " differs from line " << line << ":\n  report: "
                << lineAround(report) << "\n  golden: " << lineAround(expected);
}

// The value of the first attribute `name` in an XML text.
std::string attribute(const std::string& xml, const std::string& name) {
  const std::string key = "\t" + name + "=\"";
  const std::size_t at = xml.find(key);
  if (at == std::string::npos) return "<missing " + name + ">";
  const std::size_t from = at + key.size();
  return xml.substr(from, xml.find('"', from) - from);
}

std::size_t countOf(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Runs orvanta with the two export options; its exit code and output.
testsupport::ProcessResult exportRun(const std::string& arguments,
                                     const std::vector<std::string>& environment = {}) {
  return runProcess("\"" + programFolder() + "orvanta.exe\" " + arguments, environment, 60000);
}

HWND findToolsPage(HWND main) {
  for (HWND p : uidriver::childDialogs(uidriver::control(main, kTabs))) {
    if (GetDlgItem(p, kSubmit) != nullptr && GetDlgItem(p, kDriverLinks) != nullptr) return p;
  }
  return nullptr;
}

HWND openReportDialog(uidriver::Program& app, HWND tools) {
  if (!uidriver::clickButton(tools, kXmlExportButton)) return nullptr;
  return app.waitForWindow(uidriver::titleStartsWith(kReportTitlePrefix), 20000);
}

bool closeDialog(HWND dialog) {
  if (!uidriver::clickButton(dialog, IDOK)) return false;
  return uidriver::waitUntil([&] { return !IsWindow(dialog); }, 5000);
}

// The text of the save dialog's name field: the edit inside the name combo
// box (itself inside an extended combo box in Wine's explorer-style dialog).
std::string fileNameShown(HWND fileDialog) {
  HWND name = uidriver::fileDialogNameControl(fileDialog);
  if (name == nullptr) return std::string();
  for (HWND w = name; w != nullptr;) {
    char cls[32] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (lstrcmpiA(cls, "Edit") == 0) return uidriver::windowText(w);
    HWND inner = FindWindowExA(w, nullptr, "ComboBox", nullptr);
    w = inner != nullptr ? inner : FindWindowExA(w, nullptr, "Edit", nullptr);
  }
  return uidriver::windowText(name);
}

// Exports through the save dialog to `path`; `overwrite` answers the
// question about an existing file with "Yes". The question's text, if any.
std::string exportThroughDialog(uidriver::Program& app, HWND report, const std::string& path,
                                bool expectQuestion, std::string* saveTitle = nullptr,
                                std::string* defaultName = nullptr) {
  if (!uidriver::clickButton(report, kReportXmlExport)) return "<no click>";
  HWND fd = uidriver::waitForFileDialog(app, 15000);
  if (fd == nullptr) return "<no save dialog>";
  if (saveTitle != nullptr) *saveTitle = uidriver::windowText(fd);
  if (defaultName != nullptr) {
    // The dialog puts the initial name into its control while it opens.
    uidriver::waitUntil([&] { return !fileNameShown(fd).empty(); }, 5000);
    *defaultName = fileNameShown(fd) + " | " + uidriver::controlText(fd, kFileTypeCombo);
  }
  if (!uidriver::chooseFileInDialog(fd, path)) return "<no choice>";
  std::string question;
  if (expectQuestion) {
    uidriver::MessageBoxInfo box;
    if (!app.waitForMessageBox(10000, &box)) return "<no question>";
    // Only the save dialog's question is answered here: a box of the
    // program's own (a failed export) is left for the caller.
    if (box.text.find("replace") == std::string::npos) return "<no question: " + box.text + ">";
    question = box.text;
    PostMessageA(box.window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box.window, IDYES)));
  }
  uidriver::waitUntil([&] { return !IsWindow(fd); }, 10000);
  return question;
}

TEST(ReportWine, DialogExportCommandLineAndKarvexinfoAgree) {
  const std::string folder = filesFolder();
  // ---- The library's own view of this machine ----
  const auto info = runProcess("\"" + programFolder() + "karvexinfo.exe\" --no-cpu-clock");
  ASSERT_TRUE(info.started);
  ASSERT_EQ(info.exitCode, 0u) << info.output;
  const auto k = parseLabelLines(info.output);

  // ---- The command line: both files, no window ----
  const std::string cliText = folder + "cli.txt", cliXml = folder + "cli.xml";
  DeleteFileA(cliText.c_str());
  DeleteFileA(cliXml.c_str());
  const auto cli = exportRun("\"/export_report=" + cliText + "\" /export_xml=\"" + cliXml + "\"");
  ASSERT_TRUE(cli.started);
  EXPECT_FALSE(cli.timedOut);
  EXPECT_EQ(cli.exitCode, 0u) << cli.output;
  const std::string cliTextBytes = uidriver::readFile(cliText);
  const std::string cliXmlBytes = uidriver::readFile(cliXml);
  ASSERT_FALSE(cliTextBytes.empty());
  ASSERT_FALSE(cliXmlBytes.empty());
  expectLikeGolden(cliText, "wine.txt");
  expectLikeGolden(cliXml, "wine.xml");

  // ---- The Report dialog from the Tools page ----
  uidriver::Program app;
  ASSERT_TRUE(app.start(programFolder() + "orvanta.exe", "", {}, uidriver::makeWorkFolder("report")));
  HWND main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
  ASSERT_NE(main, nullptr);
  HWND tools = findToolsPage(main);
  ASSERT_NE(tools, nullptr);

  HWND report = openReportDialog(app, tools);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(uidriver::windowText(report), kReportTitlePrefix + labelValue(k, "gl.renderer"));
  const std::string shown = longControlText(report, kReportText);
  EXPECT_EQ(shown.substr(0, 51), std::string(51, '='));
  // The command line writes what the dialog shows.
  EXPECT_EQ(withoutCpuClock(shown), withoutCpuClock(cliTextBytes));
  Sleep(500);
  uidriver::saveScreenshot(folder + "report_dialog.bmp");

  // Opened again: the same text, not a second copy.
  ASSERT_TRUE(closeDialog(report));
  report = openReportDialog(app, tools);
  ASSERT_NE(report, nullptr);
  const std::string shownAgain = longControlText(report, kReportText);
  EXPECT_EQ(shownAgain, shown);
  EXPECT_EQ(countOf(shownAgain, "[ System / CPU ]"), 1u);

  // ---- XML Export: cancelled, written, written again over the same name ----
  const std::string dialogXml = folder + "dialog.xml";
  DeleteFileA(dialogXml.c_str());
  ASSERT_TRUE(uidriver::clickButton(report, kReportXmlExport));
  HWND fd = uidriver::waitForFileDialog(app, 15000);
  ASSERT_NE(fd, nullptr);
  ASSERT_TRUE(uidriver::cancelFileDialog(fd));
  ASSERT_TRUE(uidriver::waitUntil([&] { return !IsWindow(fd); }, 5000));
  EXPECT_FALSE(fileExists(dialogXml));

  std::string saveTitle, defaultName;
  EXPECT_EQ(exportThroughDialog(app, report, dialogXml, false, &saveTitle, &defaultName), "");
  EXPECT_EQ(saveTitle, "Export Info to XML File (*.xml)");
  EXPECT_EQ(defaultName, "orvanta_report.xml | XML data File (*.xml)");
  ASSERT_TRUE(uidriver::waitUntil([&] { return !uidriver::readFile(dialogXml).empty(); }, 10000));
  const std::string first = uidriver::readFile(dialogXml);

  // A stale file under the name: the export asks, then replaces it whole.
  ASSERT_TRUE(writeFile(dialogXml, "stale"));
  const std::string question = exportThroughDialog(app, report, dialogXml, true);
  EXPECT_NE(question.find("replace"), std::string::npos) << question;
  // The export holds the file open exclusively while it writes: it reads as
  // empty until it is complete.
  EXPECT_TRUE(testsupport::waitUntil("the second export replacing the file", [&] {
    const std::string now = uidriver::readFile(dialogXml);
    return !now.empty() && now != "stale";
  }, 10000));
  EXPECT_EQ(uidriver::readFile(dialogXml), first);
  // "XML Export" and /export_xml= write the same bytes.
  EXPECT_EQ(withoutCpuClock(first), withoutCpuClock(cliXmlBytes));
  ASSERT_TRUE(closeDialog(report));
  ASSERT_TRUE(uidriver::clickButton(main, IDOK));
  unsigned long code = 0;
  EXPECT_TRUE(app.waitForExit(20000, &code));

  // ---- The exported values are karvexinfo's ----
  EXPECT_EQ(first.substr(0, first.find('\n') + 1),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n");
  EXPECT_EQ(first.substr(first.size() - 17), "\r\n\r\n</gpu_viewer>");
  EXPECT_EQ(attribute(first, "model_from_opengl"), labelValue(k, "gl.renderer"));
  EXPECT_EQ(attribute(first, "opengl_version"), labelValue(k, "gl.version"));
  EXPECT_EQ(attribute(first, "name"), labelValue(k, "cpu.name"));
  EXPECT_EQ(attribute(first, "megabytes_physical_amount"), labelValue(k, "memory.physical_mb"));
  EXPECT_EQ(attribute(first, "description"), labelValue(k, "os.description"));
  const std::string extensions = labelValue(k, "gl.extension_count");
  EXPECT_NE(first.find("<opengl_extensions num_extensions=\"" + extensions + "\""), std::string::npos);
  EXPECT_EQ(countOf(first, "\r\n\t\t\t<li>"), static_cast<std::size_t>(std::atoi(extensions.c_str())));
  EXPECT_NE(shown.find("- OpenGL Extensions: " + extensions + " extensions"), std::string::npos);
}

TEST(ReportWine, CommandLineFailuresExitNonZeroWithAReason) {
  const std::string folder = filesFolder();
  struct Case {
    std::string arguments;
    const char* reason;
  };
  const std::vector<Case> cases = {
      // The folder does not exist: the file cannot be created.
      {"/export_xml=Z:\\no\\such\\folder\\r.xml", "cannot create the file"},
      // A full disk: created, but the writing fails.
      {"/export_report=Z:\\dev\\full", "cannot write the file"},
      {"/export_xml=", "no path given"},
      {"/export_report=" + std::string(300, 'x'), "longer than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.substr(0, 60));
    const auto r = exportRun(c.arguments);
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_NE(r.exitCode, 0u);
    EXPECT_NE(r.output.find("Orvanta: cannot write the"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.reason), std::string::npos) << r.output;
  }
  // One file failing does not keep the other from being written.
  const std::string ok = folder + "beside_failure.txt";
  DeleteFileA(ok.c_str());
  const auto both = exportRun("/export_xml=Z:\\no\\such\\folder\\r.xml \"/export_report=" + ok + "\"");
  EXPECT_NE(both.exitCode, 0u);
  EXPECT_FALSE(uidriver::readFile(ok).empty());
}

TEST(ReportWine, CommandLineRefusesOneFileForBothAndNamesALongPath) {
  const std::string folder = filesFolder();
  // The same file for both reports, also spelt otherwise: refused, nothing written.
  const std::string same = folder + "both.out";
  std::string other = same;
  for (char& c : other) c = c == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const std::string& second : {same, other}) {
    SCOPED_TRACE(second);
    DeleteFileA(same.c_str());
    const auto r = exportRun("\"/export_report=" + same + "\" \"/export_xml=" + second + "\"");
    ASSERT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1u) << r.output;
    EXPECT_NE(r.output.find("Orvanta: /export_report= and /export_xml= name the same file \"" +
                            same + "\": nothing written"),
              std::string::npos)
        << r.output;
    EXPECT_EQ(GetFileAttributesA(same.c_str()), INVALID_FILE_ATTRIBUTES) << "a file was written";
  }
  // A path over the limit is named in the message.
  const std::string longPath = "C:\\" + std::string(300, 'x') + ".txt";
  const auto r = exportRun("/export_report=" + longPath);
  EXPECT_EQ(r.exitCode, 1u);
  EXPECT_NE(r.output.find("cannot write the text report to \"" + longPath + "\": the path is longer"),
            std::string::npos)
      << r.output;
}

TEST(ReportWine, XmlExportThatCannotBeWrittenSaysSo) {
  uidriver::Program app;
  ASSERT_TRUE(app.start(programFolder() + "orvanta.exe", "", {}, uidriver::makeWorkFolder("reportfail")));
  HWND main = app.waitForWindow(uidriver::titleStartsWith("Pelwick Orvanta"), kStartTimeoutMs);
  ASSERT_NE(main, nullptr);
  HWND tools = findToolsPage(main);
  ASSERT_NE(tools, nullptr);
  HWND report = openReportDialog(app, tools);
  ASSERT_NE(report, nullptr);
  // A full disk: the file opens, the writing fails. (The save dialog asks
  // first whether to replace the existing name.)
  // Whether the save dialog asks depends on how it sees the device file; the
  // program's own box follows either way.
  const std::string question = exportThroughDialog(app, report, "Z:\\dev\\full", true);
  ASSERT_TRUE(question.rfind("<no question: ", 0) == 0 || question.find('<') == std::string::npos)
      << question;
  uidriver::MessageBoxInfo box;
  ASSERT_TRUE(app.waitForMessageBox(15000, &box)) << "the failed export said nothing";
  EXPECT_EQ(box.caption, "Orvanta Error");
  EXPECT_EQ(box.text.rfind("The XML report could not be saved to \"Z:\\dev\\full\": cannot write the file", 0),
            0u)
      << box.text;
  uidriver::closeMessageBox(box);
  uidriver::waitUntil([&] { return !IsWindow(box.window); }, 5000);
  EXPECT_TRUE(closeDialog(report));
  uidriver::clickButton(main, IDOK);
  unsigned long code = 0;
  EXPECT_TRUE(app.waitForExit(20000, &code));
}

// Wine's adapter posing as an NVIDIA GeForce 8800 GTX served by the driver
// doubles (one GPU, three then four performance states, the control panel
// library), with the OpenGL threading setting "Disabled" in the driver's key.
// Wine names a Windows 7 system: the Misc. section is there.
TEST(ReportPosing, NvidiaLinesFromTheCommandLine) {
  testregistry::RegistrySandbox registry;
  const std::string adapter = testregistry::wineAdapterEnumKey();
  const std::string driverKey = testregistry::wineAdapterKey();
  ASSERT_FALSE(adapter.empty());
  ASSERT_FALSE(driverKey.empty());
  ASSERT_TRUE(registry.setMultiString(adapter, "HardwareID",
                                      "PCI\\VEN_10DE&DEV_0191&SUBSYS_82311043&REV_A2"));
  ASSERT_TRUE(registry.setDword(driverKey, "OGL_ThreadControl", 2));
  std::vector<std::string> env = testsupport::VendorDoubleEnvironment(
      ORVANTA_NVIDIA_TEST_DIR, std::string(ORVANTA_SCENARIO_DIR) + "/nvidia-one.ini");
  const std::string folder = filesFolder();
  const std::string text = folder + "nvidia.txt", xml = folder + "nvidia.xml";
  const auto r = exportRun("/export_report=" + text + " /export_xml=" + xml, env);
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  expectLikeGolden(text, "nvidia.txt");
  expectLikeGolden(xml, "nvidia.xml");
  const std::string report = uidriver::readFile(text);
  const std::string file = uidriver::readFile(xml);
  for (const char* line :
       {"- SLI: disabled\r\n- GPUs: 1\r\n- Logical GPUs: 1\r\n",
        "- Vendor ID: 0x10DE\r\n- Device ID: 0x0191\r\n",
        "- SM / SIMD: 16\r\n- TPC: 8\r\n",
        "- Clocks level #0: Core: 300MHz - Memory: 100MHz - Shader: 600MHz\r\n",
        "===================================[ Misc. ]\r\n- NVIDIA OGL_ThreadControl: Disabled\r\n",
        "[ NVIDIA Control Panel ]\r\n- NVIDIA CPL: Core Temperature: 62 degrees\r\n"
        "- NVIDIA CPL: Display Adapter: GeForce 8800 GTX\r\n",
        "- NVIDIA CPL: Bus transfer rate: 16X\r\n- NVIDIA CPL: Video Memory Size: 768 MBytes\r\n",
        "[ Related Graphics Drivers ]\r\n- https://www.nvidia.com/Download/index.aspx\r\n"}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }
  EXPECT_NE(file.find("\r\n\t\t<OGL_ThreadControl state=\"Disabled\" />"), std::string::npos);
  EXPECT_NE(file.find("\r\n\t\t\tcore_temperature=\"62\""), std::string::npos);
  EXPECT_NE(file.find("\r\n\t\t\tclock_gpu_level0=\"300MHz\""), std::string::npos);
  EXPECT_NE(file.find("\r\n\t\t\tsli=\"OFF\""), std::string::npos);
}

// Wine's adapter posing as an ATI/AMD Radeon HD 5870 CrossFire pair served
// by the ADL double: the first adapter's three Overdrive levels as "- Perf
// Level" pairs and "- Clocks:" lines, the CrossFire lines, no NVIDIA lines.
TEST(ReportPosing, AtiLinesFromTheCommandLine) {
  testregistry::RegistrySandbox registry;
  const std::string adapter = testregistry::wineAdapterEnumKey();
  ASSERT_FALSE(adapter.empty());
  ASSERT_TRUE(registry.setMultiString(adapter, "HardwareID",
                                      "PCI\\VEN_1002&DEV_6898&SUBSYS_E140174B&REV_00"));
  std::vector<std::string> env = testsupport::VendorDoubleEnvironment(
      ORVANTA_ATI_TEST_DIR, std::string(ORVANTA_SCENARIO_DIR) + "/ati-crossfire.ini");
  const std::string folder = filesFolder();
  const std::string text = folder + "ati.txt", xml = folder + "ati.xml";
  const auto r = exportRun("/export_report=" + text + " /export_xml=" + xml, env);
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.exitCode, 0u) << r.output;
  expectLikeGolden(text, "ati.txt");
  expectLikeGolden(xml, "ati.xml");
  const std::string report = uidriver::readFile(text);
  const std::string file = uidriver::readFile(xml);
  for (const char* line :
       {"- Vendor ID: 0x1002\r\n- Device ID: 0x6898\r\n",
        "- Perf Level 0 - GPU: 157 MHz\r\n- Perf Level 0 - Memory: 300 MHz\r\n",
        "- Perf Level 2 - GPU: 850 MHz\r\n- Perf Level 2 - Memory: 1200 MHz\r\n- Drivers Version: ",
        "- Clocks: Level 0 - GPU: 157MHz - Memory: 300MHz\r\n"
        "- Clocks: Level 1 - GPU: 500MHz - Memory: 900MHz\r\n"
        "- Clocks: Level 2 - GPU: 850MHz - Memory: 1200MHz\r\n- BIOS String: "}) {
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  }
  EXPECT_EQ(countOf(report, "- Perf Level "), 6u);
  EXPECT_NE(report.find("- CrossFire: "), std::string::npos);
  EXPECT_NE(report.find("- Physical adapters: "), std::string::npos);
  EXPECT_EQ(report.find("- SLI:"), std::string::npos);
  EXPECT_EQ(report.find("NVIDIA OGL_ThreadControl"), std::string::npos);
  EXPECT_NE(file.find("\r\n\t\t\tclock_memory_level2=\"1200\""), std::string::npos);
  EXPECT_NE(file.find("\r\n\t\t\tcrossfire=\""), std::string::npos);
}

}  // namespace
