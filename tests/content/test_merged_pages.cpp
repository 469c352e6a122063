// The page count the generator shows for each demo form, merged for users
// with short and with long names and addresses, is the one LibreOffice
// Writer lays the saved document out on.
#include "ContentFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct User {
    const char* first;
    const char* middle;
    const char* last;
    std::vector<const char*> sets;
};

// Short values fill the lines of the first page least; long ones wrap.
const User Users[] = {
    {"Al", "", "Li", {"UserAddrStreet=1 A St", "UserAddrCity=Ely", "UserAddrStateLong=Iowa", "UserAddrZip=50001",
                  "NameOfParty2=Bo Ng", "Party2AddrStreet=2 B St", "Party2AddrCity=Ames"}},
    {"Maximiliana-Josephi", "Bartholomea", "Vandersloot-Feather",
     {"UserAddrStreet=12345 North Evergreen Terrace Boulevard, Apartment 1207B",
      "UserAddrCity=Rancho Santa Margarita Heights", "UserAddrState=CA", "UserAddrStateLong=California",
      "UserAddrZip=92688-1234", "UserCounty=San Bernardino-Riverside",
      "NameOfParty2=Christopher-Alexander Montgomery-Worthington III",
      "Party2AddrStreet=98765 South Magnolia Plantation Parkway, Suite 4400",
      "Party2AddrCity=Town and Country Village", "Party2AddrStateLong=Missouri", "Party2AddrZip=63131-9876"}},
};

// Runs a tool; its standard output, or a failure of the calling test.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " " << args.join(QLatin1Char(' ')).toStdString() << ": "
                      << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int PdfPages(const QString& pdf)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(MergedDemoForms, ThePageCountShownIsWritersForEveryFormAndUser)
{
    testsupport::TempDir dir;
    const QString forms = dir.file(QStringLiteral("Pelmora"));
    RunTool(QStringLiteral(CORVANTA_CONTENT_TOOL),
        {QStringLiteral("forms"), QStringLiteral("--templates"), content::TemplatesDir(), QStringLiteral("--manifest"),
         QDir(content::TemplatesDir()).filePath(QStringLiteral("manifest.tsv")), QStringLiteral("--out"), forms});
    const auto rows = content::ReadManifest();
    QStringList saved;
    std::vector<int> shown;
    std::vector<std::string> names;
    for (size_t u = 0; u < std::size(Users); ++u) {
        const User& user = Users[u];
        const QString data = dir.file(QStringLiteral("user%1").arg(u));
        QDir().mkpath(data);
        RunTool(QStringLiteral(CORVANTA_CONTENT_TOOL), {QStringLiteral("users"), QStringLiteral("--out"), data});
        QStringList add{QStringLiteral("add-user"), QStringLiteral("--out"), data, QStringLiteral("--first"),
                        QString::fromLatin1(user.first), QStringLiteral("--middle"), QString::fromLatin1(user.middle), QStringLiteral("--last"), QString::fromLatin1(user.last)};
        const QString fullName = QStringList{QString::fromLatin1(user.first), QString::fromLatin1(user.middle),
                                             QString::fromLatin1(user.last)}.filter(QRegularExpression(QStringLiteral("."))).join(QLatin1Char(' '));
        for (const char* set : user.sets)
            add << QStringLiteral("--set") << QString::fromLatin1(set);
        RunTool(QStringLiteral(CORVANTA_CONTENT_TOOL), add);
        for (const content::ManifestRow& row : rows) {
            const QString out = dir.file(QStringLiteral("u%1_%2").arg(u).arg(QString::fromStdString(row.formName).remove(QLatin1Char('&'))));
            const QString report = RunTool(QStringLiteral(CORVANTA_MERGE_TOOL),
                                       {QStringLiteral("--forms"), forms, QStringLiteral("--user-data"), data,
                                        QStringLiteral("--user"), fullName,
                                        QStringLiteral("--form"), QString::fromStdString(row.formName),
                                        QStringLiteral("--out"), out + QStringLiteral(".rtf")});
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("pages: (\\d+)")).match(report);
            ASSERT_TRUE(m.hasMatch()) << row.formName << ": " << report.toStdString();
            shown.push_back(m.captured(1).toInt());
            saved << out + QStringLiteral(".RTF");
            names.push_back(row.formName + " for " + user.first);
        }
    }
    content::ConvertWithWriter(saved, dir.path(), QStringLiteral("pdf"));
    for (qsizetype i = 0; i < saved.size(); ++i) {
        const QString pdf = QDir(dir.path()).filePath(QFileInfo(saved[i]).completeBaseName() + QStringLiteral(".pdf"));
        EXPECT_EQ(shown[i], PdfPages(pdf)) << names[i];
    }
}
