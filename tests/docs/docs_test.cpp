// The help documents of the program directory: real PDFs of a sensible length, a manual
// section for every calculator, worked examples backed by case files, and the Help menu
// handing the right path to the document viewer.
#include "app/shell/catalogue.h"
#include "app/shell/help.h"
#include "platform/process.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Page objects of a PDF ("/Type /Page", not the "/Pages" tree nodes).
int pdf_pages(const std::string& pdf) {
    static const std::regex page(R"(/Type\s*/Page(?![s]))");
    return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

std::string manual_source() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(QEX_DOCS_SOURCE) / "manual"))
        if (e.path().extension() == ".md") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& f : files) all += slurp(f) + "\n";
    return all;
}

}  // namespace

TEST(HelpDocuments, EachIsAWholePdfOfAPlausibleLength) {
    struct Doc {
        const char* path;
        int min_pages, max_pages;
    };
    const Doc docs[] = {
        {"help/QEX_manual.pdf", 25, 300},
        {"help/QEX_release_notes.pdf", 3, 40},
        {"help/help3/mod2_sound_propagation_distance.pdf", 1, 10},
        {"help/help3/mod2_sound_propagation_housing.pdf", 1, 10},
    };
    for (const auto& d : docs) {
        fs::path p = fs::path(QEX_DIST_DIR) / d.path;
        ASSERT_TRUE(fs::exists(p)) << p;
        std::string pdf = slurp(p);
        EXPECT_EQ(pdf.rfind("%PDF-1.", 0), 0u) << d.path;
        EXPECT_NE(pdf.find("%%EOF", pdf.size() > 1024 ? pdf.size() - 1024 : 0), std::string::npos) << d.path;
        int n = pdf_pages(pdf);
        EXPECT_GE(n, d.min_pages) << d.path;
        EXPECT_LE(n, d.max_pages) << d.path;
    }
}

TEST(HelpDocuments, EveryCalculatorOfTheCatalogueHasItsManualSection) {
    const std::string md = manual_source();
    std::set<int> sections;
    static const std::regex heading(R"((^|\n)#{2,3} Calculator (\d+)\b)");
    for (auto it = std::sregex_iterator(md.begin(), md.end(), heading); it != std::sregex_iterator(); ++it)
        sections.insert(std::stoi((*it)[2]));
    ASSERT_FALSE(catalogue().empty());
    for (const auto& row : catalogue()) EXPECT_TRUE(sections.count(row.calculator)) << "calculator " << row.calculator;
    // and no section for a calculator the program does not have
    for (int n : sections) EXPECT_NE(catalogue_row(n), nullptr) << "calculator " << n;
}

// Worked examples name the case file that checks their numbers: "(case file `tests/cases/...`)".
TEST(HelpDocuments, WorkedExamplesNameCaseFilesThatExist) {
    const std::string md = manual_source();
    static const std::regex ref(R"(`tests/cases/([^`]+\.case)`)");
    int refs = 0;
    for (auto it = std::sregex_iterator(md.begin(), md.end(), ref); it != std::sregex_iterator(); ++it, ++refs)
        EXPECT_TRUE(fs::exists(fs::path(QEX_CASES_DIR) / (*it)[1].str())) << (*it)[1];
    size_t examples = 0;
    for (size_t at = md.find("Worked example"); at != std::string::npos; at = md.find("Worked example", at + 1)) {
        ++examples;
        size_t next = md.find("\n#", at);
        std::string body = md.substr(at, next == std::string::npos ? std::string::npos : next - at);
        EXPECT_TRUE(std::regex_search(body, ref)) << body.substr(0, 200);
    }
    EXPECT_GT(examples, 0u);
    EXPECT_GE(refs, int(examples));
}

// The build step itself, on small sources of its own.
class DocsToolTest : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qex6_docs_tool_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path source(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    int build(std::vector<std::string> args) {
        args.insert(args.begin(), {QEX_DOCS_TOOL, "--title", "Test"});
        platform::StartOptions options;
        options.working_dir = dir.string();
        return platform::run_program(args, options);
    }
};

