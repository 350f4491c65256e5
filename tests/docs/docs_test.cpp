// The help documents of the program directory: real PDFs of a sensible length, a manual
// section for every calculator, worked examples backed by case files, and the Help menu
// handing the right path to the document viewer.
#include "app/shell/catalogue.h"
#include "app/shell/help.h"
#include "platform/process.h"
#include "shell_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <tuple>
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

// A merge that went wrong leaves its markers in the text, where the PDF would print them.
TEST(HelpDocuments, SourcesHoldNoMergeMarkers) {
    std::string all = manual_source() + slurp(fs::path(QEX_DOCS_SOURCE) / "release-notes.md");
    static const std::regex marker(R"((^|\n)(<<<<<<<|=======|>>>>>>>)( |\n))");
    std::smatch m;
    EXPECT_FALSE(std::regex_search(all, m, marker)) << all.substr(std::max<long>(0, m.position(0) - 200), 300);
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

// ---- the manual as built: its pages read back by poppler's tools -----------------------

// The text of every page (pdftotext -layout; pages end with a form feed), with the
// typographic ligatures the fonts use spelt out.
std::vector<std::string> pdf_page_texts(const fs::path& pdf, const fs::path& scratch) {
    const fs::path txt = scratch / "manual.txt";
    platform::StartOptions o;
    o.stderr_file = (scratch / "pdftotext.err").string();
    EXPECT_EQ(platform::run_program({"pdftotext", "-layout", pdf.string(), txt.string()}, o), 0)
        << "pdftotext (poppler-utils, scripts/install-deps.sh) could not read " << pdf;
    std::string all = slurp(txt);
    for (auto [lig, plain] : std::initializer_list<std::pair<const char*, const char*>>{
             {"\xEF\xAC\x80", "ff"}, {"\xEF\xAC\x81", "fi"}, {"\xEF\xAC\x82", "fl"},
             {"\xEF\xAC\x83", "ffi"}, {"\xEF\xAC\x84", "ffl"}})
        for (size_t at; (at = all.find(lig)) != std::string::npos;) all.replace(at, std::strlen(lig), plain);
    std::vector<std::string> pages;
    std::string page;
    std::istringstream in(all);
    for (std::string line; std::getline(in, page, '\f');) pages.push_back(page);
    if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
    return pages;
}

struct PdfImage {
    int page, width, height;
};

// The pictures placed on each page (pdfimages -list), soft masks left out.
std::vector<PdfImage> pdf_images(const fs::path& pdf, const fs::path& scratch) {
    platform::StartOptions o;
    o.stdout_file = (scratch / "images.txt").string();
    o.stderr_file = (scratch / "pdfimages.err").string();
    EXPECT_EQ(platform::run_program({"pdfimages", "-list", pdf.string()}, o), 0)
        << "pdfimages (poppler-utils) could not read " << pdf;
    std::vector<PdfImage> out;
    std::istringstream in(slurp(scratch / "images.txt"));
    std::string line;
    std::getline(in, line);  // header
    std::getline(in, line);  // rule
    while (std::getline(in, line)) {
        std::istringstream f(line);
        PdfImage img{};
        int num = 0;
        std::string type;
        if (f >> img.page >> num >> type >> img.width >> img.height && type == "image") out.push_back(img);
    }
    return out;
}

// Width and height of a PNG from its header.
std::pair<int, int> png_size(const fs::path& p) {
    std::string h = slurp(p).substr(0, 24);
    if (h.size() < 24 || h.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        return int((unsigned char)h[at]) << 24 | int((unsigned char)h[at + 1]) << 16 |
               int((unsigned char)h[at + 2]) << 8 | int((unsigned char)h[at + 3]);
    };
    return {be(16), be(20)};
}

std::string squeeze(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::isspace((unsigned char)c)) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

class ManualPdfTest : public ::testing::Test {
  protected:
    fs::path scratch;
    std::vector<std::string> pages;
    std::vector<PdfImage> images;
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("qex6_manual_pdf_" + std::to_string(::getpid()));
        fs::create_directories(scratch);
        const fs::path pdf = fs::path(QEX_DIST_DIR) / "help" / "QEX_manual.pdf";
        ASSERT_TRUE(fs::exists(pdf));
        pages = pdf_page_texts(pdf, scratch);
        images = pdf_images(pdf, scratch);
        ASSERT_GT(pages.size(), 3u);
    }
    void TearDown() override { fs::remove_all(scratch); }
    // Entries "text ... page" of the contents pages from the second page on; returns the index
    // of the last contents page.
    size_t read_contents(std::map<std::string, int>& contents) const {
        static const std::regex entry(R"(^\s*(\S.*?\S)\s{2,}(\d+)\s*$)");
        size_t last = 1;
        for (size_t p = 1; p < pages.size(); ++p) {
            std::istringstream in(pages[p]);
            bool any = false;
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                if (std::regex_match(line, m, entry) && m[1] != "QEX 6 user manual") {
                    contents[squeeze(m[1])] = std::stoi(m[2]);
                    any = true;
                }
            }
            if (!any) break;
            last = p;
        }
        return last;
    }
    // The first page (from 1) after `from` with a line that starts with `text`.
    int page_of_line(const std::string& text, int from = 0) const {
        for (size_t p = from; p < pages.size(); ++p) {
            std::istringstream in(pages[p]);
            for (std::string line; std::getline(in, line);)
                if (squeeze(line).rfind(text, 0) == 0) return int(p) + 1;
        }
        return 0;
    }
};

