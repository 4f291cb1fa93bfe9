/*
 * Saves and loads an Ustawienia in the main group: seven flags as dwords 0 or 1, six numbers as
 * dwords, and sciezka as a string. Parallel tables pair each stored name with a member pointer, so
 * kFlagi must match kPolaFlag and kLiczby must match kPolaLiczb, entry by entry and in the same
 * order.
 */
#include "settings/ustawienia.h"

namespace trelomat {
namespace {

constexpr const char* kFlagi[] = {"kolory",       "kroj",   "zamiana", "slesz",
                                  "interpunkcja", "format", "kopia"};
constexpr const char* kLiczby[] = {"fps", "typ", "wysokosc", "szerokosc", "top", "left"};

bool Ustawienia::*const kPolaFlag[] = {
    &Ustawienia::kolory,       &Ustawienia::kroj,   &Ustawienia::zamiana, &Ustawienia::slesz,
    &Ustawienia::interpunkcja, &Ustawienia::format, &Ustawienia::kopia};
std::int32_t Ustawienia::*const kPolaLiczb[] = {&Ustawienia::fps,      &Ustawienia::typ,
                                                &Ustawienia::wysokosc, &Ustawienia::szerokosc,
                                                &Ustawienia::top,      &Ustawienia::left};

} // namespace

void zapiszUstawienia(SettingsStore& store, const Ustawienia& ustawienia) {
    std::vector<NamedValue> values;
    for (size_t i = 0; i < std::size(kFlagi); ++i)
        values.push_back({kFlagi[i], std::int32_t{ustawienia.*kPolaFlag[i] ? 1 : 0}});
    for (size_t i = 0; i < std::size(kLiczby); ++i)
        values.push_back({kLiczby[i], ustawienia.*kPolaLiczb[i]});
    values.push_back({"sciezka", ustawienia.sciezka});
    // CreateGroup writes whether or not the group is already there.
    store.write(kMainGroup, values, WriteMode::CreateGroup);
}

void wczytajUstawienia(SettingsStore& store, Ustawienia& ustawienia) {
    // When no file exists, the values already in ustawienia are written first, so the read below
    // finds them.
    if (!store.exists())
        zapiszUstawienia(store, ustawienia);
    const auto group = store.readGroup(kMainGroup);
    if (!group)
        return;
    for (size_t i = 0; i < std::size(kFlagi); ++i)
        ustawienia.*kPolaFlag[i] = group->dword(kFlagi[i]) != 0;
    for (size_t i = 0; i < std::size(kLiczby); ++i)
        ustawienia.*kPolaLiczb[i] = group->dword(kLiczby[i]);
    // A missing sciezka reads as an empty string instead of throwing.
    ustawienia.sciezka = group->string("sciezka");
}

} // namespace trelomat
