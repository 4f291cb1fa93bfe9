#include "core/detection.h"
#include "core/split.h"
#include "core/subtitle_format.h"
#include "core/timing.h"

#include <gtest/gtest.h>

using namespace trelomat;

// Detection, the split and the conversion all go by the table of formats: each row's line form
// is detected as that format, splits after its times, and converts into every target's form.
// A new row needs its case here.
TEST(SubtitleFormats, EachRowIsReadAndConvertedInItsOwnForm) {
    struct Case {
        SubtitleFormat format;
        std::string line;   // a line in the format's own form
        std::string prefix; // its timing prefix
        // The prefix converted at 25 fps to each target, in the order of the targets; a SubRip
        // file's times are made by its writer, so the prefix stays.
        std::vector<std::pair<SubtitleFormat, std::string>> converted;
    };
    const std::vector<Case> cases = {
        {SubtitleFormat::MicroDvd,
         "{10}{25}Tekst",
         "{10}{25}",
         {{SubtitleFormat::MicroDvd, "{10}{25}"},
          {SubtitleFormat::Mpl2, "[4][10]"},
          {SubtitleFormat::SubRip, "{10}{25}"}}},
        {SubtitleFormat::Mpl2,
         "[10][25]Tekst",
         "[10][25]",
         {{SubtitleFormat::MicroDvd, "{25}{62}"},
          {SubtitleFormat::Mpl2, "[10][25]"},
          {SubtitleFormat::SubRip, "[10][25]"}}},
        {SubtitleFormat::TmPlayer,
         "0:01:02:Tekst",
         "0:01:02:",
         {{SubtitleFormat::MicroDvd, "0:01:02:"},
          {SubtitleFormat::Mpl2, "0:01:02:"},
          {SubtitleFormat::SubRip, "0:01:02:"}}},
        // Written by a writer of its own, never read: no line of its form reaches the split.
        {SubtitleFormat::SubRip, "", "", {}},
    };
    ASSERT_EQ(cases.size(), kSubtitleFormats.size()) << "a row without its case";
    for (const Case& c : cases) {
        const FormatInfo& row = formatInfo(c.format);
        const std::string tag(row.tag);
        EXPECT_EQ(row.label, "/" + tag + "/") << "the label is the tag between slashes";
        if (row.detection == FirstLineForm::None)
            continue;
        EXPECT_EQ(formatOfFirstLine(c.line), c.format) << tag;
        const auto [prefix, text] = PodzielLinie(c.line);
        EXPECT_EQ(prefix, c.prefix) << tag;
        EXPECT_EQ(text, "Tekst") << tag;
        ASSERT_EQ(c.converted.size(), kConversionTargets.size()) << tag;
        for (size_t i = 0; i < c.converted.size(); ++i) {
            const auto& [target, expected] = c.converted[i];
            EXPECT_EQ(kConversionTargets[i], target) << "the targets keep their order";
            EXPECT_TRUE(formatInfo(target).target);
            EXPECT_EQ(KonwertujCzas(c.prefix, c.format, target, 25.0L), expected)
                << tag << " to " << formatTag(target);
        }
    }
}
