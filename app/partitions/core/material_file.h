#pragma once

// Material files: a count line with header words, then per material a name line and six
// value lines (Young's modulus in GPa, density in kg/m3, the loss factor three times,
// Poisson's ratio).

#include <cstddef>
#include <string>
#include <vector>

namespace material_file {

struct Material {
    std::string name;
    float young = 0, density = 0, loss_factor = 0, poisson = 0;
};

constexpr std::size_t kNameChars = 199;

struct Contents {
    std::vector<Material> items; // what was read before any fault, never above capacity
    std::string fault;           // why the reading stopped early, or ""
};

// Reads the text of a file (CR LF or LF lines).
Contents parse(const std::string &text, std::size_t capacity);

// The text of a file holding `items` under the header words `header`.
std::string format(const std::vector<Material> &items, const std::string &header);

// A typed name as it can stand on a line of its own: line breaks become blanks, leading
// and trailing blanks go, at most kNameChars characters. Empty when nothing is left.
std::string clean_name(const std::string &typed);

} // namespace material_file
