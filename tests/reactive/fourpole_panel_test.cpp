// Calculator 59 through its panels, with the real solver or stand-ins in its place.
#include "rooms_fixture.h"

#include "app/reactive/fourpole.h"
#include "app/shell/launch.h"
#include "app/shell/records.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixture for the calculator's panels. A test puts the real solver or a script at
// functions/transfermat under its own directory, calls open59, drives the controls through
// ui::user_ calls and starts the solver with run_qex. The solver is looked up when a run starts,
// so it can be swapped between two runs of one test.
class FourPole : public RoomsTest {
  protected:
    // The model and the results are globals, so fourpole_reset keeps what one test left behind out
    // of the next.
    void SetUp() override {
        RoomsTest::SetUp();
        fourpole_reset();
        fs::create_directories(dir / "functions");
    }
    void use_solver() {
        // create_symlink fails if the name exists, so an earlier link or script goes first.
        fs::remove(dir / "functions" / "transfermat");
        fs::create_symlink(fs::path(QEX_FUNCTIONS_DIR) / "transfermat", dir / "functions" / "transfermat");
    }
    void use_stand_in(const std::string& script) {
        fs::path p = dir / "functions" / "transfermat";
        // The old entry may be the symbolic link from use_solver. Without removing it, the stream
        // below would follow the link and overwrite the real solver.
        fs::remove(p);
        // The stream is a temporary and closes at the end of this statement, so the script is
        // complete before it is made executable and run.
        std::ofstream(p) << "#!/bin/sh\n" << script;
        ::chmod(p.c_str(), 0755);
    }
    void open59() {
        open(59);
        p = calculator_panel;
        r = sub_panel_3;
    }
    // The curves of the graph, without the shaded mark of the model's limit.
    std::vector<ui::Plot> plots() {
        // Keeps what is neither a polygon nor a text; marks below takes the complement, so each
        // object on graph 42 lands in one of the two lists.
        std::vector<ui::Plot> all, out;
        ui::get_plots(r, 42, all);
        for (const ui::Plot& x : all)
            if (!x.polygon && x.text.empty()) out.push_back(x);
        return out;
    }
    // The shaded mark's polygon and label, if any.
    std::vector<ui::Plot> marks() {
        std::vector<ui::Plot> all, out;
        ui::get_plots(r, 42, all);
        for (const ui::Plot& x : all)
            if (x.polygon || !x.text.empty()) out.push_back(x);
        return out;
    }
    int items(int panel, int control) {
        int n = 0;
        ui::num_items(panel, control, n);
        return n;
    }
    // A chamber or a duct of the inlet gas between the inlet pipe and the tail pipe, both
    // ends anechoic, no flow.
    void one_duct(double d_in, double d_tail, double D, double L, double f) {
        // Control 46 is the inlet diameter, 44 the tail pipe's, 30 and 31 the anechoic ends, 47
        // the single frequency. Setting the number of elements to 1 drops the chamber and second
        // duct of the default model, and the values that follow go to the element left.
        ui::user_commit_value(p, 46, d_in);
        ui::user_commit_value(p, 44, d_tail);
        ui::user_commit_value(p, 30, 1);
        ui::user_commit_value(p, 31, 1);
        ui::user_commit_value(p, 47, f);
        ui::user_commit_value(p, 9, 1);
        ui::user_select_index(p, 12, 0);  // type 1
        ui::user_commit_value(p, 43, 1.206);
        ui::user_commit_value(p, 42, 342.9);
        ui::user_commit_value(p, 40, D);
        ui::user_commit_value(p, 39, L);
    }
    // Opening a project loads the calculator's panels again.
    OpenResult reopen(const std::string& name) {
        // The handles are taken again whatever the outcome, since tests read the controls after a
        // refused project too.
        OpenResult o = open_project(name);
        p = calculator_panel;
        r = sub_panel_3;
        return o;
    }
    // Joins the titles and texts of all messages. Tests compare the result with "", so a failure
    // prints what the program said.
    std::string messages() {
        std::string all;
        for (auto& m : drv.messages) all += m.title + ": " + m.text + "\n";
        return all;
    }
    // Both stay 0 until open59 sets them, so a test has to call it before it touches a control.
    int p = 0, r = 0;
};

// Control numbers on panel r, from the lowest band up, with index b matching the band from
// kEdges[b] to kEdges[b + 1]. Index 19, for example, is 891 to 1122 Hz, the 1 kHz band, with TL in
// control 19 and IL in control 46. The numbers follow no rule, so the order of the list matters.
const int kThirdTl[27] = {78, 76, 74, 71, 69, 67, 65, 58, 36, 35, 34, 33, 32, 31,
                          30, 28, 27, 25, 24, 19, 16, 15, 14, 13, 10, 9, 7};
const int kThirdIl[27] = {79, 77, 75, 73, 70, 68, 66, 59, 57, 56, 55, 54, 53, 52,
                          51, 50, 49, 48, 47, 46, 44, 43, 41, 40, 39, 38, 37};
