#pragma once

#include <cstddef>

// The traffic calculators of part 7: 72 road traffic by CoRTN (panel 107), 73 road traffic
// by the FHWA model (panel 108), 74 rail traffic by CRN (panel 103) and 75 road traffic
// emission by CNOSSOS-EU (panel 106), each on `calculator_panel`.

// CNOSSOS curve: 0 propulsion, 1 rolling, 2 total per vehicle of the category shown.
extern int cnossos_plot;

void roadnoise_ukcortn();
void roadnoise_usafhwa();
void railnoise_uk();
void roadnoise_cnossos();

// Hourly controls of the text tables (hour 1 first).
extern const int kCortnFlow[18], kCortnHeavy[18], kCortnSpeed[18];
extern const int kFhwaLevel[24], kFhwaVolume[24], kFhwaSpeed[24], kFhwaDistance[24], kFhwaShielding[24];

// Project-file sections and text tables.
int savefile_cortn();
int openfile_cortn();
int savefile_fhwa();
int openfile_fhwa();
int savefile_railuk();
int openfile_railuk();
int savefile_cnossos();
int openfile_cnossos();
void save_to_text_ROAD_CORTN();
void load_from_text_ROAD_CORTN();
void save_to_text_ROAD_FHWA();
void load_from_text_ROAD_FHWA();
// The checked readers of the two tables, on a table's text (tests and fuzzing): false when
// it is short or holds a value that is not a number; nothing is written then.
bool parse_cortn_table(const char* text, std::size_t size, float (*values)[3]);
bool parse_fhwa_table(const char* text, std::size_t size, float (*values)[5]);

// Rebuilds the vehicle-type ring of the rail calculator for a class, keeping the index.
void rail_type_items(int locomotive, int keep_index);

void register_traffic();
void traffic_reset();
