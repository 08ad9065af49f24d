// The monitor's paint step on a real device context: fabricated NVIDIA and
// ATI slots, laid out and drawn the way the window draws them (background,
// picture, report). Each picture is also saved as gpu_layout_<name>.bmp next
// to this program for a look by eye.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gpu/report_changes.h"
#include "gpu/report_layout.h"
#include "gpu/report_paint_win32.h"
#include "gpu/slot_refresh.h"
#include "karvex/safe_text.h"
#include "tests/support/win_process.h"

using namespace Brontide;
using Karvexnm::copyTruncated;

namespace {

// Every value set here ends up in a report that other tests search by exact text, so a changed
// number must also be changed there: gpuTemp, gpuTempMin and gpuTempMax give the "64.0 ...
// min:38.0 ... max:71.0" line that the detailed test looks up.
void fillNvidia(MonitorGpuSlot& s) {
  s.vendorId = 0x10DE;
  s.deviceId = 0x1B80;
  s.subVendorId = 0x3842;
  s.subDeviceId = 0x6183;
  copyTruncated(s.name, "GeForce GTX 1080");
  copyTruncated(s.chipName, "GP104");
  s.busNumber = 1;
  copyTruncated(s.boardMaker, "EVGA");
  copyTruncated(s.driverVersion, "Forceware 472.12 (2021-09-20)");
  copyTruncated(s.operatingSystem, "Windows 10 64-bit build 19045");
  copyTruncated(s.biosVersion, "86.04.17.00.80");
  s.memorySizeMB = 8192;
  s.gpuTemp = 64.0f;
  s.gpuTempMin = 38.0f;
  s.gpuTempMax = 71.0f;
  s.pcbTemp = 45.0f;
  s.pcbTempMin = 40.0f;
  s.pcbTempMax = 47.0f;
  s.busWidth = 256;
  copyTruncated(s.ramLocation, "GPU dedicated");
  copyTruncated(s.ramType, "GDDR5X");
  s.unifiedShaderCores = 2560;
  s.tpcCount = 20;
  s.tpcMask = 0xFFFFF;
  s.smCount = 20;
  s.spCount = 128;
  s.tdpWatts = 180;
  s.perfStateCount = 2;
  // The array length and perfStateCount must agree, because the slot has only that count to say
  // how many entries the pointer leads to. The trailing parentheses zero the entries before they
  // are filled.
  s.perfStates = new Karvexnm::PerfLevel[2]();
  s.perfStates[0] = {0, 1733.0f, 5005.0f, 0.0f, 1.062f};
  s.perfStates[1] = {8, 139.0f, 405.0f, 0.0f, 0.65f};
  // This is the number of a state, its first value, and not an index into the array: the redraw
  // test below sets it to 8 for the entry that stands at index 1.
  s.currentPerfState = 0;
  s.currentGpuMHz = 1733.0f;
  s.currentMemoryMHz = 5005.0f;
  s.currentVddc = 1.062f;
  s.fanPercent = 41.0f;
  s.fanRpm = 1650.0f;
  s.gpuUsage = 87.0f;
  s.gpuMemoryUsage = 34.5f;
  s.gpuMemoryControllerUsage = 22.0f;
}

// Unlike the NVIDIA slot, this one leaves the board temperature, the shader cluster counts, the
// fan speed in RPM and the usage values as they were allocated, so the two columns of a report get
// different sets of facts.
void fillAti(MonitorGpuSlot& s) {
  s.vendorId = 0x1002;
  s.deviceId = 0x6738;
  s.subVendorId = 0x1458;
  s.subDeviceId = 0x2305;
  copyTruncated(s.name, "AMD Radeon HD 6870");
  copyTruncated(s.chipName, "Barts XT");
  s.busNumber = 2;
  copyTruncated(s.boardMaker, "Gigabyte");
  copyTruncated(s.driverVersion, "8.821.0.0");
  copyTruncated(s.operatingSystem, "Windows 10 64-bit build 19045");
  copyTruncated(s.catalystVersion, "11.2");
  copyTruncated(s.catalystReleaseVersion, "8.821-110126a-112962C");
  copyTruncated(s.catalystReleaseDate, "1/26/2011");
  copyTruncated(s.biosVersion, "113-AD59600-101");
  s.memorySizeMB = 1024;
  s.gpuTemp = 52.0f;
  s.gpuTempMin = 49.0f;
  s.gpuTempMax = 58.0f;
  s.busWidth = 256;
  copyTruncated(s.ramLocation, "GPU dedicated");
  copyTruncated(s.ramType, "GDDR5");
  s.unifiedShaderCores = 1120;
  s.tdpWatts = 151;
  s.perfStateCount = 3;
  s.perfStates = new Karvexnm::PerfLevel[3]();
  s.perfStates[0] = {0, 100.0f, 300.0f, 0.0f, 0.95f};
  s.perfStates[1] = {1, 300.0f, 1050.0f, 0.0f, 1.0f};
  // The highest state carries the same clocks and voltage as the current values below. Its 900 MHz
  // occurs in no NVIDIA state, so a search for that clock can only land on this slot.
  s.perfStates[2] = {2, 900.0f, 1050.0f, 0.0f, 1.175f};
  s.currentGpuMHz = 900.0f;
  s.currentMemoryMHz = 1050.0f;
  s.currentVddc = 1.175f;
  s.fanPercent = 30.0f;
}

// A 24-bit top-down picture that the test can read back pixel by pixel.
class Canvas {
 public:
  // The negative height makes the first row in memory the top one, and 32 bits per pixel leave no
  // padding between rows. Together they allow the plain index y * w + x in at().
  Canvas(int w, int h) : w_(w), h_(h) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    // The bitmap that the new context came with is kept, since it has to be selected back before
    // this one can be deleted.
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    // A bitmap still selected into a device context cannot be deleted, so the order is deselect,
    // delete the bitmap, delete the context. Deleting the bitmap also ends the life of the memory
    // behind bits_.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // Returns the pixel in COLORREF order, so that it compares directly with the kColour constants.
  // Memory holds red in the higher byte and COLORREF in the lowest: 0x00123456 in memory comes
  // back as 0x00563412. GDI may still hold drawing calls in a batch, hence the flush before memory
  // is read.
  std::uint32_t at(int x, int y) const {
    GdiFlush();
    const std::uint32_t p = bits_[y * w_ + x];  // 0x00RRGGBB
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
  }
  // Counts exact matches in a rectangle whose right and bottom edges are excluded. Those edges are
  // also cut to the canvas, but left and top are not, so callers must pass values of zero or more.
  int count(std::uint32_t colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom && y < h_; ++y) {
      for (int x = left; x < right && x < w_; ++x) n += at(x, y) == colour ? 1 : 0;
    }
    return n;
  }
  // The pixel memory already has the row order and depth that the header announces, so it is
  // written in one piece after the two headers. False means that the file could not be created;
  // the tests go on without the picture then.
  bool save(const std::string& path) const {
    GdiFlush();
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof ih;
    ih.biWidth = w_;
    ih.biHeight = -h_;
    ih.biPlanes = 1;
    ih.biBitCount = 32;
    ih.biCompression = BI_RGB;
    const DWORD size = static_cast<DWORD>(w_ * h_ * 4);
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + size;
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    WriteFile(f, &fh, sizeof fh, &n, nullptr);
    WriteFile(f, &ih, sizeof ih, &n, nullptr);
    WriteFile(f, bits_, size, &n, nullptr);
    CloseHandle(f);
    return true;
  }