// These sit on panel p, not on r like the third-octave values. Entry o covers thirds 3o to 3o + 2,
// as octave_of does.
const int kOctTl[9] = {67, 66, 65, 64, 63, 62, 61, 60, 59};
const double kEdges[28] = {11.2, 14.1, 17.8, 22.4, 28.2, 35.5, 44.7, 56.2, 70.8, 89.1, 112, 141, 178, 224,
                           282,  355,  447,  562,  708,  891,  1122, 1413, 1778, 2239, 2818, 3548, 4467, 5623};

// Energy means of a closed-form loss over the points of the solver's band pass: N points
// from 11.2 Hz, each the one before times 10^(lg(5623 / 11.2) / N).
template <class Loss> std::vector<double> band_means(Loss loss, int N) {
    // Averages the transmitted energy 10^(-loss/10) and not the decibels, so the weakest loss
    // dominates: points of 0 and 10 dB give (1 + 0.1) / 2 = 0.55, or 2.6 dB, not 5.
    std::vector<double> sum(27, 0.0);
    std::vector<int> count(27, 0);
    // The last of the N points lies one step below 5623 Hz, inside the top band. With N = 2000 the
    // ratio is about 1.0031, which puts some 74 points in each band; N must be large enough that
    // no band stays empty, because the count divides at the end.
    const double ratio = std::pow(10.0, std::log10(5623.0 / 11.2) / N);
    double f = 11.2;
    for (int k = 0; k < N; ++k, f *= ratio)
        for (int b = 0; b < 27; ++b)
            if (kEdges[b] <= f && f < kEdges[b + 1]) {
                sum[b] += std::pow(10.0, -loss(f) / 10.0);
                ++count[b];
            }
    std::vector<double> out(27);
    for (int b = 0; b < 27; ++b) out[b] = -10.0 * std::log10(sum[b] / count[b]);
    return out;
}

// The three thirds weigh the same, however many points each of them held. Octave 6 takes thirds 18
// to 20, 708 to 1413 Hz.
double octave_of(const std::vector<double>& thirds, int o) {
    double e = 0;
    for (int i = 0; i < 3; ++i) e += std::pow(10.0, -thirds[3 * o + i] / 10.0);
    return -10.0 * std::log10(e / 3.0);
}

TEST_F(FourPole, DefaultModelRunsAndReadsBack) {
    use_solver();
    open59();
    // Opening shows the model but runs nothing.
    EXPECT_FALSE(fs::exists(dir / "transfermat.inp"));
    // Control 2 goes with the length table: it is dimmed while there are no lengths to show and
    // released after the run below.
    EXPECT_EQ(dimmed(p, 2), 1);
    run_qex();
    EXPECT_EQ(messages(), "");
    // The same hand-written file checks format_input in the core test, so this ties the panel's
    // opening values to it as well.
    EXPECT_EQ(read_file(dir / "transfermat.inp"), read_file(fs::path(QEX_TEST_DATA) / "data/default_model.inp"));
    // The chamber reports its lengths: a title row and one row.
    EXPECT_EQ(dimmed(p, 2), 0);
    EXPECT_EQ(items(sub_panel_4, 5), 2);
    EXPECT_TRUE(std::isfinite(v(p, 58)));
    EXPECT_TRUE(std::isfinite(v(p, 27)));
    EXPECT_EQ(fourpole_results.n, 2000);
    EXPECT_EQ(plots().size(), 1u);
    // The widest element is the 0.3 m chamber between 127 mm pipes: plane waves hold up to
    // 1.8412 c / (pi D) = 669.9 Hz, and the graph shades what lies above.
    EXPECT_NEAR(v(p, 27), 669.9, 0.05);
    std::vector<ui::Plot> m = marks();
    ASSERT_EQ(m.size(), 1u);  // the shade, named in the legend
    EXPECT_EQ(m[0].name.rfind("Shaded: ", 0), 0u) << m[0].name;
    // The shade has to begin at the limit shown in control 27, so its smallest x is compared with
    // that control and not with a second calculation.
    EXPECT_NEAR(*std::min_element(m[0].x.begin(), m[0].x.end()), v(p, 27), 0.01);
    // "Read input file" brings the written model back over edits.
    ui::user_commit_value(p, 9, 5);
    // user_select_index counts from 0: index 1 shows element 2 and index 0 of the type list is
    // type 1. This turns the chamber into a duct, which reading the file has to undo.
    ui::user_select_index(p, 13, 1);
    ui::user_select_index(p, 12, 0);
    ui::user_commit_value(p, 46, 0.1);
    ui::user_click(p, 22);
    EXPECT_EQ(v(p, 9), 3);
    EXPECT_EQ(transfermat_setup.fp_n_elements, 3);
    EXPECT_EQ(transfermat_setup.fp_type[1], 8);
    EXPECT_FLOAT_EQ(transfermat_setup.fp_params[1][5], 0.3f);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 46)), 0.027f);
    EXPECT_EQ(items(p, 13), 3);
    // The chamber's type and its diameter are back in the controls too, not just in
    // transfermat_setup.
    EXPECT_EQ(v(p, 12), 8);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 38)), 0.3f);
    // A damaged input file is refused with the reason and changes nothing.
    write("transfermat.inp", "3\t1.2\n");
    ui::user_commit_value(p, 46, 0.1);
    ui::user_click(p, 22);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Error");
    EXPECT_NE(drv.messages[0].text.find("cannot be read"), std::string::npos);
    // The 0.1 typed just before the click must survive: a refused file may not leave part of
    // itself in the model.
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 46)), 0.1f);
}

