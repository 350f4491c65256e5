// Reads arbitrary "transfermat.inp" text and, when it parses, solves a few points.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "transfermat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    transfermat::Model m;
    std::string error;
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    if (!transfermat::parse_model(text, m, error))
        return 0;
    // Keep each input cheap: the point count only repeats the same work.
    if (m.N > 4)
        m.N = 4;
    const transfermat::Results r = transfermat::solve(m, 1);
    (void)transfermat::render(r);
    return 0;
}
