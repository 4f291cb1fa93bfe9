/*
 * Works out, without writing anything, the diff a run would make to a file and how many lines it
 * would change. previewFile opens the file and runs the same checks on the target as a run. It
 * then either compares the whole SubRip document the run would write with the file it would
 * replace, or streams each line through processLine into a LineDiff. Lines come from the decoded
 * UTF-8 text when readsDecoded says so, and otherwise straight from the bytes through a
 * LineReader.
 */
#include "core/preview.h"

#include "core/line_io.h"
#include "core/line_processing.h"
#include "decoded_text.h"
#include "line_diff.h"
#include "safe_rewrite.h"

namespace trelomat {

namespace {

// Compares one line as read with what the run writes for it.
void compareLine(std::string_view line, const LineSettings& settings, LineDiff& diff,
                 std::string& output) {
    // Empty lines never reach processLine; each one shows as removed, with nothing in its place.
    if (line.empty()) {
        diff.change(line, nullptr);
        return;
    }
    processLine(line, settings, output);
    // output is reused across lines; processLine clears it first.
    if (output == line)
        diff.keep(line);
    else
        diff.change(line, &output);
}

// Views are taken only after every line is in `store`, so the vector's growth while filling cannot
// leave them dangling; they stay valid while `store` lives.
std::vector<std::string_view> linesOf(std::string_view text, std::vector<std::string>& store) {
    forEachLine(text, [&](std::string_view line) { store.emplace_back(line); });
    return {store.begin(), store.end()};
}

// The SubRip file the run would write, against the FILE.srt there now (open as `existing`) or
// an empty one, both as UTF-8.
FilePreview previewSubRip(const RunJob& job, const LineSettings& settings, FileSystem& fs,
                          int source, int existing, const std::string& target) {
    const std::string document = subRipDocument(readDecoded(fs, source).utf8, settings);
    std::string old;
    if (existing >= 0) {
        try {
            old = readDecoded(fs, existing).utf8;
        } catch (const IoError&) {
            // Not in an encoding the run reads: shown as its bytes are.
            char buffer[64 * 1024];
            // old is still empty here, so the reads start at offset 0 and each one goes on where
            // the text so far ends, until a read returns 0 or fails.
            for (ssize_t n; (n = fs.pread(existing, buffer, sizeof buffer,
                                          static_cast<off_t>(old.size()))) > 0;)
                old.append(buffer, static_cast<size_t>(n));
        }
    }
    std::vector<std::string> oldStore, newStore;
    const auto before = linesOf(old, oldStore);
    const auto after = linesOf(document, newStore);
    // The shown name is the source's folder with the target's name: "subs/film.txt" with target
    // "film.srt" gives "subs/film.srt", and a path with no slash gives the target alone.
    const size_t slash = job.sciezka.rfind('/');
    const std::string name =
        (slash == std::string::npos ? std::string() : job.sciezka.substr(0, slash + 1)) + target;
    FilePreview preview;
    preview.diff = wholeDiff(name, before, after, preview.changedLines);
    return preview;
}

} // namespace

FilePreview previewFile(const RunJob& job, const RunOptions& options, FileSystem& fs) {
    const AnchoredFile anchored = anchorFile(fs, job.sciezka);
    struct stat info {};
    FileHandle file = openAnchored(fs, anchored, info);
    FileHandle existing;
    struct stat existingInfo {};
    std::string target;
    // The checks a run makes come first, so a preview fails where the run would.
    if (options.format == SubtitleFormat::SubRip)
        target = checkSubRipTarget(fs, anchored, options.backup, existing, existingInfo);
    else
        checkRewritable(fs, anchored, info, options.backup);
    const LineSettings settings = lineSettingsFor(job, options, detectContent(fs, file.get()));
    if (!target.empty())
        return previewSubRip(job, settings, fs, file.get(), existing ? existing.get() : -1, target);
    LineDiff diff(job.sciezka);
    std::string output;
    if (readsDecoded(fs, file.get(), options)) {
        forEachLine(readDecoded(fs, file.get()).utf8,
                    [&](std::string_view line) { compareLine(line, settings, diff, output); });
    } else {
        LineReader reader(fs, file.get(), 64 * 1024, LineEnds::ofTheFile);
        reader.skipByteOrderMark(); // the run keeps it at the start of the file
        std::string_view line;
        while (reader.next(line))
            compareLine(line, settings, diff, output);
    }
    file.close();
    return {diff.finish(), diff.changedLines()};
}

} // namespace trelomat
