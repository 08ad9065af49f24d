// The validation record's texts and wire form, the requests, the reading of
// the server's answers and the version comparison.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "compute/compute_records.h"
#include "karvex/safe_text.h"
#include "karvex/web_host.h"
#include "orvanta/app/online/update_check.h"
#include "orvanta/app/online/url_filter.h"
#include "orvanta/app/online/validation_record.h"
#include "orvanta/app/pages/about_page_texts.h"

namespace {

// Used on the wire form to count separators, so a result of n means n + 1 fields. This works
// because UrlFilter drops '|' from the texts, so none of them can add a separator.
std::size_t countOf(const std::string& text, char c) {
  std::size_t n = 0;
  for (char x : text) n += x == c;
  return n;
}

// Null and empty input become the word NULL, which keeps a field from being blank. That choice
// depends on the input, not on what is left after filtering: "%|&?=#" isn't empty, so it ends as
// an empty string and not as NULL.
TEST(UrlFilter, SpacesBecomePercent20AndOnlySafeCharactersStay) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {nullptr, "NULL"},
      {"", "NULL"},
      {"Version 62.80.2A.00.05", "Version%2062.80.2A.00.05"},
      {"my_name,is", "mynameis"},
      {"a@b/c.d-e", "a@b/c.d-e"},
      {"Intel(R) Core(TM) i7 CPU", "IntelR%20CoreTM%20i7%20CPU"},
      {"4.5 (Compatibility Profile) Mesa", "4.5%20Compatibility%20Profile%20Mesa"},
      {"%|&?=#", ""},  // every separator of the query disappears
  };
  for (const auto& c : cases) EXPECT_EQ(UrlFilter(c.in), c.out) << (c.in ? c.in : "(null)");
}

// The limit applies to the characters read, not to those written. 200 spaces are cut to 127 and
// each grows to "%20", giving 381 characters, which is what kUrlFilterMaxOutput has to allow for.
// A cut on the output could split an escape in the middle.
TEST(UrlFilter, LooksAtThe127FirstCharactersAndMayTripleTheirLength) {
  const std::string spaces(200, ' ');
  const std::string out = UrlFilter(spaces.c_str());
  EXPECT_EQ(out.size(), 3 * 127u);
  EXPECT_EQ(out.size(), kUrlFilterMaxOutput);
  const std::string letters = std::string(127, 'a') + "ZZZ";
  EXPECT_EQ(UrlFilter(letters.c_str()), std::string(127, 'a'));
}

// This checks the character set and the presence of '@', not the shape of an address, so a lone
// "@" passes. The accepted characters are ones UrlFilter also keeps, so an accepted address can't
// bring a '|' into the record.
TEST(IsValidEmail, OnlyLettersDigitsAtDotAndDashWithAnAt) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"", false},
      {nullptr, false},
      {"user@example.org", true},
      {"first.last-2@mail.example", true},
      {"userexample.org", false},
      {"user name@example.org", false},
      {"user_name@example.org", false},
      {"user+tag@example.org", false},
      {"@", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidEmail(c.text), c.valid) << (c.text ? c.text : "(null)");
  }
}

TEST(MacAddress, UpperCaseHexPairsSeparatedByDashes) {
  const std::uint8_t mac[] = {0x00, 0x1a, 0x2B, 0xc3, 0xff, 0x05};
  EXPECT_EQ(FormatMacAddress(mac, 6), "00-1A-2B-C3-FF-05");
  // A single byte has no dash after it: dashes stand between pairs.
  EXPECT_EQ(FormatMacAddress(mac, 1), "00");
  // No bytes at all give six zero pairs, so the text keeps the usual form of an address.
  EXPECT_EQ(FormatMacAddress(nullptr, 0), "00-00-00-00-00-00");
}

