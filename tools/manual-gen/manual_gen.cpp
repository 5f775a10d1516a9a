// Build-time tool: turns the help page sources into one edition's help set and its PDF manual,
// so the help window and the manual always say the same.
//
//   manual-gen --pages DIR --app NAME --help-out DIR [--manual FILE.pdf]
//
// Pages are index.html and the pages its links name, in their order; "{{APP}}" becomes NAME.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>
#include <cstdio>

namespace {

// The name is filled in here, so both the help files and the manual get it. On failure out is left
// as it was.
bool ReadPage(const QString& path, const QString& app, QString& out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "manual-gen: cannot read %s\n", qPrintable(path));
        return false;
    }
    out = QString::fromUtf8(f.readAll());
    out.replace("{{APP}}", app);
    return true;
}

// A short write counts as a failure, and truncating keeps the tail of an older, longer file from
// surviving.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "manual-gen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Returns what lies inside the body element, or the whole page if there is none, ready to be
// joined to other pages. For example, href="setup.html" becomes href="#setup", which matches the
// anchor main puts before that page.
QString Body(const QString& page) {
    static const QRegularExpression body("<body[^>]*>(.*)</body>", QRegularExpression::DotMatchesEverythingOption);
    // The lazy match stops at the first closing tag; a greedy one would remove everything up to
    // the last paragraph.
    static const QRegularExpression nav("<p class=\"nav\">.*?</p>", QRegularExpression::DotMatchesEverythingOption);
    const auto m = body.match(page);
    QString b = m.hasMatch() ? m.captured(1) : page;
    b.remove(nav);
    // Links between pages become links within the one document.
    static const QRegularExpression link("href=\"([A-Za-z0-9_-]+)\\.html\"");
    b.replace(link, "href=\"#\\1\"");
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    // Laying out text for the PDF needs fonts, which require a GUI application object.
    QGuiApplication app(argc, argv);
    QString pagesDir, appName, helpOut, manual;
    const QStringList args = app.arguments();
    // Options are read in pairs, so an unknown option is skipped with its value and a last option
    // without a value is ignored.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--pages") pagesDir = args[i + 1];
        else if (args[i] == "--app") appName = args[i + 1];
        else if (args[i] == "--help-out") helpOut = args[i + 1];
        else if (args[i] == "--manual") manual = args[i + 1];
    }
    if (pagesDir.isEmpty() || appName.isEmpty() || helpOut.isEmpty()) {
        std::fprintf(stderr, "usage: manual-gen --pages DIR --app NAME --help-out DIR [--manual FILE.pdf]\n");
        // Wrong usage returns 2; a file that cannot be read or written returns 1.
        return 2;
    }

    QString index;
    if (!ReadPage(pagesDir + "/index.html", appName, index)) return 1;
    QStringList names{"index"};
    static const QRegularExpression link("href=\"([A-Za-z0-9_-]+)\\.html\"");
    // Only the contents page is searched, so a page linked solely from another page is not
    // included. The name pattern has no slash, dot or colon, which leaves out web addresses and
    // links into a page.
    for (auto it = link.globalMatch(index); it.hasNext();) {
        const QString name = it.next().captured(1);
        // A repeated link keeps its first place: links to b, a, b give index, b, a.
        if (!names.contains(name)) names << name;
    }

    if (!QDir().mkpath(helpOut)) {
        std::fprintf(stderr, "manual-gen: cannot make %s\n", qPrintable(helpOut));
        return 1;
    }
    QString book = "<html><head><title>" + appName.toHtmlEscaped() + " User Manual</title></head><body>";
    book += "<h1 style=\"font-size: 28pt\">" + appName.toHtmlEscaped() + " User Manual</h1>";
    for (const QString& name : names) {
        QString page;
        if (!ReadPage(pagesDir + "/" + name + ".html", appName, page)) return 1;
        // The help file keeps its navigation and .html links; only the copy for the manual goes
        // through Body.
        if (!WriteFile(helpOut + "/" + name + ".html", page.toUtf8())) return 1;
        book += "<a name=\"" + name + "\"></a>";
        QString body = Body(page);
        if (name != "index") book += "<div style=\"page-break-before: always\"></div>";
        // The manual's own title stands in for the contents page's heading.
        else body.remove(QRegularExpression("<h1>.*?</h1>", QRegularExpression::DotMatchesEverythingOption));
        book += body;
    }
    book += "</body></html>";

    // The help set is complete here, so leaving out the manual is a success.
    if (manual.isEmpty()) return 0;
    QDir().mkpath(QFileInfo(manual).absolutePath());
    QPdfWriter pdf(manual);
    pdf.setTitle(appName + " User Manual");
    pdf.setCreator(appName);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                  QPageLayout::Millimeter));
    QTextDocument doc;
    QFont font("Arial");
    font.setPointSizeF(10.5);
    doc.setDefaultFont(font);
    doc.setHtml(book);
    // The document has no page size of its own, so it is laid out for the writer's page.
    doc.print(&pdf);
    // Printing returns no result, so the file itself is checked.
    if (!QFileInfo(manual).isFile() || QFileInfo(manual).size() == 0) {
        std::fprintf(stderr, "manual-gen: no PDF written to %s\n", qPrintable(manual));
        return 1;
    }
    return 0;
}
