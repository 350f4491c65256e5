// Calculator 2, "Double Wall - ": two leaves (single, laminate or multi-leaf) over a
// cavity, with studs, by Sharp's design curve, Davy's model or EN 12354.
#include "app/partitions/core/double_wall_core.h"
#include "app/partitions/double_wall.h"
#include "app/partitions/panel_values.h"
#include "app/partitions/partitions.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <initializer_list>

using namespace double_wall_core;
using namespace panel_values;

// These globals hold the values last read from the panels. get_all_doublewall refreshes them
// before a calculation and wall_input copies them into the model's input, so a new input needs a
// place in both.
partition_core::Layer leaf1_layer2, leaf2_layer2;
float dw_panel_a = 10, panel_perimeter = 40;
float cavity_depth = 0, stud_spacing = 0, stud_size = 0, compliance_value = 0;
// connection_type holds the value of the chosen ring item, counted from 0 in the order
// fill_connection inserts them, so its meaning depends on the method that filled the ring.
int compliance_type = 0, connection_type = 0, cavity_option = 0;
int laminate_on_1 = 0, laminate_on_2 = 0, multileaf_on_1 = 0, multileaf_on_2 = 0;
int multileaf_type_1 = 1, multileaf_type_2 = 1;
float laminate_loss_1 = 0.05f, laminate_loss_2 = 0.05f;
float multileaf_total_1 = 0, multileaf_total_2 = 0;