// The title page has the title and a picture of the program; the contents page lists every
// chapter and every calculator with the page its section starts on.
TEST_F(ManualPdfTest, TitlePageAndContentsWithTheirPageNumbers) {
    EXPECT_NE(pages[0].find("QEX 6 — User manual"), std::string::npos) << pages[0];
    EXPECT_NE(pages[0].find("Version 6.0"), std::string::npos) << pages[0];
    bool title_picture = false;
    for (const auto& img : images) title_picture |= img.page == 1 && img.width >= 600;
    EXPECT_TRUE(title_picture) << "no picture of the program on the title page";

    ASSERT_EQ(squeeze(pages[1]).rfind("Contents", 0), 0u) << pages[1].substr(0, 200);
    std::map<std::string, int> contents;
    const size_t last_contents_page = read_contents(contents);
    ASSERT_GT(contents.size(), 20u) << "the contents page is empty";
    const int first_body_page = int(last_contents_page) + 2;
    for (const auto& row : catalogue()) {
        std::string prefix = "Calculator " + std::to_string(row.calculator) + ":";
        auto it = std::find_if(contents.begin(), contents.end(), [&](auto& e) { return e.first.rfind(prefix, 0) == 0; });
        EXPECT_NE(it, contents.end()) << prefix << " is not in the contents";
    }
    EXPECT_TRUE(contents.count("A first calculation")) << "the walk-through is not in the contents";
    // Each entry leads to the page its heading is on.
    for (const auto& [text, page] : contents) {
        SCOPED_TRACE(text);
        EXPECT_EQ(page_of_line(text, first_body_page - 1), page);
    }
}

