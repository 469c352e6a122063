// Benchmark of the word-processor component: load, merge-style replace of
// 100 tags, page count and save, for documents of about 5 and 100 pages,
// beside the time LibreOffice takes to convert the same file to PDF; and
// the load and page count of the twelve demo forms; and the growth of the
// page count from 10 to 1000 pages, with Writer's counts of the same files.
//   corvanta-bench-wordproc [--no-soffice] [WORK_FOLDER]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Codec.h"
#include "platform/wordproc/MemoWriter.h"

namespace {

constexpr int Tags = 100;
constexpr int Runs = 3;

std::string Tag(int i)
{
    return "[BenchTag" + std::to_string(i) + "]";
}

// About six paragraphs of eight lines a page, the tags spread evenly, a
// heading every twelve paragraphs (kept with the next one when asked).
std::string Template(int pages, bool keptHeadings = false)
{
    const int paragraphs = pages * 6;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                      "{\\info{\\title Benchmark}}\n";
    for (int p = 0; p < paragraphs; ++p) {
        if (p % 12 == 0)
            rtf += std::string("\\pard\\plain\\qc") + (keptHeadings ? "\\keepn" : "") + "\\f1\\fs28\\b Article\\par\n";
        rtf += "\\pard\\plain\\qj\\sa120\\f0\\fs24 ";
        for (int s = 0; s < 8; ++s)
            rtf += "The parties agree that each of them shall keep as separate property all that is held. ";
        if (p * Tags / paragraphs != (p + 1) * Tags / paragraphs)
            rtf += "Signed by {\\b " + Tag(p * Tags / paragraphs) + "}. ";
        rtf += "\\par\n";
    }
    return rtf + "}";
}

// Median ms of at least `runs` runs that together take at least `atLeastMs`.
double MedianMs(const std::function<void()>& f, int runs, qint64 atLeastMs)
{
    std::vector<double> times;
    QElapsedTimer total;
    total.start();
    while (static_cast<int>(times.size()) < runs || total.elapsed() < atLeastMs) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Median ms of Runs runs.
double Ms(const std::function<void()>& f)
{
    return MedianMs(f, Runs, 0);
}

void Replace(TMemoWriter& w, const std::string& tag, const std::string& value)
{
    w.MoveToStart();
    while (w.FindText(tag, false)) {
        w.SetSelLength(0);
        for (size_t i = 0; i < tag.size(); ++i)
            w.Backspace();
        w.InsertText(value);
        w.MoveToStart();
    }
}

// Seconds LibreOffice takes to convert, and its page count; -1 on failure.
std::pair<double, int> Soffice(const QString& rtf, const QString& work)
{
    const QString profile = QUrl::fromLocalFile(work + QStringLiteral("/lo-profile")).toString();
    const QStringList args{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                           QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), work, rtf};
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("soffice"), args);
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        return {-1, -1};
    const double ms = t.nsecsElapsed() / 1e6;
    const QString pdf = work + QLatin1Char('/') + QFileInfo(rtf).completeBaseName() + QStringLiteral(".pdf");
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAll()));
    return {ms, m.hasMatch() ? m.captured(1).toInt() : -1};
}

void Bench(int pages, const QString& work, bool withSoffice)
{
    const QString input = work + QStringLiteral("/bench-%1.rtf").arg(pages);
    QFile f(input);
    f.open(QIODevice::WriteOnly);
    f.write(QByteArray::fromStdString(Template(pages)));
    f.close();
    const std::string in = vcl::FromQ(input), out = vcl::FromQ(work + QStringLiteral("/bench-%1-out.rtf").arg(pages));

    TUdcMWPStandard w;
    const double load = Ms([&] { w.LoadFromFile(in); });
    const double replace = Ms([&] {
        w.LoadFromFile(in);
        for (int i = 0; i < Tags; ++i)
            Replace(w, Tag(i), "Ann Marie Example-Person " + std::to_string(i));
    }) - load;
    int count = 0;
    const double pageCount = Ms([&] { count = w.PageCount(); });
    const double save = Ms([&] { w.SaveToFile(out); });
    std::printf("%4d pages (PageCount %3d): load %8.1f ms  replace %d tags %8.1f ms  PageCount %8.1f ms  save %8.1f ms\n",
                pages, count, load, Tags, replace, pageCount, save);
    if (withSoffice) {
        Soffice(input, work);  // the first run sets up the profile
        const auto [ms, loPages] = Soffice(input, work);
        std::printf("%24s soffice --convert-to pdf %8.1f ms (its page count %d)\n", "", ms, loPages);
    }
    std::fflush(stdout);
}

// One megabyte of text as a single word and as words of five letters:
// loading and counting must grow with the text, not with the word.
void BenchWords(const QString& work)
{
    for (int length : {5, 1000000}) {
        std::string body;
        for (int i = 0; i < qMax(1, 1000000 / (length + 1)); ++i)
            body += std::string(length, 'w') + ' ';
        const QString input = work + QStringLiteral("/words-%1.rtf").arg(length);
        QFile f(input);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray::fromStdString("{\\rtf1 " + body + "\\par}"));
        f.close();
        TUdcMWPStandard w;
        int count = 0;
        const double ms = Ms([&] {
            w.LoadFromFile(vcl::FromQ(input));
            count = w.PageCount();
        });
        std::printf("1 MB in words of %7d letters: load and PageCount %8.1f ms (%d pages)\n", length, ms, count);
        std::fflush(stdout);
    }
}

