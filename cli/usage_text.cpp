/*
 * Builds the usage text, with the --to and --fps entries generated from kConversionTargets and
 * DomyslneFps so the listed values match what convert accepts. In every entry, the help column
 * starts after 22 characters.
 */
#include "usage_text.h"

#include "convert_options.h"

#include <algorithm>

namespace {

using trelomat::DomyslneFps;
using trelomat::StandardRate;

// How the command line writes the initial default rate: "23.976".
std::string_view initialRateText() {
    // Gives an empty text when no listed rate equals kInitialFps, which leaves "(default )" in the
    // help.
    for (const StandardRate& rate : DomyslneFps)
        if (rate.value == trelomat::kInitialFps)
            return rate.shortText;
    return {};
}

// The --fps entry; the list of rates goes on on a second line after its fifth rate.
std::string fpsHelp() {
    std::string choices = rateChoices();
    size_t cut = 0;
    // Each find starts at the space of the previous ", ", so after five rounds cut indexes the
    // space after the fifth rate.
    for (int i = 0; i < 5; ++i)
        cut = choices.find(", ", cut) + 1;
    // That space becomes a newline and 22 spaces, so the rest of the list lines up under the help
    // column.
    choices.replace(cut, 1, "\n" + std::string(22, ' '));
    return "  --fps RATE          rate of files with no movie data: " + choices + " (default " +
           std::string(initialRateText()) + ")\n";
}

// The --to entry: "  --to mdvd|mpl2|srt", its help from the 23rd column on.
std::string targetHelp() {
    std::string entry = "  --to " + targetChoices("|", "|");
    // Pads to 22 characters, or to one space past a longer entry. An entry of 20 characters gets
    // two spaces and one of 30 gets one, and the help starts after them.
    entry.resize(std::max<size_t>(entry.size() + 1, 22), ' ');
    return entry + "convert the timing to this format (default: no conversion)\n" +
           std::string(22, ' ') + "srt: write FILE.srt beside each FILE, in UTF-8\n";
}

} // namespace

// The literal lines keep their help at the same 22-character column as the generated entries.
std::string usageText() {
    return "usage: trelomat-cli detect [-z] [--] FILE...\n"
           "       trelomat-cli probe [-z] [--] FILE...\n"
           "       trelomat-cli scan [-r] [-z] [--] DIR\n"
           "       trelomat-cli convert [OPTIONS] [--] PATH...\n"
           "       trelomat-cli restore [-r] [--] PATH...\n"
           "       trelomat-cli --help | -h | --version\n"
           "\"--\" ends the options: each argument after it is a name, even \"-x.txt\"\n"
           "options of detect, probe and scan:\n"
           "  -z                  end each record with a NUL byte, the name as it is; without\n"
           "                      -z, \\, newline and TAB in a name are written \\\\, \\n and \\t\n"
           "options of scan:\n"
           "  -r, --recursive     its subdirectories too\n"
           "options of convert (a value may also follow \"=\": --fps=25):\n" +
           targetHelp() + fpsHelp() +
           "  --shift SECONDS     move every time by SECONDS (2, -0.5, +1.25), after any\n"
           "                      conversion, rounded to the file's unit; none below 0\n"
           "  --retime FROM:TO    stretch times made at FROM fps for TO fps (25:23.976);\n"
           "                      frame numbers stay, a frame-rate header states TO\n"
           "  --keep-colours      keep colour tags\n"
           "  --keep-styles       keep style tags\n"
           "  --keep-italic-tags  do not turn {y:i} into \"/\"\n"
           "  --drop-slashes      remove \"/\" italic markers\n"
           "  --keep-punctuation  no punctuation fixes\n"
           "  --encoding utf-8|utf-8-bom\n"
           "                      write UTF-8 (utf-8-bom: with a byte-order mark)\n"
           "  --backup            keep FILE.bak\n"
           "  -r, --recursive     with DIR: its subdirectories too\n"
           "  --dry-run           change nothing: print each change as a unified diff\n"
           "after a run with --to, stderr names the files converted at the default rate and\n"
           "counts the TMPlayer files whose timing was left as it was;\n"
           "restore puts each FILE.bak back as FILE; a DIR restores every backup in it\n"
           "(with -r, --recursive: in its subdirectories too)\n";
}