TEST_F(DocsToolTest, ChaptersStartOnNewPagesAndTheContentsFollowTheTitlePage) {
    fs::path md = source("a.md", "# Title\n\nSubtitle.\n\n## About\n\nText.\n\n# One\n\nA.\n\n# Two\n\nB.\n");
    ASSERT_EQ(build({"--out", (dir / "plain.pdf").string(), md.string()}), 0);
    EXPECT_EQ(pdf_pages(slurp(dir / "plain.pdf")), 3);  // Title (with About), One, Two
    ASSERT_EQ(build({"--toc", "--out", (dir / "toc.pdf").string(), md.string()}), 0);
    EXPECT_EQ(pdf_pages(slurp(dir / "toc.pdf")), 5);  // title page, contents, About, One, Two
    ASSERT_EQ(build({"--toc", "--png", "2", "--out", (dir / "contents.png").string(), md.string()}), 0);
    EXPECT_TRUE(fs::file_size(dir / "contents.png") > 1000);
    EXPECT_NE(build({"--png", "9", "--out", (dir / "none.png").string(), md.string()}), 0);
    EXPECT_FALSE(fs::exists(dir / "none.png"));
}

TEST_F(DocsToolTest, AMissingSourceOrPictureLeavesTheOldDocumentAsItWas) {
    fs::path good = source("good.md", "# Good\n\nText.\n");
    fs::path out = dir / "doc.pdf";
    ASSERT_EQ(build({"--out", out.string(), good.string()}), 0);
    const std::string before = slurp(out);
    fs::path bad = source("bad.md", "# Bad\n\n![a picture](no_such_picture.png)\n");
    EXPECT_NE(build({"--out", out.string(), bad.string()}), 0);
    EXPECT_NE(build({"--out", out.string(), (dir / "missing.md").string()}), 0);
    EXPECT_NE(build({"--out", out.string()}), 0);  // no source at all
    EXPECT_EQ(slurp(out), before);
    EXPECT_FALSE(fs::exists(dir / "doc.pdf.part"));
}

class HelpMenuTest : public ShellTest {
  protected:
    fs::path opened;
    void SetUp() override {
        ShellTest::SetUp();
        opened = dir / "opened.txt";
        fs::copy(fs::path(QEX_DIST_DIR) / "help", dir / "help",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // A viewer that only writes down what it was given: one argument, the path.
        fs::path viewer = dir / "viewer.sh";
        std::ofstream(viewer) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << opened.string() << ".part'\nmv '"
                              << opened.string() << ".part' '" << opened.string() << "'\n";
        fs::permissions(viewer, fs::perms::owner_all);
        saved_viewer = help_viewer;
        help_viewer = viewer.string();
    }
    void TearDown() override {
        help_viewer = saved_viewer;
        ShellTest::TearDown();
    }
    std::string wait_opened() {
        for (int i = 0; i < 200 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::string s = slurp(opened);
        fs::remove(opened);
        return s;
    }
    std::string saved_viewer;
};

TEST_F(HelpMenuTest, UserManualAndReleaseNotesOpenTheBuiltDocuments) {
    start();
    ui::user_menu(menu_bar, 47);  // Help > User manual
    EXPECT_EQ(wait_opened(), "1|" + (dir / "help" / "QEX_manual.pdf").string());
    ui::user_menu(menu_bar, 48);  // Help > Release notes
    EXPECT_EQ(wait_opened(), "1|" + (dir / "help" / "QEX_release_notes.pdf").string());
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(HelpMenuTest, PropagationDocumentsAreWhereCalculator22OpensThem) {
    start();
    for (const char* name : {"help3/mod2_sound_propagation_distance.pdf", "help3/mod2_sound_propagation_housing.pdf"}) {
        EXPECT_EQ(open_help_document(name), 0) << name;
        EXPECT_EQ(wait_opened(), "1|" + (dir / "help" / name).string());
    }
    EXPECT_TRUE(drv.messages.empty());
}