namespace {

// Panel 44 (calculator_panel): the layers as thickness, density, loss factor, Poisson's
// ratio, Young's modulus.
constexpr int kLeaf1Layer1[5] = {35, 21, 27, 23, 24};
// The order within each array is what read_layer relies on. The ids of both second layers are
// repeated in laminate_dims and have to change together with these.
constexpr int kLeaf1Layer2[5] = {11, 5, 9, 7, 8};
constexpr int kLeaf2Layer1[5] = {20, 3, 19, 10, 15};
constexpr int kLeaf2Layer2[5] = {18, 6, 14, 12, 13};
// These values go straight to the ui calls as control ids, so they must agree with the panel's own
// numbering.
enum {
    SIDE_B = 4,
    STUD_SIZE = 16,
    F_BENDING = 17,
    PANEL_A = 22,
    LAM_LOSS_2 = 25,
    LAM_LOSS_1 = 26,
    STUD_SPACING = 28,
    TYPE_2 = 29,
    TYPE_1 = 30,
    TOTAL_2 = 31,
    TOTAL_1 = 32,
    COMPLIANCE = 33,
    CAVITY = 34,
    COMPLIANCE_TYPE = 36,
    REPORT = 37,
    CAVITY_OPTION = 38,
    PICTURE = 40,
    MULTI_2 = 47,
    MULTI_1 = 48,
    LAMINATE_2 = 49,
    LAMINATE_1 = 50,
    COMPLIANCE_UNIT = 55,
    MULTI_DECOR_1 = 57,
    MULTI_DECOR_2 = 58,
    MULTI_DECOR_3 = 69,
    NAME_22 = 70,
    NAME_12 = 71,
    NAME_21 = 72,
    NAME_11 = 73,
};
// Panel 55 (detail_panel).
enum { CONNECTION = 2 };
// Results panel boxes a method without a band curve dims.
constexpr int kResultBoxes[12] = {2, 3, 4, 5, 6, 7, 8, 11, 12, 14, 15, 17};

// The pictures we ship for the three methods, in place of the single-panel sketches that
// the resource names would show here.
const char *const kPictures[4] = {"", "pictures/dw_sharp.png", "pictures/dw_davy.png",
                                  "pictures/dw_en12354.png"};

// Which multi-leaf switches the callbacks last saw.
int seen_multi_1 = 0, seen_multi_2 = 0;

// Fills one layer by position in c, so swapping two ids in an array would silently swap two
// material properties.
void read_layer(int p, const int (&c)[5], partition_core::Layer &l) {
    l.thickness = real(p, c[0]);
    l.density = real(p, c[1]);
    l.loss_factor = real(p, c[2]);
    l.poisson = real(p, c[3]);
    l.young = real(p, c[4]);
}

void editable(int p, int control, bool on) {
    ui::set_attr(p, control, ui::Attr::CtrlMode, on ? 1 : 0);
}

void result_boxes(bool dimmed) {
    // The results panel may not be open when a method is chosen; its boxes are then left alone.
    if (!ui::panel_exists(result_panel))
        return;
    for (int box : kResultBoxes)
        dim(result_panel, box, dimmed);
}

// The connection ring's items are the method's; the method chosen again keeps the
// connection the user chose (and that the results shown were computed with).
bool connection_items_are(std::initializer_list<const char *> items) {
    int n = 0;
    // A ring that cannot be read counts as different, which makes fill_connection rebuild it. The
    // count is compared first, so a list that merely begins with the same labels does not match.
    if (ui::num_items(detail_panel, CONNECTION, n) < 0 || n != static_cast<int>(items.size()))
        return false;
    int i = 0;
    for (const char *item : items) {
        std::string label;
        if (ui::get_item_label(detail_panel, CONNECTION, i++, label) < 0 || label != item)
            return false;
    }
    return true;
}

// Sets the label and, where the items differ, replaces the list. Values run from 0 in list order,
// so in Sharp's list "edge support" is 4; reordering a list changes the number the model receives.
void fill_connection(const char *label, std::initializer_list<const char *> items) {
    int p = detail_panel;
    // EN 12354 leaves the ring dimmed, so the other two methods have to wake it.
    dim(p, CONNECTION, false);
    ui::set_attr(p, CONNECTION, ui::Attr::Label, std::string(label));
    if (connection_items_are(items))
        return;
    ui::clear_items(p, CONNECTION);
    int v = 0;
    for (const char *item : items)
        ui::insert_item(p, CONNECTION, -1, item, v++);
}

// The method number indexes kPictures directly, so a new method needs its own entry there.
void show_picture(int method) {
    ui::display_image_file(calculator_panel, PICTURE, kPictures[method]);
}

// The decoration is shared by both leaves, so it stays lit while either switch is on. The two seen
// flags are needed because a callback knows the state of its own leaf alone.
void multileaf_decor(int p) {
    bool any = seen_multi_1 == 1 || seen_multi_2 == 1;
    visible(p, MULTI_DECOR_3, any);
    dim(p, MULTI_DECOR_1, !any);
    dim(p, MULTI_DECOR_2, !any);
}

// Records the switch of one leaf and lights its type and total controls when it is on.
void multileaf_dims(int p, int leaf, int on) {
    if (leaf == 1) {
        seen_multi_1 = on;
        dim(p, TYPE_1, on != 1);
        dim(p, TOTAL_1, on != 1);
    } else {
        seen_multi_2 = on;
        dim(p, TYPE_2, on != 1);
        dim(p, TOTAL_2, on != 1);
    }
    // Has to come after the flag is stored, because the decoration is worked out from both flags.
    multileaf_decor(p);
}

// Lights or dims everything that belongs to the second layer of a leaf: its name, the five
// material values and the loss factor of the laminate.
void laminate_dims(int p, int leaf, int on) {
    std::initializer_list<int> one = {NAME_12, 9, 7, 8, 5, 11, LAM_LOSS_1};
    std::initializer_list<int> two = {NAME_22, 14, 12, 13, 6, 18, LAM_LOSS_2};
    for (int c : leaf == 1 ? one : two)
        dim(p, c, on != 1);
}

// The material thickness of a leaf raises its total multi-leaf thickness, which then
// means one leaf of type 1.
void total_thickness_rule(int p, const partition_core::Layer &l1, const partition_core::Layer &l2,
                          int laminate, int multileaf, int total_ctl, int type_ctl) {
    // The second layer counts only in a laminate. With layers of 13 and 10 mm and a typed total of
    // 20 mm, t is 23, so the total becomes 23 and the type 1; without the laminate t is 13 and
    // both controls stay as typed.
    float t = l1.thickness + (laminate == 1 ? l2.thickness : 0.0f);
    float total = real(p, total_ctl);
    // A total of no thickness typed for the leaves in use is refused as typed, not raised.
    if (multileaf == 1 && !(total > 0))
        return;
    // A total equal to the material thickness also means a single leaf, hence >= and not >. With
    // multi-leaf off, a total of 0 is raised as well.
    if (t >= total) {
        ui::set_value(p, total_ctl, t);
        ui::set_value(p, type_ctl, 1);
    }
}

// Gathers the globals into the model's input. It must follow get_all_doublewall, or it would pass
// on the values of the previous reading.
DoubleWallInput wall_input() {
    DoubleWallInput in;
    // The braces fill the leaf by position: two layers, laminate switch and loss, then multi-leaf
    // switch, type and total.
    in.leaf[0] = {leaf1, leaf1_layer2, laminate_on_1, laminate_loss_1, multileaf_on_1,
                  multileaf_type_1, multileaf_total_1};
    in.leaf[1] = {leaf2, leaf2_layer2, laminate_on_2, laminate_loss_2, multileaf_on_2,
                  multileaf_type_2, multileaf_total_2};
    in.a = dw_panel_a;
    in.b = panel_b;
    in.cavity = cavity_depth;
    in.stud_spacing = stud_spacing;
    in.stud_size = stud_size;
    // This value has no global of its own and is read from its control here.
    in.f_bending = real(calculator_panel, F_BENDING);
    in.compliance_value = compliance_value;
    in.compliance_type = compliance_type;
    in.connection_type = connection_type;
    in.cavity_option = cavity_option;
    // The properties of air come from the shared ambient state, not from this calculator's panel.
    in.c = ambient.c_air;
    in.rho = ambient.rho_air;
    in.rho_c = ambient.rho_c;
    return in;
}

// Reads the panels and refuses what the method cannot compute; false when refused.
bool usable(DoubleWallInput &in, int method) {
    // The panels are read first because wall_input copies what this call stores. Reading can also
    // correct controls, such as a total thickness below that of the material, so the check sees
    // the corrected values.
    get_all_doublewall();
    in = wall_input();
    std::string why = refusal(in, method);
    // An empty message means the input is usable. After a refusal the callers return before
    // writing res_third, so no curve is computed from refused input.
    if (why.empty()) {
        results_current();
        return true;
    }
    refuse_input(why);
    return false;
}

void line(const char *format, double value, const char *unit) {
    report(calculator_panel, REPORT, format, value, unit);
}

// The leaves as entered, before any exchange.
void leaf_report(const Leaves &l, double f0, double fl) {
    // Clearing starts a new report, so anything a model adds has to be written after this call.
    clear_report(calculator_panel, REPORT);
    line("Mass-air-mass resonance freq.: %8.1f", f0, " Hz");
    line("Limiting frequency fl: %8.1f", fl, " Hz");
    const char *ordinal[2] = {"1st", "2nd"};
    const int laminate[2] = {laminate_on_1, laminate_on_2};
    for (int k = 0; k < 2; ++k) {
        const partition_core::PanelProps &p = l.p[k];
        std::string o = ordinal[k];
        // The joined format string is a temporary that lives until the end of the statement, long
        // enough for the call that uses its pointer.
        line((o + " panel critical frequency: %8.1f").c_str(), p.fc, " Hz");
        line((o + " panel surface density: %8.3f").c_str(), p.m, " Kg/m^2");
        line((o + " panel stiffness: %8.4g").c_str(), p.B, "  Kgm^2/s^2");
        line((o + " panel bending wave speed Cb: %8.1f").c_str(), p.cb, "  m/s");
        // cL is the wave speed of layer 1 alone, which would not describe a bonded pair, so a
        // laminate gets no such line.
        if (laminate[k] != 1)
            line((o + " panel longitudinal wave speed: %8.1f").c_str(), p.cL, "  m/s");
    }
}

// Appends to the report that leaf_report has cleared and begun, so it is called after it.
void critical_report(double tl1, double tl2) {
    line("TL at 1st critical frequency: %8.1f", tl1, "  dB");
    line("TL at 2nd critical frequency: %8.1f", tl2, "  dB");
}

// ---- callbacks ---------------------------------------------------------------------------------

int choose(int event, const char *picture, int method, void (*dims)()) {
    // The method's set-up function travels along as a pointer, so the three method buttons share
    // one path and differ only in picture, number and set-up.
    return choose_method(event, PICTURE, picture, method, dims);
}

int Shape_dw(int, int, int event, void *, int, int) {
    return choose(event, "pictures/iso_s.emf", SHARP, &dw_sharp_dim);
}
int Davy_dw(int, int, int event, void *, int, int) {
    return choose(event, "pictures/iso_d.emf", DAVY, &dw_davy_dim);
}
int EN_dw(int, int, int event, void *, int, int) {
    return choose(event, "pictures/iso_e.bmp", EN12354, &dw_en12354_dim);
}

// Another stud connection makes the results shown those of another wall.
int Dw_connection(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        results_outdated();
    return 0;
}

int Spacing(int panel, int control, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    stud_spacing = real(panel, control);
    // Both ends are included, so 300 and 400 mm warn too. The popup is advice: the spacing has
    // already been stored and remains in force.
    if (stud_spacing >= 300 && stud_spacing <= 400)
        ui::message_popup("Warning",
                          "Avoid stud spacing between 300 and 400mm as this will significantly "
                          "\ndegrade predicted performance in the 160Hz and 200Hz bands");
    return 0;
}

int Compliance(int panel, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Reads the new type, then sets the value and the state of the compliance controls to match
    // it.
    check_dw_studcompli_type();
    // The two type controls are dimmed from the switches as they stand on the panel, not from the
    // seen flags.
    dim(panel, TYPE_1, integer(panel, MULTI_1) != 1);
    dim(panel, TYPE_2, integer(panel, MULTI_2) != 1);
    return 0;
}

int Double_wall_multleaf_setup_1(int panel, int control, int event, void *, int, int) {
    // The same step runs again in get_all_doublewall; here it makes the panel respond as soon as
    // the switch is changed.
    if (event == ui::EVENT_COMMIT)
        multileaf_dims(panel, 1, integer(panel, control));
    return 0;
}
int Double_wall_multleaf_setup_2(int panel, int control, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        multileaf_dims(panel, 2, integer(panel, control));
    return 0;
}
int Double_wall_com_setup_1(int panel, int control, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        laminate_dims(panel, 1, integer(panel, control));
    return 0;
}
int Double_wall_com_setup_2(int panel, int control, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        laminate_dims(panel, 2, integer(panel, control));
    return 0;
}

int Doublewall_input_panel_1_layer_1(int, int, int event, void *, int, int) {
    // The number tells the material list which layer asked: 3 and 4 are the layers of leaf 1, 5
    // and 6 those of leaf 2.
    return open_material_list(event, 3);
}
int Doublewall_input_panel_1_layer_2(int, int, int event, void *, int, int) {
    return open_material_list(event, 4);
}
int Doublewall_input_panel_2_layer_1(int, int, int event, void *, int, int) {
    return open_material_list(event, 5);
}
int Doublewall_input_panel_2_layer_2(int, int, int event, void *, int, int) {
    return open_material_list(event, 6);
}

} // namespace

