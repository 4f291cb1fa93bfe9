/*
 * Turns the arguments after convert into a ConvertRequest. parseConvert sorts each argument into a
 * path or an option and finds the option by name in a table. It takes the option's value from
 * after "=" or from the next argument and hands it to the option's apply function, which writes
 * the request or sets the problem text. The rate and target lists that error and usage texts print
 * are built from DomyslneFps and kConversionTargets, the same tables the parser matches against.
 * Options may repeat, and a later one overwrites what an earlier one set.
 */
#include "convert_options.h"

#include <algorithm>

using namespace trelomat;

// Brings a decimal rate to its shortest form, then looks for an exact match among the shortText
// entries: "29.970" becomes "29.97" and "25.000" becomes "25". Text without a point is compared as
// it is, so "025" matches only if the table holds that exact text.
std::optional<Fps> rateFromText(std::string_view rate) {
    std::string canonical(rate);
    if (const size_t point = canonical.find('.'); point != std::string::npos) {
        // A trailing point with no digits, as in "25.", is refused rather than read as "25".
        if (point + 1 == canonical.size())
            return std::nullopt;
        const size_t last = canonical.find_last_not_of('0');
        // The last character other than '0' lies at or after the point, which is itself no '0'.
        // When it is the point, the fraction was all zeros and the point is cut too.
        canonical.resize(last == point ? point : last + 1);
    }
    for (const StandardRate& standard : DomyslneFps)
        if (canonical == standard.shortText)
            return standard.value;
    return std::nullopt;
}

// Joins the short texts with ", " and puts " or " before the last one. A single rate is given
// alone, and no rates give an empty string.
std::string rateChoices() {
    std::string text;
    for (size_t i = 0; i < DomyslneFps.size(); ++i) {
        if (i > 0)
            text += i + 1 == DomyslneFps.size() ? " or " : ", ";
        text += DomyslneFps[i].shortText;
    }
    return text;
}

std::string targetChoices(std::string_view separator, std::string_view lastSeparator) {
    std::string text;
    for (size_t i = 0; i < kConversionTargets.size(); ++i) {
        if (i > 0)
            text += i + 1 == kConversionTargets.size() ? lastSeparator : separator;
        text += formatInfo(kConversionTargets[i]).cliName;
    }
    return text;
}

