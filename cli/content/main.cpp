// corvanta-content: makes the program's tables and install file.
#include "cli/toolerror/ToolError.h"
#include "content/builder/ContentBuilder.h"
#include "content/builder/UserFields.h"
#include "platform/base/Codec.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <map>

namespace {

const char* Usage =
    "usage:\n"
    "  corvanta-content forms --templates DIR --manifest FILE --out DIR\n"
    "  corvanta-content users --out DIR [--force]\n"
    "  corvanta-content install-ini --windir DIR --user-data FOLDER\n"
    "  corvanta-content add-user --out DIR --first F [--middle M] --last L [--set FIELD=VALUE ...]\n";

struct Args {
    std::map<QString, QString> Options;
    std::vector<std::pair<std::string, std::string>> Sets;
    bool Force = false;
    bool Ok = true;
};

Args Parse(const QStringList& list)
{
    Args a;
    for (int i = 2; i < list.size(); i += 2) {
        if (list[i] == QStringLiteral("--force")) {
            a.Force = true;
            --i;
            continue;
        }
        if (i + 1 >= list.size() || !list[i].startsWith(QStringLiteral("--"))) {
            a.Ok = false;
            break;
        }
        const QString value = list[i + 1];
        if (list[i] == QStringLiteral("--set")) {
            const qsizetype eq = value.indexOf(QLatin1Char('='));
            if (eq <= 0) {
                a.Ok = false;
                break;
            }
            a.Sets.emplace_back(vcl::FromQ(value.left(eq)), vcl::FromQ(value.mid(eq + 1)));
        } else {
            a.Options[list[i].mid(2)] = value;
        }
    }
    return a;
}

bool Has(const Args& a, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (!a.Options.count(QString::fromLatin1(n)))
            return false;
    return true;
}

QString Opt(const Args& a, const char* name)
{
    const auto it = a.Options.find(QString::fromLatin1(name));
    return it == a.Options.end() ? QString() : it->second;
}

int Run(const QStringList& list)
{
    const QString command = list.size() > 1 ? list[1] : QString();
    const Args a = Parse(list);
    if (!a.Ok)
        return 2;
    if (command == QStringLiteral("forms") && Has(a, {"templates", "manifest", "out"})) {
        content::MakeFormsTable(content::ReadManifest(Opt(a, "manifest"), Opt(a, "templates")), Opt(a, "out"));
    } else if (command == QStringLiteral("users") && Has(a, {"out"})) {
        content::MakeUserTable(Opt(a, "out"), a.Force);
    } else if (command == QStringLiteral("install-ini") && Has(a, {"windir", "user-data"})) {
        content::MakeInstallIni(Opt(a, "windir"), vcl::FromQ(Opt(a, "user-data")));
    } else if (command == QStringLiteral("add-user") && Has(a, {"out", "first", "last"})) {
        content::AddUserRow(Opt(a, "out"), vcl::FromQ(Opt(a, "first")), vcl::FromQ(Opt(a, "middle")),
                            vcl::FromQ(Opt(a, "last")), a.Sets);
    } else {
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        const int rc = Run(app.arguments());
        if (rc == 2)
            std::fputs(Usage, stderr);
        return rc;
    } catch (const std::exception& e) {
        // the messages are Windows-1252, the terminal reads UTF-8
        std::fputs(vcl::ToQ(content::ToolMessage("corvanta-content", e)).toUtf8().constData(), stderr);
        return 1;
    }
}