// ---- reading the panels ------------------------------------------------------------------------

void get_all_doublewall() {
    // Reads the whole wall into the globals and brings dimmed states and dependent values into
    // line with it. The order matters: switches are read before the thickness rule that depends on
    // them, and the totals and types after it.
    int p = calculator_panel;
    // The connection ring sits on the detail panel, unlike the other inputs read here.
    connection_type = integer(detail_panel, CONNECTION);
    multileaf_type_1 = integer(p, TYPE_1);
    multileaf_type_2 = integer(p, TYPE_2);
    cavity_depth = real(p, CAVITY);
    stud_spacing = real(p, STUD_SPACING);
    stud_size = real(p, STUD_SIZE);
    read_layer(p, kLeaf1Layer1, leaf1);
    read_layer(p, kLeaf1Layer2, leaf1_layer2);
    read_layer(p, kLeaf2Layer1, leaf2);
    read_layer(p, kLeaf2Layer2, leaf2_layer2);
    dw_panel_a = real(p, PANEL_A);
    panel_b = real(p, SIDE_B);
    // Area and perimeter are derived from the sides just read, so they must follow both; sides of
    // 4 and 2.5 m give 10 m2 and 13 m.
    panel_area = dw_panel_a * panel_b;
    panel_perimeter = 2.0f * (dw_panel_a + panel_b);
    compliance_value = real(p, COMPLIANCE);
    compliance_type = integer(p, COMPLIANCE_TYPE);
    cavity_option = integer(p, CAVITY_OPTION);
    // Comes after the plain read of the compliance because types 0 and 1 replace the value with a
    // fixed one.
    check_dw_studcompli_type();
    multileaf_on_1 = integer(p, MULTI_1);
    // Applied here as well as in the callback, so the dimming agrees with a switch that was set
    // without a commit event.
    multileaf_dims(p, 1, multileaf_on_1);
    multileaf_on_2 = integer(p, MULTI_2);
    multileaf_dims(p, 2, multileaf_on_2);
    laminate_on_1 = integer(p, LAMINATE_1);
    laminate_dims(p, 1, laminate_on_1);
    laminate_on_2 = integer(p, LAMINATE_2);
    laminate_dims(p, 2, laminate_on_2);
    laminate_loss_1 = real(p, LAM_LOSS_1);
    laminate_loss_2 = real(p, LAM_LOSS_2);
    // Needs the layers and both switches of the leaf, all read above, and may overwrite the total
    // and type controls.
    total_thickness_rule(p, leaf1, leaf1_layer2, laminate_on_1, multileaf_on_1, TOTAL_1, TYPE_1);
    total_thickness_rule(p, leaf2, leaf2_layer2, laminate_on_2, multileaf_on_2, TOTAL_2, TYPE_2);
    // Read after the rule so that a raised total reaches the model.
    multileaf_total_1 = real(p, TOTAL_1);
    multileaf_total_2 = real(p, TOTAL_2);
    // The types are read a second time because the rule may have set them to 1 since the first
    // reading.
    multileaf_type_1 = integer(p, TYPE_1);
    multileaf_type_2 = integer(p, TYPE_2);
}

