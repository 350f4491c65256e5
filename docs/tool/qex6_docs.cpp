// Builds the help documents: Markdown sources in, a paged PDF out (or one page as PNG, to
// look at the layout). Runs without a display.
//
//   qex6-docs --title TEXT [--toc] [--pictures DIR]... --out FILE.pdf SOURCE.md...
//   qex6-docs --title TEXT [--toc] [--pictures DIR]... --png PAGE --out FILE.png SOURCE.md...
//
// Sources are joined in the order given. Each level-1 heading after the first starts a new
// page. With --toc a table of contents (level-1 and level-2 headings with their page
// numbers) follows the first heading.
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kDpi = 150;
const QPageSize kPage(QPageSize::A4);
const QMarginsF kMarginsMm(20, 18, 20, 22);

struct Heading {
    int level;
    QString text;
    int page = 0;
};

QString read_sources(const QStringList& files, bool& ok) {
    QString all;
    ok = true;
    for (const QString& f : files) {
        QFile in(f);
        if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
            std::fprintf(stderr, "qex6-docs: cannot read %s\n", qPrintable(f));
            ok = false;
            return {};
        }
        all += QString::fromUtf8(in.readAll());
        all += "\n\n";
    }
    return all;
}

// Pictures are looked up beside the sources first, then in the picture folders given (the
// pictures of the program that the build takes).
class Document : public QTextDocument {
  public:
    QStringList picture_dirs;

  protected:
    QVariant loadResource(int type, const QUrl& name) override {
        QVariant v = QTextDocument::loadResource(type, name);
        if (type != QTextDocument::ImageResource || !v.isNull()) return v;
        if (!name.isRelative() && !name.isLocalFile()) return v;
        for (const QString& dir : picture_dirs) {
            QImage img(dir + "/" + QFileInfo(name.path()).fileName());
            if (!img.isNull()) {
                addResource(type, name, img);
                return img;
            }
        }
        return v;
    }
};

