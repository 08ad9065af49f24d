// The JSON report under Wine: orvanta's /export_json= (alone and beside
// /export_xml=) and karvexinfo --json give the same document, agreeing with
// karvexinfo's lines; the command line's failures; karvexinfo --compare's
// listing and exit codes.
// The documents are kept in report_json_files\ beside this program, where
// the wrapper (report_json_check.sh) checks them against the schema.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "karvex/opengl_capability_table.h"
#include "orvanta/app/report/report_compare.h"
#include "tests/support/win_process.h"

namespace {

using testsupport::labelValue;
using testsupport::parseLabelLines;
using testsupport::programFolder;
using testsupport::readWholeFile;
using testsupport::runProcess;

std::string filesFolder() {
  // The path returned ends in a backslash, so callers append a bare file name. CreateDirectoryA
  // also fails when the folder already exists, the usual case after the first test, so its result
  // is not looked at.
  const std::string folder = programFolder() + "report_json_files\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  // CREATE_ALWAYS empties an older file of that name, and share mode 0 keeps others from opening
  // it while this handle is open. The handle must therefore be closed before a program is started
  // on the path.
  HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A write can succeed and still be short, so the count is compared too. The result is kept in ok
  // instead of returned at once, so that CloseHandle runs on failure as well.
  const bool ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(f);
  return ok;
}

// Both command prefixes quote the program path, which may hold spaces, and end in a space so that
// arguments can be appended directly.
std::string orvanta() { return "\"" + programFolder() + "orvanta.exe\" "; }
std::string karvexinfo() { return "\"" + programFolder() + "karvexinfo.exe\" "; }

// karvexinfo --json's standard output (Wine's own messages, which go to the
// Unix side, never reach it).
std::string karvexinfoJson(const std::vector<std::string>& env = {}) {
  const auto r = runProcess(karvexinfo() + "--json --no-cpu-clock", env, 120000);
  // EXPECT, not ASSERT: an ASSERT macro returns without a value and cannot stand in a function
  // that returns a string. After a failure the caller still gets whatever was printed.
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.exitCode, 0u) << r.output.substr(0, 2000);
  return r.output;
}

// A text that does not parse is recorded as a failure, yet a value is returned all the same. The
// member() calls that follow then add failures of their own instead of stopping the program.
JsonValue report(const std::string& text) {
  JsonValue v;
  std::string error;
  EXPECT_TRUE(ReadReportJson(text, &v, &error)) << error << "\n" << text.substr(0, 400);
  return v;
}

// A missing key records a failure and yields one shared default value, static so that the
// reference stays valid. Chains such as member(member(o, "tool"), "name") thus never follow a null
// pointer. Otherwise the reference is to the value found in v, so v must outlive it.
const JsonValue& member(const JsonValue& v, const char* key) {
  static const JsonValue missing;
  const JsonValue* m = v.find(key);
  EXPECT_NE(m, nullptr) << key;
  return m != nullptr ? *m : missing;
}

std::string textOf(const JsonValue& v) { return v.kind() == JsonKind::String ? v.asString() : "<null>"; }

