// Times the user table's lookups and saves as the program makes them, on
// tables of growing size in a temporary folder.
#include "platform/dbf/Table.h"
#include "platform/vcl/Application.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"
#include "tools/content/ContentBuilder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

std::string NameOf(int i)
{
    char text[40];
    std::snprintf(text, sizeof text, "Person%05d Q Tester", i);
    return text;
}

// A user table of Rows rows, each with whole blocks and blank long texts.
void Fill(const QString& folder, int rows)
{
    content::MakeUserTable(folder);
    dbf::Table t;
    t.Open(QDir(folder).filePath(QStringLiteral("kVoxUser.DBF")), true, false);
    t.SetDeferIndex(true);
    const std::string user(UserBlockSize, 'u'), party(PartyBlockSize, 'p');
    for (int i = 0; i < rows; ++i) {
        t.Append();
        t.SetString(0, NameOf(i));
        t.SetMemo(1, user);
        t.SetMemo(2, party);
        for (int m = 3; m <= 7; ++m)
            t.SetMemo(m, " ");
        t.Post();
    }
    t.Close();
}

template <class F>
double MeanMs(int repeats, F f)
{
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i)
        f(i);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / repeats;
}

void Measure(int rows)
{
    QTemporaryDir dir;
    Fill(dir.path(), rows);
    UserDataFolder = QFile::encodeName(dir.path()).toStdString() + "/";
    UserTableFound = true;
    StartingUp = false;
    MainRecord = new TMainRecord;
    CreateUserTable(nullptr, true, false);
    const auto opening = Clock::now();
    OpenUserTable();  // checks every index page and memo pointer
    const double open = std::chrono::duration<double, std::milli>(Clock::now() - opening).count();

    const double found = MeanMs(1000, [&](int i) { FindUser(NameOf((i * 7919) % rows)); });
    const double missing = MeanMs(1000, [&](int i) { FindUser("Nobody " + std::to_string(i)); });

    // A known user whose both blocks changed: two block writes.
    MainRecord->SetFirstName("Person" + NameOf(rows / 2).substr(6, 5));
    MainRecord->SetMiddleName("Q");
    MainRecord->SetLastName("Tester");
    const double save = MeanMs(200, [&](int i) {
        MainRecord->SetUserAddrCity("City " + std::to_string(i));
        MainRecord->SetNameOfParty2("Party " + std::to_string(i));
        MainRecord->SaveCurrentUser();
    });
    // A new full name: the row is added, and the index grows.
    const double add = MeanMs(20, [&](int i) {
        MainRecord->SetLastName("Newname" + std::to_string(i));
        MainRecord->SaveCurrentUser();
    });
    std::printf("%6d rows  open %.2f ms  FindUser found %.4f ms  missing %.4f ms  "
                "SaveCurrentUser both blocks %.3f ms  new row %.3f ms\n",
                rows, open, found, missing, save, add);
    FreeUserTable();
    DoneMainRec();
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::CreateApplication()->Initialize();
    for (int rows : {10, 1000, 10000})
        Measure(rows);
    vcl::DestroyApplication();
    return 0;
}