// Builds a filled record whose numbers follow the order of the wire form. Some texts are chosen
// for what filtering does to them: the empty glVersion becomes NULL, and the user name loses its
// underscore. OpenCL stays off through the zero initialization.
ValidationRecord sampleRecord() {
  ValidationRecord r{};
  const std::int32_t numbers[21] = {4318, 1554, 2400, 4,  32, 32, 32, 48, 1,  1536, 55,
                                    480,  0,    0,    8,  16384, 16384, 8, 4096, 2048, 2048};
  // The pointers run parallel to numbers[], entry by entry, in wire order from value 1 to value
  // 21. A changed field order must be made in both arrays and in the expected strings of the tests
  // below.
  std::int32_t* fields[21] = {&r.vendorId, &r.deviceId, &r.cpuSpeedMhz, &r.textureUnits,
                              &r.vertexTextureUnits, &r.pixelTextureUnits,
                              &r.geometryTextureUnits, &r.ropCount, &r.gpuCount,
                              &r.videoMemoryMB, &r.gpuTemperature, &r.unifiedShaders,
                              &r.vertexShaders, &r.pixelShaders, &r.maxMsaaSamples,
                              &r.maxTextureSize, &r.maxViewportSize, &r.maxDrawBuffers,
                              &r.maxVertexUniforms, &r.maxFragmentUniforms,
                              &r.maxGeometryUniforms};
  for (int i = 0; i < 21; ++i) *fields[i] = numbers[i];
  Karvexnm::copyTruncated(r.biosVersion, "Version 70.00.1A");
  Karvexnm::copyTruncated(r.cpuName, "Intel(R) Core(TM)2 CPU");
  Karvexnm::copyTruncated(r.glslVersion, "4.50");
  Karvexnm::copyTruncated(r.codename, "GF100");
  Karvexnm::copyTruncated(r.driverVersion, "8.17.12.6099");
  Karvexnm::copyTruncated(r.glVersion, "");
  Karvexnm::copyTruncated(r.osDescription, "Windows 7 64-bit");
  Karvexnm::copyTruncated(r.driverRenderer, "NVIDIA GeForce GTX 480");
  Karvexnm::copyTruncated(r.glRenderer, "GeForce GTX 480/PCIe/SSE2");
  Karvexnm::copyTruncated(r.email, "me@example.org");
  Karvexnm::copyTruncated(r.userName, "Anonymous_user");
  Karvexnm::copyTruncated(r.macAddress, "00-1A-2B-C3-FF-05");
  return r;
}

TEST(ValidationWireForm, ThirtyThreeFieldsWithoutOpenCl) {
  const ValidationRecord r = sampleRecord();
  const std::string wire = ValidationWireForm(r);
  // 21 numbers and 12 texts make 33 fields, with 32 separators between them and none at the end.
  EXPECT_EQ(countOf(wire, '|'), 32u);
  EXPECT_EQ(wire,
            "4318|1554|2400|4|32|32|32|48|1|1536|55|480|0|0|8|16384|16384|8|4096|2048|2048|"
            "Version%2070.00.1A|IntelR%20CoreTM2%20CPU|4.50|GF100|8.17.12.6099|NULL|"
            "Windows%207%2064-bit|NVIDIA%20GeForce%20GTX%20480|GeForce%20GTX%20480/PCIe/SSE2|"
            "me@example.org|Anonymoususer|00-1A-2B-C3-FF-05");
}

TEST(ValidationWireForm, ThirtySixFieldsWithOpenClAndAnEmptyEmailStaysEmpty) {
  ValidationRecord r = sampleRecord();
  // The email is the exception among the texts: left empty it stays empty, where an empty
  // glVersion is sent as NULL. That is why two separators meet in the "/SSE2||" searched for
  // below.
  r.email[0] = '\0';
  r.withOpenCl = true;
  r.clComputeUnits = 15;
  r.clMaxClockMhz = 1401;
  Karvexnm::copyTruncated(r.clDeviceVersion, "OpenCL 1.1 CUDA");
  const std::string wire = ValidationWireForm(r);
  // The three OpenCL values follow the machine address, so 33 fields become 36 and the positions
  // of the earlier ones don't move.
  EXPECT_EQ(countOf(wire, '|'), 35u);
  EXPECT_NE(wire.find("|2048|Version"), std::string::npos);
  EXPECT_NE(wire.find("/SSE2||Anonymoususer|00-1A-2B-C3-FF-05|15|1401|OpenCL%201.1%20CUDA"),
            std::string::npos)
      << wire;
  EXPECT_EQ(wire.substr(wire.size() - 20), "|OpenCL%201.1%20CUDA");
}