class Book {
  public:
    Book(QPaintDevice* device, QSizeF content, const QString& base, const QStringList& picture_dirs)
        : content_(content) {
        doc_.picture_dirs = picture_dirs;
        doc_.documentLayout()->setPaintDevice(device);
        QFont f("DejaVu Sans");
        f.setPointSizeF(9.5);
        doc_.setDefaultFont(f);
        doc_.setBaseUrl(QUrl::fromLocalFile(base + "/"));
        doc_.setPageSize(content);
        doc_.setDocumentMargin(0);
    }
    // With `toc`, a table of contents of the level-1 and level-2 headings follows the
    // title page (the first heading and what comes before the next one), each on pages of
    // their own.
    void set(const QString& md, const std::vector<Heading>* toc) {
        doc_.setMarkdown(md, QTextDocument::MarkdownDialectGitHub);
        QTextCursor c(&doc_);
        bool first = true;
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            QTextBlockFormat bf = b.blockFormat();
            if (bf.headingLevel() == 1) {
                if (!first) {
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    c.setPosition(b.position());
                    c.setBlockFormat(bf);
                }
                first = false;
            }
        }
        fit_images();
        if (toc) insert_toc(*toc);
        keep_headings_with_text();
    }
    // Pictures at their own size, but never wider than the text.
    void fit_images() {
        const double text_width = content_.width() * 96.0 / kDpi;
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                QTextFragment frag = it.fragment();
                if (!frag.isValid() || !frag.charFormat().isImageFormat()) continue;
                QTextImageFormat img = frag.charFormat().toImageFormat();
                QImage picture = doc_.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
                if (picture.isNull()) {
                    std::fprintf(stderr, "qex6-docs: picture %s not found\n", qPrintable(img.name()));
                    missing_picture_ = true;
                    continue;
                }
                const double scale = std::min(1.0, 0.9 * text_width / picture.width());
                img.setWidth(picture.width() * scale);
                img.setHeight(picture.height() * scale);
                QTextCursor c(&doc_);
                c.setPosition(frag.position());
                c.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
                c.setCharFormat(img);
            }
        }
    }
    // A heading or a picture at the foot of a page moves to the next page with what follows
    // it, together with the headings and pictures just before it.
    void keep_headings_with_text() {
        auto* layout = doc_.documentLayout();
        const double h = content_.height();
        auto sticky = [](const QTextBlock& b) {
            return b.blockFormat().headingLevel() > 0 ||
                   b.text().trimmed() == QString(QChar::ObjectReplacementCharacter);
        };
        auto breaks = [](const QTextBlock& b) {
            return (b.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
        };
        for (int pass = 0; pass < 8; ++pass) {
            bool moved = false;
            for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
                QTextBlock next = b.next();
                if (!next.isValid()) break;
                if (!sticky(b)) continue;
                const int page = int(layout->blockBoundingRect(b).top() / h);
                // A line that would cross the foot of a page is moved to the next one inside
                // its block: the page of the next block is that of its first line's foot.
                const QTextLine first = next.layout()->lineCount() > 0 ? next.layout()->lineAt(0) : QTextLine();
                const double foot = layout->blockBoundingRect(next).top() + (first.isValid() ? first.y() + first.height() - 1 : 1);
                const int next_page = int(foot / h);
                if (next_page == page) continue;
                QTextBlock head = b;
                while (!breaks(head) && head.previous().isValid() && sticky(head.previous())) head = head.previous();
                if (breaks(head)) continue;  // already at the top of a page: nothing to gain
                QTextBlockFormat f = head.blockFormat();
                f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor c(head);
                c.setBlockFormat(f);
                moved = true;
            }
            if (!moved) break;
        }
    }
    bool missing_picture() const { return missing_picture_; }
    // The title page: the first heading and everything up to the next heading, centred, the
    // title large and a little way down the page.
    QTextBlock style_title_page() {
        QTextBlock b = doc_.begin();
        QTextBlock last = b;
        for (bool first = true; b.isValid() && (first || b.blockFormat().headingLevel() == 0); b = b.next()) {
            QTextCursor c(b);
            QTextBlockFormat f = b.blockFormat();
            f.setAlignment(Qt::AlignHCenter);
            if (first) {
                f.setTopMargin(content_.height() * 96.0 / kDpi * 0.2);
                f.setBottomMargin(18);
                c.setBlockFormat(f);
                c.select(QTextCursor::BlockUnderCursor);
                QTextCharFormat big;
                big.setFontPointSize(26);
                c.mergeCharFormat(big);
            } else {
                f.setTopMargin(10);
                c.setBlockFormat(f);
            }
            first = false;
            last = b;
        }
        return last;
    }
    void insert_toc(const std::vector<Heading>& hs) {
        QTextBlock after = style_title_page();
        if (!after.isValid()) return;
        QTextCursor c(after);
        c.movePosition(QTextCursor::EndOfBlock);
        QTextBlockFormat head;
        head.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        head.setBottomMargin(12);
        QTextCharFormat head_text;
        head_text.setFontWeight(QFont::Bold);
        head_text.setFontPointSize(16);
        c.insertBlock(head, head_text);
        c.insertText("Contents");
        for (size_t i = 1; i < hs.size(); ++i) {
            QTextBlockFormat f;
            const int indent = hs[i].level == 1 ? 0 : 1;
            // Tab positions are in 96-dpi units from the indented left edge; a stop at the
            // very right edge would wrap the page number onto a line of its own.
            const double right = content_.width() * 96.0 / kDpi - indent * doc_.indentWidth() - 4;
            f.setTabPositions({QTextOption::Tab(right, QTextOption::RightTab)});
            f.setIndent(indent);
            f.setTopMargin(hs[i].level == 1 ? 8 : 1);
            QTextCharFormat t;
            t.setFontWeight(hs[i].level == 1 ? QFont::Bold : QFont::Normal);
            c.insertBlock(f, t);
            c.insertText(hs[i].text + "\t" + QString::number(hs[i].page));
        }
        // What followed the title page starts after the contents.
        QTextBlock next = c.block().next();
        if (next.isValid()) {
            QTextBlockFormat nf = next.blockFormat();
            nf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor n(next);
            n.setBlockFormat(nf);
        }
    }
    int pages() const { return doc_.pageCount(); }
    struct Placed {
        int page;
        QString name;
        QSize size;  // of the picture itself, in pixels
    };
    // Every picture with the page it is printed on, in document order.
    std::vector<Placed> placed_pictures() {
        std::vector<Placed> out;
        auto* layout = doc_.documentLayout();
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                QTextFragment frag = it.fragment();
                if (!frag.isValid() || !frag.charFormat().isImageFormat()) continue;
                const QString name = frag.charFormat().toImageFormat().name();
                QImage picture = doc_.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
                const int page = int(layout->blockBoundingRect(b).top() / content_.height()) + 1;
                out.push_back({page, QFileInfo(name).fileName(), picture.size()});
            }
        }
        return out;
    }
    // The level-1 and level-2 headings as the document has them, with their pages.
    std::vector<Heading> headings() const {
        std::vector<Heading> out;
        std::vector<int> pages = heading_pages();
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            const int level = b.blockFormat().headingLevel();
            if (level == 1 || level == 2) out.push_back({level, b.text(), pages[out.size()]});
        }
        return out;
    }
    // Pages of the level-1 and level-2 headings, in document order.
    std::vector<int> heading_pages() const {
        std::vector<int> out;
        auto* layout = doc_.documentLayout();
        for (QTextBlock b = doc_.begin(); b.isValid(); b = b.next()) {
            int level = b.blockFormat().headingLevel();
            if (level == 1 || level == 2)
                out.push_back(int(layout->blockBoundingRect(b).top() / content_.height()) + 1);
        }
        return out;
    }
    void paint_page(QPainter& p, int page, const QString& footer, double footer_gap) {
        p.save();
        p.translate(0, -(page - 1) * content_.height());
        doc_.drawContents(&p, QRectF(0, (page - 1) * content_.height(), content_.width(), content_.height()));
        p.restore();
        QFont f = doc_.defaultFont();
        f.setPointSizeF(8);
        p.setFont(f);
        p.setPen(Qt::darkGray);
        QRectF foot(0, content_.height() + footer_gap * 0.3, content_.width(), footer_gap * 0.6);
        p.drawText(foot, Qt::AlignLeft | Qt::AlignVCenter, footer);
        p.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, QString::number(page));
    }

  private:
    bool missing_picture_ = false;
    Document doc_;
    QSizeF content_;
};

