// The run button's work: the jobs from the ticked entries, under the window's options.

#include "core/conversion_run.h"
#include "filelist/display_name.h"
#include "format_choice.h"
#include "ui/application.h"
#include "ui/main_window.h"
#include "wait_cursor.h"

#include <QLabel>
#include <exception>
#include <optional>
#include <sys/stat.h>
#include <utility>

namespace trelomat {

namespace {

// The file a path names now; nothing when it cannot be reached.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return std::make_pair(info.st_dev, info.st_ino);
}

} // namespace

RunOptions Tform1::runOptions() const {
    return {
        .corrections = options_.korekty,
        .format = targetFormat(options_.format, options_.typ),
        .fps = fpsAt(options_.fps),
        .backup = options_.kopia,
        .encoding = options_.utf8 ? WrittenEncoding::Utf8 : WrittenEncoding::AsRead,
    };
}

void Tform1::GlyphButton3Click() {
    WaitCursor cursor;
    showPhase("KONWERSJA");
    const RunOptions options = runOptions();
    std::vector<RunJob> jobs;
    std::vector<size_t> entries; // the entry of each job
    for (size_t i = 0; i < pliki_.size(); ++i) {
        if (pliki_[i].zaznaczony) {
            jobs.push_back({pliki_[i].sciezka(), pliki_[i].film.fps});
            entries.push_back(i);
        }
    }
    // A rewritten file is a new file in place of the old one. Telling the rewritten ones by
    // that, rather than by the order the run reports in, also catches a file put in place
    // whose backup then failed.
    std::vector<std::optional<std::pair<dev_t, ino_t>>> before;
    before.reserve(jobs.size());
    for (const RunJob& job : jobs)
        before.push_back(fileIdentity(job.sciezka));
    std::optional<std::pair<size_t, IoError>> failure;
    const RunObserver observer{
        .failed =
            [&failure](size_t job, const IoError& error) {
                if (!failure)
                    failure.emplace(job, error);
                return false;
            },
        .progress = {},
    };
    // The files done are unticked so that a second press never rewrites them, nor their
    // backups; the failing file and the ones not reached stay ticked.
    const auto untickRewritten = [&] {
        std::vector<size_t> done;
        for (size_t job = 0; job < jobs.size(); ++job) {
            const auto now = fileIdentity(jobs[job].sciezka);
            if (before[job] && now && *now != *before[job])
                done.push_back(entries[job]);
        }
        pliki_.untick(done);
        cursor.restore();
        StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
    };
    try {
        convertFiles(jobs, options, observer);
    } catch (const std::exception& error) {
        // Refused before any file was touched ("No default frame rate chosen"), or stopped by
        // a failure outside any one file, after which some files may be done.
        untickRewritten();
        showErrorBox(error);
        return;
    }
    if (failure) {
        untickRewritten();
        showErrorBox(failure->second, displayName(jobs[failure->first].sciezka));
        return;
    }
    DirectoryListBox1Change();
    cursor.restore();
    StatusBarPanels[0]->setText(QStringLiteral("GOTOWY"));
}

} // namespace trelomat
