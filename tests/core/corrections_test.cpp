#include "core/corrections.h"

#include <gtest/gtest.h>

using namespace trelomat;

namespace {

struct Case {
    std::string in;
    std::string out;
};

std::string corrected(const std::string& text, const OpcjeKorekty& options = {}) {
    std::string out = "{1}{2}";
    PoprawTekstLinii(text, options, out);
    EXPECT_EQ(out.substr(0, 6), "{1}{2}") << "the prefix must stay in front";
    return out.substr(6);
}

void expectAll(const std::vector<Case>& cases, const OpcjeKorekty& options = {}) {
    for (const auto& c : cases)
        EXPECT_EQ(corrected(c.in, options), c.out) << "input '" << c.in << "'";
}

} // namespace

TEST(PoprawTekstLinii, CleansUpSeparatorsAndBlanks) {
    expectAll({
        {"  Hello||world  ", "Hello|world"},
        {"|| a |  b ||", "a|b"},
        {"| |", ""},
        {"a| |b", "a||b"},
        {"", ""},
        {"   ", ""},
        {"a  b   c", "a b c"},
    });
}

TEST(PoprawTekstLinii, FixesPunctuation) {
    expectAll({
        {"Co ?Nie !Tak ,a .b", "Co? Nie! Tak, a. b"},
        {"a,b,c,d,e,f", "a, b, c, d, e, f"},
        {"Hm...tak?!Nie", "Hm... tak?! Nie"},
        {"Czekaj......dobrze", "Czekaj... dobrze"},
        {"To.....", "To..."},
        // Inside a number a "," or "." keeps its digits together.
        {"1,5 mln", "1,5 mln"},
        {"12.30", "12.30"},
        {"3.14", "3.14"},
        {"Za 12 .30 min", "Za 12.30 min"},
        {"1,5,7", "1,5,7"},
        {"Tak.5 razy", "Tak. 5 razy"},
        {"Lat 5,a nie 6", "Lat 5, a nie 6"},
        {"1.,5", "1., 5"},
        {"1?5", "1? 5"},
        {"1...5", "1... 5"},
        {"Koniec.", "Koniec."},
        {"a.|b", "a.|b"},
    });
    OpcjeKorekty off;
    off.interpunkcja = false;
    expectAll({{"Co ?Nie", "Co ?Nie"}, {"To.....", "To....."}}, off);
}

// No blank goes in before a closing bracket or quote, nor after a dot inside a word; the rules
// for everything else hold as before.
TEST(PoprawTekstLinii, PunctuationLeavesClosingMarksAndDottedWordsAlone) {
    expectAll({
        {"\"Idź.\"", "\"Idź.\""},
        {"(Śmiech.)", "(Śmiech.)"},
        {"[Tak!] Nie", "[Tak!] Nie"},
        {"'Co?'", "'Co?'"},
        {"\"Tak.\" Nie", "\"Tak.\" Nie"},
        {"\"Tak.\"|Nie", "\"Tak.\"|Nie"},
        {"\"Tak?\", spytał", "\"Tak?\", spytał"},
        {"\"'Tak.'\"", "\"'Tak.'\""},
        {"(\"Tak.\")", "(\"Tak.\")"},
        // » ” ’ in Windows-1250 and in UTF-8.
        {"\xABTak.\xBB", "\xABTak.\xBB"},
        {"\x84Tak!\x94", "\x84Tak!\x94"},
        {"\x91Tak,\x92 nie", "\x91Tak,\x92 nie"},
        {"\xC2\xABTak.\xC2\xBB", "\xC2\xABTak.\xC2\xBB"},
        {"\xE2\x80\x9ETak?\xE2\x80\x9D", "\xE2\x80\x9ETak?\xE2\x80\x9D"},
        {"\xE2\x80\x98Tak.\xE2\x80\x99", "\xE2\x80\x98Tak.\xE2\x80\x99"},
        // Other bytes from those ranges are no closing quote.
        {"Tak.\xC2\xAB", "Tak. \xC2\xAB"},
        {"Tak.\xE2\x80\x9E", "Tak. \xE2\x80\x9E"},
        // A quote followed by a word opens it.
        {"Tak,\"Nie\"", "Tak, \"Nie\""},
        {"Tak.'Nie'", "Tak. 'Nie'"},
        // Dotted words: abbreviations, addresses, file names.
        {"m.in.", "m.in."},
        {"p.n.e.", "p.n.e."},
        {"www.trelomat.pl", "www.trelomat.pl"},
        {"jan@poczta.pl", "jan@poczta.pl"},
        {"film.avi", "film.avi"},
        {"Plik FILM.avi", "Plik FILM.avi"},
        // A capital or anything but an ASCII letter after the dot, or a blank before it, still
        // takes a blank.
        {"Tak.Nie", "Tak. Nie"},
        {"Ala,ma", "Ala, ma"},
        {"Tak .nie", "Tak. nie"},
        {"Co ?Nie !Tak ,a .b", "Co? Nie! Tak, a. b"},
        {"a,b,c,d,e,f", "a, b, c, d, e, f"},
        {"Hm...tak?!Nie", "Hm... tak?! Nie"},
        {"Idź.\xB6le", "Idź. \xB6le"},
        {"1.a", "1. a"},
        {"a..b", "a.. b"},
        {"tak!nie", "tak! nie"},
    });
}

