// The settings file, whatever a person or another program left in it. A value set and saved is
// read back unchanged, setting a value never loses one of another group or name, and a file the
// store has written reads and writes back byte for byte.

#include "fuzz_scratch.h"
#include "settings/store.h"

#include <cctype>
#include <fstream>
#include <fuzzer/FuzzedDataProvider.h>
#include <iterator>
#include <string>

using namespace trelomat;

namespace {

// Group and value names as the program chooses them: letters, digits and "_"; an empty group
// is the main one.
std::string nameFrom(FuzzedDataProvider& input, size_t shortest) {
    static constexpr std::string_view kLetters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    std::string name;
    const size_t length = input.ConsumeIntegralInRange<size_t>(shortest, 8);
    for (size_t i = 0; i < length; ++i)
        name += kLetters[input.ConsumeIntegralInRange<size_t>(0, kLetters.size() - 1)];
    return name;
}

StoredValue valueFrom(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
        return input.ConsumeIntegral<std::int32_t>();
    case 1:
        return input.ConsumeRandomLengthString(64);
    default: {
        const std::string bytes = input.ConsumeRandomLengthString(64);
        return Binary(bytes.begin(), bytes.end());
    }
    }
}

bool holds(const SettingsStore& store, const std::string& group, const NamedValue& value) {
    const auto stored = store.readGroup(group);
    if (!stored)
        return false;
    if (const auto* number = std::get_if<std::int32_t>(&value.value))
        return stored->dword(value.name) == *number;
    if (const auto* text = std::get_if<std::string>(&value.value))
        return stored->string(value.name) == *text;
    return stored->binary(value.name) == std::get<Binary>(value.value);
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const fuzz::Scratch scratch;
    FuzzedDataProvider input(data, size);
    const std::string otherGroup = nameFrom(input, 0);
    const NamedValue other{nameFrom(input, 1), valueFrom(input)};
    const std::string group = nameFrom(input, 0);
    const NamedValue value{nameFrom(input, 1), valueFrom(input)};
    const std::string file = scratch.write("Trelomat.ini", input.ConsumeRemainingBytesAsString());
    SettingsStore store(file);

    fuzz::check(store.write(otherGroup, {other}, WriteMode::CreateGroup), "the write is done");
    fuzz::check(holds(store, otherGroup, other), "a value set is read back unchanged");
    fuzz::check(store.write(group, {value}, WriteMode::CreateGroup), "the write is done");
    fuzz::check(holds(store, group, value), "a value set is read back unchanged");
    if (!sameName(group, otherGroup) || !sameName(value.name, other.name))
        fuzz::check(holds(store, otherGroup, other), "no value of another group or name is lost");

    // Reading and writing back what the store wrote changes nothing.
    std::string written;
    {
        std::ifstream in(file, std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), {});
    }
    fuzz::check(store.write(group, {}, WriteMode::ExistingGroup), "the group exists");
    std::ifstream in(file, std::ios::binary);
    fuzz::check(std::string(std::istreambuf_iterator<char>(in), {}) == written,
                "the store's own file reads and writes back byte for byte");
    return 0;
}
