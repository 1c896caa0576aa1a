// Painting on the headless display: what a window presents, update
// regions, window regions, layered windows, the tool-tip window.
#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>

#include "Recorder.h"
#include "win32/Gdi.h"
#include "win32/System.h"
#include "TestDisplay.h"

namespace test = platform::window::test;
using test::Pump;

namespace {

// Premultiplied ARGB as read back: opaque red, blue and green.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// Fill colour and paint count shared with PaintFill; SetUp resets both before each test.
COLORREF g_fill = RGB(255, 0, 0);
int g_paints = 0;

// Recorder handler that fills the client area with g_fill and counts paints; returning true with r
// = 0 marks WM_PAINT as handled.
bool PaintFill(HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
  if (m != WM_PAINT) return false;
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT all;
  GetClientRect(h, &all);
  HBRUSH brush = CreateSolidBrush(g_fill);
  FillRect(dc, &all, brush);  // clipped to the update region
  DeleteObject(brush);
  EndPaint(h, &ps);
  ++g_paints;
  r = 0;
  return true;
}

class PaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_fill = RGB(255, 0, 0);
    g_paints = 0;
    Recorder::Get().Reset(PaintFill);
  }
  void TearDown() override {
    Recorder::Get().Reset();  // handlers may refer to the test's locals
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    Pump();
    Recorder::Get().Reset();
  }
  HWND Make(int x, int y, int cx, int cy, DWORD exStyle = 0) {
    HWND h = CreateWindowExW(exStyle, RecorderClass(), L"paint", WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr,
                             nullptr, nullptr);
    made_.push_back(h);
    // Pumps so the window's first WM_PAINT has run and presented before the test reads it.
    Pump();
    return h;
  }
  static test::Pixels Read(HWND h) {
    test::Pixels p;
    // EXPECT rather than ASSERT because the helper returns a value; on failure the returned Pixels
    // is empty.
    EXPECT_TRUE(test::ReadPresented(h, &p));
    return p;
  }
  std::vector<HWND> made_;
};

TEST_F(PaintTest, PaintedPixelsArePresentedAndOnlyTheUpdateRegionIsRepainted) {
  HWND w = Make(10, 10, 60, 40);
  // Creating the window with WS_VISIBLE gives exactly one paint once pumped.
  EXPECT_EQ(g_paints, 1);
  test::Pixels p = Read(w);
  ASSERT_EQ(p.width, 60);
  ASSERT_EQ(p.height, 40);
  EXPECT_EQ(p.At(0, 0), kRed);
  EXPECT_EQ(p.At(59, 39), kRed);

  g_fill = RGB(0, 0, 255);
  RECT corner{0, 0, 10, 10};
  // Only the 10x10 corner is invalidated, so only it is repainted blue and (30,30) stays red.
  InvalidateRect(w, &corner, FALSE);
  Pump();
  EXPECT_EQ(g_paints, 2);
  p = Read(w);
  EXPECT_EQ(p.At(5, 5), kBlue);
  EXPECT_EQ(p.At(30, 30), kRed);
}

TEST_F(PaintTest, DrawingThroughGetDCIsPresentedAtOnce) {
  HWND w = Make(10, 10, 60, 40);
  HDC dc = GetDC(w);
  ASSERT_TRUE(dc);
  RECT r{20, 20, 30, 30};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &r, green);
  DeleteObject(green);
  // ReleaseDC returns 1 for a released window DC, and the drawing is presented without any
  // WM_PAINT.
  EXPECT_EQ(ReleaseDC(w, dc), 1);
  test::Pixels p = Read(w);
  EXPECT_EQ(p.At(25, 25), kGreen);
  EXPECT_EQ(p.At(5, 5), kRed);
}

TEST_F(PaintTest, ADcKeptAcrossAResizeDrawsOnTheResizedWindow) {
  HWND w = Make(10, 10, 60, 40);
  HDC dc = GetDC(w);  // the framework keeps its window DC for the window's life
  // Grows the window to 120x80. The kept DC must reach the new area, e.g. (105,65), which lies
  // outside the old 60x40.
  SetWindowPos(w, nullptr, 0, 0, 120, 80, SWP_NOMOVE | SWP_NOZORDER);
  Pump();
  RECT beyond{100, 60, 110, 70};
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  FillRect(dc, &beyond, green);
  DeleteObject(green);
  test::Pixels p = Read(w);
  ASSERT_EQ(p.width, 120);
  EXPECT_EQ(p.At(105, 65), kGreen);
  EXPECT_EQ(p.At(5, 5), kRed);  // the old pixels stayed
  ReleaseDC(w, dc);
}

