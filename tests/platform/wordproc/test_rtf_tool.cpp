// corvanta-rtf, the component on the command line, speaks UTF-8 to the
// terminal: in its output, its messages and the file names it is given.
#include <gtest/gtest.h>

#include <QProcess>

#include "WordprocTestUtil.h"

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