// Every calculator's section shows the picture of its panel, taken from the program at build
// time, and chapter 1 and the walk-through show theirs. The docs tool lists what it placed on
// which page; the list must agree with the images the PDF holds, page by page.
TEST_F(ManualPdfTest, EveryCalculatorSectionShowsItsPanel) {
    struct Listed {
        int page;
        std::string name;
        int width, height;
    };
    std::vector<Listed> listed;
    std::istringstream in(slurp(fs::path(QEX_DIST_DIR) / "help" / "QEX_manual.pdf.pictures"));
    for (std::string line; std::getline(in, line);) {
        std::istringstream f(line);
        Listed l;
        std::string page, w, h;
        if (std::getline(f, page, '\t') && std::getline(f, l.name, '\t') && std::getline(f, w, '\t') && std::getline(f, h))
            listed.push_back({std::stoi(page), l.name, std::stoi(w), std::stoi(h)});
    }
    ASSERT_FALSE(listed.empty()) << "no list of the manual's pictures";
    std::map<std::tuple<int, int, int>, int> claimed, found;
    for (const auto& l : listed) ++claimed[{l.page, l.width, l.height}];
    for (const auto& img : images) ++found[{img.page, img.width, img.height}];
    EXPECT_EQ(claimed, found) << "the pictures the docs tool placed are not those in the PDF";

    // `name` (a picture the build took, of the size of its file) between two pages.
    auto placed_within = [&](const std::string& name, int from, int to) {
        const auto [w, h] = png_size(fs::path(QEX_PICTURE_DIR) / name);
        EXPECT_GT(w, 600) << name;
        for (const auto& l : listed)
            if (l.name == name && l.page >= from && l.page <= to && l.width == w && l.height == h) return true;
        return false;
    };
    std::vector<std::pair<int, int>> starts;  // page of each calculator heading, calculator
    for (const auto& row : catalogue()) {
        int page = page_of_line("Calculator " + std::to_string(row.calculator) + ":", 3);
        EXPECT_GT(page, 0) << "no section for calculator " << row.calculator;
        starts.push_back({page, row.calculator});
    }
    std::sort(starts.begin(), starts.end());
    for (size_t i = 0; i < starts.size(); ++i) {
        const auto [from, calculator] = starts[i];
        const int to = i + 1 < starts.size() ? starts[i + 1].first : int(pages.size());
        const std::string name = "calculator-" + std::to_string(calculator) + ".png";
        EXPECT_TRUE(placed_within(name, from, to)) << name << " is not on pages " << from << " to " << to;
        // its caption under it, on the same page (a line moved over the foot of a page leaves
        // its text, clipped away, on the page before too: the later page is where it shows)
        int caption = 0;
        for (int p = from; p <= to; ++p)
            if (page_of_line("Calculator " + std::to_string(calculator) + " after a Run", p - 1) == p) caption = p;
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Listed& l) { return l.name == name && l.page == caption; }))
            << "the caption of " << name << " is on page " << caption << ", away from its picture";
    }
    const int walk = page_of_line("A first calculation", 2);
    const int chapter1 = page_of_line("1. The program window", walk);
    const int chapter2 = page_of_line("2. Fundamentals and criteria", chapter1);
    EXPECT_TRUE(placed_within("main-window.png", chapter1, chapter2)) << "chapter 1 has no picture of the main window";
    for (const char* step : {"first-open.png", "first-typed.png", "first-run.png", "first-saved.png"})
        EXPECT_TRUE(placed_within(step, walk, chapter1)) << step << " is not in the walk-through";
}

// No heading of the sources goes missing from the pages (a stray "<name>" in the Markdown
// is read as HTML and swallows the text after it).
TEST_F(ManualPdfTest, EveryHeadingOfTheSourcesIsPrinted) {
    // the title page and the body, not the contents that repeat the headings
    std::map<std::string, int> contents;
    std::string text = squeeze(pages[0]) + " ";
    for (size_t p = read_contents(contents) + 1; p < pages.size(); ++p) text += squeeze(pages[p]) + " ";
    static const std::regex heading(R"((^|\n)#{1,3} +([^\n]+))");
    const std::string md = manual_source();
    int n = 0;
    for (auto it = std::sregex_iterator(md.begin(), md.end(), heading); it != std::sregex_iterator(); ++it, ++n) {
        std::string h = (*it)[2];
        for (const char* mark : {"`", "**", "*"})
            for (size_t at; (at = h.find(mark)) != std::string::npos;) h.erase(at, std::strlen(mark));
        EXPECT_NE(text.find(squeeze(h)), std::string::npos) << "heading \"" << h << "\" is not in the PDF";
    }
    EXPECT_GT(n, 60);
}

