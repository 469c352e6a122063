// corvanta-rtf, the component on the command line, speaks UTF-8 to the
// terminal: in its output, its messages and the file names it is given.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "OutsideTools.h"
#include "WordprocTestUtil.h"
#include "support/fulldisk/FullDisk.h"

using namespace wptest;

namespace {

struct Result {
    QByteArray out, err;
    int code = -1;
};

Result RunRtfTool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(CORVANTA_RTF_TOOL), args);
    Result r;
    if (p.waitForFinished(60000)) {
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        r.code = p.exitCode();
    }
    return r;
}

// Over 4 KiB and under the 16 KiB that a buffered write holds back.
std::string LongRtf()
{
    std::string body;
    for (int n = 1; body.size() < 6000; ++n)
        body += "Clause " + std::to_string(n) + " of the agreement, in \\b bold\\b0  and plain.\\par\n";
    return Rtf(body);
}

const std::string OldFile = Rtf("The older file, which a failed save must keep.\\par");

}  // namespace

TEST(RtfTool, PrintsTextsAndMessagesInUtf8)
{
    testsupport::TempDir dir;
    const QString cafe = QString::fromUtf8("Caf\u00e9.rtf");
    dir.write(cafe, Rtf("Caf\\'e9 \\'80 na\\'efve\\par \\ldblquote x\\rdblquote\\par"));
    const Result text = RunRtfTool({QStringLiteral("text"), dir.file(cafe)});
    EXPECT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_EQ(text.out, QByteArray("Caf\xc3\xa9 \xe2\x82\xac na\xc3\xafve\n\xe2\x80\x9cx\xe2\x80\x9d\n"));

    const Result missing = RunRtfTool({QStringLiteral("pages"), dir.file(QString::fromUtf8("Ni\u00f1o.rtf"))});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("Ni\xc3\xb1o.rtf")) << missing.err.toStdString();
}

// The text is the document's own, characters outside Windows-1252 included,
// as LibreOffice Writer reads it in the same file.
TEST(RtfTool, PrintsTheDocumentsOwnTextAsWriterReadsIt)
{
    testsupport::TempDir dir;
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"Cyrillic", "\\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? \\u1084?\\u1080?\\u1088?\\par"},
        {"Greek and Czech beside Windows-1252", "\\u945?\\u946?\\u947? caf\\'e9 \\u269?\\u345?\\u283?\\par"},
        {"a non-breaking hyphen and a minus", "file\\_stamped \\u8722?5\\par"},
        {"Chinese and Japanese", "\\uc2\\u20320??\\u22909??\\u12354??\\par"},
        {"a character beyond 16 bits", "smile \\u-10179?\\u-8704? ok\\par"},
        {"Hebrew and Arabic", "\\u1513?\\u1500?\\u1493?\\u1501? \\u1587?\\u1604?\\u1575?\\u1605?\\par"},
    };
    QStringList files;
    for (const auto& c : cases)
        files << dir.write(QStringLiteral("case%1.rtf").arg(files.size()), Rtf(c.body));
    const auto writer = WriterLines(files, dir.file(QStringLiteral("lo")));
    for (int i = 0; i < files.size(); ++i) {
        const Result text = RunRtfTool({QStringLiteral("text"), files[i]});
        EXPECT_EQ(text.code, 0) << cases[i].name;
        EXPECT_EQ(Utf8(NormalizedLines(QString::fromUtf8(text.out))), Utf8(writer[i])) << cases[i].name;
    }
}

// roundtrip over an older file on a full disk at every write point, and
// with no room or 4 KiB left: the whole document, or the old file byte for
// byte and the write error.
TEST(RtfTool, ARoundtripOntoAFullDiskKeepsTheOldFileOrWritesTheWholeDocument)
{
    using namespace testsupport;
    TempDir dir;
    const QString in = dir.write(QStringLiteral("in.rtf"), LongRtf());
    QDir().mkpath(dir.file(QStringLiteral("out")));
    const QString out = dir.file(QStringLiteral("out/OUT.RTF"));
    const QStringList args{QStringLiteral("roundtrip"), in, out};
    const std::string whole = ExpectToolKeepsOrSavesWhole(
        QStringLiteral(CORVANTA_RTF_TOOL), args, out, OldFile,
        "corvanta-rtf: Cannot write file \"" + QFile::encodeName(out).toStdString() + "\": No space left on device");
    EXPECT_GT(whole.size(), 4096u);
    EXPECT_LT(whole.size(), 16384u);
}