 private:
  int w_, h_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
  std::uint32_t* bits_ = nullptr;
};

// The window's paint routine, on a canvas of the client size.
void paint(Canvas& c, int w, int h, const ReportInput& in) {
  // The extra high byte plays no part in the comparisons: at() builds its result from the lower
  // three bytes, so a filled pixel equals the bare kColourBackground.
  HBRUSH background = CreateSolidBrush(0x02000000u | kColourBackground);
  RECT rc = {0, 0, w, h};
  FillRect(c.dc(), &rc, background);
  DeleteObject(background);
  HBITMAP picture = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(129), IMAGE_BITMAP, 0, 0, 0));
  // A fatal assertion leaves only the function it stands in, which must return void for that. The
  // calling test continues with a canvas that shows nothing but the background.
  ASSERT_NE(picture, nullptr);
  HDC pictureDc = CreateCompatibleDC(c.dc());
  HGDIOBJ old = SelectObject(pictureDc, picture);
  drawBackgroundPicture(c.dc(), pictureDc, in.scrollOffset);
  SelectObject(pictureDc, old);
  DeleteDC(pictureDc);
  DeleteObject(picture);
  // The report comes last because it lies over the picture; drawn earlier, its text would be
  // covered where the two meet.
  executeDrawOps(c.dc(), layoutReport(in));
}

