/*
 * Works out exhaust stack levels in ten bands, nine octaves and one extra frequency kept in slot
 * 9. An outlet's directivity comes either from the table, entered with ka for the outlet radius,
 * or from 27 values read back as text and thinned to octaves; stack_levels then joins those curves
 * with the losses. Nothing is kept between calls.
 */
#include "app/ducts/core/stack_core.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace stack_core {

void table_directivity(float diameter, float angle, const float freq[10], float c, float di[10]) {
    float row[12];
    table_row(angle, row);
    for (int k = 0; k < 10; ++k)
        di[k] = table_di(row, 2 * M_PI * freq[k] / c * diameter / 2);
}

std::string directivity_input_text(float c, float rho, float diameter, float length, float angle) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%f\n%f\n%f\n%f\n%d\n", c, rho, diameter, length, static_cast<int>(angle));
    return buf;
}

// strtod skips line breaks like blanks, so only the count of 81 finite numbers is checked, not the
// line layout. On false the arrays may already be partly filled.
bool parse_directivity_output(std::string_view text, float freq[27], float dir[27]) {
    std::string copy(text);
    const char *p = copy.c_str();
    for (int i = 0; i < 27; ++i) {
        double v[3];
        for (double &x : v) {
            char *end = nullptr;
            x = std::strtod(p, &end);
            if (end == p || !std::isfinite(x))
                return false;
            p = end;
        }
        freq[i] = static_cast<float>(v[0]);
        dir[i] = static_cast<float>(v[2]);
    }
    return true;
}

void library_directivity(const float freq[27], const float dir[27], float f_extra, float di[10]) {
    for (int k = 0; k < 9; ++k)
        di[k] = dir[3 * k + 1];
    // The bracket starts at the first two lines. With f_extra between freq[4] and freq[5] the loop
    // stops at b = 5, a = 4.
    int a = 0, b = 1;
    if (f_extra > freq[26]) {
        a = 25;
        b = 26;
    } else if (f_extra > freq[1]) {
        b = 2;
        while (b < 26 && !(freq[b - 1] < f_extra && f_extra <= freq[b]))
            ++b;
        a = b - 1;
    }
    di[9] = dir[a] + (dir[b] - dir[a]) / (freq[b] - freq[a]) * (f_extra - freq[a]);
}

float checked_angle(float angle, bool &clamped) {
    float a = std::fabs(angle);
    clamped = a > 180;
    return clamped ? 180.0f : a;
}

StackLevels stack_levels(const StackBands &b, float r, float r0, float R, int mode, float rho_c) {
    StackLevels s;
    const double lg_r = 20 * std::log10(static_cast<double>(r) / r0);
    const double spread = 10 * std::log10(4 * M_PI * static_cast<double>(r) * r);
    // Mode 2 adds this term to get the power and the SPL line subtracts it again, so there it
    // cancels. It is 0 dB at rho_c = 400.
    const double impedance = 10 * std::log10(400.0 / rho_c);
    for (int i = 0; i < 10; ++i) {
        s.nr[i] = static_cast<float>(lg_r + b.il[i] + b.aes[i] - b.ae[i] + b.di_outlet[i] - b.di_stack[i]);
        if (mode == 0)
            s.pwl[i] = b.source[i];
        else if (mode == 2)
            s.pwl[i] = static_cast<float>(b.source[i] + 10 * std::log10(4 * M_PI * static_cast<double>(R) * R) -
                                          b.di_meas[i] + impedance + b.aem[i]);
        else
            s.pwl[i] = 0;
        s.spl[i] = static_cast<float>(s.pwl[i] - b.il[i] + b.di_stack[i] - spread - impedance - b.aes[i]);
    }
    return s;
}

} // namespace stack_core