TEST_F(FourPole, AnechoicSourceWritesTheTinyImpedance) {
    use_solver();
    open59();
    ui::user_commit_value(p, 30, 1);
    // Switching on the anechoic source writes both parts of the source impedance, 1e-5 real and 0
    // imaginary, and dims their controls so that they cannot be typed over.
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 48)), 1e-5f);
    EXPECT_EQ(v(p, 23), 0);
    EXPECT_EQ(dimmed(p, 48), 1);
    EXPECT_EQ(dimmed(p, 23), 1);
    run_qex();
    std::string head = lines_of(read_file(dir / "transfermat.inp"))[0];
    EXPECT_NE(head.find("\t1.000000e-05\t0.000000e+00\t"), std::string::npos) << head;
    // The last two header values are the flags, source on and outlet off.
    EXPECT_EQ(head.substr(head.size() - 4), "\t1\t0");
    ui::user_commit_value(p, 30, 0);
    EXPECT_EQ(dimmed(p, 48), 0);
}

TEST_F(FourPole, EditorDimsAndCopies) {
    open59();
    // Type 1: parameters 6 to 13 and 3 dimmed at 0.
    ui::user_commit_value(p, 38, 5.0);  // a value typed into a dimmed parameter does not stay
    // Control 41 is parameter 3, the viscosity; 38 down to 32 and then 29 are parameters 6 to 13.
    // The numbers run against the order of the parameters and skip 30 and 31, which are the
    // anechoic flags.
    for (int c : {41, 38, 37, 36, 35, 34, 33, 32, 29}) EXPECT_EQ(dimmed(p, c), 1) << c;
    for (int c : {43, 42, 40, 39}) EXPECT_EQ(dimmed(p, c), 0) << c;
    EXPECT_EQ(v(p, 38), 0);
    std::string label;
    ui::get_attr(p, 40, ui::Attr::Label, label);
    EXPECT_EQ(label, "Duct diameter D (m)");
    // Type 4 says which diameter is the pipe; type 6 releases the viscosity.
    ui::user_select_index(p, 12, 3);
    ui::get_attr(p, 40, ui::Attr::Label, label);
    EXPECT_EQ(label, "Pipe diameter d (m)");
    ui::user_select_index(p, 12, 5);
    EXPECT_EQ(dimmed(p, 41), 0);
    // Type 6 has 12 parameters, so the thirteenth stays dimmed.
    EXPECT_EQ(dimmed(p, 29), 1);
    // The model changes as soon as the type is chosen, without a run.
    EXPECT_EQ(transfermat_setup.fp_type[0], 6);
    // Copy element 2 to 5 of three elements: the destination becomes 3.
    ui::user_commit_value(p, 20, 2);
    ui::user_commit_value(p, 19, 5);
    EXPECT_EQ(v(p, 19), 3);
    ui::user_click(p, 21);
    // Copying also moves the editor to the destination, so the type read next belongs to element 3
    // and not to the source.
    EXPECT_EQ(v(p, 13), 3);
    EXPECT_EQ(v(p, 12), 8);
    EXPECT_EQ(transfermat_setup.fp_type[2], 8);
    EXPECT_FLOAT_EQ(transfermat_setup.fp_params[2][4], 0.6f);
    // More elements: the new ones are ducts that change nothing until described.
    ui::user_commit_value(p, 9, 5);
    EXPECT_EQ(items(p, 13), 5);
    ui::user_select_index(p, 13, 4);
    EXPECT_EQ(v(p, 12), 1);
    // A duct of no length with the 27 mm of the default inlet pipe adds neither a path nor a step
    // in area.
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 39)), 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 40)), 0.027f);
    ui::user_commit_value(p, 9, 2);
    // With two elements left, both the element shown and the copy destination have to come down
    // from their old values, which would point beyond the end.
    EXPECT_EQ(v(p, 13), 2);
    EXPECT_EQ(v(p, 19), 2);
}

