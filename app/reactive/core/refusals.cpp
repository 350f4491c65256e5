/*
 * Checks calculator inputs and answers with a message for the user, where an empty string means
 * that no check failed. A typical function first tests signs and ranges, returns if one fails, and
 * then compares dimensions with each other, because derived diameters, areas and Mach numbers need
 * positive divisors. Alternatives such as round or non-round sections and the choice of the
 * unknown decide which fields are tested, so a field that the calculation would solve for does not
 * block it. Messages are built from the small checks in input_check and from local helpers for
 * nested diameters, duct flow and four-pole parameter labels.
 */
#include "app/reactive/core/refusals.h"

#include "app/shell/core/input_check.h"

#include <cctype>
#include <cmath>

namespace reactive {

using namespace input_check;

// The flow comparison comes after the early return, so it works with a sound speed already known
// to be positive. The absolute value lets the flow run in either direction, and a speed equal to
// the sound speed is refused as well.
std::string gas_refusal(const Gas& g) {
    std::string s = first_refusal({positive(g.rho, "The gas density", " kg/m3"), positive(g.c, "The sound speed", " m/s"),
                                   between(g.gamma, 1, 3, "The ratio of specific heats"),
                                   positive(g.mu, "The viscosity", " Pa s")});
    if (!s.empty()) return s;
    // The end corrections and the convected wave numbers hold below a Mach number of 1.
    if (std::fabs(g.flow_speed) >= g.c)
        return "The mean flow speed must be smaller than the sound speed of " + number(g.c) + " m/s.";
    return "";
}

namespace {

// An opening of diameter `d` sits in a baffle, or opens into a tube or into the side of a
// duct, of diameter `outer`: the baffle or the tube round it cannot be narrower than the
// opening itself (the end corrections would be read off their tables beyond the end).
std::string holds(float d, float outer, const std::string& what_outer, const std::string& what_inner) {
    // Equal diameters pass: an opening of 0.05 m in a 0.05 m baffle gives an empty string, one of
    // 0.06 m gives the message. Callers put the checks for positive sizes ahead of this one, so
    // that a zero outer diameter is reported as such and not as too narrow.
    if (d > outer)
        return what_outer + " must be at least " + what_inner + ", " + number(d) + " m.";
    return "";
}

}  // namespace

// Works in two passes, since the diameter of a non-circular tube comes from its area, perimeter
// and aspect ratio and means something only once these have passed. At each end the tube flag wins
// over the baffle flag: with both set, the outer tube diameter is tested and the baffle diameter
// is ignored. An end with neither flag adds an empty string, which counts as passed.
std::string tube_refusal(const TubeIn& in) {
    std::string section = in.circular ? positive(in.d, "The diameter", " m")
                                      : first_refusal({positive(in.S, "The area", " m2"), positive(in.P, "The perimeter", " m"),
                                                       between(in.AR, 1, 1e6, "The aspect ratio")});
    std::string s = first_refusal({not_negative(in.L, "The length", " m"), not_negative(in.h0, "The edge radius", " m"), section,
                                   positive(in.spot, "The spot frequency", " Hz"),
                                   in.end1_tube ? positive(in.D1, "The tube diameter at end 1", " m")
                                   : in.end1_baffle ? positive(in.Db1, "The baffle diameter at end 1", " m")
                                                    : "",
                                   in.end2_tube ? positive(in.D2, "The tube diameter at end 2", " m")
                                   : in.end2_baffle ? positive(in.Db2, "The baffle diameter at end 2", " m")
                                                    : ""});
    if (!s.empty()) return s;
    // The factor 2 turns the equivalent radius into a diameter, so that it can be compared with
    // the outer diameters at both ends.
    const float d = in.circular ? in.d : 2.0f * equivalent_radius(in.S, in.P, in.AR);
    const char* inner = in.circular ? "the diameter of the tube" : "the equivalent diameter of the tube";
    return first_refusal({in.end1_tube ? holds(d, in.D1, "The tube diameter at end 1", inner)
                          : in.end1_baffle ? holds(d, in.Db1, "The baffle diameter at end 1", inner)
                                           : "",
                          in.end2_tube ? holds(d, in.D2, "The tube diameter at end 2", inner)
                          : in.end2_baffle ? holds(d, in.Db2, "The baffle diameter at end 2", inner)
                                           : ""});
}

// With select 1 the resonance frequency is the input and the length goes untested; any other value
// tests the length instead. The diameter is an input in both cases, so its fit in the baffle or
// duct can be tested in the same list, after the sign checks.
std::string qtube_refusal(const QtubeIn& in) {
    return first_refusal({positive(in.d, "The diameter", " m"),
                          in.select == 1 ? positive(in.f0, "The resonance frequency", " Hz")
                                         : positive(in.L, "The length of the quarter-wave tube", " m"),
                          not_negative(in.h0, "The edge radius", " m"),
                          in.baffle ? positive(in.Db, "The baffle diameter", " m") : positive(in.Dd, "The duct diameter", " m"),
                          in.baffle ? holds(in.d, in.Db, "The baffle diameter", "the diameter of the tube")
                                    : holds(in.d, in.Dd, "The duct diameter", "the diameter of the tube"),
                          positive(in.spot, "The spot frequency", " Hz"),
                          in.q_on ? positive(in.Qw, "The wanted quality factor") : ""});
}

// With direct set, the volume and its two openings are given and the tube fields play no part.
// Otherwise the volume is described by a tube length and diameter, and that tube must also fit the
// baffle or duct it opens into.
std::string volume_refusal(const VolumeIn& in) {
    if (in.direct)
        return first_refusal({positive(in.V, "The volume", " m3"), positive(in.d1, "The diameter of opening 1", " m"),
                              not_negative(in.h1, "The edge radius of opening 1", " m"),
                              positive(in.d2, "The diameter of opening 2", " m"),
                              not_negative(in.h2, "The edge radius of opening 2", " m"),
                              positive(in.spot, "The spot frequency", " Hz")});
    return first_refusal({positive(in.Lv, "The tube length", " m"), positive(in.D, "The tube diameter", " m"),
                          in.baffle ? positive(in.Db, "The baffle diameter", " m") : positive(in.Dd, "The duct diameter", " m"),
                          in.baffle ? holds(in.D, in.Db, "The baffle diameter", "the tube diameter")
                                    : holds(in.D, in.Dd, "The duct diameter", "the tube diameter"),
                          not_negative(in.h0, "The edge radius", " m"), positive(in.spot, "The spot frequency", " Hz"),
                          in.q_on ? positive(in.Qw, "The wanted quality factor") : ""});
}

// Each select value drops the test of one quantity, the one to be solved for: 1 the cavity volume,
// 2 the resonance frequency, 3 the neck length, 4 the neck section. With select 3 and model 0, for
// example, the neck section, frequency and volume are tested but the length is not. Any model
// above 0 overrides select with 2, so a stale resonance frequency then causes no refusal.
std::string helmholtz_refusal(const HelmIn& in) {
    // A resonance model above 0 always solves for the resonance frequency.
    int select = in.model > 0 ? 2 : in.select;
    std::string neck = in.neck_circular || select == 4
                           ? (select == 4 ? "" : positive(in.dn, "The neck diameter", " m"))
                           : first_refusal({positive(in.Sn, "The neck area", " m2"), positive(in.Pn, "The neck perimeter", " m")});
    // The neck's diameter (a non-circular neck: its hydraulic diameter 4 S / P) when it is
    // an input; solved for, it is what the resonance asks for.
    const float dn = select == 4 ? 0.0f : in.neck_circular ? in.dn : 4.0f * in.Sn / in.Pn;
    // The neck diameter above may already have been divided by a zero perimeter. That does no
    // harm, because the neck message in this list makes the function return before the diameter is
    // used.
    std::string s = first_refusal({neck, select == 3 ? "" : not_negative(in.Ln, "The neck length", " m"),
                          select == 2 ? "" : positive(in.f0, "The resonance frequency", " Hz"),
                          select == 1 ? "" : positive(in.V, "The cavity volume", " m3"),
                          not_negative(in.h0, "The edge radius", " m"),
                          in.baffle ? positive(in.Db, "The baffle diameter", " m") : positive(in.Dd, "The duct diameter", " m"),
                          positive(in.Dc, "The cavity diameter", " m")});
    if (!s.empty()) return s;
    // A neck as wide as the cavity is no resonator (its inner end correction turns negative).
    if (dn >= in.Dc)
        return "The cavity diameter must be greater than the diameter of the neck, " + number(dn) + " m.";
    // With select 4 the neck diameter stands at 0, which passes both fit tests against an outer
    // diameter already found positive. The side ratio and area of the cavity count only when the
    // cavity is not circular.
    return first_refusal({in.baffle ? holds(dn, in.Db, "The baffle diameter", "the diameter of the neck")
                                    : holds(dn, in.Dd, "The duct diameter", "the diameter of the neck"),
                          in.cavity_circular ? "" : popup_refusal(in.popup_A, in.popup_q),
                          positive(in.spot, "The spot frequency", " Hz"),
                          in.q_on ? positive(in.Qw, "The wanted quality factor") : ""});
}

// The hole dimensions come before the open area in the list, so they are reported first. The
// cavity depth is tested only if there is a cavity behind the plate.
std::string plate_refusal(const PlateIn& in) {
    std::string hole = in.circular ? positive(in.d_mm, "The hole diameter", " mm")
                                   : first_refusal({positive(in.S, "The hole area", " m2"), positive(in.P, "The hole perimeter", " m"),
                                                    between(in.AR, 1, 1e6, "The aspect ratio of the holes")});
    // Round holes of a square pattern touch at pi/4 of the area open, of a triangular
    // pattern at pi/(2 sqrt 3): beyond that the holes would overlap.
    const double most = in.square ? 78.5398 : 90.6899;
    // Both limits are exclusive, and a value that is not a number fails both comparisons and is
    // refused too. An open area of 80 % passes for a triangular pattern (limit 90.6899) but is
    // refused for a square one (limit 78.5398).
    std::string open = in.open_pct > 0 && in.open_pct < most
                           ? ""
                           : std::string("The open area must be greater than 0 % and below ") + number(most) + " % for holes in a " +
                                 (in.square ? "square" : "triangular") + " pattern.";
    return first_refusal({hole, open, positive(in.t_mm, "The plate thickness", " mm"),
                          positive(in.density, "The plate density", " kg/m3"),
                          in.cavity ? positive(in.D, "The cavity depth", " m") : "",
                          positive(in.divisor, "The divisor"), positive(in.spot, "The spot frequency", " Hz")});
}

// Shared by the two Helmholtz checks for a cavity that is not circular. The ratio starts at 1, so
// it has to be given as the longer side over the shorter.
std::string popup_refusal(float area, float ratio) {
    return first_refusal({positive(area, "The area A", " m2"),
                          between(ratio, 1, 100, "The side ratio q")});
}

namespace {

// Serves both ducts; the name is worked into each message so that the user can tell which duct is
// meant. The extended-tube flags change only the wording, as the outer diameter must be positive
// and wide enough in either case.
std::string duct_refusal(const DuctIn& d, bool circular, const char* name) {
    std::string n(name);
    std::string section = circular ? positive(d.d, "The diameter of the " + n, " m")
                                   : first_refusal({positive(d.S, "The area of the " + n, " m2"),
                                                    positive(d.P, "The perimeter of the " + n, " m")});
    // An end sits in a baffle, or (extended) inside an outside tube, of diameter D1 or D2:
    // neither can be narrower than the duct.
    const std::string end1 = (d.ext1 ? "The outside tube diameter at end 1 of the " : "The baffle diameter at end 1 of the ") + n;
    const std::string end2 = (d.ext2 ? "The outside tube diameter at end 2 of the " : "The baffle diameter at end 2 of the ") + n;
    std::string s = first_refusal({not_negative(d.length, "The length of the " + n, " m"),
                                   not_negative(d.edge, "The edge radius of the " + n, " m"), section,
                                   positive(d.D1, end1, " m"), positive(d.D2, end2, " m")});
    if (!s.empty()) return s;
    // For a non-circular duct this is the hydraulic diameter: an area of 0.002 m2 with a perimeter
    // of 0.16 m gives 4 * 0.002 / 0.16 = 0.05 m, so an end diameter of 0.04 m would be refused.
    // The perimeter has been found positive by now.
    const float diameter = circular ? d.d : 4.0f * d.S / d.P;
    const std::string inner = circular ? "the diameter of the " + n : "the diameter 4 S / P of the " + n;
    return first_refusal({holds(diameter, d.D1, end1, inner), holds(diameter, d.D2, end2, inner)});
}

// The Mach number of the volume flow in a duct of the given section.
std::string mach_refusal(float Q, float S, float c, const char* name) {
    // The guard keeps the division defined for a zero area or sound speed. A 0.05 m round duct has
    // about 0.0019635 m2, so at 343 m/s the limit is about 0.673 m3/s; a flow of 0.7 m3/s gives a
    // Mach number near 1.04 and is refused.
    if (S > 0 && c > 0 && Q / (S * c) >= 1)
        return std::string("The volume flow gives a Mach number of 1 or more in the ") + name +
               "; it must be smaller than " + number(S * c) + " m3/s.";
    return "";
}

}  // namespace

std::string muffler_refusal(const MufflerIn& in, bool with_ducts) {
    Gas g = in.gas;
    // Works on a copy, so the caller's gas is unchanged; a zero speed always passes the flow test
    // in gas_refusal once the sound speed is positive.
    g.flow_speed = 0;  // the flow is the volume flow, checked against each duct below
    std::string s = first_refusal({gas_refusal(g), not_negative(in.volume_flow, "The volume flow", " m3/s")});
    // Without with_ducts the check ends here, after the gas and the volume flow.
    if (!s.empty() || !with_ducts) return s;
    s = first_refusal({duct_refusal(in.source, in.circular, "source-side duct"),
                       duct_refusal(in.tail, in.circular, "tail pipe")});
    if (!s.empty()) return s;
    // The factor is pi/4, the area of a circle from its diameter. The areas are taken after both
    // ducts have passed their own checks.
    auto area = [&](const DuctIn& d) { return in.circular ? 0.785398163f * d.d * d.d : d.S; };
    return first_refusal({mach_refusal(in.volume_flow, area(in.source), in.gas.c, "source-side duct"),
                          mach_refusal(in.volume_flow, area(in.tail), in.gas.c, "tail pipe")});
}

// Follows the same scheme as helmholtz_refusal, with mode in the place of select: the quantity
// being solved for is not tested, and a model above 0 forces mode 2. There is no baffle
// alternative here, so the duct diameter is always required.
std::string helmholtz_tl_refusal(const HelmTlIn& h) {
    int mode = h.model > 0 ? 2 : h.mode;
    std::string neck = h.neck_circular || mode == 4
                           ? (mode == 4 ? "" : positive(h.d, "The neck diameter", " m"))
                           : first_refusal({positive(h.Sn, "The neck area", " m2"), positive(h.Pn, "The neck perimeter", " m")});
    std::string s = first_refusal({positive(h.f_x, "The frequency of interest", " Hz"), neck,
                          mode == 3 ? "" : not_negative(h.L, "The neck length", " m"),
                          mode == 2 ? "" : positive(h.f0, "The resonance frequency", " Hz"),
                          mode == 1 ? "" : positive(h.V, "The cavity volume", " m3"),
                          not_negative(h.edge, "The edge radius", " m"), positive(h.Dd, "The duct diameter", " m"),
                          positive(h.Dc, "The cavity diameter", " m")});
    if (!s.empty()) return s;
    // The neck opens into the side of the duct and into the cavity: it fits in both.
    const float dn = mode == 4 ? 0.0f : h.neck_circular ? h.d : 4.0f * h.Sn / h.Pn;
    // A neck exactly as wide as the cavity is refused, whereas one exactly as wide as the duct
    // passes the test that follows. In mode 4 the neck counts as 0 and passes both.
    if (dn >= h.Dc)
        return "The cavity diameter must be greater than the diameter of the neck, " + number(dn) + " m.";
    return first_refusal({holds(dn, h.Dd, "The duct diameter", "the diameter of the neck"),
                          h.cavity_circular ? "" : popup_refusal(h.popup_A, h.popup_q),
                          h.q_on ? positive(h.Qt, "The wanted quality factor") : ""});
}

// Mode 1 needs the resonance frequency, any other mode the length. The fit of the tube in the duct
// is tested in either mode, since the diameter is given in both.
std::string qtube_tl_refusal(const QtubeTlIn& q) {
    return first_refusal({positive(q.f_x, "The frequency of interest", " Hz"), positive(q.d, "The diameter", " m"),
                          q.mode == 1 ? positive(q.f0, "The resonance frequency", " Hz")
                                      : positive(q.L, "The length of the quarter-wave tube", " m"),
                          not_negative(q.edge, "The edge radius", " m"), positive(q.Dd, "The duct diameter", " m"),
                          holds(q.d, q.Dd, "The duct diameter", "the diameter of the tube"),
                          q.q_on ? positive(q.Qt, "The wanted quality factor") : ""});
}

// A lumped chamber needs just its length and area. The connecting tube, its edge radius and the
// duct it must fit into are tested only when the chamber is not lumped, so leftover tube values
// cannot block a lumped calculation.
std::string chamber_refusal(const ChamberIn& c) {
    std::string tube = c.lumped ? ""
                                : first_refusal({positive(c.lt, "The tube length", " m"), positive(c.dt, "The tube diameter", " m"),
                                                 positive(c.D, "The duct diameter", " m"),
                                                 holds(c.dt, c.D, "The duct diameter", "the tube diameter"),
                                                 not_negative(c.edge, "The edge radius", " m")});
    return first_refusal({positive(c.f_x, "The frequency of interest", " Hz"), positive(c.L, "The chamber length", " m"),
                          positive(c.S_ch, "The chamber area", " m2"), tube,
                          c.q_on ? positive(c.Qt, "The wanted quality factor") : ""});
}

// Either the tube area or the cut-off frequency is the input, as area_given says; the other one is
// left untested.
std::string lowpass_refusal(const LowPassIn& l) {
    return first_refusal({positive(l.V1, "The volume V1", " m3"), positive(l.V2, "The volume V2", " m3"),
                          positive(l.L, "The tube length", " m"),
                          l.area_given ? positive(l.St, "The tube area", " m2")
                                       : positive(l.fc, "The cut-off frequency", " Hz"),
                          not_negative(l.edge, "The edge radius", " m"), positive(l.f_x, "The frequency of interest", " Hz"),
                          l.q_on ? positive(l.Qt, "The wanted quality factor") : ""});
}

// The number of cylinders is an integer, so being positive means at least one.
std::string engine_refusal(const EngineIn& e) {
    return first_refusal({positive(e.cylinders, "The number of cylinders"), positive(e.rpm, "The engine speed", " rpm"),
                          positive(e.V, "The muffler volume", " m3"),
                          positive(e.f_x, "The frequency of interest", " Hz")});
}

namespace {

// What a parameter of a four-pole element must be, read from its label: "Duct diameter D (m)"
// names a diameter in metres.
std::string element_parameter_refusal(int element, int type, int j, float v) {
    // The last bracket in the label is taken as the unit. For "Duct diameter D (m)" the bracket
    // starts at position 15 of 19 characters, so the name is "Duct diameter D" and the unit has 19
    // - 15 - 3 = 1 character, "m". This relies on the label ending with the closing bracket.
    std::string label = fourpole::param_label(type, j);
    size_t open = label.rfind(" (");
    std::string name = open == std::string::npos ? label : label.substr(0, open);
    std::string unit = open == std::string::npos ? "" : label.substr(open + 2, label.size() - open - 3);
    if (name.find("pattern") != std::string::npos || name.find("not used") != std::string::npos) return "";
    // Lowering the first letter lets the name stand inside a sentence and also lets the
    // case-sensitive searches below find a keyword at the start of a label, so it has to come
    // before them. The cast to unsigned char is needed because tolower is undefined for negative
    // character values.
    if (!name.empty()) name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    std::string what = "The " + name + " of element " + std::to_string(element);
    std::string u = unit.empty() ? "" : " " + unit;
    bool must_be_positive = false;
    for (const char* k : {"diameter", "pitch", "spacing", "volume", "density", "sound speed"})
        if (name.find(k) != std::string::npos) must_be_positive = true;
    // The perforated facing of a side branch (types 6 and 7) is optional: holes of 0 mean none.
    if ((type == 6 || type == 7) && name.rfind("hole", 0) == 0) must_be_positive = false;
    // A keyword match takes precedence over the unit. Without one, lengths and the two resistance
    // units may be 0 but not negative, which is how an optional hole dimension in metres can be 0;
    // a parameter with another unit is not restricted.
    if (must_be_positive) return positive(v, what, u);
    if (unit == "m" || unit == "Pa.s" || unit == "Pa.s/m2") return not_negative(v, what, u);
    return "";
}

}  // namespace

// The header is tested before the elements, and the first message found ends the check. The flow
// is stored as a Mach number, so its size is compared with 1 while the message gives the limit as
// a speed. At least two frequency points are needed, since one point would make the divisor N - 1
// zero.
std::string fourpole_refusal(const fourpole::InputFile& f) {
    const fourpole::InputHeader& h = f.h;
    std::string s = first_refusal({positive(h.rho, "The density of the inlet pipe", " kg/m3"),
                                   positive(h.c, "The sound speed of the inlet pipe", " m/s"),
                                   std::fabs(h.mach) < 1 ? ""
                                                         : "The mean flow speed must be smaller than the sound speed of " +
                                                               number(h.c) + " m/s.",
                                   positive(h.d_inlet, "The inlet-pipe diameter", " m"),
                                   positive(h.d_tail, "The tail-pipe diameter", " m"),
                                   not_negative(h.l_ref, "The length of the reference pipe", " m"),
                                   positive(h.f_single, "The single frequency", " Hz"),
                                   // the frequency axis divides by N - 1
                                   between(h.n_points, 2, fourpole::kMaxPoints, "The number of frequency points N")});
    if (!s.empty()) return s;
    for (size_t i = 0; i < f.elements.size(); ++i) {
        const fourpole::ElementRow& e = f.elements[i];
        // Parameters are numbered from 1 in the label functions but stored from 0, hence p[j - 1].
        // The second condition stops the loop at kMaxParams even if a type reports more
        // parameters.
        for (int j = 1; j <= fourpole::param_count(e.type) && j <= fourpole::kMaxParams; ++j) {
            // A dimmed parameter is skipped, so whatever value it still holds cannot cause a
            // refusal.
            if (fourpole::param_dimmed(e.type, j)) continue;
            // Elements are counted from 1 in the message, so the row at index 0 is reported as
            // element 1.
            s = element_parameter_refusal(static_cast<int>(i) + 1, e.type, j, e.p[j - 1]);
            if (!s.empty()) return s;
        }
    }
    return "";
}

}  // namespace reactive
