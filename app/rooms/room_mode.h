#pragma once

// Calculator 31, "Room Modal Properties - ": a rectangular and a cylindrical room side by
// side on panel 114 (`calculator_panel`).

void room_mode();
void rec_room();
void cyl_room();

void register_rooms_room_mode();
void register_rooms_room_mode_files();