TEST(ReportJsonWine, ExportAndKarvexinfoAgreeWithKarvexinfosLines) {
  const std::string folder = filesFolder();
  const std::string alone = folder + "orvanta_alone.json";
  const std::string withXml = folder + "orvanta_with_xml.json";
  const std::string xml = folder + "orvanta_with_json.xml";
  // Removed first, so that a document left by an earlier run cannot pass for this run's output.
  DeleteFileA(alone.c_str());
  const DWORD start = GetTickCount();
  const auto a = runProcess(orvanta() + "\"/export_json=" + alone + "\"", {}, 120000);
  const DWORD aloneMs = GetTickCount() - start;
  ASSERT_EQ(a.exitCode, 0u) << a.output;
  // Here only the XML path is in quotes, while /export_json= has the quotes around the whole
  // argument. The program has to take both forms.
  const auto b = runProcess(orvanta() + "/export_xml=\"" + xml + "\" \"/export_json=" + withXml + "\"", {}, 120000);
  ASSERT_EQ(b.exitCode, 0u) << b.output;
  EXPECT_FALSE(readWholeFile(xml).empty());

  const std::string fromOrvanta = readWholeFile(alone);
  const std::string fromInfo = karvexinfoJson();
  ASSERT_TRUE(writeFile(folder + "karvexinfo.json", fromInfo));
  std::printf("figure: orvanta /export_json= %u bytes, karvexinfo --json %u bytes, orvanta run %lu ms\n",
              static_cast<unsigned>(fromOrvanta.size()), static_cast<unsigned>(fromInfo.size()),
              static_cast<unsigned long>(aloneMs));
  const auto timed = runProcess(karvexinfo() + "--json --no-cpu-clock --timings", {}, 120000);
  const std::size_t at = timed.output.find("timing.json_ms: ");
  ASSERT_NE(at, std::string::npos);
  // The cut runs from the label to the end of its line. Without a line break the count becomes
  // very large, and substr stops at the end of the text.
  std::printf("figure: %s\n", timed.output.substr(at, timed.output.find('\n', at) - at).c_str());

  const JsonValue o = report(fromOrvanta);
  const JsonValue k = report(fromInfo);
  const JsonValue w = report(readWholeFile(withXml));
  EXPECT_EQ(textOf(member(member(o, "tool"), "name")), "orvanta");
  EXPECT_EQ(textOf(member(member(k, "tool"), "name")), "karvexinfo");
  EXPECT_FALSE(member(member(o, "environment"), "wine").isNull());  // Wine says so
  // The two programs read the same OpenGL and Vulkan.
  EXPECT_TRUE(member(o, "opengl") == member(k, "opengl"));
  EXPECT_TRUE(member(o, "vulkan") == member(k, "vulkan"));
  EXPECT_TRUE(member(o, "opengl") == member(w, "opengl"));

  const auto lines = parseLabelLines(runProcess(karvexinfo() + "--no-cpu-clock", {}, 120000).output);
  const JsonValue& gl = member(k, "opengl");
  EXPECT_EQ(textOf(member(gl, "renderer")), labelValue(lines, "gl.renderer"));
  EXPECT_EQ(textOf(member(gl, "vendor")), labelValue(lines, "gl.vendor"));
  EXPECT_EQ(textOf(member(gl, "version")), labelValue(lines, "gl.version"));
  EXPECT_EQ(textOf(member(member(member(k, "system"), "cpu"), "name")), labelValue(lines, "cpu.name"));
  // The capability table links the two outputs: a row's glName is the key under "limits" and its
  // infoKey is the label of the printed line. Flag and Text rows are skipped because the
  // comparison is numeric.
  const Karvexnm::GlRowList rows = Karvexnm::GlRowsFor(Karvexnm::GlConsumer::Info);
  std::size_t checked = 0;
  for (std::size_t i = 0; i < rows.count; ++i) {
    const Karvexnm::GlCapabilityRow& row = *rows.rows[i];
    if (row.kind == Karvexnm::GlCapKind::Flag || row.kind == Karvexnm::GlCapKind::Text) continue;
    const JsonValue* v = member(gl, "limits").find(row.glName);
    ASSERT_NE(v, nullptr) << row.glName;
    const double line = std::atof(labelValue(lines, row.infoKey).c_str());
    // The tolerance admits a line rounded to two decimals, which is off by at most 0.005, but not
    // a whole number that is off by one.
    EXPECT_NEAR(v->asNumber(), line, 0.006) << row.glName << " / " << row.infoKey;
    ++checked;
  }
  // Without this the loop would also pass when the table gave no numeric rows at all.
  EXPECT_GT(checked, 10u);
  std::size_t extensions = member(gl, "extensions").items().size() + member(gl, "wgl_extensions").items().size();
  EXPECT_EQ(std::to_string(extensions), labelValue(lines, "gl.extension_count"));
  for (std::size_t i = 0; i < member(gl, "extensions").items().size(); ++i) {
    const std::string name = member(gl, "extensions").items()[i].asString();
    bool listed = false;
    // The prefix ends in a dot, so "gl.extension_count" does not match. The part after the dot is
    // ignored: an extension may stand at any position in the lines.
    for (const auto& line : lines) listed = listed || (line.first.rfind("gl.extension.", 0) == 0 && line.second == name);
    EXPECT_TRUE(listed) << name;
  }
  const JsonValue& vk = member(k, "vulkan");
  // A null "vulkan" is accepted and the device checks are skipped. Otherwise devices are matched
  // by position from 0: the first one's name is compared with "vulkan.device0.name".
  if (!vk.isNull()) {
    const auto& devices = member(vk, "devices").items();
    EXPECT_EQ(std::to_string(devices.size()), labelValue(lines, "vulkan.device_count"));
    for (std::size_t n = 0; n < devices.size(); ++n) {
      const std::string pre = "vulkan.device" + std::to_string(n) + ".";
      EXPECT_EQ(textOf(member(member(devices[n], "properties"), "deviceName")), labelValue(lines, pre + "name"));
      EXPECT_EQ(textOf(member(member(devices[n], "properties"), "apiVersion")),
                labelValue(lines, pre + "api_version"));
    }
  }
}

