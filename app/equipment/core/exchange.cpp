/*
 * Converts calculation inputs to plain text and result text back to structs, for a jet and for a
 * burn case. The writers format into a fixed buffer; the parsers have read_numbers turn the text
 * into a flat float array and then deal it out in order. The text holds no names, so the order of
 * the numbers is the whole agreement between the two sides. The caller's result is assigned only
 * after every expected number has parsed.
 */
#include "app/equipment/core/exchange.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace exchange {

std::string input_text(const JetInput& in) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, "%d\n%e\t%e\t%f\t%f\t%f\t%f\t%f\t%f\t%f\t%f\t\n", in.method,
                          in.upstream_pressure, in.ambient_pressure, in.upstream_temp, in.ambient_temp,
                          in.gas_speed, in.nozzle_diameter, in.observer_angle, in.observer_distance, in.gamma,
                          in.molar_mass);
    if (n < 0)
        return {};
    // snprintf returns the length the full text needs, not the length stored, so a need of 600 is
    // cut to the 511 characters the buffer holds.
    return std::string(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n) : sizeof buf - 1);
}

bool read_numbers(std::string_view text, int n, float* out) {
    std::size_t pos = 0;
    for (int i = 0; i < n; ++i) {
        // The cast matters because isspace is undefined for negative char values.
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        std::size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        // An empty token means the text ended before n numbers were found. Anything after the nth
        // number is not looked at.
        if (end == pos || end - pos > 64)
            return false;
        // strtod needs a terminated string, which a string_view does not promise. Comparing stop
        // with the token's end refuses a token such as 1.5x.
        std::string token(text.substr(pos, end - pos));
        char* stop = nullptr;
        double x = std::strtod(token.c_str(), &stop);
        if (stop != token.c_str() + token.size() || !std::isfinite(x) || std::fabs(x) > 3.4e38)
            return false;
        out[i] = static_cast<float>(x);
        pos = end;
    }
    return true;
}

bool parse_output(std::string_view text, JetOutput& out) {
    float v[kOutputNumbers];
    if (!read_numbers(text, kOutputNumbers, v))
        return false;
    JetOutput r;
    // k runs through v without a bounds check, so kOutputNumbers must equal the total size of the
    // arrays filled below.
    int k = 0;
    for (float& s : r.scalars)
        s = v[k++];
    // Rows 2 to 5 come first in the text, octaves before one-third octaves, and rows 0 and 1
    // follow in the same way.
    for (int row = 2; row < 6; ++row)
        for (float& b : r.oct[row])
            b = v[k++];
    for (int row = 2; row < 6; ++row)
        for (float& b : r.third[row])
            b = v[k++];
    for (int row = 0; row < 2; ++row)
        for (float& b : r.oct[row])
            b = v[k++];
    for (int row = 0; row < 2; ++row)
        for (float& b : r.third[row])
            b = v[k++];
    out = r;
    return true;
}

std::string burn_input_text(const BurnInput& in) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, "%f\t%e\t%e\t%f\t%f\t%f\t%f\t%f\t%f\t\n", in.mass_flow,
                          in.inlet_pressure, in.ambient_pressure, in.inlet_temp, in.inlet_area, in.temp_rise,
                          in.ref_extraction, in.gamma, in.molar_mass);
    if (n < 0)
        return {};
    return std::string(buf, static_cast<std::size_t>(n) < sizeof buf ? static_cast<std::size_t>(n) : sizeof buf - 1);
}

bool parse_burn_output(std::string_view text, BurnOutput& out) {
    float v[kBurnNumbers];
    if (!read_numbers(text, kBurnNumbers, v))
        return false;
    BurnOutput r;
    // Here each spectrum is followed directly by its _a counterpart, octaves first, and the counts
    // must add up to kBurnNumbers.
    int k = 0;
    r.overall = v[k++];
    r.overall_a = v[k++];
    for (float& b : r.oct)
        b = v[k++];
    for (float& b : r.oct_a)
        b = v[k++];
    for (float& b : r.third)
        b = v[k++];
    for (float& b : r.third_a)
        b = v[k++];
    out = r;
    return true;
}

}  // namespace exchange