// The demo forms' templates, each loaded and counted as the generator does,
// ten rounds a run.
void BenchDemoForms()
{
    constexpr int rounds = 10;
    const QDir templates(QStringLiteral(CORVANTA_SOURCE_DIR "/content/templates"));
    const QStringList files = templates.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    TUdcMWPStandard w;
    int pages = 0;
    const double load = Ms([&] {
        for (int r = 0; r < rounds; ++r)
            for (const QString& f : files)
                w.LoadFromFile(vcl::FromQ(templates.filePath(f)));
    });
    const double count = Ms([&] {
        for (int r = 0; r < rounds; ++r) {
            pages = 0;
            for (const QString& f : files) {
                w.LoadFromFile(vcl::FromQ(templates.filePath(f)));
                pages += w.PageCount();
            }
        }
    }) - load;
    std::printf("%lld demo forms (%d pages in all), %d rounds: load %8.1f ms  PageCount %8.1f ms\n",
                static_cast<long long>(files.size()), pages, rounds, load, count);
    std::fflush(stdout);
}



// Writer's page count of each file, converted in one run; -1 where it failed.
std::vector<int> WriterPages(const QStringList& files, const QString& work)
{
    const QString out = work + QStringLiteral("/lo-growth");
    const QString profile = QUrl::fromLocalFile(work + QStringLiteral("/lo-profile")).toString();
    QProcess p;
    p.start(QStringLiteral("soffice"), QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                                                  QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), out}
                                           + files);
    p.waitForFinished(1800000);
    std::vector<int> pages;
    for (const QString& f : files) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {out + QLatin1Char('/') + QFileInfo(f).completeBaseName() + QStringLiteral(".pdf")});
        info.waitForFinished();
        const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAll()));
        pages.push_back(m.hasMatch() ? m.captured(1).toInt() : -1);
    }
    return pages;
}

// The page count of the benchmark's document from 10 to 1000 pages, with
// and without kept headings: its median time and the growth exponent from
// the size before; and at these sizes and at those where counts once went
// wrong, our count beside Writer's.
void BenchGrowth(const QString& work, bool withSoffice)
{
    const std::vector<int> timed{10, 20, 50, 100, 200, 300, 500, 1000};
    const std::vector<int> counted{10, 20, 50, 100, 150, 200, 250, 290, 300, 310, 400, 500, 600, 1000};
    std::printf("\nPageCount from 10 to 1000 pages (exponent: growth from the size before)\n");
    std::printf("%5s %22s %30s\n", "size", "headings", "kept headings (\\keepn)");
    QStringList files;
    std::vector<int> ours;
    double before[2] = {0, 0};
    int pagesBefore[2] = {0, 0};
    for (int size : counted) {
        const bool isTimed = std::find(timed.begin(), timed.end(), size) != timed.end();
        std::string line;
        for (bool kept : {false, true}) {
            const QString file = work + QStringLiteral("/growth-%1%2.rtf").arg(size).arg(kept ? QStringLiteral("k") : QString());
            QFile f(file);
            f.open(QIODevice::WriteOnly);
            f.write(QByteArray::fromStdString(Template(size, kept)));
            f.close();
            files << file;
            TUdcMWPStandard w;
            w.LoadFromFile(vcl::FromQ(file));
            int count = w.PageCount();
            ours.push_back(count);
            char cell[64];
            if (isTimed) {
                const double ms = MedianMs([&] { count = w.PageCount(); }, 5, 333);
                const double exponent = before[kept] > 0 ? std::log(ms / before[kept]) / std::log(double(count) / pagesBefore[kept]) : 0;
                std::snprintf(cell, sizeof cell, "%5d p %8.1f ms %s", count, ms,
                              before[kept] > 0 ? QByteArray::number(exponent, 'f', 2).constData() : "    ");
                before[kept] = ms;
                pagesBefore[kept] = count;
            } else {
                std::snprintf(cell, sizeof cell, "%5d p", count);
            }
            line += std::string(kept ? "   " : "") + cell;
        }
        std::printf("%5d   %s\n", size, line.c_str());
        std::fflush(stdout);
    }
    if (!withSoffice)
        return;
    const std::vector<int> writer = WriterPages(files, work);
    std::printf("\nPage counts, ours / Writer's (size: headings, kept headings)\n");
    int differ = 0;
    for (size_t i = 0; i < counted.size(); ++i) {
        std::printf("%5d: %4d / %4d   %4d / %4d\n", counted[i], ours[2 * i], writer[2 * i], ours[2 * i + 1], writer[2 * i + 1]);
        differ += (ours[2 * i] != writer[2 * i]) + (ours[2 * i + 1] != writer[2 * i + 1]);
    }
    std::printf("%s\n", differ == 0 ? "all counts agree with Writer's" : "COUNTS DIFFER FROM WRITER'S");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool withSoffice = true;
    QString work;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--no-soffice")
            withSoffice = false;
        else
            work = QString::fromLocal8Bit(argv[i]);
    }
    QTemporaryDir temp;
    if (work.isEmpty())
        work = temp.path();
    QDir().mkpath(work);
    work = QDir(work).absolutePath();  // soffice takes its profile as a file URL
    std::printf("median of %d runs; replace = load + %d merge-style replacements, less the load\n", Runs, Tags);
    BenchDemoForms();
    for (int pages : {5, 100})
        Bench(pages, work, withSoffice);
    BenchWords(work);
    BenchGrowth(work, withSoffice);
    return 0;
}
