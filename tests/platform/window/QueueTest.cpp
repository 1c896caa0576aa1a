// Queue contracts of the window manager on the headless display.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Recorder.h"
#include "win32/Errors.h"
#include "win32/System.h"
#include "TestDisplay.h"

using platform::window::test::Pump;

namespace {

class QueueTest : public ::testing::Test {
 protected:
  // Each test starts with an empty record and without a handler left over from an earlier test.
  void SetUp() override { Recorder::Get().Reset(); }
  void TearDown() override {
    Recorder::Get().Reset();  // handlers may refer to the test's locals
    // Only handles that are still valid are destroyed, because some tests destroy their own
    // windows first.
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    // Delivers whatever the destruction queued, so none of it reaches the next test.
    Pump();
    // Clears again, since destroying and pumping were recorded after the first reset.
    Recorder::Get().Reset();
  }
  // Every handle made here goes into made_, so TearDown destroys it even when an assertion ends
  // the test early.
  HWND Make(DWORD style = WS_POPUP | WS_VISIBLE) {
    HWND h = MakeWindow(10, 10, 100, 80, 0, style);
    made_.push_back(h);
    return h;
  }
  std::vector<HWND> made_;
};

TEST_F(QueueTest, PostedMessagesArriveInOrderWithThreadMessagesAmongThem) {
  HWND w = Make();
  // Pumping first empties the queue of anything creation left, so only the test's own posts are
  // peeked.
  Pump();
  for (UINT i = 1; i <= 3; ++i) ASSERT_TRUE(PostMessageW(w, WM_USER + i, i, 0));
  ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP, 9, 0));
  ASSERT_TRUE(PostMessageW(w, WM_USER + 4, 4, 0));
  std::vector<UINT> got;
  MSG m;
  while (PeekMessageW(&m, nullptr, WM_USER, WM_APP, PM_REMOVE)) got.push_back(m.message);
  EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_APP, WM_USER + 4}));
}

TEST_F(QueueTest, PeekWithoutRemovingLeavesTheMessageAndFiltersByRange) {
  HWND w = Make();
  Pump();
  PostMessageW(w, WM_USER + 1, 0, 0);
  PostMessageW(w, WM_USER + 2, 0, 0);
  MSG m;
  // Narrowing the filter to WM_USER + 2 skips the earlier WM_USER + 1, and PM_NOREMOVE leaves it
  // queued, so the unfiltered removals below still see 1, then 2.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
  ASSERT_TRUE(PeekMessageW(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 1u);
  ASSERT_TRUE(PeekMessageW(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 2u);
}

TEST_F(QueueTest, QuitComesAfterThePostedMessagesWithItsCode) {
  HWND w = Make();
  Pump();
  // The quit is requested before the post but still comes last: GetMessageW first returns WM_USER,
  // then FALSE with WM_QUIT and the exit code 7 in wParam.
  PostQuitMessage(7);
  PostMessageW(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 7u);
  // The quit is delivered only once, and afterwards the queue is empty.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, CrossThreadSendRunsOnTheOwnerAndReturnsItsResult) {
  DWORD owner = GetCurrentThreadId();
  std::atomic<DWORD> ranOn{0};
  // Answers WM_USER with twice its wParam and records the thread it ran on, so a send of 21 yields
  // 42.
  Recorder::Get().Reset([&](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
    if (m != WM_USER) return false;
    ranOn = GetCurrentThreadId();
    r = static_cast<LRESULT>(w * 2);
    return true;
  });
  HWND w = Make();
  std::atomic<LRESULT> result{-1};
  std::thread worker([&] {
    // Blocks the worker until the owner's message loop runs the handler; the WM_APP posted
    // afterwards ends that loop.
    result = SendMessageW(w, WM_USER, 21, 0);
    PostThreadMessageW(owner, WM_APP, 0, 0);
  });
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) && m.message != WM_APP) DispatchMessageW(&m);
  worker.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(ranOn.load(), owner);
}

