#pragma once
// Real tables in a temporary folder, made by the content builder: the forms
// table of the demo templates and an empty user table; the program's
// folders and flags pointed at them for one test, and put back after it
// by the shared program state.
#include "support/TempDir.h"
#include "support/program/ProgramState.h"

#include "platform/sysdate/SysDate.h"
#include "platform/vcl/TestHooks.h"
#include "storage/DbAccess.h"
#include "storage/Settings.h"

#include <QDir>
#include <cstdio>
#include <string>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace storagetest {

// Bytes as lower-case hexadecimal, as the outside readers print them.
inline std::string Hex(const std::string& bytes)
{
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

// Runs the content builder; its exit code, with its error text in Output.
inline int RunContent(const QStringList& args, std::string* output = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(CORVANTA_CONTENT_TOOL), args);
    p.waitForFinished(60000);
    if (output)
        *output = p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(data());
        QDir().mkpath(users());
        ASSERT_EQ(RunContent({QStringLiteral("forms"), QStringLiteral("--templates"),
                              testsupport::sourcePath(QStringLiteral("content/templates")),
                              QStringLiteral("--manifest"),
                              testsupport::sourcePath(QStringLiteral("content/templates/manifest.tsv")),
                              QStringLiteral("--out"), data()}), 0);
        ASSERT_EQ(RunContent({QStringLiteral("users"), QStringLiteral("--out"), users()}), 0);
        DataFolder = Bytes(data()) + "/";
        UserDataFolder = Bytes(users()) + "/";
        UserTableFound = true;
        StartingUp = false;
        SetCurrentDateForTests(today);
    }
    QString data() const { return dir.file(QStringLiteral("drive/Dravik/Pelmora")); }
    QString users() const { return dir.file(QStringLiteral("users")); }
    QString userFile(const char* name) const { return QDir(users()).filePath(QString::fromLatin1(name)); }
    static std::string Bytes(const QString& s) { return QFile::encodeName(s).toStdString(); }

    void OpenUsers()
    {
        CreateUserTable(nullptr, true, false);
        OpenUserTable();
    }
    void OpenForms()
    {
        CreateFormsTable(nullptr, true, false);
        OpenFormsTable(4);
    }
    void AddRow(const char* first, const char* last, QStringList sets = {})
    {
        QStringList args{QStringLiteral("add-user"), QStringLiteral("--out"), users(),
                         QStringLiteral("--first"), QString::fromLatin1(first), QStringLiteral("--last"),
                         QString::fromLatin1(last)};
        for (const QString& s : sets)
            args << QStringLiteral("--set") << s;
        ASSERT_EQ(RunContent(args), 0);
    }

    // The folder goes last, after the tables in it are closed.
    testsupport::TempDir dir;
    testsupport::ProgramState state;
    const TDayNumber today = DMYtoStDate(5, 3, 1998, 1910);
};

}  // namespace storagetest
