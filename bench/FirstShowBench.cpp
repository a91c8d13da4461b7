// The score window's first appearance: from a host's first ShowForm call in its process to the
// window's first paint, against a bare Qt window of the same size (maximised, as the score
// window opens) created, shown and painted. Each is measured in a fresh process of its own,
// started after the application object exists and, for ShowForm, the database is open and the
// library loaded, as in the demo host: both pay for Qt's first window (fonts, style, backing
// store); only the score window pays for what is ours. The host passes no window of its own.
// Processor time of the whole process, and the wall clock as a second figure; a third is the
// processor time from the process's own start, which adds loading Qt and making the application.
// Prints one line per figure: "<figure>: <ratio>x <reference>".
#include "host/connection/HostConnection.hpp"
#include "library/SkorvinDLL.hpp"
#include "platform/connection/TADOConnection.hpp"
#include "support/ChildProcess.hpp"
#include "support/NationalDb.hpp"
#include "support/Offscreen.hpp"
#include "support/RatioReporter.hpp"
#include "support/RunBenchmarks.hpp"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

using namespace skorvin;

namespace {

constexpr std::int64_t kCandidates = 2000;
constexpr char kScoreChild[] = "--first-show-form";
constexpr char kBareChild[] = "--first-bare-window";

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Waits for the process's first paint of a window, then, once that paint is done, prints the
// processor and wall time since start, the painted window's class and size, and closes it.
class FirstPaint : public QObject {
public:
    FirstPaint() { qApp->installEventFilter(this); }

    void start()
    {
        processor_ = processSeconds();
        wall_ = std::chrono::steady_clock::now();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && !seen_) {
            seen_ = true;
            QWidget* window = widget->window();
            // Queued: it runs once the whole window has been painted.
            QMetaObject::invokeMethod(
                this, [this, window] { finish(window); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void finish(QWidget* window)
    {
        const double sinceStart = processSeconds();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
        std::printf("%.9f %.9f %.9f %s %d %d\n", sinceStart - processor_, wall, sinceStart,
                    window->metaObject()->className(), window->width(), window->height());
        std::fflush(stdout);
        window->close();
    }

    double processor_ = 0;
    std::chrono::steady_clock::time_point wall_;
    bool seen_ = false;
};

int showFormChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    ado::TADOConnection connection(bench::sqliteConnectionString(bench::demoDatabase(kCandidates)));
    connection.open();
    host::HostConnection boundary(connection);
    void* library = dlopen(SKORVIN_LIBRARY, RTLD_NOW);
    if (!library)
        return 1;
    auto showForm = reinterpret_cast<ShowFormProc>(dlsym(library, kShowFormExport));
    FirstPaint paint;
    paint.start();
    showForm(0, 0, 0, 0, 0, 0, 0, &boundary);
    return 0;
}

int bareWindowChild(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaint paint;
    paint.start();
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(679, 461);
    window->setWindowState(Qt::WindowMaximized);
    window->show();
    return app.exec();
}

// Runs this program once more as the child of that mode; its line of figures is read back.
void firstPaint(benchmark::State& state, const char* mode, const char* windowClass)
{
    const std::string output =
        (std::filesystem::temp_directory_path() / ("first-show-" + std::to_string(getpid()) + ".txt")).string();
    double wallTotal = 0;
    double fromStartTotal = 0;
    for (auto _ : state) {
        const bench::ChildRun run =
            bench::runChild({std::filesystem::read_symlink("/proc/self/exe").string(), mode}, output);
        double processor = 0;
        double wall = 0;
        double fromStart = 0;
        std::string painted;
        int width = 0;
        int height = 0;
        std::ifstream(output) >> processor >> wall >> fromStart >> painted >> width >> height;
        if (!run.succeeded || painted != windowClass) {
            state.SkipWithError(("the child painted " + painted + " instead of " + windowClass).c_str());
            break;
        }
        state.SetIterationTime(processor);
        wallTotal += wall;
        fromStartTotal += fromStart;
        state.counters["width"] = width;
        state.counters["height"] = height;
    }
    std::filesystem::remove(output);
    state.counters["wall"] = benchmark::Counter(wallTotal, benchmark::Counter::kAvgIterations);
    state.counters["from start"] = benchmark::Counter(fromStartTotal, benchmark::Counter::kAvgIterations);
}

constexpr int kRuns = 12;

} // namespace

BENCHMARK_CAPTURE(firstPaint, score, kScoreChild, "skorvin::ui::TfrmSkorvin")
    ->Name("first ShowForm to first paint")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kRuns);
BENCHMARK_CAPTURE(firstPaint, bare, kBareChild, "QWidget")
    ->Name("bare window to first paint")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kRuns);

int main(int argc, char** argv)
{
    bench::paintOffscreen();
    if (argc > 1 && std::strcmp(argv[1], kScoreChild) == 0)
        return showFormChild(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], kBareChild) == 0)
        return bareWindowChild(argc, argv);
    // Made here, not in the first timed child.
    bench::demoDatabase(kCandidates);
    return bench::runBenchmarks(argc, argv, [](const bench::RatioReporter& reporter) {
        reporter.printRatio("first ShowForm to first paint", "bare window to first paint");
        reporter.printRatio("first ShowForm to first paint (wall)", "bare window to first paint (wall)");
        reporter.printRatio("first ShowForm to first paint (from start)", "bare window to first paint (from start)");
    });
}
