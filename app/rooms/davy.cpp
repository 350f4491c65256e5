/*
 * Forwards to the panel core, adding the ambient speed of sound.
 */
#include "app/rooms/davy.h"

#include "app/rooms/core/panel_core.h"
#include "app/shell/shell.h"

float sigma_cal_davy(float f, float a, float b) { return panel::sigma_cal_davy(f, a, b, ambient.c_air); }
