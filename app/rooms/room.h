#pragma once

// Calculator 32, "Sound in Rooms - ": reverberation, the Sabine room, flat and long rooms
// on panel 113 (`calculator_panel`); the absorption measurement (panel 110, `sub_panel_2`);
// empirical reverberation times (panel 111, `sub_panel_3`); the octave-band Sabine, flat
// and long rooms (panel 115, `sub_panel_4`).

// The chosen flat-room (1 to 3) and long-room (1 to 4) models, one each for both panels.
extern int flat_room_case;
extern int long_room_case;

void sound_in_room();
void sound_in_room_oct();
void room_transient();
// Pure-tone air absorption (dB/km) at f with the constants panel's temperature, humidity
// and pressure, which it copies into the ambient record.
float room_air_absorption(float f);
void room_sabine();
void flat_room_abc();
void long_room_abcd();
void T60_lab_oct();
void T60_empirical();
void room_sabine_octave();
void room_sabine_octave_r();
void room_sabine_octave_a();
void room_sabine_octave_t();
void flat_room_abc_octave();
void long_room_abcd_octave();

void register_rooms_room();
void register_rooms_room_files();
