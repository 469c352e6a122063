// Benchmark of the word-processor component: load, merge-style replace of
// 100 tags, page count and save, for documents of about 5 and 100 pages,
// beside the time LibreOffice takes to convert the same file to PDF; and
// the load and page count of the twelve demo forms.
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

// About six paragraphs of eight lines a page, the tags spread evenly.
std::string Template(int pages)
{
    const int paragraphs = pages * 6;
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                      "{\\info{\\title Benchmark}}\n";
    for (int p = 0; p < paragraphs; ++p) {
        rtf += p % 12 == 0 ? "\\pard\\plain\\qc\\f1\\fs28\\b Article\\par\n" : "";
        rtf += "\\pard\\plain\\qj\\sa120\\f0\\fs24 ";
        for (int s = 0; s < 8; ++s)
            rtf += "The parties agree that each of them shall keep as separate property all that is held. ";
        if (p * Tags / paragraphs != (p + 1) * Tags / paragraphs)
            rtf += "Signed by {\\b " + Tag(p * Tags / paragraphs) + "}. ";
        rtf += "\\par\n";
    }
    return rtf + "}";
}

double Ms(const std::function<void()>& f)
{
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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
    std::printf("median of %d runs; replace = load + %d merge-style replacements, less the load\n", Runs, Tags);
    BenchDemoForms();
    for (int pages : {5, 100})
        Bench(pages, work, withSoffice);
    BenchWords(work);
    return 0;
}
