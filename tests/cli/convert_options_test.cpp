/*
 * Unit tests for the convert command's argument parser and help text, calling rateFromText,
 * parseConvert and usageText directly instead of running the tool. rateFromText accepts only the
 * listed rates, in their exact written forms. parseConvert turns an argv-like list into a
 * ConvertRequest, or into an empty optional with a one-line problem set. The help-text test walks
 * the convert section of usageText and feeds every option listed there, with sample values, back
 * through parseConvert, so the text and the parser are checked against each other.
 */
#include "convert_options.h"
#include "usage_text.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace trelomat;

namespace {

// args is taken by value so that the char pointers handed to parseConvert point into strings that
// live until it returns; data() gives writable pointers, as argv has.
std::optional<ConvertRequest> parse(std::vector<std::string> args, std::string& problem) {
    std::vector<char*> pointers;
    for (auto& arg : args)
        pointers.push_back(arg.data());
    return parseConvert(pointers, problem);
}

} // namespace

// A rate is accepted only as one of the listed values, written either as its integer or with zeros
// added after the point. Everything else gives nullopt: a value off the list, a leading zero, a
// trailing or leading point, an empty string, extra digits, a comma, a sign, or a trailing space.
TEST(ConvertOptions, RatesAsTheWindowListsThem) {
    const std::vector<std::pair<std::string, std::optional<Fps>>> cases = {
        {"12", 12.0L},
        {"12.000", 12.0L},
        {"12.0", 12.0L},
        {"14.998", 14.998L},
        {"23.976", 23.976L},
        {"24", 24.0L},
        {"25", 25.0L},
        {"25.000", 25.0L},
        {"29.97", 29.97L},
        {"29.970", 29.97L},
        {"30", 30.0L},
        {"25.5", std::nullopt},
        {"025", std::nullopt},
        {"25.", std::nullopt},
        {".5", std::nullopt},
        {"", std::nullopt},
        {"23.9760001", std::nullopt},
        {"29,97", std::nullopt},
        {"+25", std::nullopt},
        {"25 ", std::nullopt},
    };
    // Both sides are optionals, so a rejected text must give nullopt, not some nearby rate.
    for (const auto& [text, rate] : cases)
        EXPECT_EQ(rateFromText(text), rate) << '"' << text << '"';
}

TEST(ConvertOptions, ArgumentsGiveARequest) {
    std::string problem;
    // A lone path gets the defaults: no target format, 23.976 fps, the four corrections on, and
    // slesz, backup, recursive and dry run off.
    const auto plain = parse({"a.txt"}, problem);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->options.format, std::nullopt);
    EXPECT_EQ(plain->options.fps, 23.976L);
    EXPECT_TRUE(plain->options.corrections.kolory && plain->options.corrections.kroj &&
                plain->options.corrections.zamiana && plain->options.corrections.interpunkcja);
    EXPECT_FALSE(plain->options.corrections.slesz || plain->options.backup || plain->recursive ||
                 plain->dryRun);
    EXPECT_EQ(plain->paths, std::vector<std::string>{"a.txt"});

    // Every flag at once; the --keep-* and --keep-punctuation flags turn their corrections off,
    // and --drop-slashes turns slesz on.
    const auto all = parse({"--to", "mpl2", "--fps", "29.970", "--keep-colours", "--keep-styles",
                            "--keep-italic-tags", "--drop-slashes", "--keep-punctuation",
                            "--backup", "-r", "--dry-run", "dir", "-", "--", "--to", "-x"},
                           problem);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->options.format, SubtitleFormat::Mpl2);
    EXPECT_EQ(all->options.fps, 29.97L);
    EXPECT_FALSE(all->options.corrections.kolory || all->options.corrections.kroj ||
                 all->options.corrections.zamiana || all->options.corrections.interpunkcja);
    EXPECT_TRUE(all->options.corrections.slesz && all->options.backup && all->recursive &&
                all->dryRun);
    // "-" before "--" is a path, not an unknown option, and after "--" even "--to" and "-x" are
    // paths, in the order given.
    EXPECT_EQ(all->paths, (std::vector<std::string>{"dir", "-", "--to", "-x"}));

    const auto microDvd = parse({"--recursive", "--to", "mdvd", "x"}, problem);
    ASSERT_TRUE(microDvd);
    EXPECT_EQ(microDvd->options.format, SubtitleFormat::MicroDvd);
    EXPECT_TRUE(microDvd->recursive);

    // Without --encoding a file is written in the encoding it was read in.
    EXPECT_EQ(plain->options.encoding, WrittenEncoding::AsRead);
    const auto subRip = parse({"--to", "srt", "--encoding", "utf-8", "x"}, problem);
    ASSERT_TRUE(subRip);
    EXPECT_EQ(subRip->options.format, SubtitleFormat::SubRip);
    EXPECT_EQ(subRip->options.encoding, WrittenEncoding::Utf8);
    const auto marked = parse({"--encoding=utf-8-bom", "x"}, problem);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->options.encoding, WrittenEncoding::Utf8WithMark);
}

