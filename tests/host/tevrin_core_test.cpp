// The engine's platform-neutral pieces: list, path splitting, identifiers,
// trace lines and file, caps parsing.
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tevrin/mv_hardware_caps.h"
#include "tevrin/mv_kma.h"
#include "tevrin/mv_linked_list.h"
#include "tevrin/mv_trace_mgr.h"
#include "tevrin/mv_utils.h"

using namespace Maravel_nsp;

namespace {

// Checks the engine's helpers by direct calls with fixed inputs and exact expected results. The
// tests work on local objects, apart from the id test, which calls the shared generator from four
// threads, and the trace file test, which changes the level and log file of the one mvTraceMgr
// instance. That test depends on its order: set the level, open the file, log, join the threads,
// close, then read the file back. Two small helpers turn a list into a vector and a formatted
// trace call into a string, so results compare as plain values.
template <typename T>
std::vector<T> items(mvLinkedList<T>& l) {
  std::vector<T> v;
  for (auto it = l.begin(); it != l.end(); ++it) v.push_back(*it);
  return v;
}

TEST(LinkedList, PushInsertIndexEraseClear) {
  mvLinkedList<int> l;
  EXPECT_TRUE(l.empty());
  for (int i = 0; i < 5; ++i) l.push_back(i * 10);
  l.insert(0, -1);   // front
  // The front insert has shifted the list to -1, 0, 10, 20, 30, 40, so index 3 is the 20 and 15
  // lands before it.
  l.insert(3, 15);   // middle
  l.insert(99, 99);  // past the end appends
  EXPECT_EQ(items(l), (std::vector<int>{-1, 0, 10, 15, 20, 30, 40, 99}));
  ASSERT_EQ(l.size(), 8u);
  // Checks indexed access against the iterator walk, so the two ways through the nodes must agree.
  for (std::size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i], items(l)[i]) << i;
  l[6] = 41;
  EXPECT_EQ(l[6], 41);
  EXPECT_TRUE(l.erase(0));
  // Seven items are left here, so this removes index 6, the 99. The next call then passes 6 to a
  // list of six, one past the end, and must be refused.
  EXPECT_TRUE(l.erase(l.size() - 1));
  EXPECT_FALSE(l.erase(l.size()));
  EXPECT_EQ(items(l), (std::vector<int>{0, 10, 15, 20, 30, 41}));
  mvLinkedList<int> copy = l;
  l.clear();
  EXPECT_EQ(l.size(), 0u);
  EXPECT_EQ(l.begin(), l.end());
  l.push_back(7);
  EXPECT_EQ(items(l), (std::vector<int>{7}));
  EXPECT_EQ(copy.size(), 6u);  // the copy owns its own nodes
  // Self-assignment must not free the nodes it is about to copy; the 41 written earlier has to
  // survive at index 5.
  copy = copy;
  EXPECT_EQ(copy[5], 41);
}

// Expected parts of one path. The drive keeps its colon, the directory its trailing separator and
// the extension its dot, so the four joined give the path back. A missing part is an empty string.
struct SplitCase {
  const char* path;
  const char* drive;
  const char* dir;
  const char* name;
  const char* ext;
};

class SplitPathTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, SplitsIntoFourParts) {
  const SplitCase& c = GetParam();
  char drive[8], dir[256], name[64], ext[16];
  mvUtils::SplitPath(c.path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
                     sizeof ext);
  EXPECT_STREQ(drive, c.drive);
  EXPECT_STREQ(dir, c.dir);
  EXPECT_STREQ(name, c.name);
  EXPECT_STREQ(ext, c.ext);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SplitPathTest,
    testing::Values(SplitCase{"C:\\Program Files\\Orvanta\\orvanta.exe", "C:",
                              "\\Program Files\\Orvanta\\", "orvanta", ".exe"},
                    SplitCase{"Z:/tmp/a.b/file", "Z:", "/tmp/a.b/", "file", ""},
                    SplitCase{"media\\particles.cl", "", "media\\", "particles", ".cl"},
                    SplitCase{"archive.tar.gz", "", "", "archive.tar", ".gz"},
                    SplitCase{"C:\\", "C:", "\\", "", ""}, SplitCase{"", "", "", "", ""},
                    SplitCase{".hidden", "", "", "", ".hidden"}));