// Looks for the first text operation with exactly this text, leading spaces and dashes included,
// and gives nullptr when there is none. The result points into the vector, so callers keep the
// layout in a named variable for as long as they use it.
const DrawOp* find(const std::vector<DrawOp>& ops, const std::string& text) {
  for (const DrawOp& op : ops) {
    if (op.kind == DrawOp::kText && op.text == text) return &op;
  }
  return nullptr;
}

// Owns the two slots for the length of a test. The inputs it hands out only point to them, so an
// input must not outlive this object, and a later change to a slot shows up in the next layout
// made from the same input.
struct TwoGpus {
  TwoGpus() : slots(allocateSlotArray(2)) {
    fillNvidia(slots[0]);
    fillAti(slots[1]);
  }
  ~TwoGpus() { freeSlotArray(slots, 2); }
  ReportInput input(bool detailed) const {
    ReportInput in;
    in.gpuCount = 2;
    in.slots = slots;
    in.slotCount = 2;
    in.detailed = detailed;
    // 360061 seconds are 100 hours, 1 minute and 1 second, so the hours need three digits.
    in.elapsedSeconds = 360061;
    return in;
  }
  MonitorGpuSlot* slots;
};

TEST(GpuPaint, DetailedColumnsWithHeaderBarsAndColouredLines) {
  TwoGpus g;
  const ReportInput in = g.input(true);
  Canvas c(700, 720);
  paint(c, 700, 720, in);
  c.save(testsupport::programFolder() + "gpu_layout_detailed.bmp");
  for (int x : {10, 360}) {
    // The two columns start at 10 and 360. For the first, the bar is sampled at (308, 46) and its
    // shadow at (312, 65), a little further right and down, where the bar itself no longer covers
    // it.
    EXPECT_EQ(c.at(x + 298, 46), kColourHeaderBar) << "bar of the column at " << x;
    EXPECT_EQ(c.at(x + 302, 65), kColourHeaderShadow) << "shadow of the column at " << x;
    // Text is checked by a minimum number of pixels in the pure colour, because the exact number
    // depends on the font and on how its edges are smoothed.
    EXPECT_GT(c.count(kColourWhite, x, 45, x + 200, 60), 20) << "header text at " << x;
  }
  const std::vector<DrawOp> ops = layoutReport(in);
  // The literals are split after \xB0 because a hex escape takes in all hex digits that follow,
  // and the C of the unit is one.
  const DrawOp* temp = find(ops, "- GPU temp.: 64.0\xB0" "C (min:38.0\xB0" "C - max:71.0\xB0" "C)");
  ASSERT_NE(temp, nullptr);
  EXPECT_GT(c.count(kColourHot, temp->x, temp->y, temp->x + 340, temp->y + 15), 30);
  const DrawOp* state = find(ops, "    - GPU: 900.0MHz");
  ASSERT_NE(state, nullptr);
  // The text belongs to the second slot, so its position shows that this slot was laid out in the
  // right-hand column.
  EXPECT_EQ(state->x, 360);
  EXPECT_GT(c.count(kColourStateClock, state->x, state->y, state->x + 200, state->y + 15), 20);
  EXPECT_GT(c.count(kColourBlack, 10, 5, 200, 20), 20) << "elapsed time";
  EXPECT_EQ(c.at(690, 710), kColourBackground);
}

