// The four-pole exchange-file readers under libFuzzer: any text is read or refused, never
// half; what is read stays within the bounds and writes back to a file that reads the same.
#include "app/reactive/core/fourpole_core.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace fp = reactive::fourpole;

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the model size the result readers expect.
    const int points = 1 + data[0] % 64, elements = 1 + data[1] % 8;
    std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::string error;

    fp::InputFile in;
    if (fp::parse_input(text, in, error)) {
        check(in.h.n_elements >= 1 && in.h.n_elements <= fp::kMaxElements);
        check(static_cast<int>(in.elements.size()) == in.h.n_elements);
        check(in.h.n_points >= 1 && in.h.n_points <= fp::kMaxPoints);
        for (const fp::ElementRow& e : in.elements) {
            check(e.type >= 1 && e.type <= fp::kTypes && e.count >= 0 && e.count <= fp::kMaxParams);
            for (float v : e.p) check(std::isfinite(v));
        }
        fp::InputFile again;
        check(fp::parse_input(fp::format_input(in), again, error));
        check(again.h.n_elements == in.h.n_elements);
    } else {
        check(!error.empty());
    }

    fp::ElementRow e;
    if (fp::parse_element_line(text, true, e, error))
        check(e.type >= 1 && e.type <= fp::kTypes && e.count == fp::param_count(e.type));

    fp::OutResult out;
    if (fp::parse_out(text, points, elements, out, error)) {
        check(static_cast<int>(out.freq.size()) == points && out.tl.size() == out.freq.size());
        check(static_cast<int>(out.lengths.size()) <= elements);
        for (const fp::LengthRow& l : out.lengths) check(l.element >= 1 && l.element <= elements);
        for (float f : out.freq) check(std::isfinite(f));
        fp::PlotRange r = fp::plot_range(out.freq.data(), points, out.freq[0], points);
        check(r.start >= 0 && r.count >= 1 && r.start + r.count <= points);
    }

    fp::BandRows bands;
    if (fp::parse_bands(text, 9, bands, error)) check(bands.centre.size() == 9 && bands.value.size() == 9);
    return 0;
}
