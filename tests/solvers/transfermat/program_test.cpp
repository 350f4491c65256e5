// The transfermat program run as qex6 runs it: in its own working directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_util.h"
#include "transfermat.h"

namespace fs = std::filesystem;
using tmtest::Inp;

namespace {

// Gives each test a folder of its own, named after the test and the process id, so that tests
// running side by side never share inputs or results. A test writes transfermat.inp, calls run(),
// then looks at stderr_ and the files left behind.
class transfermatProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               (std::string("transfermat_") + info->name() + "_" + std::to_string(getpid()));
        // A killed run with the same process id may have left files here; remove_all accepts a
        // path that does not exist.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string &name, const std::string &text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::string read(const std::string &name) {
        // A file that cannot be opened reads as an empty string, so a missing result shows up as a
        // failed comparison or count.
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool exists(const std::string &name) { return fs::exists(dir_ / name); }

    // Runs the program in the test's folder; returns its exit status, keeps stderr.
    int run() {
        const std::string exe = std::string(QEX_FUNCTIONS_DIR) + "/transfermat";
        const std::string err = (dir_ / "stderr.txt").string();
        const pid_t pid = fork();
        if (pid == 0) {
            // The child leaves through _exit, which skips the exit handlers and stdio buffers
            // inherited from the test process; 127 reports that the program could not be started.
            if (chdir(dir_.c_str()) != 0)
                _exit(127);
            const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
                dup2(fd, 2);
            char *argv[] = {const_cast<char *>(exe.c_str()), nullptr};
            execv(exe.c_str(), argv);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        stderr_ = read("stderr.txt");
        // A program killed by a signal has no exit status; 128 makes it count as a failure.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    void expect_no_results() {
        for (const char *name : transfermat::kResultFiles)
            EXPECT_FALSE(exists(name)) << name;
    }

    fs::path dir_;
    std::string stderr_;
};

// The front end's own header and element formats.
std::string front_end_input(int n_points) {
    // The element count 3 must match the list below. n_points goes out as a real number, 2000 as
    // "2000.000000".
    char head[256];
    std::snprintf(head, sizeof head, "%d\t%f\t%f\t%f\t%f\t%f\t%f\t%e\t%e\t%f\t%f\t%d\t%d\n", 3,
                  1.206, 342.9, 0.0, 0.027, 0.027, 0.51, 1e5, 0.0, double(n_points), 500.0, 0, 0);
    std::string s = head;
    const std::vector<std::pair<int, std::vector<double>>> elements = {
        {1, {1.206, 342.9, 0, 0.127, 0.2}},
        {8, {1.206, 342.9, 0, 0.127, 0.6, 0.3, 0.002, 0.01, 0.02}},
        {1, {1.206, 342.9, 0, 0.127, 0.2}}};
    for (const auto &[type, p] : elements) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d\t%d\t", type, static_cast<int>(p.size()));
        s += buf;
        for (double v : p) {
            std::snprintf(buf, sizeof buf, "%f\t", v);
            s += buf;
        }
        s += "\n";
    }
    return s;
}

} // namespace

TEST_F(transfermatProgram, WritesWhatTheFrontEndReadsBack) {
    write("transfermat.inp", front_end_input(2000));
    ASSERT_EQ(run(), 0) << stderr_;
    EXPECT_EQ(stderr_, "");
    // Read back with the front end's formats.
    const std::string out = read("transfermat.out");
    // fmemopen reads straight from out's buffer, so out must live until fclose.
    FILE *f = fmemopen(const_cast<char *>(out.data()), out.size(), "r");
    ASSERT_NE(f, nullptr);
    float flim, trt, a, b, c, d;
    int nlen, pf, ef, e;
    ASSERT_EQ(std::fscanf(f, "%f\t%d\t%d\t%d\t%f\n", &flim, &nlen, &pf, &ef, &trt), 5);
    // The single type 8 element gives one length line, whose first field, 2, is that element's
    // position counted from 1.
    EXPECT_EQ(nlen, 1);
    EXPECT_EQ(pf, 0);
    ASSERT_EQ(std::fscanf(f, "%d\t%f\t%f\t%f\n", &e, &a, &b, &c), 4);
    EXPECT_EQ(e, 2);
    int lines = 0;
    while (std::fscanf(f, "%f\t%f\t%f\t%f\n", &a, &b, &c, &d) == 4)
        ++lines;
    // The loop also ends on a malformed line; end of file shows that every row was read.
    EXPECT_TRUE(std::feof(f));
    std::fclose(f);
    // 2000 points plus the row for the single frequency.
    EXPECT_EQ(lines, 2001);
    // Nine octave bands with three third-octave bands in each make 27.
    for (const auto &[name, count] : std::vector<std::pair<std::string, int>>{
             {"TL_third.txt", 27}, {"IL_third.txt", 27}, {"TL_oct.txt", 9}, {"IL_oct.txt", 9}}) {
        std::istringstream in(read(name));
        float x, y;
        int n = 0;
        std::string line;
        while (std::getline(in, line)) {
            ASSERT_EQ(std::sscanf(line.c_str(), "%f\t%f", &x, &y), 2) << name << ": " << line;
            ++n;
        }
        EXPECT_EQ(n, count) << name;
    }
}

