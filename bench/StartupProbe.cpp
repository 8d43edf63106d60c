// Start-up to first paint under X, and peak resident memory, of programs in alternating runs:
// the time from starting the process to the first damage (painting) of any of its top-level
// windows, reported by the DAMAGE extension. Prints the medians of each and the ratios of the
// first program's to each other's.
//
//   startup_probe RUNS PROGRAM PROGRAM...

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double firstPaintMs;
    long peakResidentKb;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Sample Measure(Display* display, int damageEvent, const std::string& program) {
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);  // drop what earlier runs left in the queue

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }

    std::vector<Damage> damages;
    double firstPaintMs = -1;
    while (firstPaintMs < 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // Watch every new top-level window from its creation on, before it can be painted.
            damages.push_back(XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty));
        } else if (event.type == damageEvent + XDamageNotify) {
            firstPaintMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        if (std::chrono::duration<double>(Clock::now() - start).count() > 30) {
            std::fprintf(stderr, "no paint from %s within 30 s\n", program.c_str());
            std::exit(1);
        }
    }
    XSelectInput(display, root, NoEventMask);
    for (const Damage damage : damages) XDamageDestroy(display, damage);
    XSync(display, True);

    // Let start-up settle, then end the program and take its peak resident memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return {firstPaintMs, usage.ru_maxrss};
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: startup_probe RUNS PROGRAM PROGRAM...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    const std::vector<std::string> programs(argv + 2, argv + argc);
    const std::size_t count = programs.size();
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_probe: the X server has no DAMAGE extension\n");
        return 1;
    }

    std::vector<std::vector<double>> paint(count);
    std::vector<std::vector<double>> memory(count);
    for (const std::string& program : programs) {
        Measure(display, damageEvent, program);  // warm the file cache for all
    }
    for (int run = 0; run < runs; ++run) {
        // Each run starts with another program, so that none always follows the same one.
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t which = (static_cast<std::size_t>(run) + step) % count;
            const Sample sample = Measure(display, damageEvent, programs[which]);
            paint[which].push_back(sample.firstPaintMs);
            memory[which].push_back(static_cast<double>(sample.peakResidentKb));
        }
    }
    for (std::size_t which = 0; which < count; ++which) {
        std::printf("%s: first paint median %.1f ms, peak resident memory median %.1f MB (%d runs)\n",
                    programs[which].c_str(), Median(paint[which]), Median(memory[which]) / 1024, runs);
    }
    for (std::size_t which = 1; which < count; ++which) {
        std::printf("against %s: start-up ratio %.3f, peak memory ratio %.3f\n", programs[which].c_str(),
                    Median(paint[0]) / Median(paint[which]), Median(memory[0]) / Median(memory[which]));
    }
    XCloseDisplay(display);
    return 0;
}