int usage() {
    std::fprintf(stderr, "usage: qex6-docs --title TEXT [--toc] [--pictures DIR]... [--png PAGE] --out FILE SOURCE.md...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString title, out;
    QStringList picture_dirs;
    bool toc = false;
    int png_page = 0;
    QStringList sources;
    QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--title" && i + 1 < args.size())
            title = args[++i];
        else if (a == "--out" && i + 1 < args.size())
            out = args[++i];
        else if (a == "--png" && i + 1 < args.size())
            png_page = args[++i].toInt();
        else if (a == "--pictures" && i + 1 < args.size())
            picture_dirs << args[++i];
        else if (a == "--toc")
            toc = true;
        else if (a.startsWith("--"))
            return usage();
        else
            sources << a;
    }
    if (out.isEmpty() || sources.isEmpty() || title.isEmpty()) return usage();
    bool ok = false;
    QString md = read_sources(sources, ok);
    if (!ok) return 1;

    QPageLayout layout(kPage, QPageLayout::Portrait, kMarginsMm, QPageLayout::Millimeter);
    QRect paint = layout.paintRectPixels(kDpi);
    QSize full = layout.fullRectPixels(kDpi).size();
    double footer_gap = layout.marginsPixels(kDpi).bottom();
    QSizeF content(paint.width(), paint.height());

    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QImage> image;
    QPaintDevice* device = nullptr;
    QString tmp = out + ".part";
    if (png_page > 0) {
        image = std::make_unique<QImage>(full, QImage::Format_RGB32);
        image->setDotsPerMeterX(int(kDpi / 0.0254 + 0.5));
        image->setDotsPerMeterY(int(kDpi / 0.0254 + 0.5));
        image->fill(Qt::white);
        device = image.get();
    } else {
        QFile::remove(tmp);
        pdf = std::make_unique<QPdfWriter>(tmp);
        pdf->setResolution(kDpi);
        pdf->setPageLayout(layout);
        pdf->setTitle(title);
        pdf->setCreator("qex6-docs");
        device = pdf.get();
    }

    Book book(device, content, QFileInfo(sources.first()).absolutePath(), picture_dirs);
    if (toc) {
        // The contents list the headings the document has; their page numbers move the pages
        // they are printed on only when the contents grow a line, so a few passes settle them.
        // Contents that do not settle are not written: a wrong page number is worse than none.
        book.set(md, nullptr);
        std::vector<Heading> hs = book.headings();
        bool settled = false;
        for (int pass = 0; pass < 8 && !settled; ++pass) {
            book.set(md, &hs);
            std::vector<int> pages = book.heading_pages();
            settled = pages.size() == hs.size();
            for (size_t i = 0; settled && i < hs.size(); ++i) settled = hs[i].page == pages[i];
            for (size_t i = 0; i < hs.size() && i < pages.size(); ++i) hs[i].page = pages[i];
        }
        if (!settled) {
            std::fprintf(stderr, "qex6-docs: the page numbers of the contents do not settle\n");
            return 1;
        }
    } else {
        book.set(md, nullptr);
    }

    // A document without its pictures is not a finished document.
    if (book.missing_picture()) return 1;
    const int n = book.pages();
    QPainter p;
    if (image) {
        if (png_page > n) {
            std::fprintf(stderr, "qex6-docs: the document has %d pages\n", n);
            return 1;
        }
        p.begin(image.get());
        p.translate(paint.topLeft());
        book.paint_page(p, png_page, title, footer_gap);
        p.end();
        if (!image->save(out)) {
            std::fprintf(stderr, "qex6-docs: cannot write %s\n", qPrintable(out));
            return 1;
        }
        return 0;
    }
    if (!p.begin(pdf.get())) {
        std::fprintf(stderr, "qex6-docs: cannot write %s\n", qPrintable(out));
        return 1;
    }
    for (int page = 1; page <= n; ++page) {
        if (page > 1) pdf->newPage();
        book.paint_page(p, page, title, footer_gap);
    }
    p.end();
    pdf.reset();
    // Beside the document, a list of its pictures with their pages ("page<TAB>file<TAB>width
    // <TAB>height", pixels), for the tests that read the pages back.
    const QString list = out + ".pictures";
    {
        QFile f(list + ".part");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            std::fprintf(stderr, "qex6-docs: cannot write %s\n", qPrintable(list));
            return 1;
        }
        for (const auto& pic : book.placed_pictures())
            f.write(QString("%1\t%2\t%3\t%4\n").arg(pic.page).arg(pic.name).arg(pic.size.width()).arg(pic.size.height()).toUtf8());
    }
    // Replace the old document only with a whole new one.
    QFile::remove(out);
    QFile::remove(list);
    if (!QFile::rename(tmp, out) || !QFile::rename(list + ".part", list)) {
        std::fprintf(stderr, "qex6-docs: cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s: %d pages\n", qPrintable(out), n);
    return 0;
}