TEST_F(FourPole, SixChambersListFiveLengths) {
    use_solver();
    open59();
    // The count goes up first, because a destination beyond the number of elements is pulled back
    // to the last one. The loop then copies chamber 2 over the other five.
    ui::user_commit_value(p, 9, 6);
    ui::user_commit_value(p, 20, 2);
    for (int to : {1, 3, 4, 5, 6}) {
        ui::user_commit_value(p, 19, to);
        ui::user_click(p, 21);
    }
    run_qex();
    EXPECT_EQ(messages(), "");
    std::vector<std::string> out = lines_of(read_file(dir / "transfermat.out"));
    // One header line, six length lines and 2001 frequency lines: the single frequency and the
    // 2000 narrow-band points.
    ASSERT_EQ(out.size(), 1u + 6u + 2001u);
    // A title row and five elements: the list stops at five although the file holds six, and the
    // row at index 5 is element 5.
    EXPECT_EQ(items(sub_panel_4, 5), 6);
    std::string row;
    ui::get_item_label(sub_panel_4, 5, 5, row);
    EXPECT_EQ(row.substr(0, 9), "       5\t");
    // The frequency lines after the six length lines: the first is the single frequency.
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 47)), 500.0f);
    EXPECT_EQ(fourpole_results.n, 2000);
    // The array starts at 20 Hz, so the single 500 Hz line was not taken as the first narrow-band
    // point, nor was one of the six length lines.
    EXPECT_FLOAT_EQ(fourpole_results.freq[0], 20.0f);
}

TEST_F(FourPole, ChamberBetweenPipesFollowsTheClosedForm) {
    use_solver();
    open59();
    // 150 mm x 0.3 m between 50 mm pipes: m = 9; at 285.75 Hz kL = pi/2 and
    // TL = 10 lg[1 + (m - 1/m)^2 / 4] = 13.17 dB (Davis et al., NACA 1192); with both ends
    // anechoic IL = TL.
    one_duct(0.05, 0.05, 0.15, 0.3, 285.75);
    run_qex();
    EXPECT_EQ(messages(), "");
    EXPECT_NEAR(v(p, 58), 13.17, 0.005);
    EXPECT_NEAR(v(p, 49), 13.17, 0.005);
    // The same formula as a function of frequency; m = (0.15 / 0.05)^2 = 9 and s is sin kL. At
    // 285.75 Hz s is 1, which gives the 13.17 dB checked above.
    auto tl = [](double f) {
        double m = 9.0, s = std::sin(2 * kPi * f * 0.3 / 342.9);
        return 10 * std::log10(1 + 0.25 * (m - 1 / m) * (m - 1 / m) * s * s);
    };
    // 2000 is also the number of points in the solver's band pass. The loss swings between 0 and
    // 13.17 dB, so the means depend on where the points lie, and another number here would shift
    // them.
    std::vector<double> bands = band_means(tl, 2000);
    for (int b = 0; b < 27; ++b) {
        EXPECT_NEAR(v(r, kThirdTl[b]), bands[b], 0.01) << b;
        EXPECT_NEAR(v(r, kThirdIl[b]), bands[b], 0.01) << b;
    }
    // The octaves are built from the closed form's thirds, not from the displayed ones, so an
    // error in the solver's thirds cannot hide here.
    for (int o = 0; o < 9; ++o) EXPECT_NEAR(v(p, kOctTl[o]), octave_of(bands, o), 0.01) << o;
}

TEST_F(FourPole, AreaStepLosesTheSameInEveryBand) {
    use_solver();
    open59();
    // 50 mm to 100 mm, both ends anechoic: TL = 10 lg[(1 + m)^2 / 4m] with m = 4, 1.938 dB.
    one_duct(0.05, 0.1, 0.1, 0.2, 500);
    run_qex();
    EXPECT_EQ(messages(), "");
    const double step = 10 * std::log10(25.0 / 16.0);
    for (int b = 0; b < 27; ++b) EXPECT_NEAR(v(r, kThirdTl[b]), step, 0.005) << b;
    for (int o = 0; o < 9; ++o) EXPECT_NEAR(v(p, kOctTl[o]), step, 0.005) << o;
}

TEST_F(FourPole, PlotFollowsItsControls) {
    use_solver();
    open59();
    run_qex();
    ui::user_commit_value(r, 8, 1000);
    ui::user_select_index(r, 45, 1);  // IL
    std::vector<ui::Plot> pl = plots();
    ASSERT_EQ(pl.size(), 1u);
    ui::AxisState y;
    ui::get_axis(r, 42, ui::Axis::Y, y);
    EXPECT_EQ(y.name, "IL (dB)");
    EXPECT_LE(pl[0].x.front(), 1000.0);
    EXPECT_GT(pl[0].x[1], 1000.0);
    const FourPoleResults& res = fourpole_results;
    int k = 0;
    while (res.freq[k] != pl[0].x.front()) ++k;
    // The curve starts at index k of the results, so its sixth value must be IL at k + 5. This
    // shows that the switch to IL changed the data and not just the axis name.
    EXPECT_FLOAT_EQ(static_cast<float>(pl[0].y[5]), res.il[k + 5]);
    EXPECT_EQ(static_cast<int>(pl[0].x.size()), static_cast<int>(v(r, 26)));
    ui::user_commit_value(r, 26, 100);
    EXPECT_EQ(plots()[0].x.size(), 100u);
    // Control 4 keeps the highest computed frequency, even with the plot cut to 100 points.
    EXPECT_DOUBLE_EQ(v(r, 4), res.freq[1999]);
}

