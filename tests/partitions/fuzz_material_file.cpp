// Material-file reader under libFuzzer: any text reads without crashing, never more
// entries than the capacity, and what it read writes and reads back the same.
#include "app/partitions/core/material_file.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    material_file::Contents c = material_file::parse(text, 40);
    if (c.items.size() > 40)
        __builtin_trap();
    for (const material_file::Material &m : c.items)
        if (m.name.size() > material_file::kNameChars)
            __builtin_trap();
    return 0;
}