TEST(ReportJsonWine, CommandLineFailuresAndOneFileForTwoReports) {
  const std::string folder = filesFolder();
  const auto missing = runProcess(orvanta() + "/export_json=Z:\\no\\such\\folder\\r.json", {}, 120000);
  EXPECT_EQ(missing.exitCode, 1u);
  EXPECT_NE(missing.output.find("Orvanta: cannot write the JSON report to \"Z:\\no\\such\\folder\\r.json\": cannot create the file"),
            std::string::npos)
      << missing.output;
  const auto empty = runProcess(orvanta() + "/export_json=", {}, 120000);
  EXPECT_EQ(empty.exitCode, 1u);
  EXPECT_NE(empty.output.find("no path given"), std::string::npos) << empty.output;
  // One good file and one that cannot be written: the good one is there, exit 1.
  const std::string ok = folder + "written_beside_a_failure.xml";
  DeleteFileA(ok.c_str());
  const auto both = runProcess(orvanta() + "/export_json=Z:\\no\\such\\folder\\r.json \"/export_xml=" + ok + "\"", {}, 120000);
  EXPECT_EQ(both.exitCode, 1u);
  EXPECT_FALSE(readWholeFile(ok).empty());
  const std::string same = folder + "same.json";
  // With the file gone beforehand, the attribute check at the end shows that the refused command
  // left neither report behind.
  DeleteFileA(same.c_str());
  const auto refused = runProcess(orvanta() + "\"/export_xml=" + same + "\" \"/export_json=" + same + "\"", {}, 120000);
  EXPECT_EQ(refused.exitCode, 1u);
  EXPECT_NE(refused.output.find("Orvanta: /export_xml= and /export_json= name the same file"), std::string::npos)
      << refused.output;
  EXPECT_EQ(GetFileAttributesA(same.c_str()), INVALID_FILE_ATTRIBUTES);
}

// --compare through the program: two documents of this machine, the second
// with one extension taken out (the driver hiding one through
// MESA_EXTENSION_OVERRIDE is report_json_override.sh's part: the override
// must be in Wine's environment from its start).
TEST(ReportJsonWine, CompareSaysExactlyWhatDiffersAndRefusesWhatIsNoReport) {
  const std::string folder = filesFolder();
  const std::string before = karvexinfoJson();
  JsonValue doc = report(before);
  JsonValue gl = member(doc, "opengl");
  JsonValue kept = JsonValue::array();
  std::string hidden;
  for (const JsonValue& e : member(gl, "extensions").items()) {
    // Only the first match is dropped, since hidden is no longer empty afterwards. The other
    // extensions keep their order.
    if (hidden.empty() && e.asString() == "GL_EXT_texture_sRGB_decode") {
      hidden = e.asString();
      continue;
    }
    kept.push(e);
  }
  // If the driver does not offer this extension, the two documents hold the same content and there
  // is no difference to look for.
  ASSERT_FALSE(hidden.empty());
  gl.set("extensions", kept);
  doc.set("opengl", gl);
  const std::string after = JsonText(doc);
  const std::string a = folder + "compare_first.json", b = folder + "compare_second.json";
  // The first file is the program's own text, the second is written anew by JsonText. The
  // comparison must therefore report content, not a difference in layout.
  ASSERT_TRUE(writeFile(a, before));
  ASSERT_TRUE(writeFile(b, after));
  const auto differ = runProcess(karvexinfo() + "--compare \"" + a + "\" \"" + b + "\"", {}, 60000);
  EXPECT_EQ(differ.exitCode, 1u) << differ.output;
  // The whole output is compared, so a further heading or a second difference would fail here.
  // Swapping the files below must turn "removed" into "added".
  EXPECT_EQ(differ.output, "OpenGL extensions\n  opengl.extensions: removed " + hidden + "\n");
  const auto back = runProcess(karvexinfo() + "--compare \"" + b + "\" \"" + a + "\"", {}, 60000);
  EXPECT_EQ(back.exitCode, 1u);
  EXPECT_EQ(back.output, "OpenGL extensions\n  opengl.extensions: added " + hidden + "\n");
  const auto same = runProcess(karvexinfo() + "--compare \"" + a + "\" \"" + a + "\"", {}, 60000);
  EXPECT_EQ(same.exitCode, 0u);
  EXPECT_EQ(same.output, "");
  // Not a report, and no file at all.
  const std::string notReport = folder + "not_a_report.txt";
  // This is valid JSON, so the refusal has to come from the missing report content and not from
  // the parser. Exit code 2 keeps it apart from 1, which means that two reports differ.
  ASSERT_TRUE(writeFile(notReport, "{\"a\": 1}"));
  const auto bad = runProcess(karvexinfo() + "--compare \"" + a + "\" \"" + notReport + "\"", {}, 60000);
  EXPECT_EQ(bad.exitCode, 2u);
  EXPECT_NE(bad.output.find("not a report"), std::string::npos) << bad.output;
  const auto none = runProcess(karvexinfo() + "--compare \"" + a + "\" Z:\\no\\such\\file.json", {}, 60000);
  EXPECT_EQ(none.exitCode, 2u);
  EXPECT_NE(none.output.find("cannot open the file"), std::string::npos) << none.output;
}

}  // namespace