TEST(GpuPaint, SimplifiedStackAndScrolledPicture) {
  TwoGpus g;
  ReportInput in = g.input(false);
  Canvas c(350, 500);
  paint(c, 350, 500, in);
  c.save(testsupport::programFolder() + "gpu_layout_simplified.bmp");
  const std::vector<DrawOp> ops = layoutReport(in);
  const DrawOp* second = find(ops, "  GPU 2 - AMD Radeon HD 6870");
  ASSERT_NE(second, nullptr);
  // The bar is sampled at the height the layout gave the header text, so the check holds however
  // many lines the first GPU takes.
  EXPECT_EQ(c.at(10 + 298, second->y), kColourHeaderBar);
  const DrawOp* ati = find(ops, "---- GPU: 900.0MHz");
  ASSERT_NE(ati, nullptr);
  EXPECT_GT(c.count(kColourHot, ati->x, ati->y, ati->x + 200, ati->y + 15), 20);

  // Three lines of 16 pixels down: the report and the picture move up by 48.
  in.scrollOffset = -48;
  Canvas scrolled(350, 500);
  paint(scrolled, 350, 500, in);
  scrolled.save(testsupport::programFolder() + "gpu_layout_simplified_scrolled.bmp");
  int same = 0, compared = 0;
  // Each point is compared with the one 48 rows lower in the unscrolled picture. The last row read
  // is 448, which reaches row 496 there, still inside the 500 rows. Background, picture and text
  // all have to move by the same amount for every sample to match.
  for (int y = 100; y < 450; y += 3) {
    for (int x = 0; x < 350; x += 3) {
      ++compared;
      same += scrolled.at(x, y) == c.at(x, y + 48) ? 1 : 0;
    }
  }
  EXPECT_EQ(same, compared);
}

TEST(GpuPaint, NoGpuFallbackIsLegibleOnTheBackground) {
  AdapterFallbackFacts f;
  f.dataLoaded = true;
  f.card = "Wine Adapter";
  f.driver = "Unknown version ()";
  f.gpu = "n.a.";
  f.glVersion = "4.5 (Compatibility Profile) Mesa 22.3.6";
  f.glRenderer = "llvmpipe (LLVM 15.0.6, 256 bits)";
  ReportInput in;
  // With no slots set, the input carries only these facts. It keeps a pointer to them, so f has to
  // live until the painting is done.
  in.fallback = &f;
  in.elapsedSeconds = 42;
  Canvas c(350, 250);
  paint(c, 350, 250, in);
  c.save(testsupport::programFolder() + "gpu_layout_fallback.bmp");
  EXPECT_GT(c.count(kColourDim, 10, 20, 340, 50), 50);
  EXPECT_GT(c.count(kColourBright, 10, 60, 340, 75), 30);
}

}  // namespace

// Long driver and OS texts in both columns: nothing is painted in the gap
// between the columns, and the cut lines still reach their column's end
// (with the ellipsis), at 96 DPI and at 1.5 times.
TEST(GpuPaint, LongLinesStayInTheirColumns) {
  for (const double scale : {1.0, 1.5}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    TwoGpus g;
    for (int i = 0; i < 2; ++i) {
      copyTruncated(g.slots[i].operatingSystem,
                    "Windows 7 64-bit build 7601 [Service Pack 1] with a long tail of words");
      copyTruncated(g.slots[i].driverVersion,
                    "Forceware 260.99 (8.17.12.6099, 2010-10-29) from the long branch");
    }
    ReportInput in = g.input(true);
    in.scale = scale;
    const int w = scaleLength(700, scale);
    const int h = scaleLength(720, scale);
    Canvas c(w, h);
    // The background picture is left out on purpose here: its pixels could lie in the gap between
    // the columns, and the check below needs every pixel there to be plain background.
    HBRUSH background = CreateSolidBrush(0x02000000u | kColourBackground);
    RECT rc = {0, 0, w, h};
    FillRect(c.dc(), &rc, background);
    DeleteObject(background);
    const std::vector<DrawOp> ops = layoutReport(in);
    executeDrawOps(c.dc(), ops, w);
    const int gapLeft = scaleLength(350, scale);
    const int gapRight = scaleLength(360, scale);
    const int top = scaleLength(45, scale);
    // The count must equal the whole area of the gap, so a single foreign pixel fails. At scale
    // 1.0 that is 10 columns by 675 rows, or 6750 pixels.
    EXPECT_EQ(c.count(kColourBackground, gapLeft, top, gapRight, h), (gapRight - gapLeft) * (h - top))
        << "something is painted between the columns";
    for (const DrawOp& op : ops) {
      // rfind with start position 0 can only match at the very beginning, which makes this a
      // "starts with" test. It picks out one such line per column.
      if (op.kind != DrawOp::kText || op.text.rfind("- OS: ", 0) != 0) continue;
      // The last quarter of the column holds text (the cut line runs to its end).
      const int from = op.x + (op.right - op.x) * 3 / 4;
      EXPECT_GT(c.count(kColourNormal, from, op.y, op.right, op.y + scaleLength(15, scale)), 5)
          << "column at " << op.x;
      // And nothing of it to the right of its box.
      EXPECT_EQ(c.count(kColourNormal, op.right, op.y, op.right + scaleLength(10, scale),
                        op.y + scaleLength(15, scale)),
                0)
          << "column at " << op.x;
    }
  }
}