// The OpenGL limits travel as values 4 to 7 and 16 to 21, from the probe's
// record; the other numbers are left as they were.
TEST(ValidationRecordOpenGl, LimitsFillTheirValuesOnly) {
  // Each limit set below is 100 plus its position in the wire form, so 118 must turn up as value
  // 18 and a swapped pair shows at once. The sample numbers around them must survive the fill.
  ValidationRecord r = sampleRecord();
  Karvexnm::OpenGLCaps gl;
  gl.maxTextureUnits = 101;
  gl.maxVertexTextureImageUnits = 102;
  gl.maxTextureImageUnits = 103;
  gl.maxGeometryTextureImageUnits = 104;
  gl.maxTextureSize = 116;
  gl.maxViewportWidth = 117;
  gl.maxDrawBuffers = 118;
  gl.maxVertexUniformComponents = 119;
  gl.maxFragmentUniformComponents = 120;
  gl.maxGeometryUniformComponents = 121;
  gl.maxVaryingFloats = 999;  // not sent
  FillValidationOpenGl(r, gl);
  const std::string numbers =
      "4318|1554|2400|101|102|103|104|48|1|1536|55|480|0|0|8|116|117|118|119|120|121|";
  // Only the numeric start of the wire form is compared. The closing '|' in the expected text
  // keeps a longer last number, such as 1210, from matching.
  EXPECT_EQ(ValidationWireForm(r).substr(0, numbers.size()), numbers);
  // Positions count from 1 to 21, so 0 and 22 lie just outside and give null. A valid position
  // gives the address of the field in the record itself, which lets a caller write through it.
  EXPECT_EQ(ValidationNumber(r, 0), nullptr);
  EXPECT_EQ(ValidationNumber(r, 22), nullptr);
  EXPECT_EQ(ValidationNumber(r, 19), &r.maxVertexUniforms);
}

TEST(ValidationWireForm, LongestTextsNeverCutTheRequest) {
  ValidationRecord r = sampleRecord();
  // The email and the machine address are left out: they keep their sample values, which hold no
  // spaces and so don't disturb the count below.
  char* texts[] = {r.biosVersion, r.cpuName,  r.glslVersion,    r.codename,   r.driverVersion,
                   r.glVersion,   r.osDescription, r.driverRenderer, r.glRenderer, r.userName};
  for (char* t : texts) {
    // Each of these buffers must hold at least 128 bytes: 127 spaces and the terminator. Spaces
    // are the worst case, as each one triples.
    std::memset(t, ' ', 127);
    t[127] = '\0';
  }
  const std::string wire = ValidationWireForm(r);
  const std::string request = ValidationRequest(wire, "127.0.0.1:8080", "Oct 26 2010", "18:04:14");
  EXPECT_EQ(countOf(wire, '|'), 32u);
  // Every filtered text came through whole: 127 spaces, 381 characters each.
  std::size_t spaces = 0;
  // Moving on by 3 steps over the whole "%20" just found.
  for (std::size_t pos = wire.find("%20"); pos != std::string::npos; pos = wire.find("%20", pos + 3))
    ++spaces;
  EXPECT_EQ(spaces, 10u * 127u);
  // The blank line that ends the headers is the last thing written, so finding it there shows that
  // the 3810 characters of filtered text didn't push the end out of the request.
  EXPECT_EQ(request.substr(request.size() - 4), "\r\n\r\n");
}

TEST(ValidationRecordOpenCl, LastGpuDeviceOfPlatformZero) {
  // An inventory without platforms leaves the OpenCL part of the record off.
  ComputeInventory compute{};
  ValidationRecord r = sampleRecord();
  FillValidationOpenCl(r, compute);
  EXPECT_FALSE(r.withOpenCl);
  EXPECT_EQ(r.clComputeUnits, 0);

  compute.openclPlatformCount = 1;
  compute.openclPlatforms = NewClPlatformRecords(1);
  compute.openclPlatforms[0].deviceCount = 3;
  compute.openclPlatforms[0].devices = NewClDeviceRecords(3);
  // Three devices make the choice visible: the first GPU is passed over for the later one, and the
  // CPU behind it must not replace that GPU's values. Taking the first GPU would give 2 units,
  // taking the last device 8.
  OpenClDeviceRecord* d = compute.openclPlatforms[0].devices;
  d[0].type = CL_DEVICE_TYPE_GPU;
  d[0].maxComputeUnits = 2;
  Karvexnm::copyTruncated(d[0].version, "first");
  d[1].type = CL_DEVICE_TYPE_GPU;
  d[1].maxComputeUnits = 30;
  d[1].maxClockMhz = 1296;
  Karvexnm::copyTruncated(d[1].version, "OpenCL 1.0 CUDA");
  d[2].type = CL_DEVICE_TYPE_CPU;
  d[2].maxComputeUnits = 8;
  FillValidationOpenCl(r, compute);
  EXPECT_TRUE(r.withOpenCl);
  EXPECT_EQ(r.clComputeUnits, 30);
  EXPECT_EQ(r.clMaxClockMhz, 1296);
  EXPECT_STREQ(r.clDeviceVersion, "OpenCL 1.0 CUDA");

  // A CPU-only platform: 36 fields, the GPU values 0, 0 and NULL.
  d[0].type = d[1].type = CL_DEVICE_TYPE_CPU;
  // The record still holds 30 units and 1296 MHz from the previous fill, so this also shows that a
  // fill clears old values when no GPU is found. OpenCL stays on because there is a platform.
  FillValidationOpenCl(r, compute);
  EXPECT_TRUE(r.withOpenCl);
  EXPECT_EQ(r.clComputeUnits, 0);
  const std::string wire = ValidationWireForm(r);
  EXPECT_EQ(countOf(wire, '|'), 35u);
  EXPECT_EQ(wire.substr(wire.size() - 9), "|0|0|NULL");
  // The records belong to this test and are freed by hand. The checks above are EXPECTs, which go
  // on after a failure, so this line is still reached.
  FreeClPlatformRecords(compute);
}

