/*
 * Keeps the update group's two values, a date stored as eight bytes and a text, through
 * SettingsStore. utworzStanAktualizacji writes both only when the group does not exist yet. The
 * zapisz functions change one value in an existing group and return false if there is none.
 */
#include "settings/stan_aktualizacji.h"

#include "settings/errors.h"

#include <bit>
#include <cstdint>

namespace trelomat {
namespace {

constexpr const char* kData = "aktualizacja";
constexpr const char* kPomijaj = "pomijaj";

// The date as the 8 bytes of a little-endian IEEE-754 double.
Binary bajtyDaty(double dzien) {
    const auto bits = std::bit_cast<std::uint64_t>(dzien);
    // Byte i holds bits 8i to 8i+7, lowest first: 1.0 (bits 0x3ff0000000000000) gives
    // 00,00,00,00,00,00,f0,3f.
    Binary bytes(8);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

double dataZBajtow(const Binary& bytes) {
    std::uint64_t bits = 0;
    for (size_t i = 0; i < bytes.size(); ++i)
        bits |= std::uint64_t{bytes[i]} << (8 * i);
    return std::bit_cast<double>(bits);
}

} // namespace

void utworzStanAktualizacji(SettingsStore& store) {
    store.write(kGrupaAktualizacji, {{kData, bajtyDaty(0.0)}, {kPomijaj, std::string()}},
                WriteMode::NewGroup);
}

std::optional<StanAktualizacji> wczytajStanAktualizacji(const SettingsStore& store) {
    const auto group = store.readGroup(kGrupaAktualizacji);
    if (!group)
        return std::nullopt;
    const Binary data = group->binary(kData);
    // Any length other than 8, an empty value included, throws rather than reading a partial date;
    // a missing value already throws inside binary().
    if (data.size() != 8)
        throw SettingsError::wrongType(kData);
    return StanAktualizacji{dataZBajtow(data), group->string(kPomijaj)};
}

bool zapiszDateAktualizacji(SettingsStore& store, double dzien) {
    return store.write(kGrupaAktualizacji, {{kData, bajtyDaty(dzien)}}, WriteMode::ExistingGroup);
}

bool zapiszPomijaj(SettingsStore& store, const std::string& wersja) {
    return store.write(kGrupaAktualizacji, {{kPomijaj, wersja}}, WriteMode::ExistingGroup);
}

} // namespace trelomat