TEST_F(FourPole, BandTableBeforeAndAfterARun) {
    use_solver();
    open59();
    // The answer to the file dialog has to be queued before the click that opens it.
    drv.file_answers.push_back({ui::FILE_NEW, path("bands.xls")});
    ui::user_click(r, 60);
    ASSERT_EQ(drv.file_requests.size(), 1u);
    EXPECT_EQ(drv.file_requests[0].default_name, "my_name.xls");
    EXPECT_EQ(drv.file_requests[0].filter, "*.xls");
    std::string want = "1/3 Octave Center frequency (Hz)\tIL(dB)\tTL(dB)\n";
    for (int b = 0; b < 27; ++b) want += "  0.0\t  0.0\t  0.0\n";
    EXPECT_EQ(read_file(dir / "bands.xls"), want);
    run_qex();
    drv.file_answers.push_back({ui::FILE_NEW, path("bands.xls")});
    ui::user_click(r, 60);
    std::vector<std::string> l = lines_of(read_file(dir / "bands.xls"));
    ASSERT_EQ(l.size(), 28u);
    char row[64];
    std::snprintf(row, sizeof row, "%5.1f\t%5.1f\t%5.1f", 1000.0, v(r, 46), v(r, 19));
    EXPECT_EQ(l[20], row);
    // Cancelled: nothing written; unwritable: the message.
    drv.file_answers.push_back({ui::FILE_NONE, ""});
    ui::user_click(r, 60);
    drv.file_answers.push_back({ui::FILE_NEW, path("no_dir/bands.xls")});
    ui::user_click(r, 60);
    // One message for the two clicks, so the cancelled dialog was silent.
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
}

// ---- failures of the solver ---------------------------------------------------------------------

class FourPoleFailure : public FourPole {
  protected:
    // A good run first, so that stale results would show.
    void run_good() {
        use_solver();
        open59();
        run_qex();
        // A failed ASSERT leaves this helper but not the test that called it, so the test would go
        // on and fail further down as well.
        ASSERT_EQ(messages(), "");
        ASSERT_EQ(plots().size(), 1u);
    }
    // After a failed run the numbers, the curve, the shade, the result arrays and the length table
    // must all be gone. Each was filled by run_good, so one that is not cleared still shows its
    // old value.
    void expect_cleared() {
        for (int c : {58, 49, 27, 67, 50}) EXPECT_TRUE(std::isnan(v(p, c))) << c;
        for (int b = 0; b < 27; ++b) EXPECT_TRUE(std::isnan(v(r, kThirdTl[b]))) << b;
        EXPECT_TRUE(plots().empty());
        EXPECT_TRUE(marks().empty());
        EXPECT_EQ(fourpole_results.n, 0);
        EXPECT_EQ(dimmed(p, 2), 1);
        EXPECT_EQ(items(sub_panel_4, 5), 0);
    }
    std::string error_text() {
        EXPECT_EQ(drv.messages.size(), 1u) << messages();
        // The check above does not stop the function, so an empty list has to be caught before its
        // first entry is read.
        if (drv.messages.empty()) return "";
        EXPECT_EQ(drv.messages[0].title, "Error");
        return drv.messages[0].text;
    }
};

TEST_F(FourPoleFailure, RefusedModelNamesTheReason) {
    run_good();
    // The reason goes to standard error and the status is 1; the message to the user has to carry
    // both.
    use_stand_in("echo 'transfermat: element 2 (type 8): Lc comes out at -2.08 m' >&2\nexit 1\n");
    run_qex();
    std::string text = error_text();
    EXPECT_NE(text.find("exit status 1"), std::string::npos) << text;
    EXPECT_NE(text.find("element 2 (type 8): Lc comes out at -2.08 m"), std::string::npos) << text;
    expect_cleared();
}

TEST_F(FourPoleFailure, ShortResultFile) {
    run_good();
    // The stand-in writes the last good results again with "transfermat.out" cut short.
    for (const char* f : {"transfermat.out", "TL_third.txt", "IL_third.txt", "TL_oct.txt", "IL_oct.txt"})
        fs::copy_file(dir / f, dir / (std::string("keep_") + f));
    // The four band files are restored in full and the script ends with status 0, so the short
    // transfermat.out is the one thing wrong. The bare file names work because the solver runs in
    // the project directory.
    use_stand_in("for f in TL_third.txt IL_third.txt TL_oct.txt IL_oct.txt; do cp keep_$f $f; done\n"
                 "head -n 5 keep_transfermat.out > transfermat.out\n");
    run_qex();
    std::string text = error_text();
    EXPECT_NE(text.find("\"transfermat.out\""), std::string::npos) << text;
    EXPECT_NE(text.find("ends after 5"), std::string::npos) << text;
    expect_cleared();
}

