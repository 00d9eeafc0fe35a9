// Measures the application's start-up to its first shown window and its peak
// resident memory:
//
//   QT_QPA_PLATFORM=offscreen MeasureStartup [runs]
//
// Each run starts a fresh process of this program that starts as the matrix
// application does (application object, main window with its dialogs, show)
// and ends right after the main window's first paint. The time runs from just
// before the process is created to that paint, so it includes loading the
// libraries; the memory is the process's peak resident set. Prints the median,
// lowest and highest of the runs.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Kelvoruse.h"

namespace {

long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Reports the time since `start` at the watched window's first paint and
// then ends the event loop.
class TFirstPaint : public QObject {
public:
    explicit TFirstPaint(long long start) : FStart(start) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            std::printf("%lld\n", MonotonicNanoseconds() - FStart);
            std::fflush(stdout);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long FStart;
    bool FSeen = false;
};

// The measured process: the application's own start, timed.
int Probe(int argc, char* argv[], long long start)
{
    QApplication app(argc, argv);
    TMatrixForm MatrixForm;
    TFirstPaint firstPaint(start);
    MatrixForm.installEventFilter(&firstPaint);
    MatrixForm.show();
    QTimer::singleShot(30000, &app, [] { std::exit(3); });  // never painted
    return app.exec();
}

struct TRun {
    double Milliseconds;
    double PeakMiB;
};

// One fresh process of this program in probe mode.
bool RunOnce(const char* self, TRun& run)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const long long start = MonotonicNanoseconds();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        const std::string startText = std::to_string(start);
        execl(self, self, "--probe", startText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        output.empty())
        return false;
    run.Milliseconds = std::strtoll(output.c_str(), nullptr, 10) / 1e6;
    run.PeakMiB = usage.ru_maxrss / 1024.0;  // ru_maxrss is in KiB
    return true;
}

struct TSpread {
    double Median, Low, High;
};

TSpread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--probe")
        return Probe(1, argv, std::atoll(argv[2]));

    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> times, peaks;
    for (int k = 0; k < runs; ++k) {
        TRun run{};
        if (!RunOnce("/proc/self/exe", run)) {
            std::fprintf(stderr, "%s: run %d did not show its window\n", argv[0], k + 1);
            return 1;
        }
        times.push_back(run.Milliseconds);
        peaks.push_back(run.PeakMiB);
    }
    const TSpread time = SpreadOf(times), peak = SpreadOf(peaks);
    std::printf("runs %d\n", runs);
    std::printf("startup_ms median %.1f min %.1f max %.1f\n", time.Median, time.Low, time.High);
    std::printf("peak_rss_mib median %.1f min %.1f max %.1f\n", peak.Median, peak.Low, peak.High);
    return 0;
}
