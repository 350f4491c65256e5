#pragma once

// The full-size sites of calculators 81 and 83 (20 sources, 20 receivers, the barrier in x = 0
// between them) that the speed benchmarks measure and the report tests hold to their fixtures.
// The calculator must be open.
#include "app/propagation/concawe.h"
#include "app/propagation/iso9613.h"
#include "app/propagation/iso9613_ids.h"
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

// Calculator 83: twenty sources on the far side of the barrier, twenty receivers, all included,
// every term and the panels' default wall, then one run.
inline void iso9613_full_site() {
    int p = calculator_panel;
    ui::set_value(p, iso_ids::N_SRC, 20);
    ui::set_value(p, iso_ids::N_REC, 20);
    MultiSourceTables &t = multi_source_tables;
    for (int i = 0; i < 20; ++i) {
        t.src_x[i] = -20 - i;
        t.src_y[i] = 2.0f * i - 20;
        t.src_z[i] = 1;
        t.rec_x[i] = 20 + i;
        t.rec_y[i] = 20 - 2.0f * i;
        t.rec_z[i] = 1.5f;
        for (int b = 0; b < 8; ++b)
            t.src_pwl[b][i] = 100;
        ui::set_value(p, iso_ids::kSrcOn[i], 1);
    }
    iso9613_cal();
}

// Calculator 81: 20 sources and 20 receivers on a 100 m grid, the sources at x < 0 and the
// receivers at x > 0 (across the barrier) or both at x < 0; every term but K3, then a run of the
// selected pair.
inline void concawe_full_site(bool across) {
    using namespace concawe_ids;
    int p = calculator_panel;
    MultiSourceTables &t = multi_source_tables;
    for (int i = 0; i < 20; ++i) {
        t.src_x[i] = -50.0f - 10.0f * static_cast<float>(i % 5);
        t.src_y[i] = -100.0f + 10.0f * static_cast<float>(i);
        t.src_z[i] = 2;
        t.rec_x[i] = across ? 60.0f + 10.0f * static_cast<float>(i % 4) : -300.0f;
        t.rec_y[i] = -95.0f + 10.0f * static_cast<float>(i);
        t.rec_z[i] = 1.5f;
        for (int b = 0; b < 8; ++b)
            t.src_pwl[b][i] = 100;
    }
    ui::set_value(p, N_SRC, 20);
    ui::set_value(p, N_REC, 20);
    for (int c : kOn)
        ui::set_value(p, c, 1);
    ui::set_value(p, SW_K3, 0);  // no note about K3 with K6
    ocma_cal_display();
}