namespace {

// One option of convert. An option that takes a value has it as the next argument or after "="
// ("--fps 25", "--fps=25").
struct ConvertOption {
    std::string_view name;      // "--to"
    std::string_view shortName; // "-r", or empty
    bool takesValue;
    // Applies the option to the request; on a bad value sets `problem` and returns false.
    bool (*apply)(ConvertRequest& request, const char* value, std::string& problem);
};

// A null `target` means --to was the last argument, and it fails the same way as an unknown name.
bool setTarget(ConvertRequest& request, const char* target, std::string& problem) {
    for (const SubtitleFormat format : kConversionTargets) {
        if (target && formatInfo(format).cliName == target) {
            request.options.format = format;
            return true;
        }
    }
    problem = "--to needs " + targetChoices(", ", " or ");
    return false;
}

bool setRate(ConvertRequest& request, const char* rate, std::string& problem) {
    const auto fps = rate ? rateFromText(rate) : std::nullopt;
    if (!fps) {
        problem = "--fps needs " + rateChoices();
        return false;
    }
    request.options.fps = fps;
    return true;
}

bool setShift(ConvertRequest& request, const char* seconds, std::string& problem) {
    const auto shift = seconds ? parseShift(seconds) : std::nullopt;
    if (!shift) {
        problem = "--shift needs seconds such as 2, -0.5 or +1.25";
        return false;
    }
    request.options.shift = shift;
    return true;
}

bool setRetime(ConvertRequest& request, const char* rates, std::string& problem) {
    const auto retime = rates ? parseRetime(rates) : std::nullopt;
    if (!retime) {
        problem = "--retime needs FROM:TO, two rates from 1 to 1000 such as 25:23.976";
        return false;
    }
    request.options.retime = retime;
    return true;
}

// Only these exact lowercase names count, so "UTF-8" is refused. A missing value is compared as
// empty and refused.
bool setEncoding(ConvertRequest& request, const char* encoding, std::string& problem) {
    const std::string_view name = encoding ? encoding : "";
    if (name == "utf-8") {
        request.options.encoding = WrittenEncoding::Utf8;
    } else if (name == "utf-8-bom") {
        request.options.encoding = WrittenEncoding::Utf8WithMark;
    } else {
        problem = "--encoding needs utf-8 or utf-8-bom";
        return false;
    }
    return true;
}

// Searched in order by parseConvert. The flag entries ignore their value. The --keep-... entries
// switch a correction off, while --drop-slashes switches one on.
constexpr ConvertOption kConvertOptions[] = {
    {"--to", "", true, setTarget},
    {"--fps", "", true, setRate},
    {"--shift", "", true, setShift},
    {"--retime", "", true, setRetime},
    {"--encoding", "", true, setEncoding},
    {"--keep-colours", "", false,
     [](ConvertRequest& r, const char*, std::string&) {
         r.options.corrections.kolory = false;
         return true;
     }},
    {"--keep-styles", "", false,
     [](ConvertRequest& r, const char*, std::string&) {
         r.options.corrections.kroj = false;
         return true;
     }},
    {"--keep-italic-tags", "", false,
     [](ConvertRequest& r, const char*, std::string&) {
         r.options.corrections.zamiana = false;
         return true;
     }},
    {"--drop-slashes", "", false,
     [](ConvertRequest& r, const char*, std::string&) {
         r.options.corrections.slesz = true;
         return true;
     }},
    {"--keep-punctuation", "", false,
     [](ConvertRequest& r, const char*, std::string&) {
         r.options.corrections.interpunkcja = false;
         return true;
     }},
    {"--backup", "", false,
     [](ConvertRequest& r, const char*, std::string&) {
         r.options.backup = true;
         return true;
     }},
    {"--dry-run", "", false,
     [](ConvertRequest& r, const char*, std::string&) {
         r.dryRun = true;
         return true;
     }},
    {"--recursive", "-r", false,
     [](ConvertRequest& r, const char*, std::string&) {
         r.recursive = true;
         return true;
     }},
};

} // namespace

std::optional<ConvertRequest> parseConvert(std::span<char* const> args, std::string& problem) {
    ConvertRequest request;
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // An empty argument, a lone "-" and anything after "--" are paths, so a file named
        // "-x.txt" is reached as "-- -x.txt".
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            request.paths.emplace_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        // "--name=value": the value is the rest of this argument.
        const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        // Only a "--" option is split at "=": "--fps=25" gives the name "--fps", while "-r=1"
        // stays whole and is reported as an unknown option.
        const std::string_view name = arg.substr(0, equals);
        const auto option = std::ranges::find_if(kConvertOptions, [&](const ConvertOption& o) {
            return name == o.name || (!o.shortName.empty() && name == o.shortName);
        });
        if (option == std::end(kConvertOptions)) {
            problem = "unknown option '" + std::string(name) + "'";
            return std::nullopt;
        }
        const char* value = nullptr;
        if (equals != std::string_view::npos) {
            if (!option->takesValue) {
                problem = "option '" + std::string(name) + "' takes no value";
                return std::nullopt;
            }
            // equals indexes the view of args[i], so this points into the same bytes just after
            // "=". "--fps=" gives an empty value, not a null one.
            value = args[i] + equals + 1;
        } else if (option->takesValue && i + 1 < args.size()) {
            // The next argument is taken as the value even when it starts with "-", which lets
            // "--shift -0.5" work. An option that ends the list keeps a null value, and its apply
            // function reports it.
            value = args[++i];
        }
        if (!option->apply(request, value, problem))
            return std::nullopt;
    }
    if (request.paths.empty()) {
        problem = "convert needs at least one PATH";
        return std::nullopt;
    }
    return request;
}
