#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trelomat {

// An INI file kept line by line, so a rewrite keeps comments, unknown lines, the order of
// everything it does not change and each line's own end. Section and value names match in any
// letter case.
class IniDocument {
public:
    // Linear in the size of the text, however many sections and values it holds.
    static IniDocument parse(std::string_view bytes);
    std::string serialize() const;

    bool hasSection(std::string_view section) const;
    // The section's values (name, text after "="), first occurrence of each name only.
    std::vector<std::pair<std::string, std::string>> values(std::string_view section) const;
    // Replaces the value's text, or appends the value to the section, creating the section.
    void set(std::string_view section, std::string_view name, std::string text);

private:
    struct Line {
        std::string text;  // without its line end
        std::string name;  // empty for lines that hold no value
        bool crlf = false; // the line ended in "\r\n"; written back the same way
    };
    struct Section {
        std::string name;
        Line header;
        std::vector<Line> lines;
    };

    Section* find(std::string_view section);
    const Section* find(std::string_view section) const;

    // The first section holds the lines before any header: the main group.
    std::vector<Section> sections_{Section{}};
    // Lines this document adds end the way the file's first line does.
    bool crlf_ = false;
};

} // namespace trelomat