TEST_F(FourPoleFailure, MissingBandFile) {
    run_good();
    // The copy needs another name because a run clears the old results before the solver starts.
    fs::copy_file(dir / "transfermat.out", dir / "keep.out");
    use_stand_in("cp keep.out transfermat.out\n");
    run_qex();
    std::string text = error_text();
    EXPECT_NE(text.find("\"IL_oct.txt\" of the four-pole solver is missing"), std::string::npos) << text;
    expect_cleared();
}

TEST_F(FourPoleFailure, SolverThatCannotStart) {
    run_good();
    // Removes the link in the test's directory, not the solver it points to.
    fs::remove(dir / "functions" / "transfermat");
    run_qex();
    std::string text = error_text();
    EXPECT_NE(text.find("could not be started"), std::string::npos) << text;
    EXPECT_NE(drv.stdout_log.find("Error in calling the exe file"), std::string::npos);
    expect_cleared();
}

TEST_F(FourPoleFailure, SentinelsAreShownAsNotComputed) {
    open59();
    // Matches the two narrow-band lines that the script prints after the single frequency; with
    // another number the result file would be refused for its length.
    ui::user_commit_value(p, 26, 2);  // two narrow-band points
    // Each string opens a shell quote that is closed where the script is put together below. The
    // doubled backslash leaves \n for printf to expand.
    std::string bands = "printf '", il_bands = "printf '";
    for (int b = 0; b < 27; ++b) {
        bands += "  0.2500E+02  0.1000E+01\\n";
        // Band 3 of IL alone gets the value for not computed; TL keeps 1.0 there, which the table
        // row at the end relies on.
        il_bands += b == 3 ? "  0.2500E+02  0.1000E+11\\n" : "  0.2500E+02  0.1000E+01\\n";
    }
    std::string octaves = "printf '";
    for (int o = 0; o < 9; ++o) octaves += "  0.1600E+02  0.2000E+01\\n";
    // Header without length lines, the 500 Hz line with TL missing and IL 3, then two points of
    // which the first lacks IL.
    use_stand_in("printf '   0.1000E+11  0  0  0   0.1000E+11\\n"
                 "   0.5000E+03   0.1000E+01   0.1000E+11   0.3000E+01\\n"
                 "   0.2000E+02   0.1000E+01   0.4000E+01   0.1000E+11\\n"
                 "   0.3000E+02   0.1000E+01   0.5000E+01   0.6000E+01\\n' > transfermat.out\n" +
                 il_bands + "' > IL_third.txt\n" + bands + "' > TL_third.txt\n" + octaves + "' > IL_oct.txt\n" + octaves +
                 "' > TL_oct.txt\n");
    run_qex();
    EXPECT_EQ(messages(), "");
    EXPECT_TRUE(std::isnan(v(p, 27)));
    EXPECT_TRUE(std::isnan(v(p, 58)));
    EXPECT_DOUBLE_EQ(v(p, 49), 3.0);
    EXPECT_TRUE(std::isnan(v(r, kThirdIl[3])));
    EXPECT_DOUBLE_EQ(v(r, kThirdIl[4]), 1.0);
    ui::user_select_index(r, 45, 1);  // IL: the first point was not computed
    std::vector<ui::Plot> pl = plots();
    ASSERT_EQ(pl.size(), 1u);
    ASSERT_EQ(pl[0].y.size(), 2u);
    // The point stays in the curve as NaN and is not dropped, so y keeps one value for each
    // frequency.
    EXPECT_TRUE(std::isnan(pl[0].y[0]));
    EXPECT_DOUBLE_EQ(pl[0].y[1], 6.0);
    // In the band table a value not computed is an empty cell.
    drv.file_answers.push_back({ui::FILE_NEW, path("b.xls")});
    ui::user_click(r, 60);
    EXPECT_EQ(lines_of(read_file(dir / "b.xls"))[4], " 25.0\t\t  1.0");
}

