// The readers of the hourly traffic tables never crash, hang or read past the text, whatever it holds.
#include "app/equipment/traffic.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    float cortn[18][3];
    float fhwa[24][5];
    parse_cortn_table(text, size, cortn);
    parse_fhwa_table(text, size, fhwa);
    return 0;
}