// Makes the compliance value follow its type and updates the global, the control and its editing
// mode together. It first wakes both controls, so a caller that wants them dimmed must dim them
// afterwards.
void check_dw_studcompli_type() {
    int p = calculator_panel;
    compliance_type = integer(p, COMPLIANCE_TYPE);
    dim(p, COMPLIANCE, false);
    dim(p, COMPLIANCE_UNIT, false);
    // Type 0 stands for a compliance of 0 and type 1 for 1e-8. The value is shown in the control
    // but locked, since typing another would contradict the type.
    if (compliance_type == 0 || compliance_type == 1) {
        compliance_value = compliance_type == 0 ? 0.0f : 1e-8f;
        ui::set_value(p, COMPLIANCE, compliance_value);
        editable(p, COMPLIANCE, false);
        editable(p, COMPLIANCE_UNIT, false);
    } else if (compliance_type == 2) {
        // Type 2 takes the number in the control. After a change from type 0 or 1 that is the
        // fixed value last shown, until the user types another.
        compliance_value = real(p, COMPLIANCE);
        editable(p, COMPLIANCE, true);
        editable(p, COMPLIANCE_UNIT, true);
    } else {
        // For other types the controls are dimmed and the value already held is left as it is.
        dim(p, COMPLIANCE, true);
        dim(p, COMPLIANCE_UNIT, true);
    }
}

