// The sentence that refuses a value a calculator would write beyond the range of a field: a
// saved project holding it would not open again.
#pragma once

#include <string>

// The label of a control as a sentence names it: "Sound power (W)" gives "sound power (W)",
// "RMS value" stays. A label is a word, its capital lowered, when its first letter is an upper
// case one followed by `word_letters` - 1 lower case ones: with 3, "Lw" and "Lp at r" keep
// their capital as the symbols they are.
std::string sentence_label(int panel, int control, int word_letters = 2);

// "" when `v` is finite and lies within the range of `field`, else the sentence naming the
// typed input (its label and `typed_value`), the field and its range.
std::string field_range_refusal(int panel, int typed, double typed_value, int field, double v,
                                int word_letters = 2);
