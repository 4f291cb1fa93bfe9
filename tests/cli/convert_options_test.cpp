#include "convert_options.h"
#include "usage_text.h"

#include <gtest/gtest.h>

using namespace trelomat;

namespace {

std::optional<ConvertRequest> parse(std::vector<std::string> args, std::string& problem) {
    std::vector<char*> pointers;
    for (auto& arg : args)
        pointers.push_back(arg.data());
    return parseConvert(pointers, problem);
}

} // namespace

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
    for (const auto& [text, rate] : cases)
        EXPECT_EQ(rateFromText(text), rate) << '"' << text << '"';
}

TEST(ConvertOptions, ArgumentsGiveARequest) {
    std::string problem;
    const auto plain = parse({"a.txt"}, problem);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->options.format, std::nullopt);
    EXPECT_EQ(plain->options.fps, 23.976L);
    EXPECT_TRUE(plain->options.korekty.kolory && plain->options.korekty.kroj &&
                plain->options.korekty.zamiana && plain->options.korekty.interpunkcja);
    EXPECT_FALSE(plain->options.korekty.slesz || plain->options.kopia || plain->recursive ||
                 plain->dryRun);
    EXPECT_EQ(plain->paths, std::vector<std::string>{"a.txt"});

    const auto all = parse({"--to", "mpl2", "--fps", "29.970", "--keep-colours", "--keep-styles",
                            "--keep-italic-tags", "--drop-slashes", "--keep-punctuation",
                            "--backup", "-r", "--dry-run", "dir", "-", "--", "--to", "-x"},
                           problem);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->options.format, SubtitleFormat::Mpl2);
    EXPECT_EQ(all->options.fps, 29.97L);
    EXPECT_FALSE(all->options.korekty.kolory || all->options.korekty.kroj ||
                 all->options.korekty.zamiana || all->options.korekty.interpunkcja);
    EXPECT_TRUE(all->options.korekty.slesz && all->options.kopia && all->recursive && all->dryRun);
    EXPECT_EQ(all->paths, (std::vector<std::string>{"dir", "-", "--to", "-x"}));

    const auto microDvd = parse({"--recursive", "--to", "mdvd", "x"}, problem);
    ASSERT_TRUE(microDvd);
    EXPECT_EQ(microDvd->options.format, SubtitleFormat::MicroDvd);
    EXPECT_TRUE(microDvd->recursive);
}

TEST(ConvertOptions, AValueMayFollowAnEqualsSign) {
    std::string problem;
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

TEST(ConvertOptions, UsageProblems) {
    const std::string fpsProblem = "--fps needs 12, 14.998, 23.976, 24, 25, 29.97 or 30";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{}, "convert needs at least one PATH"},
        {{"-r"}, "convert needs at least one PATH"},
        {{"--to", "tmp", "a.txt"}, "--to needs mdvd or mpl2"},
        {{"--to", "MDVD", "a.txt"}, "--to needs mdvd or mpl2"},
        {{"--to"}, "--to needs mdvd or mpl2"},
        {{"--fps", "25.5", "a.txt"}, fpsProblem},
        {{"--fps", "025", "a.txt"}, fpsProblem},
        {{"--fps", "25.", "a.txt"}, fpsProblem},
        {{"--fps"}, fpsProblem},
        {{"--frobnicate", "a.txt"}, "unknown option '--frobnicate'"},
        {{"a.txt", "-R"}, "unknown option '-R'"},
        {{"--to=", "a.txt"}, "--to needs mdvd or mpl2"},
        {{"--fps=25.5", "a.txt"}, fpsProblem},
        {{"--backup=yes", "a.txt"}, "option '--backup' takes no value"},
        {{"--frob=1", "a.txt"}, "unknown option '--frob'"},
    };
    for (const auto& [args, expected] : cases) {
        std::string problem;
        EXPECT_FALSE(parse(args, problem)) << expected;
        EXPECT_EQ(problem, expected);
    }
}

// The text is made from the table of rates; it must read as it always has.
TEST(ConvertOptions, UsageText) {
    EXPECT_EQ(
        usageText(),
        "usage: trelomat-cli detect FILE...\n"
        "       trelomat-cli probe FILE...\n"
        "       trelomat-cli scan [-r] [-z] DIR\n"
        "       trelomat-cli convert [OPTIONS] PATH...\n"
        "       trelomat-cli --help | -h | --version\n"
        "options of scan:\n"
        "  -r, --recursive     its subdirectories too\n"
        "  -z                  end each record with a NUL byte, the name as it is; without\n"
        "                      -z, \\, newline and TAB in a name are written \\\\, \\n and \\t\n"
        "options of convert (a value may also follow \"=\": --fps=25):\n"
        "  --to mdvd|mpl2      convert the timing to this format (default: no conversion)\n"
        "  --fps RATE          rate of files with no movie data: 12, 14.998, 23.976, 24, 25,\n"
        "                      29.97 or 30 (default 23.976)\n"
        "  --keep-colours      keep colour tags\n"
        "  --keep-styles       keep style tags\n"
        "  --keep-italic-tags  do not turn {y:i} into \"/\"\n"
        "  --drop-slashes      remove \"/\" italic markers\n"
        "  --keep-punctuation  no punctuation fixes\n"
        "  --backup            keep FILE.bak\n"
        "  -r, --recursive     with DIR: its subdirectories too\n"
        "  --dry-run           change nothing: print each change as a unified diff\n");
}
