#include "core/preview.h"

#include "core/line_io.h"
#include "core/line_processing.h"
#include "line_diff.h"
#include "safe_rewrite.h"

namespace trelomat {

FilePreview previewFile(const RunJob& job, const RunOptions& options, FileSystem& fs) {
    const AnchoredFile anchored = anchorFile(fs, job.sciezka);
    struct stat info {};
    FileHandle file = openAnchored(fs, anchored, info);
    checkRewritable(fs, anchored, info, options.kopia);
    const LineSettings settings = lineSettingsFor(job, options, detectContent(fs, file.get()));
    LineReader reader(fs, file.get(), 64 * 1024, crEndsLines(fs, file.get()));
    reader.skipByteOrderMark(); // the run keeps it at the start of the file
    LineDiff diff(job.sciezka);
    std::string_view line;
    std::string output;
    while (reader.next(line)) {
        if (line.empty()) {
            diff.change(line, nullptr);
            continue;
        }
        processLine(line, settings, output);
        if (output == line)
            diff.keep(line);
        else
            diff.change(line, &output);
    }
    file.close();
    return {diff.finish(), diff.changedLines()};
}

} // namespace trelomat