// The same on a real file system with no room or 4 KiB left: a small tmpfs
// in a mount namespace of its own, where mounting is allowed.
TEST(RtfTool, ARoundtripOntoAFullTmpfsKeepsTheOldFileAndSaysSo)
{
    using namespace testsupport;
    TempDir dir;
    const QString in = dir.write(QStringLiteral("in.rtf"), LongRtf());
    const QString out = dir.file(QStringLiteral("OUT.RTF"));
    ASSERT_EQ(RunRtfTool({QStringLiteral("roundtrip"), in, out}).code, 0);
    const std::string whole = TempDir::read(out);
    const QStringList args{QStringLiteral("roundtrip"), in, QStringLiteral("@MNT@/OUT.RTF")};
    if (!ExpectToolKeepsOrSavesWholeOnTmpfs(QStringLiteral(CORVANTA_RTF_TOOL), args, dir.file(QStringLiteral("mnt")),
                                            QStringLiteral("OUT.RTF"), OldFile, whole, "No space left on device"))
        GTEST_SKIP() << "no file system can be mounted here";
}

// print to a PDF file over an older one, at every write point and with no
// room or 4 KiB left: the whole printout, which pdftotext reads page by
// page, or the old file byte for byte and the write error, never a cut PDF.
TEST(RtfTool, APrintOntoAFullDiskWritesTheWholePdfOrKeepsTheOldFileAndSaysSo)
{
    using namespace testsupport;
    TempDir dir;
    const QString in = dir.write(QStringLiteral("in.rtf"), LongRtf());
    QDir().mkpath(dir.file(QStringLiteral("out")));
    const QString out = dir.file(QStringLiteral("out/OUT.pdf"));
    const QStringList args{QStringLiteral("print"), in, out};
    const std::string old = "%PDF-1.4 the older printout, which a failed print must keep";
    const std::string error =
        "corvanta-rtf: Cannot write the printout \"" + QFile::encodeName(out).toStdString() + "\": No space left on device";
    const ProgramOnFullDisk clean = RunOnFullDisk(QStringLiteral(CORVANTA_RTF_TOOL), args, "OUT.pdf", {});
    ASSERT_EQ(clean.ExitCode, 0) << clean.Err.toStdString();
    EXPECT_GE(clean.Points, 3) << "a write, the sync and the rename at least";
    const QString whole = PdfText(out);
    ASSERT_TRUE(whole.contains(QStringLiteral("Clause 1 of the agreement")));
    const int pages = PdfPages(out);
    for (const FullDiskCase& c : FullDiskCases(clean.Points, {0, 4096})) {
        SCOPED_TRACE(c.Name());
        dir.write(QStringLiteral("out/OUT.pdf"), old);
        const ProgramOnFullDisk run = RunOnFullDisk(QStringLiteral(CORVANTA_RTF_TOOL), args, "OUT.pdf", c);
        EXPECT_EQ(FilesIn(dir.file(QStringLiteral("out"))), QStringList{QStringLiteral("OUT.pdf")});
        EXPECT_EQ(run.ExitCode != 0, run.Failed) << run.Err.toStdString();
        if (run.ExitCode != 0) {
            EXPECT_NE(run.Err.toStdString().find(error), std::string::npos) << run.Err.toStdString();
            EXPECT_EQ(TempDir::read(out), old);
            continue;
        }
        EXPECT_EQ(PdfPages(out), pages);
        EXPECT_EQ(PdfText(out), whole);
    }
}

// The same on a real full file system: a small tmpfs with no room or 4 KiB
// left, where mounting is allowed.
TEST(RtfTool, APrintOntoAFullTmpfsLeavesNoCutPdfAndSaysSo)
{
    using namespace testsupport;
    TempDir dir;
    const QString in = dir.write(QStringLiteral("in.rtf"), LongRtf());
    const QStringList args{QStringLiteral("print"), in, QStringLiteral("@MNT@/OUT.pdf")};
    const QString mount = dir.file(QStringLiteral("mnt"));
    QDir().mkpath(mount);
    const std::string old = "%PDF-1.4 the older printout";
    for (const long long room : {0LL, 4096LL}) {
        const ProgramOnTmpfs run = RunOnSmallTmpfs(QStringLiteral(CORVANTA_RTF_TOOL), args, mount,
                                                   QStringLiteral("OUT.pdf"), old, room);
        if (!run.Ran)
            GTEST_SKIP() << "no file system can be mounted here";
        EXPECT_EQ(run.ExitCode, 1) << room << " bytes free";
        EXPECT_NE(run.Err.find("No space left on device"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Bytes, old) << room << " bytes free";
        EXPECT_EQ(run.Folder, QStringList{QStringLiteral("OUT.pdf")});
    }
}