TEST(ConvertOptions, AValueMayFollowAnEqualsSign) {
    std::string problem;
    // "--to=x" after "--" is a path, not an option.
    const auto joined = parse({"--to=mdvd", "--fps=25", "a.txt", "--", "--to=x"}, problem);
    ASSERT_TRUE(joined) << problem;
    EXPECT_EQ(joined->options.format, SubtitleFormat::MicroDvd);
    EXPECT_EQ(joined->options.fps, 25.0L);
    EXPECT_EQ(joined->paths, (std::vector<std::string>{"a.txt", "--to=x"}));
    // "=" joins only the name and its own value: the next argument stays a path.
    const auto mpl2 = parse({"--to=mpl2", "mdvd"}, problem);
    ASSERT_TRUE(mpl2);
    EXPECT_EQ(mpl2->options.format, SubtitleFormat::Mpl2);
    EXPECT_EQ(mpl2->paths, std::vector<std::string>{"mdvd"});
}

// Each case must fail with exactly this problem text. Options alone are not a PATH. A name missing
// its value, such as a lone "--to", reports that option's problem rather than the missing PATH.
// Values are case-sensitive. An option after a path, like "-R", is still parsed as one. A joined
// "=value" on a flag or an unknown name is reported by the name before "=".
TEST(ConvertOptions, UsageProblems) {
    const std::string fpsProblem = "--fps needs 12, 14.998, 23.976, 24, 25, 29.97 or 30";
    const std::string shiftProblem = "--shift needs seconds such as 2, -0.5 or +1.25";
    const std::string retimeProblem =
        "--retime needs FROM:TO, two rates from 1 to 1000 such as 25:23.976";
    // The --retime cases show the range: 25:0 and 25:1000.001 fall outside 1 to 1000, and "25"
    // alone lacks the ":TO".
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "convert needs at least one PATH"},
        {{"-r"}, "convert needs at least one PATH"},
        {{"--to", "tmp", "a.txt"}, "--to needs mdvd, mpl2 or srt"},
        {{"--to", "MDVD", "a.txt"}, "--to needs mdvd, mpl2 or srt"},
        {{"--to"}, "--to needs mdvd, mpl2 or srt"},
        {{"--fps", "25.5", "a.txt"}, fpsProblem},
        {{"--fps", "025", "a.txt"}, fpsProblem},
        {{"--fps", "25.", "a.txt"}, fpsProblem},
        {{"--fps"}, fpsProblem},
        {{"--frobnicate", "a.txt"}, "unknown option '--frobnicate'"},
        {{"a.txt", "-R"}, "unknown option '-R'"},
        {{"--to=", "a.txt"}, "--to needs mdvd, mpl2 or srt"},
        {{"--fps=25.5", "a.txt"}, fpsProblem},
        {{"--backup=yes", "a.txt"}, "option '--backup' takes no value"},
        {{"--frob=1", "a.txt"}, "unknown option '--frob'"},
        {{"--shift", "1,5", "a.txt"}, shiftProblem},
        {{"--shift"}, shiftProblem},
        {{"--retime", "25:0", "a.txt"}, retimeProblem},
        {{"--retime=25", "a.txt"}, retimeProblem},
        {{"--retime", "25:1000.001", "a.txt"}, retimeProblem},
        {{"--encoding", "utf8", "a.txt"}, "--encoding needs utf-8 or utf-8-bom"},
        {{"--encoding", "UTF-8", "a.txt"}, "--encoding needs utf-8 or utf-8-bom"},
        {{"--encoding=", "a.txt"}, "--encoding needs utf-8 or utf-8-bom"},
        {{"--encoding"}, "--encoding needs utf-8 or utf-8-bom"},
    };
    // Each case gets a fresh problem string, so text left by an earlier case cannot pass for this
    // one.
    for (const auto& [args, expected] : cases) {
        std::string problem;
        EXPECT_FALSE(parse(args, problem)) << expected;
        EXPECT_EQ(problem, expected);
    }
}

