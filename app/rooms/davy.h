#pragma once

// Davy's radiation efficiency of a rectangular panel a x b (m) at f (Hz), with the sound
// speed of the ambient record. The pure form with the sound speed as an argument is
// panel::sigma_cal_davy in app/rooms/core/panel_core.h.
float sigma_cal_davy(float f, float a, float b);