TEST(SplitPath, NullOutputsAndSmallBuffers) {
  // Six bytes hold five characters and the terminator, which is exactly "\long".
  char dir[6];
  mvUtils::SplitPath("C:\\long\\folder\\x.txt", nullptr, 0, dir, sizeof dir, nullptr, 0, nullptr,
                     0);
  EXPECT_STREQ(dir, "\\long");  // cut to the buffer
  // The buffer still holds the earlier result, so a null path has to overwrite it with an empty
  // string to pass.
  mvUtils::SplitPath(nullptr, nullptr, 0, dir, sizeof dir, nullptr, 0, nullptr, 0);
  EXPECT_STREQ(dir, "");
}

TEST(Kma, IdsAreDistinctAcrossThreads) {
  // One vector per thread, so the pushes need no lock and only genId() is contended.
  std::vector<std::uint32_t> ids[4];
  std::vector<std::thread> threads;
  for (auto& v : ids) {
    threads.emplace_back([&v] {
      for (int i = 0; i < 1000; ++i) v.push_back(mvKma::genId());
    });
  }
  for (auto& t : threads) t.join();
  std::set<std::uint32_t> all;
  for (auto& v : ids) all.insert(v.begin(), v.end());
  // 4 threads x 1000 ids; a single duplicate would shrink the set.
  EXPECT_EQ(all.size(), 4000u);
  EXPECT_EQ(all.count(0), 0u);
}

// Formats with a fixed time, so results compare exactly; its 45 milliseconds print as 045. Also
// checks that the returned count is the text length without the terminator. The size must be at
// least 1, since the buffer is read as a terminated string.
std::string line(std::size_t size, int level, const char* fmt, ...) {
  std::vector<char> out(size);
  std::va_list args;
  va_start(args, fmt);
  const std::size_t n =
      mvFormatTraceLine(out.data(), out.size(), mvTraceTime{2026, 3, 7, 9, 5, 2, 45}, level, fmt, args);
  va_end(args);
  std::string s(out.data());
  EXPECT_EQ(n, s.size());
  return s;
}

TEST(TraceLine, FormatByLevel) {
  EXPECT_EQ(line(256, 4, "%s %d.%d.%d startup", "Orvanta", 1, 9, 3),
            "2026-03-07 09:05:02.045 [INFO] Orvanta 1.9.3 startup\n");
  EXPECT_EQ(line(256, 2, "low memory"), "2026-03-07 09:05:02.045 [WARNING] low memory\n");
  EXPECT_EQ(line(256, 1, "bad"), "2026-03-07 09:05:02.045 [ERROR] bad\n");
  // A level without a name prints as L and its number.
  EXPECT_EQ(line(256, 3, "x"), "2026-03-07 09:05:02.045 [L3] x\n");
  // Line breaks of a message stay inside its one line.
  EXPECT_EQ(line(256, 1, "a\n\rb"), "2026-03-07 09:05:02.045 [ERROR] a  b\n");
}

TEST(TraceLine, LongMessagesAreCutAndStillEndTheLine) {
  const std::string big(10000, 'x');
  const std::string s = line(100, 4, "%s", big.c_str());
  // 100 bytes less the terminator, with the line break taking the last of the 99.
  EXPECT_EQ(s.size(), 99u);
  EXPECT_EQ(s.back(), '\n');
  EXPECT_EQ(line(2, 4, "abc"), "\n");
}

TEST(TraceFile, WritesLinesAtOrBelowTheLevel) {
  char name[64];
  mvTraceFileName(name, sizeof name, "Orvanta_");
  EXPECT_STREQ(name, "Orvanta_trace.log");

  // The process id keeps test runs at the same time from sharing a log file.
  const std::string stem = testing::TempDir() + "tevrin_test_" + std::to_string(::getpid()) + "_";
  mvTraceMgr* t = mvTraceMgr::getInstance();
  // Lower numbers are more severe: level 2 lets 2 and 1 through and drops 4.
  t->setTraceLevel(2);
  ASSERT_TRUE(t->setLogFileName(stem.c_str()));
  t->logTrace(4, "hidden %d", 1);
  t->logTrace(2, "warning %d", 2);
  t->logTrace(1, "error %d", 3);
  t->setTraceLevel(4);
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k) {
    // k is captured by value because the loop changes it while the threads run.
    threads.emplace_back([t, k] {
      for (int i = 0; i < 50; ++i) t->logTrace(4, "thread %d line %d", k, i);
    });
  }
  // The threads must finish before close(), as lines logged after it are dropped.
  for (auto& th : threads) th.join();
  t->close();
  t->logTrace(4, "after close");  // dropped, no crash

  std::ifstream in(stem + "trace.log");
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // The warning, the error and 4 x 50 thread lines; the hidden one would make 203.
  ASSERT_EQ(lines.size(), 202u);
  EXPECT_NE(lines[0].find("[WARNING] warning 2"), std::string::npos);
  EXPECT_NE(lines[1].find("[ERROR] error 3"), std::string::npos);
  for (std::size_t i = 2; i < lines.size(); ++i) {
    EXPECT_NE(lines[i].find("[INFO] thread "), std::string::npos) << lines[i];  // not interleaved
  }
  std::remove((stem + "trace.log").c_str());
}