TEST_F(FourPoleFailure, WindowStaysAliveAndRefusesDuringTheWait) {
    use_solver();
    open59();
    write("runs.txt", "");
    // Each start adds a line to runs.txt, so a second start would be counted. The sleep makes the
    // wait long enough for the events below, and exec then hands over to the real solver so that
    // the run ends with normal results.
    use_stand_in("echo run >> runs.txt\nsleep 0.3\nexec '" + (fs::path(QEX_FUNCTIONS_DIR) / "transfermat").string() + "'\n");
    int events = 0;
    bool cursor = false;
    drv.on_process_events = [&] {
        // The counter goes up before the body runs, so the calls inside, should they process
        // events themselves, do not enter this branch again.
        if (events++ == 3) {
            cursor = drv.wait_cursor_on && program_running();
            run_qex();                              // Run again: refused
            ui::user_commit_value(p, 9, 7);         // the model: unchanged
            ui::user_select_index(p, 12, 5);
            ui::user_click(p, 21);
            drv.file_answers.push_back({ui::FILE_NEW, path("during.xls")});
            ui::user_click(r, 60);                  // no table written meanwhile
        }
    };
    run_qex();
    // The callback holds references to events and cursor, which end with this test.
    drv.on_process_events = nullptr;
    // Confirms that the fourth event came. Without it the checks below would pass although nothing
    // had been tried during the wait.
    EXPECT_GT(events, 3);
    EXPECT_TRUE(cursor);
    EXPECT_EQ(lines_of(read_file(dir / "runs.txt")).size(), 1u);
    EXPECT_EQ(v(p, 9), 3);
    EXPECT_EQ(v(p, 12), 1);
    EXPECT_EQ(transfermat_setup.fp_n_elements, 3);
    EXPECT_EQ(transfermat_setup.fp_type[0], 1);
    EXPECT_FALSE(fs::exists(dir / "during.xls"));
    // The answer queued during the wait was not used, since no dialog opened.
    drv.file_answers.clear();
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(fourpole_results.n, 2000);
}

// ---- project-file section ---------------------------------------------------------------------------

TEST_F(FourPole, SectionRoundTripAndOlderVersion) {
    use_solver();
    open59();
    ui::user_commit_value(p, 9, 4);
    ui::user_select_index(p, 13, 3);
    ui::user_select_index(p, 12, 6);  // element 4: a Helmholtz resonator
    const double helm[13] = {1.2, 340, 1.84e-5, 0.1, 0.02, 0.03, 0.2, 0.001, 0, 0, 1, 0, 0};
    // The controls in the order of parameters 1 to 13, matching helm index by index. The type is
    // chosen before the values because a parameter that the type leaves dimmed, such as the
    // viscosity of a duct, goes back to 0.
    const int controls[13] = {43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 29};
    for (int j = 0; j < 13; ++j) ui::user_commit_value(p, controls[j], helm[j]);
    ui::user_commit_value(p, 31, 1);
    ui::user_commit_value(p, 47, 300);
    ui::user_commit_value(r, 8, 100);
    save_project("m.qex");
    std::vector<std::string> s = section_of("m.qex");
    // Seventeen fixed lines and one for each element. Index 11 holds the number of elements, 12
    // the type shown, 13 the element shown and 16 the anechoic outlet; the element lines start at
    // 17.
    ASSERT_EQ(s.size(), 17u + 4u);
    EXPECT_EQ(s[8], "3.000000e+02");
    EXPECT_EQ(s[9], "1.000000e+02");
    EXPECT_EQ(s[11], "4");
    EXPECT_EQ(s[12], "7");
    EXPECT_EQ(s[13], "4");
    EXPECT_EQ(s[16], "1");
    EXPECT_EQ(s[20], "7\t13\t1.200000\t340.000000\t0.000018\t0.100000\t0.020000\t0.030000\t0.200000\t0.001000\t"
                     "0.000000\t0.000000\t1.000000\t0.000000\t0.000000\t");
    // Back to the program's first model, then the file restores it whole.
    fourpole_reset();
    // The reset just before makes sure that what is read next came from the file and was not left
    // over from the editing.
    ASSERT_EQ(reopen("m.qex"), OPEN_DONE);
    EXPECT_EQ(v(p, 9), 4);
    EXPECT_EQ(v(p, 13), 4);
    EXPECT_EQ(v(p, 12), 7);
    EXPECT_EQ(v(p, 31), 1);
    EXPECT_EQ(transfermat_setup.anechoic_outlet, 1);
    EXPECT_FLOAT_EQ(transfermat_setup.fp_params[3][2], 0.000018f);
    save_project("again.qex");
    // Opening runs the model: the plotted count is the one its plot took.
    std::vector<std::string> again = section_of("again.qex");
    ASSERT_EQ(again.size(), s.size());
    EXPECT_EQ(again[14], std::to_string(static_cast<int>(v(r, 26))));
    again[14] = s[14];
    EXPECT_EQ(again, s);
    // Version 6400: no flags, the element lines straight after line 15.
    std::vector<std::string> old = s;
    // Removes indices 15 and 16, the two flags, so the first element line moves up to index 15.
    old.erase(old.begin() + 15, old.begin() + 17);
    std::string text = project_with(old, "m.qex");
    size_t at = text.find("6700");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 4, "6400");
    write("old.qex", text);
    ASSERT_EQ(reopen("old.qex"), OPEN_DONE);
    // The project opened just before had this flag at 1, so 0 shows that an absent flag is cleared
    // and not left as it was.
    EXPECT_EQ(v(p, 31), 0);
    EXPECT_EQ(transfermat_setup.anechoic_outlet, 0);
    EXPECT_EQ(transfermat_setup.fp_type[3], 7);
    EXPECT_FLOAT_EQ(transfermat_setup.fp_params[3][4], 0.02f);
    // A count on an element line is the type's own: a duct line that says 13 reads 5.
    std::vector<std::string> counted = s;
    // Index 17 is the first element. Its line holds five values, so taking the 13 at its word
    // would run out of data and refuse the file.
    counted[17] = "1\t13\t1.2\t343\t0\t0.05\t0.3\t";
    write("counted.qex", project_with(counted, "m.qex"));
    ASSERT_EQ(reopen("counted.qex"), OPEN_DONE);
    EXPECT_FLOAT_EQ(transfermat_setup.fp_params[0][4], 0.3f);
}