// ---- set-up of the methods ---------------------------------------------------------------------

void dw_sharp_dim() {
    int p = calculator_panel;
    // These controls are dimmed by the EN 12354 set-up, so they have to be woken when the user
    // comes back from it.
    for (int c : {F_BENDING, STUD_SPACING, STUD_SIZE})
        dim(p, c, false);
    editable(p, CAVITY_OPTION, true);
    fill_connection("Panel/Stud Connection Type",
                    {"line/line", "line/point", "point/line", "point/point", "edge support",
                     "staggered stud sup. (loss fact. >0.2)",
                     "staggered stud sup. (loss fact. <0.02)",
                     "stag. stud sup. (0.02<loss fact. <0.2)"});
    for (int c : {COMPLIANCE, COMPLIANCE_UNIT, COMPLIANCE_TYPE, PANEL_A, SIDE_B})
        dim(p, c, true);
    result_boxes(false);
    show_picture(SHARP);
}

void dw_davy_dim() {
    int p = calculator_panel;
    for (int c : {F_BENDING, STUD_SPACING, STUD_SIZE})
        dim(p, c, false);
    editable(p, CAVITY_OPTION, true);
    // Davy's list has four items against Sharp's eight, so changing between the two rebuilds the
    // ring and the earlier choice is lost.
    fill_connection("Support Type ", {"Line support", "Point support",
                                      "Edge supported with line support",
                                      "Edge supported with Point support"});
    for (int c : {COMPLIANCE, COMPLIANCE_UNIT, COMPLIANCE_TYPE, PANEL_A, SIDE_B})
        dim(p, c, false);
    // Must follow the loop, which wakes all the compliance controls; this call then restores the
    // state that the chosen type asks for.
    check_dw_studcompli_type();
    result_boxes(false);
    show_picture(DAVY);
}