// The --fps entry is made from the table of rates and goes on on a second line after its fifth
// rate; its default is the rate a request without --fps gets.
TEST(ConvertOptions, UsageText) {
    const std::string usage = usageText();
    // The --fps help line is split after its fifth rate and carries the default.
    EXPECT_NE(usage.find("  --fps RATE          rate of files with no movie data: 12, 14.998, "
                         "23.976, 24, 25,\n"
                         "                      29.97 or 30 (default 23.976)\n"),
              std::string::npos)
        << usage;
    // 9 is the length of "(default ", so the substring runs from the first digit up to ")"
    // ("23.976"); a text that is not a rate gives nullopt and fails the comparison.
    const size_t shown = usage.find("(default ") + 9;
    std::string problem;
    EXPECT_EQ(parse({"a.txt"}, problem)->options.fps,
              rateFromText(usage.substr(shown, usage.find(')', shown) - shown)));

    // Only the section headed "options of convert" is checked; every "options of" line resets the
    // flag.
    std::istringstream lines(usage);
    bool convertOptions = false;
    size_t listed = 0;
    for (std::string line; std::getline(lines, line);) {
        // A later "options of" heading for another command turns the flag off again.
        if (line.starts_with("options of"))
            convertOptions = line.starts_with("options of convert");
        if (!convertOptions || !line.starts_with("  -"))
            continue;
        // Each option the text lists for convert is one the parser knows, with the value it
        // names: "--to mdvd|mpl2|srt" with each target.
        std::istringstream words(line);
        std::string name, value;
        // The first word is the option's name; the second is its value placeholder, or the long
        // name in a "-r, --recursive" line.
        words >> name >> value;
        ++listed;
        std::vector<std::string> names = {name};
        // Both the short form, without its comma, and the long form are tried; the word after them
        // is then read as the value.
        if (name.ends_with(',')) { // "-r, --recursive"
            names = {name.substr(0, name.size() - 1), value};
            words >> value;
        }
        // An empty value means the option is tried alone.
        std::vector<std::string> values = {""};
        // Placeholders are replaced by sample values that must parse.
        if (value == "RATE")
            values = {"25"};
        else if (value == "SECONDS")
            values = {"-0.5"};
        else if (value == "FROM:TO")
            values = {"25:23.976"};
        else if (value.find('|') != std::string::npos)
            for (size_t start = 0, bar = (values.clear(), 0); bar != std::string::npos;
                 start = bar + 1) {
                bar = value.find('|', start);
                values.push_back(value.substr(start, bar - start));
            }
        // Each name is tried with each value and one path; a refused combination prints its help
        // line and the parser's problem.
        for (const std::string& n : names) {
            for (const std::string& v : values) {
                std::vector<std::string> args = {n};
                if (!v.empty())
                    args.push_back(v);
                args.push_back("a.txt");
                EXPECT_TRUE(parse(args, problem)) << line << ": " << problem;
            }
        }
    }
    // If the section heading changed and no option line matched, the loop would check nothing;
    // this catches that.
    EXPECT_GT(listed, 0u);
}