TEST_F(FourPole, SeedsOfTheProjectFuzzTargetOpen) {
    use_solver();
    open59();
    for (const char* name : {"calc59.qex", "calc59_v6400.qex"}) {
        fs::copy_file(fs::path(QEX_TEST_DATA) / "../shell_files/fuzz_seeds/project" / name, dir / name);
        ASSERT_EQ(reopen(name), OPEN_DONE) << name;
        EXPECT_EQ(transfermat_setup.fp_type[2], 7);
        EXPECT_FLOAT_EQ(transfermat_setup.fp_params[2][10], 1.0f);
        // The two seeds differ in their flags: the newer one carries the outlet flag, and in the
        // version 6400 file it is absent and reads as 0.
        EXPECT_EQ(v(p, 31), std::string(name) == "calc59.qex" ? 1 : 0);
        EXPECT_EQ(fourpole_results.n, 2000);
    }
}

TEST_F(FourPole, DamagedSectionChangesNothing) {
    use_solver();
    open59();
    save_project("m.qex");
    std::vector<std::string> good = section_of("m.qex");
    // Seven copies of a good section, each damaged in one place. With three elements the element
    // lines are indices 17 to 19.
    std::vector<std::vector<std::string>> cases(7, good);
    cases[0][11] = "201";                       // elements
    cases[1][11] = "0";
    cases[2][10] = "10001";                     // points
    cases[3][13] = "9";                         // element shown beyond n
    cases[4][18] = "16\t3\t1\t2\t3\t";          // no such type
    cases[5][19] = "1\t5\t1.2\t343\t0\t0.05\t";  // a parameter short
    cases[6].pop_back();                        // an element line missing
    // Differs from the value in the saved file, so a project that was loaded in part before its
    // refusal would show here.
    ui::user_commit_value(p, 46, 0.04);
    for (auto& c : cases) {
        write("bad.qex", project_with(c, "m.qex"));
        EXPECT_EQ(reopen("bad.qex"), OPEN_REJECTED);
        EXPECT_FLOAT_EQ(static_cast<float>(v(p, 46)), 0.04f);
        EXPECT_EQ(transfermat_setup.fp_n_elements, 3);
        EXPECT_EQ(transfermat_setup.fp_type[1], 8);
    }
}

// ---- gas constants (panel 19) ------------------------------------------------------------------------

TEST_F(FourPole, GasConstantsGoToTheElement) {
    open59();
    int g = sub_panel_2;
    ui::user_click(p, 14);
    // Helium: sqrt(1.66 * 8.314 * 293 / 0.004) = 1005.46 m/s; 101325 * 0.004 / (8.314 * 293) = 0.16638 kg/m3.
    ui::user_select_index(g, 27, 19);
    int mode = -1;
    ui::get_attr(g, 15, ui::Attr::CtrlMode, mode);
    // Mode 0 makes the field an indicator: the data of a listed gas cannot be edited. Going back
    // to the user's own gas turns it into a control again, mode 1.
    EXPECT_EQ(mode, 0);
    EXPECT_NEAR(v(g, 14), 1005.46, 0.01);
    EXPECT_NEAR(v(g, 13), 0.16638, 1e-5);
    // Has to come before the transfer: with a duct the viscosity is dimmed at 0, and this test
    // needs it to arrive.
    ui::user_select_index(p, 12, 5);  // type 6 takes the viscosity
    ui::user_click(g, 3);
    EXPECT_NEAR(v(p, 42), 1005.46, 0.01);
    EXPECT_NEAR(v(p, 43), 0.16638, 1e-5);
    // The viscosity is compared in the model, where a value near 2e-5 needs this tight a
    // tolerance.
    EXPECT_NEAR(transfermat_setup.fp_params[0][2], v(g, 5), 1e-12);
    EXPECT_GT(transfermat_setup.fp_params[0][2], 0);
    // The user's own gas: the inputs are editable again; Defaults bring air back.
    ui::user_select_index(g, 27, 0);
    ui::user_commit_value(g, 15, 1e-6);
    ui::get_attr(g, 15, ui::Attr::CtrlMode, mode);
    EXPECT_EQ(mode, 1);
    ui::user_click(g, 2);
    // Defaults bring back the 342.9 m/s of the default model; the tolerance is tight enough to
    // tell it from the 342.93 that the formula gives at 20 degrees.
    EXPECT_NEAR(v(g, 14), 342.9, 1e-3);
    EXPECT_EQ(v(g, 27), 0);
}

}  // namespace
