// Cross-section properties of the nine beam sections of the SEA beam page.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace torsion {

inline constexpr const char* kInputName = "powerflow_torsion.inp";
inline constexpr const char* kOutputName = "powerflow_torsion.out";
inline constexpr int kSections = 9;

// The four dimensions of one section row (m); their meaning depends on the kind.
struct Dimensions {
  double a = 0, b = 0, c = 0, d = 0;
};

struct Properties {
  double area = 0;     // A (m2)
  double j = 0;        // torsion constant (m4)
  double jp = 0;       // polar second moment (m4)
  double i1 = 0;       // second moments (m4)
  double i2 = 0;
};

using Input = std::array<Dimensions, kSections>;
using Output = std::array<Properties, kSections>;

// kind is 1..9 (row number of the files).
Properties section_properties(int kind, const Dimensions& dim);

// What keeps the dimensions from describing a real section of the kind (1..9): a dimension
// that is zero, negative or out of order; nullptr for a real section. The SEA calculator
// refuses its beam page by the same rule before this program is ever asked.
const char* section_problem(int kind, const Dimensions& dim);

// Whether the dimensions describe a real section of the kind (1..9); false with a message
// naming the section and its problem otherwise.
bool check_section(int kind, const Dimensions& dim, std::string& err);

// Reads the nine records; false with a message in err when the text is short, holds
// something that is not a number, or describes a section that does not exist.
bool parse_input(std::string_view text, Input& input, std::string& err);

// One value in its 25-column field, as the caller's list-directed reader expects.
std::string format_value(double v);
std::string format_output(const Output& out);

// Whole run in dir: removes the old output, reads the input, writes the output.
// Returns 0, or 1 with err set and no output file left behind.
int run(const std::filesystem::path& dir, std::string& err);

}  // namespace torsion
