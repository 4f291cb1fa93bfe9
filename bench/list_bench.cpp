// The window's file list over the corpora of bench_scan (20,000 subtitle files in 1,000
// folders, subfolders ticked; one flat folder of 50,000 subtitle files). Prints the median
// time from a rescan's start to "GOTOWY" against `trelomat-cli scan -r` of the same files for
// each corpus (goal: at most 2), and the window's peak resident memory against 150 MB (goal:
// below 1). Also prints the slowest and the mean repaint while scrolling through the whole
// list a page at a time, and how the rescan, ticking all, unticking all and one tick grow from
// 50,000 to 100,000 entries, each the median of five rounds (linear: 2). Runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise.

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

// The median time of `rounds` rescans of the shown folder, against `scan -r` of it.
double rescanRatio(trelomat::Tform1& form, const std::string& folder, const char* name) {
    const std::string scan = "'" TRELOMAT_CLI "' scan -r '" + folder + "' >/dev/null";
    bench::timeCommand(scan);
    std::vector<double> scans, rescans;
    for (int round = 0; round < kRounds; ++round) {
        scans.push_back(bench::timeCommand(scan));
        const auto start = std::chrono::steady_clock::now();
        form.DirectoryListBox1Change();
        QCoreApplication::processEvents(); // "GOTOWY" and the first rows reach the screen
        rescans.push_back(secondsSince(start));
        std::printf("%s round %d: scan -r %.3f s, window rescan %.3f s (%zu entries, %s)\n", name,
                    round + 1, scans.back(), rescans.back(), form.pliki().size(),
                    form.StatusBarPanels[0]->text().toUtf8().constData());
    }
    const double ratio = bench::median(rescans) / bench::median(scans);
    std::printf("%s: window rescan to GOTOWY against scan -r: median %.3f s / %.3f s, ratio %.2f "
                "(goal: at most 2)\n",
                name, bench::median(rescans), bench::median(scans), ratio);
    return ratio;
}

// The time of one action of the list, with its repaint, in seconds.
template <typename Action> double timeAction(Action action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    QCoreApplication::processEvents();
    return secondsSince(start);
}

struct ListCosts {
    double rescan, tickAll, untickAll, tickOne;
};

// The median of `kRounds` rounds of each action: one round on a busy machine says little.
ListCosts listCosts(trelomat::Tform1& form) {
    std::vector<double> rescans, tickAlls, untickAlls, tickOnes;
    for (int round = 0; round < kRounds; ++round) {
        rescans.push_back(timeAction([&] { form.DirectoryListBox1Change(); }));
        tickAlls.push_back(timeAction([&] { form.GlyphButton2Click(); }));
        untickAlls.push_back(timeAction([&] { form.GlyphButton1Click(); }));
        tickOnes.push_back(
            timeAction([&] { form.pliki().setTicked(form.pliki().size() / 2, true); }));
    }
    return {bench::median(rescans), bench::median(tickAlls), bench::median(untickAlls),
            bench::median(tickOnes)};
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
    const double timeRatio = rescanRatio(form, root, "tree");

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
    const double memory = peakResidentMb();

    const std::string flat = bench::makeWorkDirectory("list-flat");
    bench::writeFlatCorpus(flat, 0, 50000);
    form.showDirectory(flat);
    const double flatRatio = rescanRatio(form, flat, "flat folder");
    const ListCosts half = listCosts(form);
    bench::writeFlatCorpus(flat, 50000, 50000);
    form.DirectoryListBox1Change(); // warms the caches for the new files
    const ListCosts full = listCosts(form);
    bench::timeCommand("rm -rf '" + flat + "'");
    const auto growth = [](const char* what, double at50, double at100) {
        std::printf("%s: %.2f ms at 50,000 entries, %.2f ms at 100,000, growth %.2f (linear: 2)\n",
                    what, 1000 * at50, 1000 * at100, at100 / at50);
    };
    growth("rescan", half.rescan, full.rescan);
    growth("tick all", half.tickAll, full.tickAll);
    growth("untick all", half.untickAll, full.untickAll);
    growth("one tick", half.tickOne, full.tickOne);

    const double memoryRatio = memory / kMemoryLimitMb;
    std::printf("scrolling: %d pages, mean repaint %.2f ms, slowest %.2f ms\n", pages,
                1000 * total / std::max(pages, 1), 1000 * slowest);
    std::printf("peak resident memory: %.1f MB / %.0f MB, ratio %.2f (goal: below 1)\n", memory,
                kMemoryLimitMb, memoryRatio);
    return timeRatio <= 2 && flatRatio <= 2 && memoryRatio < 1 ? 0 : 1;
}