TEST(Requests, RequestLineAndHeadersWithThePortInHost) {
  // The wire form goes into the query as it is, with its '|' separators, so its texts must have
  // been filtered before. The agent text differs between the two requests: "Orvanta_1.9.3" here,
  // "Orvanta_v1.9.3" for the update check.
  const std::string submit = ValidationRequest("1|2", "127.0.0.1:8080", "Oct 26 2010", "18:04:14");
  EXPECT_EQ(submit,
            "GET /gpu/db/validate.php?vd=1|2 HTTP/1.1\r\n"
            "Host: 127.0.0.1:8080\r\n"
            "User-Agent: Orvanta_1.9.3_Build_Oct 26 2010_at_18:04:14\r\n"
            "Referer: Orvanta_1.9.3_Build_Oct 26 2010_at_18:04:14\r\n"
            "Connection: close\r\n"
            "\r\n");
  EXPECT_EQ(UpdateCheckRequest("www.pelwick.example", "Oct 26 2010", "18:04:14"),
            "GET /orvanta/orvanta_version.php HTTP/1.1\r\n"
            "Host: www.pelwick.example\r\n"
            "User-Agent: Orvanta_v1.9.3_Build_Oct 26 2010_at_18:04:14\r\n"
            "Referer: Orvanta_v1.9.3_Build_Oct 26 2010_at_18:04:14\r\n"
            "Connection: close\r\n"
            "\r\n");
}

TEST(SubmissionAnswer, TextInsideTheFirstBrackets) {
  // The answer runs from the first '[' to the next ']'. A ']' anywhere is enough for there to be
  // an answer: "x] then [tail" gives "tail" up to the end, while "[open only" has no ']' and gives
  // nothing.
  const struct {
    const char* received;
    const char* answer;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\n[OK:1234]", "OK:1234"},
      {"[_NULL_]", "_NULL_"},
      {"[]", ""},
      {"no brackets", ""},
      {"[open only", ""},
      {"x] then [tail", "tail"},
      {"[a]b]", "a"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidationAnswer(c.received, std::strlen(c.received)), c.answer) << c.received;
  }
  const std::string longAnswer = "[" + std::string(600, 'x') + "]";
  // The answer is cut at 511 characters, so 600 come back shortened and not refused.
  EXPECT_EQ(ValidationAnswer(longAnswer.data(), longAnswer.size()).size(), 511u);
}

// An empty answer and the server's "_NULL_" both count as failure. The second argument tells
// whether an email address was given; on success it adds the sentence about the email.
TEST(SubmissionAnswer, OutcomeMessages) {
  EXPECT_STREQ(SubmissionOutcomeText(SubmissionOutcomeFor("", true)),
               "Could not send validation data. Sorry...");
  EXPECT_STREQ(SubmissionOutcomeText(SubmissionOutcomeFor("_NULL_", false)),
               "Could not send validation data. Sorry...");
  EXPECT_STREQ(SubmissionOutcomeText(SubmissionOutcomeFor("42", false)),
               "Validation data successfully sent.\n\rThank you for your submission!");
  EXPECT_STREQ(SubmissionOutcomeText(SubmissionOutcomeFor("42", true)),
               "Validation data successfully sent.\n\rYou will receive an email with the url of "
               "the validation data.\n\rThank you for your submission!");
}