void dw_en12354_dim() {
    int p = calculator_panel;
    // The cavity option is fixed at 1 for this method: it is set first and then locked. The other
    // two set-ups unlock it but leave the 1 in place.
    ui::set_value(p, CAVITY_OPTION, 1);
    editable(p, CAVITY_OPTION, false);
    for (int c : {F_BENDING, STUD_SPACING, STUD_SIZE, COMPLIANCE, COMPLIANCE_UNIT, COMPLIANCE_TYPE})
        dim(p, c, true);
    dim(p, PANEL_A, false);
    dim(p, SIDE_B, false);
    // The ring is dimmed but keeps its items, so going back to the method that filled it finds the
    // same list and preserves the user's connection.
    dim(detail_panel, CONNECTION, true);
    result_boxes(true);
    show_picture(EN12354);
}

// ---- the models --------------------------------------------------------------------------------

void doublewall_sharp() {
    DoubleWallInput in;
    if (!usable(in, SHARP))
        return;
    // From here the input has been accepted. The report is written first, then the shared result
    // arrays are filled.
    SharpResult r = sharp(in);
    leaf_report(r.leaves, r.f0, r.fl);
    critical_report(r.tl1, r.tl2);
    std::copy(r.tl, r.tl + 27, res_third);
    // Besides the band values, Sharp's model hands over its design curve as 30 points, with
    // tl_curve_f and tl_curve holding x and y at the same index.
    std::copy(r.curve_x, r.curve_x + 30, tl_curve_f);
    std::copy(r.curve_y, r.curve_y + 30, tl_curve);
}

void doublewall_davy() {
    DoubleWallInput in;
    if (!usable(in, DAVY))
        return;
    DavyResult r = davy(in);
    leaf_report(r.leaves, r.f0, r.fl);
    critical_report(r.tl1, r.tl2);
    // The compliance is indexed like the bands: with 125 Hz at 7 and three bands to the octave,
    // 1000 Hz is 7 + 9 = 16, and 2000 and 4000 Hz follow at 19 and 22.
    line("Stud compliance at 1000 Hz: %5.2e", r.compliance[16], "  (m2/N)");
    line("Stud compliance at 2000 Hz: %5.2e", r.compliance[19], "  (m2/N)");
    line("Stud compliance at 4000 Hz: %5.2e", r.compliance[22], "  (m2/N)");
    std::copy(r.tl, r.tl + 27, res_third);
}