// What the timer does each second: only the changed areas of the previous
// picture are drawn again, and the result is the picture a full paint of the
// new layout gives, pixel for pixel, over the background picture too.
TEST(GpuPaint, ChangedAreasRedrawnGiveTheFullPicture) {
  struct Case {
    const char* what;
    bool detailed;
    // A plain function pointer: the lambdas below capture nothing and reach the data through their
    // two arguments alone.
    void (*change)(TwoGpus&, ReportInput&);
  };
  const Case cases[] = {
      {"next second", false, [](TwoGpus&, ReportInput& in) { ++in.elapsedSeconds; }},
      {"temperature and fan", false,
       [](TwoGpus& g, ReportInput&) {
         g.slots[0].gpuTemp = 70.0f;
         g.slots[0].gpuTempMax = 75.0f;
         g.slots[1].fanPercent = 99.0f;
       }},
      {"detailed clocks", true,
       [](TwoGpus& g, ReportInput& in) {
         g.slots[0].currentGpuMHz = 139.0f;
         g.slots[0].currentPerfState = 8;
         ++in.elapsedSeconds;
       }},
      {"line count", true, [](TwoGpus& g, ReportInput&) { g.slots[1].perfStateCount = 1; }},
  };
  const int w = 700, h = 720;
  HBRUSH background = CreateSolidBrush(0x02000000u | kColourBackground);
  HBITMAP picture = static_cast<HBITMAP>(
      LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(129), IMAGE_BITMAP, 0, 0, 0));
  ASSERT_NE(picture, nullptr);
  for (const Case& k : cases) {
    TwoGpus g;
    ReportInput in = g.input(k.detailed);
    // Set before the first layout, so that the old and the new operations are made for the same
    // width and differ only by the change.
    in.clientWidth = w;
    Canvas shown(w, h);
    // The order matters: the old picture and the old layout must exist before change() runs,
    // because the input points to the very slots that change() modifies.
    paint(shown, w, h, in);
    const std::vector<DrawOp> before = layoutReport(in);
    k.change(g, in);
    const std::vector<DrawOp> after = layoutReport(in);
    Canvas full(w, h);
    paint(full, w, h, in);
    const std::vector<ReportArea> areas = changedReportAreas(before, after, w, h);
    // Each case alters something visible, so an empty list would mean that the comparison of
    // layouts missed it.
    ASSERT_FALSE(areas.empty()) << k.what;
    HDC pictureDc = CreateCompatibleDC(shown.dc());
    HGDIOBJ old = SelectObject(pictureDc, picture);
    for (const ReportArea& a : areas) {
      redrawReportArea(shown.dc(), a, after, background, pictureDc, in.scrollOffset, 1.0, 0);
    }
    SelectObject(pictureDc, old);
    DeleteDC(pictureDc);
    int differing = 0;
    // The whole canvas is compared, not just the redrawn areas: an area that is too small leaves
    // old pixels outside it, and only a full comparison finds them.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) differing += shown.at(x, y) != full.at(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << k.what << ": pixels that differ from a full paint";
  }
  DeleteObject(picture);
  DeleteObject(background);
}
