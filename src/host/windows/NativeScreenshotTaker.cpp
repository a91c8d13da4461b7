#include "host/windows/NativeScreenshotTaker.hpp"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <set>
#include <string>

#include "platform/WindowsApi.hpp"

namespace skorvin::host {

struct NativeScreenshotTaker::State {
    std::wstring file;
    UINT_PTR timer = 0;
    bool done = false;
    int result = 1;
    int ticks = 0;
    int settled = 0;
    int closingTicks = 0;
    std::set<HWND> reported;
};

namespace {

constexpr UINT kTickMs = 100;
// The window counts as painted once no paint has been pending for this many checks in a row.
constexpr int kSettledTicks = 3;
// Generous: 32-bit Wine run through an emulator takes minutes to show the window.
constexpr int kGiveUpTicks = 15 * 60 * 1000 / kTickMs;
// After giving up, the time the window has to close before the program ends itself.
constexpr int kCloseTicks = 30 * 1000 / kTickMs;

// The caption begins "四级主观题登分"; ShowForm adds the version after it.
const wchar_t kCaption[] = L"\x56db\x7ea7\x4e3b\x89c2\x9898\x767b\x5206";

// The taker whose timer runs: a thread timer's callback carries no pointer of its own.
NativeScreenshotTaker::State* state = nullptr;

std::wstring titleOf(HWND window)
{
    wchar_t title[256] = {};
    GetWindowTextW(window, title, 256);
    return title;
}

std::string toUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toUtf8().toStdString();
}

bool isScoreWindow(HWND window)
{
    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    return std::wcsncmp(title, kCaption, std::wcslen(kCaption)) == 0;
}

bool isHostWindow(HWND window)
{
    for (const QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->internalWinId() == reinterpret_cast<WId>(window))
            return true;
    }
    return false;
}

struct Found {
    HWND scoreWindow = nullptr;
    std::set<HWND> others;
};

BOOL CALLBACK collect(HWND window, LPARAM found)
{
    auto* into = reinterpret_cast<Found*>(found);
    if (!IsWindowVisible(window) || titleOf(window).empty() || isHostWindow(window))
        return TRUE;
    if (isScoreWindow(window))
        into->scoreWindow = window;
    else
        into->others.insert(window);
    return TRUE;
}

// The window's client area as it is on the screen.
QImage capture(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return {};
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first, as QImage keeps it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    QImage picture;
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY)) {
            GdiFlush();
            picture = QImage(static_cast<const uchar*>(bits), width, height, width * 4, QImage::Format_RGB32).copy();
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(window, source);
    return picture;
}

void finish(HWND scoreWindow, int result)
{
    state->done = true;
    state->result = result;
    if (scoreWindow)
        PostMessageW(scoreWindow, WM_CLOSE, 0, 0);
}

void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD)
{
    Found found;
    EnumThreadWindows(GetCurrentThreadId(), collect, reinterpret_cast<LPARAM>(&found));
    if (state->done) {
        // A window that does not close leaves ShowForm waiting forever: end rather than hang.
        if (found.scoreWindow && ++state->closingTicks >= kCloseTicks) {
            std::fputs("skorvin-host: the score window did not close; ending\n", stderr);
            std::fflush(stderr);
            ExitProcess(1);
        }
        return;
    }
    for (HWND other : found.others) {
        if (state->reported.insert(other).second) {
            std::fprintf(stderr, "skorvin-host: closed a window: %s\n", toUtf8(titleOf(other)).c_str());
            std::fflush(stderr);
        }
        PostMessageW(other, WM_CLOSE, 0, 0);
    }
    ++state->ticks;
    // In front (no box over it) and with nothing left to paint.
    const bool quiet = found.scoreWindow && found.others.empty() && IsWindowEnabled(found.scoreWindow) &&
                       !GetUpdateRect(found.scoreWindow, nullptr, FALSE);
    state->settled = quiet ? state->settled + 1 : 0;
    if (state->settled >= kSettledTicks) {
        const QImage picture = capture(found.scoreWindow);
        const QString file = QString::fromStdWString(state->file);
        const bool saved = !picture.isNull() && picture.save(file, "PNG");
        if (!saved)
            std::fprintf(stderr, "skorvin-host: cannot save the screenshot %s\n", file.toUtf8().constData());
        finish(found.scoreWindow, saved ? 0 : 1);
    } else if (state->ticks >= kGiveUpTicks) {
        std::fputs("skorvin-host: the score window did not appear; no screenshot taken\n", stderr);
        finish(found.scoreWindow, 1);
    }
}

} // namespace

NativeScreenshotTaker::NativeScreenshotTaker(QString file) : state_(std::make_unique<State>())
{
    state_->file = file.toStdWString();
}

NativeScreenshotTaker::~NativeScreenshotTaker()
{
    if (state_->timer)
        KillTimer(nullptr, state_->timer);
    if (state == state_.get())
        state = nullptr;
}

void NativeScreenshotTaker::start()
{
    // A thread timer: its messages reach the callback through whichever loop runs, the
    // library's modal loop included.
    state = state_.get();
    state_->timer = SetTimer(nullptr, 0, kTickMs, tick);
}

int NativeScreenshotTaker::result() const
{
    return state_->result;
}

} // namespace skorvin::host