TEST(UpdateCheck, ResultOfTheServersAnswer) {
  // 1 means the server's version is newer, 0 that it isn't, and -1 that no version could be read.
  // The parts are compared one after the other, so a big minor can't outweigh a smaller major:
  // packed, 0.300.0 would be 300 * 256 = 76800, above the 67843 of 1.9.3.
  const struct {
    const char* received;
    std::int32_t result;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\n\r\n[1.9.3]", 0},
      {"[1.9.4]", 1},
      {"[2.0.0]", 1},
      {"[1.10.0]", 1},
      {"[1.9.2]", 0},
      {"[0.300.0]", 0},   // 8-bit packing would call this newer
      {"[1.8.300]", 0},
      {"[-1.0.0]", -1},   // not three non-negative numbers
      {"[1.9]", -1},
      {"[1.9.]", -1},
      {"[1.9.4", -1},
      {"[a.b.c]", -1},
      {"1.9.4", -1},
      {"", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdateCheckResult(c.received, std::strlen(c.received), nullptr), c.result)
        << c.received;
  }
  ServerVersion v{};
  // The length, 17, covers both bracketed versions, and the first one counts. The earlier calls
  // pass null for the version, so asking for it is optional.
  EXPECT_EQ(UpdateCheckResult("x [2.0.1] [3.0.0]", 17, &v), 1);
  EXPECT_EQ(v.major, 2);
  EXPECT_EQ(v.minor, 0);
  EXPECT_EQ(v.patch, 1);
}

TEST(UpdateCheck, SameAnswersAsTheEightBitPackingForSmallParts) {
  // The packed comparison of three bytes against 1.9.3 (67843).
  for (int major = 0; major <= 255; major += 1) {
    // The minors and patches lie on both sides of the program's own 9 and 3, with 0 and 255 as the
    // ends of a byte.
    for (int minor : {0, 8, 9, 10, 255}) {
      for (int patch : {0, 2, 3, 4, 255}) {
        // 1.9.3 packs to 65536 + 2304 + 3 = 67843, and 1.9.4 to 67844, the first newer one. While
        // no part exceeds 255 the parts don't overlap, so packed order and part-by-part order
        // agree.
        const unsigned packed = ((static_cast<unsigned>(major) << 8 | minor) << 8) | patch;
        const std::int32_t expected = packed > 67843u ? 1 : 0;
        EXPECT_EQ(CompareWithOwnVersion(ServerVersion{major, minor, patch}), expected)
            << major << "." << minor << "." << patch;
      }
    }
  }
}

TEST(UpdateCheck, DialogTexts) {
  EXPECT_EQ(UpdateDialogTitle(), "Orvanta - Check For Update");
  // The result picks the text: 1 shows the server's version, while -1 names the host that was
  // asked, since there is no version to show.
  EXPECT_EQ(UpdateDialogText(1, ServerVersion{2, 0, 0}, "h"), "A newer version is available: 2.0.0");
  EXPECT_EQ(UpdateDialogText(0, ServerVersion{1, 9, 3}, "h"), "Your version is up to date! ");
  const std::string failed = UpdateDialogText(-1, ServerVersion{}, "127.0.0.1:9");
  EXPECT_NE(failed.find("127.0.0.1:9"), std::string::npos);
  EXPECT_NE(failed.find("failed"), std::string::npos);
}

TEST(AboutPage, VersionTextAndRedirectButtons) {
  const std::string text = AboutVersionText();
  // rfind from position 0 can match only at the start, so this is a "begins with" check.
  EXPECT_EQ(text.rfind("Orvanta v1.9.3\n\r\n\r", 0), 0u);
  const std::string last = "\n\r\n\rOrvanta uses Karvex Engine for graphics hardware analysis.";
  // Without this stop a shorter text would make the subtraction below wrap around, and substr
  // would throw.
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  const std::int32_t controls[] = {1136, 1145, 1142, 1140, 1233, 1243,
                                   1143, 1144, 1146, 1147, 1148, 1242};
  // Read together with controls[], index by index: control 1136 leads to redirect 400, 1145 to
  // 401. The loop's 12 has to match both arrays and the count checked before it.
  const std::int32_t ids[] = {400, 401, 502, 11, 500, 703, 600, 402, 200, 300, 100, 614};
  std::size_t count = 0;
  AboutLinkButtons(&count);
  EXPECT_EQ(count, 12u);
  for (int i = 0; i < 12; ++i) {
    const AboutLinkButton* b = AboutLinkButtonFor(controls[i]);
    // This must be an ASSERT, as b is dereferenced in the next step.
    ASSERT_NE(b, nullptr) << controls[i];
    EXPECT_EQ(b->redirectId, ids[i]) << controls[i];
  }
  EXPECT_EQ(AboutLinkButtonFor(1141), nullptr);  // the update check
  EXPECT_STREQ(AboutLinkButtonFor(1136)->caption, "Orvanta's Homepage");
  EXPECT_STREQ(AboutLinkButtonFor(1145)->caption, "Orvanta DOWNLOAD");
  EXPECT_STREQ(AboutLinkButtonFor(1142)->caption, "Karvex's Homepage");
  EXPECT_STREQ(AboutLinkButtonFor(1233)->caption, "Brontide");
  EXPECT_EQ(OrvantaHomePageAddress("127.0.0.1:8080"), "http://127.0.0.1:8080/orvanta/?from=Orvanta");
  EXPECT_EQ(UserGpuDatabaseAddress("www.pelwick.example"),
            "http://www.pelwick.example/gpu/db/?from=Orvanta");
}

