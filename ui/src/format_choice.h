#pragma once

#include "core/frame_rates.h"
#include "core/subtitle_format.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace trelomat {

// The combo boxes `typ` and `fps` link their item indexes to the core's values here; the
// settings store keeps the indexes.

// The targets of `typ`, in item order.
inline constexpr auto& kTypItems = kConversionTargets;

inline QStringList typItems() {
    QStringList items;
    for (const SubtitleFormat format : kTypItems)
        items << QString::fromLatin1(formatTag(format).data(),
                                     static_cast<qsizetype>(formatTag(format).size()));
    return items;
}

// The target of a run: nothing when `format` is not ticked or `typ` has no valid item chosen.
inline std::optional<SubtitleFormat> targetFormat(bool convert, int typIndex) {
    if (!convert || typIndex < 0 || typIndex >= static_cast<int>(kTypItems.size()))
        return std::nullopt;
    return kTypItems[static_cast<size_t>(typIndex)];
}

inline QStringList fpsItems() {
    QStringList items;
    for (const StandardRate& rate : DomyslneFps)
        items << QString::fromLatin1(rate.listText.data(),
                                     static_cast<qsizetype>(rate.listText.size()));
    return items;
}

// The rate of `fps`'s item `index`; nothing when no valid item is chosen.
inline std::optional<Fps> fpsAt(int index) {
    if (index < 0 || index >= static_cast<int>(DomyslneFps.size()))
        return std::nullopt;
    return DomyslneFps[static_cast<size_t>(index)].value;
}

} // namespace trelomat