TEST_F(transfermatProgram, ExpansionChamberAtTheSingleFrequency) {
    Inp inp;
    // The chamber is a quarter wave long at c / (4 L) = 342.9 / 1.2 = 285.75 Hz, where its loss
    // peaks. The area ratio is (0.15 / 0.05)^2 = 9, so TL = 10 lg(1 + (9 - 1/9)^2 / 4) = 10 lg
    // 20.75 = 13.17 dB.
    inp.f_single = 285.75;
    inp.duct(0.15, 0.3);
    write("transfermat.inp", inp.text());
    ASSERT_EQ(run(), 0) << stderr_;
    std::istringstream in(read("transfermat.out"));
    std::string header, first;
    std::getline(in, header);
    // Plain ducts add no length lines, so the row after the header is already the single
    // frequency's result.
    std::getline(in, first);
    double f, ft, tl, il;
    ASSERT_EQ(std::sscanf(first.c_str(), "%lf %lf %lf %lf", &f, &ft, &tl, &il), 4);
    EXPECT_EQ(f, 285.8); // four digits
    EXPECT_EQ(tl, 13.17);
}

TEST_F(transfermatProgram, ManyLengthLinesKeepTheHeaderReadable) {
    Inp inp;
    for (int i = 0; i < 120; ++i)
        inp.add(9, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02});
    write("transfermat.inp", inp.text());
    ASSERT_EQ(run(), 0) << stderr_;
    float flim, trt;
    int nlen = 0, pf, ef;
    ASSERT_EQ(std::sscanf(read("transfermat.out").c_str(), "%f\t%d\t%d\t%d\t%f", &flim, &nlen, &pf,
                          &ef, &trt),
              5);
    EXPECT_EQ(nlen, 120);
}

TEST_F(transfermatProgram, ResultsThatAreNotNumbersBecomeTheSentinel) {
    Inp inp;
    inp.duct(0.05, 0.1).duct(0.0, 0.2); // a duct of no area
    write("transfermat.inp", inp.text());
    ASSERT_EQ(run(), 0) << stderr_;
    for (const char *name : transfermat::kResultFiles) {
        const std::string text = read(name);
        for (const char *bad : {"nan", "NaN", "inf", "Inf"})
            EXPECT_EQ(text.find(bad), std::string::npos) << name;
        // The sentinel is 1e10, written in the files' notation as 0.1 times 10^11.
        EXPECT_NE(text.find("0.1000E+11"), std::string::npos) << name;
    }
}

TEST_F(transfermatProgram, UnusableInputLeavesNoResultFiles) {
    Inp ok;
    ok.duct(0.05, 0.3);
    Inp too_many;
    for (int i = 0; i < 201; ++i)
        too_many.duct(0.05, 0.01);
    Inp too_many_points = ok;
    too_many_points.n_points = 10100;
    // The header of a valid one-element model, newline included; cases below add their own element
    // line to it.
    const std::string head = ok.text().substr(0, ok.text().find('\n') + 1);
    // Each input is paired with words its message must contain. The last case promises one element
    // and ends after the header.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "cannot open"},
        {head + "1\t5\t1.206\tfast\t0\t0.05\t0.3\n", "not a number"},
        {too_many.text(), "number of elements"},
        {too_many_points.text(), "frequency points"},
        {head + "17\t5\t1.206\t342.9\t0\t0.05\t0.3\n", "type 17"},
        {head + "1\t20\t1.206\t342.9\t0\t0.05\t0.3\n", "parameter count"},
        {head + "8\t9\t1.206\t342.9\t0\t0.11\t0.11\t0.127\t0.102\t0.104\t2.0\n",
         "element 1 (type 8)"},
        {head, "end of file"},
    };
    for (const auto &[input, reason] : cases) {
        // Results of an earlier run must not survive a failed one.
        for (const char *name : transfermat::kResultFiles)
            write(name, "old\n");
        fs::remove(dir_ / "transfermat.inp");
        // The "cannot open" case needs the file to be absent; writing its empty text would create
        // an empty file instead.
        if (reason != "cannot open")
            write("transfermat.inp", input);
        EXPECT_NE(run(), 0) << reason;
        EXPECT_NE(stderr_.find(reason), std::string::npos) << stderr_;
        // run() truncates stderr.txt, so the count covers this case alone: the reason must fit on
        // one line.
        EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
        expect_no_results();
    }
}
