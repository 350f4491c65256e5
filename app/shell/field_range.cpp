/*
 * Builds the refusal for a value that a typed input would push out of another field's range.
 * field_range_refusal reads that field's limits and, on a miss, has sentence_label fit both labels
 * into one sentence.
 */
#include "app/shell/field_range.h"

#include "app/shell/core/input_check.h"
#include "ui/ui.h"

#include <cctype>
#include <cmath>

std::string sentence_label(int panel, int control, int word_letters) {
    std::string t;
    ui::get_attr(panel, control, ui::Attr::Label, t);
    // The length test guards t[0] and the loop below against short labels.
    if (t.size() < static_cast<std::size_t>(word_letters) || !std::isupper(static_cast<unsigned char>(t[0])))
        return t;
    for (int i = 1; i < word_letters; ++i)
        if (!std::islower(static_cast<unsigned char>(t[i]))) return t;
    t[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[0])));
    return t;
}

std::string field_range_refusal(int panel, int typed, double typed_value, int field, double v, int word_letters) {
    double lo = 0, hi = 0;
    ui::get_attr(panel, field, ui::Attr::MinValue, lo);
    ui::get_attr(panel, field, ui::Attr::MaxValue, hi);
    // Both limits are allowed values; NaN and infinities are refused.
    if (std::isfinite(v) && v >= lo && v <= hi) return "";
    return "The " + sentence_label(panel, typed, word_letters) + " of " + input_check::number(typed_value) +
           " gives a value of the " + sentence_label(panel, field, word_letters) + " outside the range of its field, " +
           input_check::number(lo) + " to " + input_check::number(hi) + ".";
}