// The punctuation fixes act on the text the separator clean-up leaves, and the removal of dots
// comes before the removal of blanks: each case below goes wrong when one stage reads the
// other's input instead of its result.
TEST(PoprawTekstLinii, EachStageSeesTheResultOfTheOneBefore) {
    expectAll({
        {".. ..tak", ".... tak"},
        {"x . . . . y", "x.... y"},
        {"a ....|b", "a...|b"},
        {"1 ,5", "1,5"},
        {"  ,a", ", a"},
        {"Koniec ,  ", "Koniec,"},
        {"a | ,b", "a|, b"},
        {"a|  |,b", "a||, b"},
        {"Tak.|.Nie", "Tak.|. Nie"},
        {"{y:i}Co ,tak|{y:i}  nie", "/Co, tak|/ nie"},
    });
}

TEST(PoprawTekstLinii, ReplacesAndRemovesStyleTags) {
    expectAll({
        {"{y:i}Ala ma kota", "/Ala ma kota"},
        {"{y:i}/Ala", "/Ala"},
        {"{y:i}Ala|ma kota", "/Ala|ma kota"},
        {"{Y:i}Ala|ma kota", "/Ala|/ma kota"},
        {"{Y:i}a|b|/c", "/a|/b|/c"},
        {"{Y:i}Ala|{y:i}ma", "/Ala|/ma"},
        {"Ala|{y:i}ma", "Ala|/ma"},
        {"{y:ib}Ala", "/Ala"},
        {"abc{y:i}", "abc/"},
        {"Ala {y:i}ma", "Ala ma"},
        {"Ala {y:b} ma", "Ala  ma"},
    });
}

TEST(PoprawTekstLinii, HonoursEachSwitch) {
    OpcjeKorekty noStyle;
    noStyle.kroj = false;
    expectAll({{"Ala {y:i}ma", "Ala {y:i}ma"}}, noStyle);

    OpcjeKorekty noReplace;
    noReplace.zamiana = false;
    expectAll({{"{y:i}Ala", "Ala"}, {"{Y:i}Ala|ma", "Ala|ma"}}, noReplace);

    OpcjeKorekty neither = noReplace;
    neither.kroj = false;
    expectAll({{"{y:i}Ala", "{y:i}Ala"}}, neither);

    OpcjeKorekty slashes;
    slashes.slesz = true;
    expectAll(
        {
            {"{y:i}Ala", "Ala"},
            {"{Y:i}Ala|ma", "Ala|ma"},
            {"/Ala|/ma kota", "Ala|ma kota"},
            {"{y:i}/Ala|/ma", "Ala|ma"},
            {"Ala/ma/", "Ala/ma"},
            {"a/b", "a/b"},
            {"//Ala", " /Ala"},
        },
        slashes);
    expectAll({{"/Ala|/ma kota", "/Ala|/ma kota"}});
}

TEST(PoprawTekstLinii, RemovesColourTags) {
    expectAll({{"{c:$0000ff}Ala|{C:$00ff00}kot", "Ala|kot"}, {"ab{c:", "ab{c:"}});
    OpcjeKorekty keepColours;
    keepColours.kolory = false;
    expectAll({{"{c:$0000ff}Ala", "{c:$0000ff}Ala"}}, keepColours);
}

TEST(PoprawTekstLinii, KeepsTheRestOfAnUnterminatedTag) {
    expectAll({
        {"Ala {y:i ma kota", "Ala {y:i ma kota"},
        {"{y:iAla|ma", "{y:iAla|ma"},
        {"a{c:$ff ma|b", "a{c:$ff ma|b"},
        {"{y:b}x {y:i", "x {y:i"},
    });
}