TEST(HardwareCaps, ParsesVersionVendorAndExtensions) {
  mvHardwareCaps caps;
  EXPECT_FALSE(caps.isValid());
  caps.parse("Mesa/X.org", "4.5 (Compatibility Profile) Mesa 22.3.6",
             "GL_ARB_multitexture GL_EXT_framebuffer_object GL_ARB_draw_instanced", 4096, 16, 8, 8);
  EXPECT_TRUE(caps.isValid());
  EXPECT_EQ(caps.getOpenGLMajorVersion(), 4);
  EXPECT_EQ(caps.getOpenGLMinorVersion(), 5);
  EXPECT_EQ(caps.getGPUVendor(), MV_GPU_VENDOR_OTHER);
  EXPECT_EQ(caps.getMaxVertexUniformComponents(), 4096);
  // Point sprites are not in the extension string, so they must follow from the version or the
  // limits passed.
  for (int c = 0; c < MV_GPU_CAP_COUNT; ++c) EXPECT_TRUE(caps.getGPUCap(static_cast<MV_GPU_CAP>(c))) << c;

  // Parses into the same object again, so nothing of the first result may remain.
  caps.parse("NVIDIA Corporation", "1.5.0", "GL_EXT_framebuffer_object_extra GL_ARB_point_sprite",
             0, 0, 1, 1);
  EXPECT_EQ(caps.getOpenGLMajorVersion(), 1);
  EXPECT_EQ(caps.getOpenGLMinorVersion(), 5);
  EXPECT_EQ(caps.getGPUVendor(), MV_GPU_VENDOR_NVIDIA);
  EXPECT_FALSE(caps.getGPUCap(MV_GPU_CAP_GLSL));
  EXPECT_FALSE(caps.getGPUCap(MV_GPU_CAP_FBO));  // a longer name is not the extension
  EXPECT_TRUE(caps.getGPUCap(MV_GPU_CAP_POINT_SPRITE));
  // Not named in the string either: buffer objects are core since OpenGL 1.5.
  EXPECT_TRUE(caps.getGPUCap(MV_GPU_CAP_VBO));
  EXPECT_FALSE(caps.getGPUCap(MV_GPU_CAP_MULTITEXTURE));
  EXPECT_FALSE(caps.getGPUCap(MV_GPU_CAP_COUNT));

  caps.parse("ATI Technologies Inc.", nullptr, nullptr, 0, 0, 0, 0);
  EXPECT_EQ(caps.getGPUVendor(), MV_GPU_VENDOR_ATI);
  // Without a version string the result is 1.1, not the 1.5 of the previous parse.
  EXPECT_EQ(caps.getOpenGLMajorVersion(), 1);
  EXPECT_EQ(caps.getOpenGLMinorVersion(), 1);
}

TEST(HardwareCaps, ExtensionMatchIsWholeName) {
  EXPECT_TRUE(mvHasExtension("GL_A GL_B", "GL_B"));
  EXPECT_TRUE(mvHasExtension("GL_A GL_B", "GL_A"));
  EXPECT_FALSE(mvHasExtension("GL_AB GL_B2", "GL_B"));
  EXPECT_FALSE(mvHasExtension("XGL_A", "GL_A"));
  EXPECT_FALSE(mvHasExtension(nullptr, "GL_A"));
  // A plain substring search finds an empty name anywhere, so this needs its own refusal.
  EXPECT_FALSE(mvHasExtension("GL_A", ""));
}

}  // namespace