// A refused value is replaced as a whole by the default host, never repaired in part: "host:0"
// loses its name as well as its port. Ports run from 1 to 65535, and a missing port means 80. A
// scheme, a second colon or a leading dot is refused.
TEST(WebHostSetting, OneValidationForBothPrograms) {
  const struct {
    const char* value;
    const char* host;
    const char* name;
    int port;
  } cases[] = {
      {nullptr, "www.pelwick.example", "www.pelwick.example", 80},
      {"127.0.0.1:8080", "127.0.0.1:8080", "127.0.0.1", 8080},
      {"mirror.example.org", "mirror.example.org", "mirror.example.org", 80},
      {"host:0", "www.pelwick.example", "www.pelwick.example", 80},
      {"host:65535", "host:65535", "host", 65535},
      {"host:65536", "www.pelwick.example", "www.pelwick.example", 80},
      {"host:80:81", "www.pelwick.example", "www.pelwick.example", 80},
      {"http://host", "www.pelwick.example", "www.pelwick.example", 80},
      {".host", "www.pelwick.example", "www.pelwick.example", 80},
  };
  for (const auto& c : cases) {
    const std::string host = Karvexnm::webHostFromSetting(c.value);
    EXPECT_EQ(host, c.host) << (c.value ? c.value : "(null)");
    // Name and port are taken from the checked host, not from the raw setting, so they can't
    // disagree with the fallback.
    EXPECT_EQ(Karvexnm::webHostName(host), c.name);
    EXPECT_EQ(Karvexnm::webHostPort(host), c.port);
  }
  EXPECT_EQ(Karvexnm::webAddress("h:81", "/orvanta/"), "http://h:81/orvanta/");
}

}  // namespace

#include "orvanta/app/pages/tools_page_texts.h"

namespace {

// The last argument is the detail: the reason when loading failed, the compiler's log when
// building failed. It is appended after "\n\r" for those two and left out on success. The outcome
// alone sets the error flag.
TEST(ShaderCheck, MessagesOfEveryOutcome) {
  const ShaderCheckMessage loading =
      ShaderCheckResultMessage(ShaderKind::kVertex, ShaderCheckOutcome::kLoadingError, "gone");
  EXPECT_TRUE(loading.error);
  EXPECT_EQ(loading.text, "Vertex Shader Loading Error:\n\rgone");
  const ShaderCheckMessage build =
      ShaderCheckResultMessage(ShaderKind::kPixel, ShaderCheckOutcome::kBuildError, "0:1(1): x");
  EXPECT_TRUE(build.error);
  EXPECT_EQ(build.text, "Pixel Shader Error:\n\r0:1(1): x");
  // A log of warnings does not turn a built shader into an error.
  const ShaderCheckMessage ok =
      ShaderCheckResultMessage(ShaderKind::kVertex, ShaderCheckOutcome::kOk, "warning: unused");
  EXPECT_FALSE(ok.error);
  EXPECT_EQ(ok.text, "Vertex Shader is ok.");
  EXPECT_EQ(ShaderCheckResultMessage(ShaderKind::kPixel, ShaderCheckOutcome::kOk, "").text,
            "Pixel Shader is ok.");
  EXPECT_STREQ(ShaderFileDialogTitle(ShaderKind::kPixel), "Load Pixel Shader File");
  EXPECT_STREQ(ShaderFileFilterName(ShaderKind::kVertex),
               "Vertex Shader / Vertex Program - GLSL Files");
}

}  // namespace