TEST_F(QueueTest, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  HWND a = Make();
  std::atomic<HWND> b{nullptr};
  std::atomic<DWORD> workerId{0};
  // a (main thread) answers WM_USER + 1 with 5; b (worker) answers WM_USER
  // by sending WM_USER + 1 back to a while main waits for b.
  Recorder::Get().Reset([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    // a answers WM_USER + 1 itself with 5.
    if (h == a && m == WM_USER + 1) {
      r = 5;
      return true;
    }
    if (h == b.load() && m == WM_USER) {
      // Runs on the worker while the main thread is blocked sending to b; the result 5 + 1 = 6
      // comes back only if that blocked sender still handles sends made to it.
      r = SendMessageW(a, WM_USER + 1, 0, 0) + 1;
      return true;
    }
    return false;
  });
  std::thread worker([&] {
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // a queue, so the WM_QUIT below always arrives
    workerId = GetCurrentThreadId();
    // b is made on the worker, so the worker owns it and b's handler runs there.
    b = CreateWindowExW(0, RecorderClass(), L"b", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    while (GetMessageW(&m, nullptr, 0, 0)) DispatchMessageW(&m);
    DestroyWindow(b);
  });
  // One deadline covers both waits, 10 s in total.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!b.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (b.load()) EXPECT_EQ(SendMessageW(b, WM_USER, 0, 0), 6);
  else ADD_FAILURE() << "the worker made no window within 10 s";
  // workerId is stored before b, so once b is seen this wait ends at once; it still matters when b
  // never appeared.
  while (!workerId.load() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Ends the worker's GetMessageW loop; the worker then destroys b itself before the join.
  PostThreadMessageW(workerId, WM_QUIT, 0, 0);
  worker.join();
}

TEST_F(QueueTest, PaintComesOnlyWhenTheQueueIsEmptyAndCoalesced) {
  RECT painted{};
  int paints = 0;
  HWND w = Make();
  Recorder::Get().Reset([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    painted = ps.rcPaint;
    ++paints;
    EndPaint(h, &ps);
    r = 0;
    return true;
  });
  // Pumping here delivers the first paint of the new window, and resetting paints afterwards
  // counts only the invalidations below.
  Pump();
  paints = 0;
  RECT one{5, 5, 10, 10}, two{20, 30, 40, 50};
  // The message posted between two invalidations comes out first, since WM_PAINT is only produced
  // when the queue is empty; then one paint covers the bounds of both, {5,5,10,10} and
  // {20,30,40,50} giving {5,5,40,50}.
  InvalidateRect(w, &one, FALSE);
  PostMessageW(w, WM_USER, 0, 0);
  InvalidateRect(w, &two, FALSE);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageW(&m);
  // The two invalidations were merged, so no second WM_PAINT follows.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(painted.left, 5);
  EXPECT_EQ(painted.top, 5);
  EXPECT_EQ(painted.right, 40);
  EXPECT_EQ(painted.bottom, 50);
  RECT update;
  // EndPaint validated the whole region, so no update rectangle is left.
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(QueueTest, ValidateRectAndHiddenWindowsGetNoPaint) {
  HWND shown = Make();
  HWND hidden = Make(WS_POPUP);
  Pump();
  // A null rectangle invalidates the whole client area; for shown its right edge is 100, the width
  // Make gives.
  InvalidateRect(shown, nullptr, FALSE);
  InvalidateRect(hidden, nullptr, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(shown, &update, FALSE));
  EXPECT_EQ(update.right, 100);
  ValidateRect(shown, nullptr);
  MSG m;
  // ValidateRect cleared shown, and hidden gets no WM_PAINT while invisible even though its region
  // is still invalid.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  // Once shown, without activation, hidden's still-invalid region produces a WM_PAINT for it.
  ShowWindow(hidden, SW_SHOWNA);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, hidden);
}

// Condition for PumpUntil: true once the counter behind context reaches 3.
bool CountedThree(void* context) { return *static_cast<int*>(context) >= 3; }

TEST_F(QueueTest, TimersFireAtTheirIntervalAndStopWhenKilled) {
  HWND w = Make();
  Pump();
  int fired = 0;
  Recorder::Get().Reset([&](HWND, UINT m, WPARAM id, LPARAM, LRESULT&) {
    if (m == WM_TIMER && id == 5) ++fired;
    return false;
  });
  auto start = std::chrono::steady_clock::now();
  // With a window, SetTimer returns the caller's id, 5.
  ASSERT_EQ(SetTimer(w, 5, 30, nullptr), 5u);
  ASSERT_TRUE(platform::window::test::PumpUntil(CountedThree, &fired, 10000));
  // Three ticks 30 ms apart cannot come before 90 ms; 5 ms of slack makes the bound 85 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3 * 30 - 5));
  EXPECT_TRUE(KillTimer(w, 5));
  // A second kill fails because the timer is already gone.
  EXPECT_FALSE(KillTimer(w, 5));
  int after = fired;
  // 100 ms would be three more ticks at 30 ms, yet none are counted after the kill.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Pump();
  EXPECT_EQ(fired, after);
}

int g_procCalls = 0;
// The count is global because a timer procedure gets no context pointer; ProcCalled ignores its
// own.
void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_procCalls; }
bool ProcCalled(void*) { return g_procCalls > 0; }

TEST_F(QueueTest, ThreadTimerCallsItsProcedureThroughDispatch) {
  // With no window and id 0 a new nonzero id is returned, and the procedure is reached by
  // dispatching the timer messages PumpUntil pumps.
  UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimerProc);
  ASSERT_NE(id, 0u);
  EXPECT_TRUE(platform::window::test::PumpUntil(ProcCalled, nullptr, 10000));
  EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(QueueTest, MessagesToADestroyedWindowAreDropped) {
  HWND w = Make();
  Pump();
  PostMessageW(w, WM_USER, 0, 0);
  DestroyWindow(w);
  // Drops what destruction recorded, so the final count covers only the calls below.
  Recorder::Get().Clear();
  MSG m;
  // The message posted before destruction has been removed from the queue.
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));
  // Zeroing the last error makes the next check see PostMessageW's own code.
  SetLastError(0);
  EXPECT_FALSE(PostMessageW(w, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // Sending to a dead handle returns 0 without reaching any procedure.
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 0);
  EXPECT_EQ(Recorder::Get().All().size(), 0u);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(QueueTest, CreationAndDestructionFollowWin32sOrderWithTheCreationParameter) {
  int marker = 0;
  std::vector<LPVOID> params;
  Recorder::Get().Reset([&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
    // lpCreateParams carries the last CreateWindowExW argument, &marker, to both WM_NCCREATE and
    // WM_CREATE.
    if (m == WM_NCCREATE || m == WM_CREATE) params.push_back(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    return false;
  });
  HWND w = CreateWindowExW(0, RecorderClass(), L"title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                           nullptr, nullptr, &marker);
  made_.push_back(w);
  ASSERT_TRUE(w);
  // Only the listed messages are compared, in the order they were received: size limits,
  // non-client create and size, create, then size, move and show.
  EXPECT_EQ(Recorder::Get().Only({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                                   WM_SHOWWINDOW}),
            (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE,
                               WM_SHOWWINDOW}));
  EXPECT_EQ(params, (std::vector<LPVOID>{&marker, &marker}));
  wchar_t text[16];
  // The returned length, 5, excludes the terminator.
  EXPECT_EQ(GetWindowTextW(w, text, 16), 5);
  EXPECT_STREQ(text, L"title");
  EXPECT_TRUE(IsWindowVisible(w));
  // A visible top-level window is activated and focused as it is made.
  EXPECT_EQ(GetActiveWindow(), w);
  EXPECT_EQ(GetFocus(), w);

  // The child goes away with its parent below.
  HWND child = CreateWindowExW(0, RecorderClass(), L"", WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, w, nullptr, nullptr,
                               nullptr);
  ASSERT_TRUE(child);
  std::vector<std::pair<HWND, UINT>> order;
  Recorder::Get().Reset([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
    if (m == WM_DESTROY || m == WM_NCDESTROY) order.emplace_back(h, m);
    return false;
  });
  EXPECT_TRUE(DestroyWindow(w));
  // Destruction runs top-down for WM_DESTROY and bottom-up for WM_NCDESTROY.
  EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{
                       {w, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {w, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(child));
  // Destroying the focused window leaves no window focused.
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(QueueTest, CreationFailsWhenNcCreateOrCreateRefuses) {
  for (UINT refused : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
    Recorder::Get().Reset([refused](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
      if (m != refused) return false;
      // Each message refuses in its own way: WM_CREATE with -1, WM_NCCREATE with FALSE.
      r = m == WM_CREATE ? -1 : FALSE;
      return true;
    });
    EXPECT_EQ(MakeWindow(0, 0, 10, 10), nullptr);
    // Even a refused creation sends WM_NCDESTROY exactly once; the Reset at the top of each round
    // restarts the count.
    EXPECT_EQ(Recorder::Get().Count(WM_NCDESTROY), 1);
  }
  EXPECT_EQ(CreateWindowExW(0, L"NoSuchClass", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

// Holds the replaced procedure, so Subclass can pass on what it does not answer.
WNDPROC g_previous = nullptr;
LRESULT CALLBACK Subclass(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Answers WM_USER itself with 77, so the earlier procedure never sees it.
  if (m == WM_USER) return 77;
  return CallWindowProcW(g_previous, h, m, w, l);
}

TEST_F(QueueTest, SubclassingReplacesTheProcedureSlot) {
  HWND w = Make();
  // SetWindowLongPtrW returns the old procedure, the class's Recorder::Proc.
  g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  EXPECT_EQ(g_previous, &Recorder::Proc);
  Recorder::Get().Clear();
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 77);
  EXPECT_EQ(Recorder::Get().Count(WM_USER), 0);
  SendMessageW(w, WM_USER + 1, 0, 0);
  EXPECT_EQ(Recorder::Get().Count(WM_USER + 1), 1);
  // Restoring the old procedure takes Subclass out, so WM_USER no longer yields 77.
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  EXPECT_NE(SendMessageW(w, WM_USER, 0, 0), 77);
}

TEST_F(QueueTest, ClassesWindowLongsAndProperties) {
  // Makes sure the class exists, so registering it again under another case fails.
  RecorderClass();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Recorder::Proc;
  wc.lpszClassName = L"recorderwindow";  // names ignore case
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  WNDCLASSEXW info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetClassInfoExW(nullptr, L"RecorderWindow", &info));
  EXPECT_EQ(info.lpfnWndProc, &Recorder::Proc);
  // The tooltip class is known even though this test registers nothing by that name.
  EXPECT_TRUE(GetClassInfoExW(nullptr, TOOLTIPS_CLASSW, &info));

  HWND w = Make();
  SetWindowLongPtrW(w, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 1234);
  SetWindowLongPtrW(w, GWL_STYLE, WS_POPUP | WS_THICKFRAME);
  // The style written lacks WS_VISIBLE, yet reads back with it, since the window is shown.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE)), static_cast<DWORD>(WS_POPUP | WS_THICKFRAME | WS_VISIBLE));
  int value = 0;
  EXPECT_TRUE(SetPropW(w, L"WndX", &value));
  // Property names compare ignoring case; RemovePropW returns the stored pointer and removes the
  // entry.
  EXPECT_EQ(GetPropW(w, L"wndx"), &value);
  EXPECT_EQ(RemovePropW(w, L"WndX"), &value);
  EXPECT_EQ(GetPropW(w, L"WndX"), nullptr);
}

TEST_F(QueueTest, GeometryOfAFramedWindow) {
  HWND w = CreateWindowExW(0, RecorderClass(), L"", WS_OVERLAPPEDWINDOW, 100, 50, 400, 300, nullptr, nullptr, nullptr,
                           nullptr);
  made_.push_back(w);
  RECT frame{0, 0, 200, 100};
  // Growing a 200 x 100 client to its frame gives the border sizes; if it became {-8,-31,208,108},
  // a 400 x 300 window would have a 384 x 261 client.
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  RECT client, window;
  GetClientRect(w, &client);
  GetWindowRect(w, &window);
  EXPECT_EQ(window.right - window.left, 400);
  EXPECT_EQ(client.right, 400 - (frame.right - frame.left - 200));
  EXPECT_EQ(client.bottom, 300 - (frame.bottom - frame.top - 100));
  POINT p{0, 0};
  ClientToScreen(w, &p);
  // frame.left is the negative left border, so the client origin sits 100 - frame.left from the
  // screen's left.
  EXPECT_EQ(p.x, 100 - frame.left);
  EXPECT_EQ(p.y, 50 - frame.top);
  ScreenToClient(w, &p);
  EXPECT_EQ(p.x, 0);

  Recorder::Get().Clear();
  SetWindowPos(w, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // With SWP_NOSIZE the move brings WM_MOVE but no WM_SIZE.
  EXPECT_EQ(Recorder::Get().Only({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  EXPECT_TRUE(MoveWindow(w, 0, 0, 500, 350, TRUE));
  GetWindowRect(w, &window);
  EXPECT_EQ(window.right, 500);

  ShowWindow(w, SW_SHOW);
  // Maximizing spans the screen's width; restoring returns to the 500-wide rect set by MoveWindow.
  ShowWindow(w, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(w));
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &window);
  EXPECT_EQ(window.right, 500);
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));

  MONITORINFO mi{sizeof mi, {}, {}, 0};
  // One primary monitor covers the screen, and a point far to its left maps to none under
  // MONITOR_DEFAULTTONULL.
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &mi));
  EXPECT_EQ(mi.rcMonitor.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(mi.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
  EXPECT_EQ(MonitorFromPoint(POINT{-5000, 0}, MONITOR_DEFAULTTONULL), nullptr);
}

}  // namespace
