// Win32 side of the OpenGL page and its extension dialogs: putting computed
// texts into controls.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "orvanta/app/pages/opengl_page_texts.h"

// Fields, the tessellation field's state and list box 1239 of dialog 131.
void ApplyOpenGlPageFill(HWND page, const OpenGlPageFill& fill);
// Replaces a list box's lines; returns the number of lines added.
int FillListBox(HWND list, const std::vector<std::string>& lines);
// The horizontal extent that shows the widest of the lines whole in the
// list's font (tabs expanded), at least `minimum` pixels.
int WidestLineExtent(HWND list, const std::vector<std::string>& lines, int minimum);
// The text of a list box line, asking its length first; "" for a bad index.
std::string ListBoxLine(HWND list, int index);

// The extension list window (134), created on first use, owned by `page`.
void ShowExtensionList(HWND page);
INT_PTR CALLBACK ExtensionListProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ExtensionDetailProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
