/*
 * Reads and writes the text form of a material list and prepares typed names for it. parse walks
 * the text once through a Reader whose position only moves forward, and stops at the first fault,
 * keeping the materials completed before it. format writes the same layout back. It copies names
 * unchanged, so a name should have passed through clean_name and not be empty: an embedded line
 * break or a blank name line would shift the value lines that follow.
 */
#include "app/partitions/core/material_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace material_file {

namespace {

struct Reader {
    // Held by reference, so the string must outlive the Reader.
    const std::string &text;
    std::size_t pos = 0;

    bool at_end() const { return pos >= text.size(); }
    void skip_space() {
        while (!at_end() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }
    // The rest of the current line, without its line end.
    std::string rest_of_line() {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        std::string s = text.substr(pos, end - pos);
        pos = nl == std::string::npos ? text.size() : nl + 1;
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        return s;
    }
    // Takes the next non-blank line as one number. Only blanks or tabs may follow it, so "2.5 GPa"
    // is refused. The magnitude limit keeps the later cast to float within range.
    bool number(double &v) {
        skip_space();
        if (at_end())
            return false;
        std::string line = rest_of_line();
        const char *b = line.c_str();
        char *e = nullptr;
        errno = 0;
        v = std::strtod(b, &e);
        if (e == b || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > 3.4e38)
            return false;
        while (*e == ' ' || *e == '\t')
            ++e;
        return *e == '\0';
    }
};

} // namespace

Contents parse(const std::string &text, std::size_t capacity) {
    Contents c;
    Reader r{text};
    // The count stands first on its line, the header words after it.
    r.skip_space();
    std::string head = r.rest_of_line();
    char *e = nullptr;
    // strtol stops at the first character that is no digit, so "3" followed by a tab and header
    // words gives 3.
    long n = std::strtol(head.c_str(), &e, 10);
    if (e == head.c_str() || n < 0) {
        c.fault = "its first line does not begin with the number of materials";
        return c;
    }
    for (long i = 0; i < n; ++i) {
        // Tested before the next material is read, so a list of exactly `capacity` materials is
        // still accepted.
        if (c.items.size() >= capacity) {
            c.fault = "it holds more materials than the list takes (" + std::to_string(capacity) + ")";
            return c;
        }
        Material m;
        r.skip_space();
        if (r.at_end()) {
            c.fault = "it ends before material " + std::to_string(i + 1);
            return c;
        }
        m.name = r.rest_of_line().substr(0, kNameChars);
        double v[6];
        for (double &x : v)
            if (!r.number(x)) {
                c.fault = "a value of material " + std::to_string(i + 1) + " is not a number";
                return c;
            }
        m.young = static_cast<float>(v[0]);
        m.density = static_cast<float>(v[1]);
        m.loss_factor = static_cast<float>(v[4]); // the last of the three loss factors
        m.poisson = static_cast<float>(v[5]);
        c.items.push_back(m);
    }
    return c;
}

std::string format(const std::vector<Material> &items, const std::string &header) {
    std::string out = std::to_string(items.size()) + "\t" + header + "\n";
    char line[64];
    for (const Material &m : items) {
        out += m.name + "\n";
        for (float v : {m.young, m.density, m.loss_factor, m.loss_factor, m.loss_factor, m.poisson}) {
            // Six decimals are kept, so a value below 0.0000005 is written as zero. The longest
            // float needs 39 digits before the point and fits the buffer.
            std::snprintf(line, sizeof line, "%f\n", v);
            out += line;
        }
    }
    return out;
}

std::string clean_name(const std::string &typed) {
    std::string s = typed;
    for (char &ch : s)
        if (ch == '\n' || ch == '\r')
            ch = ' ';
    std::size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return "";
    std::size_t b = s.find_last_not_of(" \t");
    s = s.substr(a, b - a + 1);
    return s.substr(0, kNameChars);
}

} // namespace material_file