TEST_F(PaintTest, WindowRegionCutsThePixelsAndTheMouse) {
  HWND w = Make(10, 10, 60, 40);
  ASSERT_EQ(SetWindowRgn(w, CreateRectRgn(0, 0, 30, 40), TRUE), 1);
  test::Pixels p = Read(w);
  EXPECT_EQ(p.At(10, 10), kRed);
  // Outside the region, pixels read back as 0 (fully transparent) and the point hits nothing.
  EXPECT_EQ(p.At(45, 10), 0u);
  // Screen point = window origin (10,10) plus the window-relative offset.
  EXPECT_EQ(WindowFromPoint(POINT{10 + 10, 10 + 10}), w);
  EXPECT_EQ(WindowFromPoint(POINT{10 + 45, 10 + 10}), nullptr);
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_NE(GetWindowRgn(w, copy), 0);
  RECT box;
  GetRgnBox(copy, &box);
  EXPECT_EQ(box.right, 30);
  DeleteObject(copy);
  // Removing the region brings back the painted pixels at (45,10).
  SetWindowRgn(w, nullptr, TRUE);
  EXPECT_EQ(Read(w).At(45, 10), kRed);
}

TEST_F(PaintTest, LayeredWindowsWithConstantAndPerPixelAlpha) {
  HWND w = Make(10, 10, 20, 20, WS_EX_LAYERED);
  // Found at run time, as the framework looks it up.
  auto set = reinterpret_cast<BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD)>(
      reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"User32.dll"), "SetLayeredWindowAttributes")));
  // The run-time lookup must yield the same function as the linked import.
  ASSERT_EQ(set, &SetLayeredWindowAttributes);
  ASSERT_TRUE(set(w, 0, 128, LWA_ALPHA));
  uint32_t half = Read(w).At(5, 5);
  // Constant alpha 128 on opaque red gives alpha and premultiplied red both near 128, within
  // rounding.
  EXPECT_NEAR(static_cast<int>(half >> 24), 128, 1);
  EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 128, 1);

  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = 30;
  // A negative height makes a top-down DIB, so row 0 is the top row.
  bi.bmiHeader.biHeight = -25;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_TRUE(dib && bits);
  HGDIOBJ old = SelectObject(mem, dib);
  auto* px = static_cast<uint32_t*>(bits);
  for (int i = 0; i < 30 * 25; ++i) px[i] = i < 30 * 5 ? 0u : 0x80800000u;  // clear top rows, half red below
  POINT at{40, 50}, src{0, 0};
  SIZE size{30, 25};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // UpdateLayeredWindow also moves the window to (40,50) and resizes it to 30x25.
  ASSERT_TRUE(UpdateLayeredWindow(w, nullptr, &at, &size, mem, &src, 0, &blend, ULW_ALPHA));
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.right - r.left, 30);
  test::Pixels p = Read(w);
  ASSERT_EQ(p.width, 30);
  // The top five rows are cleared, so (3,2) is 0; (3,10) keeps the premultiplied half-red value
  // unchanged.
  EXPECT_EQ(p.At(3, 2), 0u);
  EXPECT_EQ(p.At(3, 10), 0x80800000u);
}

TEST_F(PaintTest, PresentedPixelsCanBeWrittenAsPng) {
  HWND w = Make(10, 10, 16, 12);
  // Written to the temp directory and removed at the end.
  auto path = (std::filesystem::temp_directory_path() / "window-paint-test.png").string();
  ASSERT_TRUE(test::WritePresentedPng(w, path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 16);
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(png));
  // cairo loads the PNG back as ARGB32, so the first pixel compares with the same red value.
  EXPECT_EQ(data[0], kRed);
  cairo_surface_destroy(png);
  std::filesystem::remove(path);
}

TEST_F(PaintTest, TooltipShowsItsTextInAPopupThatIgnoresTheMouse) {
  HWND owner = Make(100, 100, 200, 100);
  HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr, nullptr);
  ASSERT_TRUE(tip);
  // The tip's initial delay equals the double-click time.
  EXPECT_EQ(SendMessageW(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), static_cast<LRESULT>(GetDoubleClickTime()));
  wchar_t text[] = L"Start the game";
  TOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND;
  ti.hwnd = owner;
  ti.uId = reinterpret_cast<UINT_PTR>(owner);
  ti.lpszText = text;
  ti.rect = RECT{0, 0, 200, 100};
  EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  // -1 is the previous maximum width, meaning none had been set.
  EXPECT_EQ(SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, 300), -1);
  test::MouseMove(150, 150);
  // Tracking activation shows the tip without making it the active window.
  SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_NE(GetActiveWindow(), tip);
  Pump();
  RECT r;
  GetWindowRect(tip, &r);
  EXPECT_GT(r.right - r.left, 50);
  test::Pixels p = Read(tip);
  EXPECT_EQ(p.At(2, 2), 0xFFFFFFE1u);  // the tip's background
  bool inked = false;
  // Any pixel whose RGB is below 0x404040 counts as text ink.
  for (uint32_t v : p.argb) inked = inked || (v & 0xFFFFFF) < 0x404040;
  EXPECT_TRUE(inked);
  // The tip is skipped by hit testing, so a point over it does not find it.
  EXPECT_NE(WindowFromPoint(POINT{r.left + 2, r.top + 2}), tip);
  SendMessageW(tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  EXPECT_FALSE(IsWindowVisible(tip));
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(tip));  // owned windows go with their owner
}

}  // namespace
