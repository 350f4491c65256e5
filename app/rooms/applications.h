#pragma once

// Calculator 35, "Applications - ": reverberation control, mean absorption, occupied-hall
// estimates, auditorium reverberation and optimum reverberation times on panel 10.

void nr_reverb_control();
void nr_reverb_inverse();
void room_tools();
void optimize_reverb_time();

void register_rooms_applications();
void register_rooms_applications_files();