void doublewall_en12354() {
    DoubleWallInput in;
    // Does the work of usable step by step, because the compliance controls have to be dimmed
    // between the reading and a possible refusal.
    get_all_doublewall();
    // Reading the panels runs check_dw_studcompli_type, which wakes these controls for types 0 to
    // 2; this method does not offer them, so they are dimmed again.
    dim(calculator_panel, COMPLIANCE, true);
    dim(calculator_panel, COMPLIANCE_UNIT, true);
    in = wall_input();
    if (std::string why = refusal(in, EN12354); !why.empty()) {
        refuse_input(why);
        return;
    }
    results_current();
    En12354Result r = en12354(in);
    clear_report(calculator_panel, REPORT);
    line("Mass-air-mass resonance freq.: %8.1f", r.f0, " Hz");
    line("Rw of the 1st panel: %8.0f", r.rw1, " dB");
    line("Rw of the 2nd panel: %8.0f", r.rw2, " dB");
    line("Increase in Rw of the double wall above the value for a single wall: %8.0f", r.delta,
         " dB");
    std::copy(r.curve[1], r.curve[1] + 27, res_third);
    // This model yields a rating directly, so it is published next to the curve, both under its
    // own name and as the current Rw.
    dw_en12354_rw = r.rw;
    cur_rw = r.rw;
}

// Connects this calculator to the program: callbacks by name, set-up functions through shell_hooks
// and models through tl_models. A name must match its registered string exactly, as nothing at
// compile time ties the two together.
void register_partitions_double_wall() {
    ui::register_ctrl_callback("Shape_dw", &Shape_dw);
    ui::register_ctrl_callback("Davy_dw", &Davy_dw);
    ui::register_ctrl_callback("EN_dw", &EN_dw);
    ui::register_ctrl_callback("Spacing", &Spacing);
    ui::register_ctrl_callback("Dw_connection", &Dw_connection);
    ui::register_ctrl_callback("Compliance", &Compliance);
    ui::register_ctrl_callback("Double_wall_multleaf_setup_1", &Double_wall_multleaf_setup_1);
    ui::register_ctrl_callback("Double_wall_multleaf_setup_2", &Double_wall_multleaf_setup_2);
    ui::register_ctrl_callback("Double_wall_com_setup_1", &Double_wall_com_setup_1);
    ui::register_ctrl_callback("Double_wall_com_setup_2", &Double_wall_com_setup_2);
    ui::register_ctrl_callback("Doublewall_input_panel_1_layer_1", &Doublewall_input_panel_1_layer_1);
    ui::register_ctrl_callback("Doublewall_input_panel_1_layer_2", &Doublewall_input_panel_1_layer_2);
    ui::register_ctrl_callback("Doublewall_input_panel_2_layer_1", &Doublewall_input_panel_2_layer_1);
    ui::register_ctrl_callback("Doublewall_input_panel_2_layer_2", &Doublewall_input_panel_2_layer_2);
    // These names have nothing to do in this calculator and share one empty handler.
    for (const char *n : {"Double_wall_com_setup", "Help_m4_double_wall_gap_spacing_stud",
                          "Help_m4_double_wall_composite", "Help_m4_double_wall_multileaf",
                          "Help_m4_double_wall_panel1_panel2", "Help_m4_double_wall_sharp_davy"})
        ui::register_ctrl_callback(n, &no_action);
    // The hooks let other code run a method's set-up or model through a pointer, so they must be
    // filled before the first such call.
    shell_hooks.dw_sharp_dim = &dw_sharp_dim;
    shell_hooks.dw_davy_dim = &dw_davy_dim;
    shell_hooks.dw_en12354_dim = &dw_en12354_dim;
    TlModelHooks &m = tl_models;
    m.doublewall_sharp = &doublewall_sharp;
    m.doublewall_davy = &doublewall_davy;
    m.doublewall_en12354 = &doublewall_en12354;
}
