// The OpenGL page's Win32 side: dialog 131 from orvanta's resources filled
// through the program's fill function, list lines read back whatever their
// length, and the Windows-1252 captions of the extension dialogs.
#include <windows.h>

#include <algorithm>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "karvex/opengl_feature_flags.h"
#include "orvanta/app/pages/opengl_page_fill_win32.h"
#include "orvanta/app/pages/opengl_page_texts.h"
#include "orvanta/resources/opengl_page_ids.h"

namespace {

const OpenGlPageFill *gFill = nullptr;

INT_PTR CALLBACK TestPageProc(HWND dlg, UINT msg, WPARAM, LPARAM) {
  if (msg == WM_INITDIALOG) {
    if (gFill != nullptr)
      ApplyOpenGlPageFill(dlg, *gFill);
    return TRUE;
  }
  return FALSE;
}

// A dialog of orvanta's resources under a hidden top-level window.
struct Dialog {
  HWND parent = nullptr;
  HWND dlg = nullptr;
  Dialog(int id, const OpenGlPageFill *fill) {
    parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 640, 400, nullptr,
                             nullptr, GetModuleHandleA(nullptr), nullptr);
    gFill = fill;
    dlg = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id),
                             parent, TestPageProc, 0);
    gFill = nullptr;
  }
  ~Dialog() {
    if (dlg)
      DestroyWindow(dlg);
    if (parent)
      DestroyWindow(parent);
  }
  std::string text(int id) const {
    char buffer[512] = {};
    GetDlgItemTextA(dlg, id, buffer, sizeof buffer);
    return buffer;
  }
  std::wstring wideText(int id) const {
    wchar_t buffer[512] = {};
    GetDlgItemTextW(dlg, id, buffer, 512);
    return buffer;
  }
};

OpenGlPageSnapshot snapshot(bool tessellation) {
  OpenGlPageSnapshot s;
  s.renderer = "Test Renderer";
  s.versionText = "4.1 Test";
  s.glslVersionText = "4.10";
  s.gl.maxTextureSize = 8192;
  s.gl.maxTessGenLevel = 64;
  s.gl.featureFlags[Karvexnm::kFlagTessellationShader] = tessellation;
  s.msaaSamples = {2, 4};
  s.extensionCount = 12;
  s.glExtensionCount = 10;
  s.wglExtensionCount = 2;
  return s;
}

TEST(OpenGlPageDialog, FillPutsTextsStateAndLines) {
  for (bool tess : {true, false}) {
    const OpenGlPageFill fill = OpenGlPageFillFor(snapshot(tess));
    Dialog page(IDD_PAGE_OPENGL, &fill);
    ASSERT_NE(page.dlg, nullptr);
    EXPECT_EQ(page.text(IDC_OGL_RENDERER), "Test Renderer");
    EXPECT_EQ(page.text(IDC_OGL_TEXTURE_SIZE), "8192");
    EXPECT_EQ(page.text(IDC_OGL_TESS_LEVEL), tess ? "64.0" : "0");
    EXPECT_EQ(IsWindowEnabled(GetDlgItem(page.dlg, IDC_OGL_TESS_LEVEL)) !=
                  FALSE,
              tess);
    EXPECT_EQ(page.text(IDC_OGL_GL_EXT_LABEL), "# of GL extensions: 10");
    EXPECT_EQ(page.text(IDC_OGL_WGL_EXT_LABEL), "# of WGL extensions: 2");
    HWND list = GetDlgItem(page.dlg, IDC_OGL_CAPABILITIES);
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0),
              static_cast<LRESULT>(fill.capabilities.size()));
    for (std::size_t i = 0; i < fill.capabilities.size(); ++i)
      EXPECT_EQ(ListBoxLine(list, static_cast<int>(i)), fill.capabilities[i])
          << i;
    // The list scrolls sideways at least as far as its widest line reaches
    // in the list's own font (and never less than its 300-pixel minimum).
    HDC dc = GetDC(list);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    LONG widest = 300;
    for (const std::string& line : fill.capabilities) {
      const DWORD size = GetTabbedTextExtentA(dc, line.c_str(), static_cast<int>(line.size()), 0, nullptr);
      widest = std::max<LONG>(widest, LOWORD(size));
    }
    SelectObject(dc, old);
    ReleaseDC(list, dc);
    EXPECT_GE(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), widest);
  }
}

TEST(OpenGlPageDialog, ListLinesAreReadWholeWhateverTheirLength) {
  Dialog window(IDD_EXTENSION_LIST, nullptr);
  ASSERT_NE(window.dlg, nullptr);
  HWND list = GetDlgItem(window.dlg, IDC_EXTLIST_LIST);
  // Far longer than any name buffer of the program (Wine's ANSI list box
  // messages themselves break above 511 characters).
  const std::string longLine = "GL_" + std::string(400, 'X');
  EXPECT_EQ(FillListBox(list, {"GL_ARB_multitexture", longLine, ""}), 3);
  EXPECT_EQ(ListBoxLine(list, 0), "GL_ARB_multitexture");
  EXPECT_EQ(ListBoxLine(list, 1), longLine);
  EXPECT_EQ(ListBoxLine(list, 2), "");
  EXPECT_EQ(ListBoxLine(list, 3), "");
  EXPECT_EQ(ListBoxLine(list, -1), "");
  // What the double-click keeps of the long line.
  char selected[128];
  CopySelectedExtension(selected, sizeof selected,
                        ListBoxLine(list, 1).c_str());
  EXPECT_EQ(std::string(selected), longLine.substr(0, 127));
  // A refill replaces the lines.
  EXPECT_EQ(FillListBox(list, {"A"}), 1);
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
}

TEST(OpenGlPageDialog, CaptionsOfTheWindows1252Resources) {
  Dialog detail(IDD_EXTENSION_DETAIL, nullptr);
  ASSERT_NE(detail.dlg, nullptr);
  EXPECT_EQ(detail.wideText(IDC_EXTDETAIL_JUMP),
            L"Jump to OpenGL\u00AE Extension Specification");
  // In the ANSI code page of the prefix (1252) the sign is byte 0xAE.
  EXPECT_EQ(detail.text(IDC_EXTDETAIL_JUMP),
            "Jump to OpenGL\xAE Extension Specification");
  Dialog list(IDD_EXTENSION_LIST, nullptr);
  ASSERT_NE(list.dlg, nullptr);
  EXPECT_EQ(list.text(IDC_EXTLIST_ALL), "Display all extensions");
  EXPECT_EQ(list.text(IDC_EXTLIST_MAKER), "OpenGL Extensions @ Pelwick");
}

} // namespace
