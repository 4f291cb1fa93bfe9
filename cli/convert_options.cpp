#include "convert_options.h"

#include <cstring>

using namespace trelomat;

std::optional<Fps> rateFromText(std::string_view rate) {
    std::string canonical(rate);
    if (const size_t point = canonical.find('.'); point != std::string::npos) {
        if (point + 1 == canonical.size())
            return std::nullopt;
        const size_t last = canonical.find_last_not_of('0');
        canonical.resize(last == point ? point : last + 1);
    }
    for (const StandardRate& standard : DomyslneFps)
        if (canonical == standard.shortText)
            return standard.value;
    return std::nullopt;
}

std::string rateChoices() {
    std::string text;
    for (size_t i = 0; i < DomyslneFps.size(); ++i) {
        if (i > 0)
            text += i + 1 == DomyslneFps.size() ? " or " : ", ";
        text += DomyslneFps[i].shortText;
    }
    return text;
}

std::optional<ConvertRequest> parseConvert(std::span<char* const> args, std::string& problem) {
    ConvertRequest request;
    bool optionsEnd = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            request.paths.emplace_back(arg);
            continue;
        }
        const auto value = [&]() -> const char* {
            return i + 1 < args.size() ? args[++i] : nullptr;
        };
        if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--to") {
            const char* target = value();
            if (target && std::strcmp(target, "mdvd") == 0)
                request.opcje.format = SubtitleFormat::MicroDvd;
            else if (target && std::strcmp(target, "mpl2") == 0)
                request.opcje.format = SubtitleFormat::Mpl2;
            else {
                problem = "--to needs mdvd or mpl2";
                return std::nullopt;
            }
        } else if (arg == "--fps") {
            const char* rate = value();
            const auto fps = rate ? rateFromText(rate) : std::nullopt;
            if (!fps) {
                problem = "--fps needs " + rateChoices();
                return std::nullopt;
            }
            request.opcje.fps = fps;
        } else if (arg == "--keep-colours") {
            request.opcje.korekty.kolory = false;
        } else if (arg == "--keep-styles") {
            request.opcje.korekty.kroj = false;
        } else if (arg == "--keep-italic-tags") {
            request.opcje.korekty.zamiana = false;
        } else if (arg == "--drop-slashes") {
            request.opcje.korekty.slesz = true;
        } else if (arg == "--keep-punctuation") {
            request.opcje.korekty.interpunkcja = false;
        } else if (arg == "--backup") {
            request.opcje.kopia = true;
        } else if (arg == "--dry-run") {
            request.dryRun = true;
        } else if (arg == "-r" || arg == "--recursive") {
            request.recursive = true;
        } else {
            problem = "unknown option '" + std::string(arg) + "'";
            return std::nullopt;
        }
    }
    if (request.paths.empty()) {
        problem = "convert needs at least one PATH";
        return std::nullopt;
    }
    return request;
}
