// Every module registers its callbacks and calculator entries here, once, from main.
#include "app/ducts/ducts.h"
#include "app/enclosures/enclosures.h"
#include "app/equipment/equipment.h"
#include "app/equipment/traffic.h"
#include "app/fundamentals/basic.h"
#include "app/fundamentals/criteria.h"
#include "app/fundamentals/descriptors.h"
#include "app/fundamentals/ear.h"
#include "app/fundamentals/hearing.h"
#include "app/fundamentals/protectors.h"
#include "app/fundamentals/weighting.h"
#include "app/partitions/partitions.h"
#include "app/propagation/concawe.h"
#include "app/propagation/propagation.h"
#include "app/propagation/iso9613.h"
#include "app/reactive/fourpole.h"
#include "app/reactive/muffler.h"
#include "app/reactive/reactive_common.h"
#include "app/rooms/applications.h"
#include "app/rooms/panel_absorber.h"
#include "app/rooms/porous.h"
#include "app/rooms/room.h"
#include "app/rooms/room_mode.h"
#include "app/sea/sea.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "app/sources/soundpower.h"
#include "app/sources/line_source.h"
#include "app/sources/plane_source.h"
#include "app/sources/simple_sources.h"
#include "app/vibration/vibration.h"

// Calls the registration functions of the shell, the project files and the calculator modules one
// after another, in a fixed order, and does so once per process. The only state is a static flag:
// the first call runs the whole list, and later calls return before reaching it. No arguments are
// passed and no results are read, so a new module joins by adding its header and its call here.
void register_fundamentals_basic_files();

void register_modules() {
    static bool done = false;
    if (done) return;
    // Set before the list runs, not after it, so a nested call made during registration returns at
    // once instead of starting the list again.
    done = true;
    register_shell();
    register_project_files();
    register_fundamentals_basic();
    register_fundamentals_basic_files();
    register_fundamentals_weighting();
    register_fundamentals_criteria();
    register_fundamentals_descriptors();
    register_fundamentals_hearing();
    register_fundamentals_ear();
    register_fundamentals_protectors();
    register_fundamentals_instruments();
    register_enclosures();
    register_partitions();
    register_rooms_porous();
    // A module's _files call comes right after the call with the same stem. Keep new pairs in that
    // order: a file registration may look up an entry that must already exist, as the composite
    // wall's does with calculator_entry(3), which it skips when the result is null.
    register_rooms_porous_files();
    register_rooms_room();
    register_rooms_room_files();
    register_rooms_room_mode();
    register_rooms_room_mode_files();
    register_rooms_panel_absorber();
    register_rooms_panel_absorber_files();
    register_rooms_applications();
    register_rooms_applications_files();
    register_equipment();
    register_traffic();
    register_ducts();
    register_reactive_fourpole();
    register_reactive_fourpole_files();
    register_reactive_impedance();
    register_reactive_impedance_files();
    register_reactive_ductmodes();
    register_reactive_muffler();
    register_reactive_muffler_files();
    register_vibration();
    register_sea();
    register_soundpower();
    register_rayleigh();
    register_sources_simple();
    register_sources_line();
    register_sources_plane();
    register_propagation();
    register_concawe();
    register_propagation_iso9613();
}
