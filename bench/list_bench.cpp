// The window's file list over the corpus of bench_scan (20,000 subtitle files in 1,000
// folders), subfolders ticked. Prints two ratios: the median time from a rescan's start to
// "GOTOWY" against `trelomat-cli scan -r` of the same tree (goal: at most 2), and the
// window's peak resident memory against 150 MB (goal: below 1). Also prints the slowest and
// the mean repaint while scrolling through the whole list a page at a time. Runs on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench_support.h"
#include "scan_corpus.h"
#include "ui/application.h"
#include "ui/main_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;
constexpr double kMemoryLimitMb = 150;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's peak resident memory, in megabytes.
double peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    trelomat::Application application(argc, argv);
    const std::string root = bench::makeWorkDirectory("list");
    bench::writeScanCorpus(root);

    trelomat::Tform1 form;
    form.FormCreate();
    form.show();
    QCoreApplication::processEvents();
    {
        const QSignalBlocker quiet(form.podfoldery);
        form.podfoldery->setChecked(true);
    }
    form.showDirectory(root); // the first rescan warms the caches
    const std::string scan = "'" TRELOMAT_CLI "' scan -r '" + root + "' >/dev/null";
    bench::timeCommand(scan);

    std::vector<double> scans, rescans;
    for (int round = 0; round < kRounds; ++round) {
        scans.push_back(bench::timeCommand(scan));
        const auto start = std::chrono::steady_clock::now();
        form.DirectoryListBox1Change();
        QCoreApplication::processEvents(); // "GOTOWY" and the first rows reach the screen
        rescans.push_back(secondsSince(start));
        std::printf("round %d: scan -r %.3f s, window rescan %.3f s (%zu entries, %s)\n", round + 1,
                    scans.back(), rescans.back(), form.pliki().size(),
                    form.StatusBarPanels[0]->text().toUtf8().constData());
    }

    // Scroll through the whole list a page at a time, each page painted at once.
    QScrollBar* bar = form.ScrollBox1->verticalScrollBar();
    double slowest = 0, total = 0;
    int pages = 0;
    for (int position = 0; position <= bar->maximum(); position += bar->pageStep()) {
        const auto start = std::chrono::steady_clock::now();
        bar->setValue(position);
        form.ScrollBox1->viewport()->repaint();
        const double took = secondsSince(start);
        slowest = std::max(slowest, took);
        total += took;
        ++pages;
    }
    bench::timeCommand("rm -rf '" + root + "'");

    const double timeRatio = bench::median(rescans) / bench::median(scans);
    const double memory = peakResidentMb();
    const double memoryRatio = memory / kMemoryLimitMb;
    std::printf("scrolling: %d pages, mean repaint %.2f ms, slowest %.2f ms\n", pages,
                1000 * total / std::max(pages, 1), 1000 * slowest);
    std::printf("window rescan to GOTOWY against scan -r: median %.3f s / %.3f s, ratio %.2f "
                "(goal: at most 2)\n",
                bench::median(rescans), bench::median(scans), timeRatio);
    std::printf("peak resident memory: %.1f MB / %.0f MB, ratio %.2f (goal: below 1)\n", memory,
                kMemoryLimitMb, memoryRatio);
    return timeRatio <= 2 && memoryRatio < 1 ? 0 : 1;
}
