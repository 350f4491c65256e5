#pragma once

// The inputs of the element impedances (calculator 51) and the reactive mufflers
// (calculator 52) that no physical system can have. Each function gives the sentence of
// the first such input of its element ("" when every input it uses is usable); the panel
// shows it as its one "Unreasonable Input" message and computes nothing.

#include "app/reactive/core/fourpole_core.h"
#include "app/reactive/core/impedance_core.h"
#include "app/reactive/core/muffler_core.h"

#include <string>

namespace reactive {

// Density, sound speed, ratio of specific heats, viscosity and a mean flow below the
// speed of sound.
std::string gas_refusal(const Gas& g);

std::string tube_refusal(const TubeIn& in);
std::string qtube_refusal(const QtubeIn& in);
std::string volume_refusal(const VolumeIn& in);
std::string helmholtz_refusal(const HelmIn& in);
std::string plate_refusal(const PlateIn& in);
// The popup's area and side ratio of a rectangular hole or cavity.
std::string popup_refusal(float area, float ratio);

// The gas, the volume flow and the two ducts of calculator 52 (`with_ducts` false for the
// small engine exhaust, which uses neither duct).
std::string muffler_refusal(const MufflerIn& in, bool with_ducts);
std::string helmholtz_tl_refusal(const HelmTlIn& h);
std::string qtube_tl_refusal(const QtubeTlIn& q);
std::string chamber_refusal(const ChamberIn& c);
std::string lowpass_refusal(const LowPassIn& l);
std::string engine_refusal(const EngineIn& e);

// The header and every element of a four-pole model (calculator 59): diameters, hole
// pitches, volumes, densities and sound speeds above 0, lengths and thicknesses not below 0,
// a flow below the speed of sound.
std::string fourpole_refusal(const fourpole::InputFile& f);

}  // namespace reactive