// The numbers of a worked example are those its case files check or derive: every decimal
// number of the example is, to the decimals it is written with, a number of one of its files.
TEST(HelpDocuments, WorkedExampleNumbersComeFromTheirCaseFiles) {
    const std::string md = manual_source();
    static const std::regex example(R"(\*\*Worked example\*\*[^\n]*)");
    static const std::regex ref(R"(`tests/cases/([^`]+\.case)`)");
    static const std::regex files_note(R"(\(case files? [^)]*\))");
    static const std::regex written(R"((^|[^\w.])(\d+\.\d+(e[-\xE2\x88\x92]?\d+)?))");
    static const std::regex in_case(R"((^|[^\w.])(\d+(\.\d+)?([eE][-+]?\d+)?))");
    int checked = 0;
    for (auto it = std::sregex_iterator(md.begin(), md.end(), example); it != std::sregex_iterator(); ++it) {
        const std::string para = it->str();
        std::vector<double> known;
        for (auto r = std::sregex_iterator(para.begin(), para.end(), ref); r != std::sregex_iterator(); ++r) {
            const std::string text = slurp(fs::path(QEX_CASES_DIR) / (*r)[1].str());
            for (auto n = std::sregex_iterator(text.begin(), text.end(), in_case); n != std::sregex_iterator(); ++n)
                known.push_back(std::stod((*n)[2]));
        }
        const std::string body = std::regex_replace(para, files_note, "");
        for (auto n = std::sregex_iterator(body.begin(), body.end(), written); n != std::sregex_iterator(); ++n, ++checked) {
            std::string s = (*n)[2];
            if (size_t m = s.find("\xE2\x88\x92"); m != std::string::npos) s.replace(m, 3, "-");  // a typeset minus
            const size_t e = s.find('e');
            const std::string mant = s.substr(0, e);
            const int decimals = int(mant.size() - mant.find('.') - 1);
            const int exponent = e == std::string::npos ? 0 : std::stoi(s.substr(e + 1));
            const double value = std::stod(s), half = 0.5 * std::pow(10.0, exponent - decimals);
            const bool found = std::any_of(known.begin(), known.end(),
                                           [&](double k) { return std::fabs(k - value) <= half * (1 + 1e-9); });
            EXPECT_TRUE(found) << (*n)[2] << " of the worked example \"" << para.substr(0, 120) << "...\" is in none of its case files";
        }
    }
    EXPECT_GT(checked, 300);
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
        options.stderr_file = (dir / "tool.err").string();  // what the tool said, for a failure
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

// Pictures the build takes are found in the picture folders given, and the list beside the
// document says on which page each one is printed.
TEST_F(DocsToolTest, PicturesComeFromThePictureFoldersAndAreListedWithTheirPages) {
    fs::create_directories(dir / "shots");
    // one of the program's pictures under another name
    fs::copy_file(fs::path(QEX_DOCS_SOURCE) / ".." / "resources" / "pictures" / "dw_sharp.png", dir / "shots" / "shot.png");
    const auto [w, h] = png_size(dir / "shots" / "shot.png");
    ASSERT_GT(w, 0);
    fs::path md = source("a.md", "# Title\n\nText.\n\n# One\n\n![a shot](shot.png)\n\n# Two\n\n![again](shot.png)\n");
    const fs::path out = dir / "doc.pdf";
    EXPECT_NE(build({"--out", out.string(), md.string()}), 0);  // not beside the source
    ASSERT_EQ(build({"--pictures", (dir / "shots").string(), "--out", out.string(), md.string()}), 0)
        << slurp(dir / "tool.err");
    const std::string size = "\t" + std::to_string(w) + "\t" + std::to_string(h) + "\n";
    EXPECT_EQ(slurp(dir / "doc.pdf.pictures"), "2\tshot.png" + size + "3\tshot.png" + size);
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
