#pragma once

#include <QString>

#include <memory>

namespace skorvin::host {

// The screenshot of the score window for a host whose Qt is not the library's: on Windows
// each of the two carries a static Qt of its own, so the host's Qt never sees the library's
// widgets. The window is found, watched and closed through the system's own windows on this
// thread, as any host would see it. The picture is taken once the window is in front with no
// paint pending for a few checks running; every other titled window shown meanwhile (a
// message box) is written to stderr and closed.
class NativeScreenshotTaker {
public:
    explicit NativeScreenshotTaker(QString file);
    ~NativeScreenshotTaker();
    NativeScreenshotTaker(const NativeScreenshotTaker&) = delete;
    NativeScreenshotTaker& operator=(const NativeScreenshotTaker&) = delete;

    // Starts watching; call before ShowForm, whose modal loop then runs the checks.
    void start();
    // 0 once the picture is saved, 1 when it could not be taken.
    int result() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

} // namespace skorvin::host
