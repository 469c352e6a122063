// Times the user table as the program uses it, on tables of 10, 1,000,
// 10,000 and 100,000 rows of real main-record blocks in a temporary
// folder: opening (with the peak memory it takes), FindUser of a name
// that is there and of one that is not, LoadCurrentUser, SaveCurrentUser
// of both blocks and adding a row, and what waiting for the disk
// (fdatasync) costs in a save and an add; and the size of the index after
// 10,000 rows added one at a time, beside the same rows built whole. Every
// result is checked; each figure is the median of many calls.
//   corvanta-bench-users [ROWS ...]
// (--open-peak FOLDER is the child that measures one open's memory.)
#include "content/builder/ContentBuilder.h"
#include "platform/dbf/Table.h"
#include "platform/vcl/Application.h"
#include "storage/DbAccess.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "corvanta-bench-users: %s\n", what.c_str());
    std::exit(1);
}

void Check(bool ok, const std::string& what)
{
    if (!ok)
        Fail("wrong result: " + what);
}

std::string FirstOf(int i)
{
    char text[24];
    std::snprintf(text, sizeof text, "Person%06d", i);
    return text;
}

std::string NameOf(int i)
{
    return FirstOf(i) + " Q Tester";
}

// The main record of user i, filled through its setters.
// Loads user i afresh, as a start-up's name and date of birth would.
void LoadUser(int i)
{
    MainRecord->UserLoaded = false;
    MainRecord->ClearUserBlock();
    MainRecord->SetFirstName(FirstOf(i));
    MainRecord->SetMiddleName("Q");
    MainRecord->SetLastName("Tester");
    MainRecord->LoadCurrentUser();
}

void Fill(TMainRecord& m, int i)
{
    m.ClearUserBlock();
    m.ClearPartyBlock();
    m.SetFirstName(FirstOf(i));
    m.SetMiddleName("Q");
    m.SetLastName("Tester");
    m.SetUserAddrStreet(std::to_string(100 + i % 900) + " Elm Street");
    m.SetUserAddrCity("Springfield");
    m.SetUserAddrState("IL");
    m.SetUserAddrStateLong("Illinois");
    m.SetUserAddrZip("62704");
    m.SetUserCounty("Sangamon");
    m.SetDateOfBirth(20000 + i % 9000);
    m.SetUserPhoneNumber("(217) 555-0100");
    m.SetNameOfParty2("Partner " + std::to_string(i));
    m.SetParty2AddrStreet("9 Oak Lane");
    m.SetParty2AddrCity("Chicago");
}

std::string Bytes(const void* block, int size)
{
    return std::string(static_cast<const char*>(block), size);
}

// A user table of Rows rows, each with the blocks of a real main record
// and blank long texts.
void MakeTable(const QString& folder, int rows)
{
    content::MakeUserTable(folder);
    dbf::Table t;
    t.Open(QDir(folder).filePath(QStringLiteral("kVoxUser.DBF")), true, false);
    t.SetDeferIndex(true);
    TMainRecord m;
    for (int i = 0; i < rows; ++i) {
        Fill(m, i);
        t.Append();
        t.SetString(0, m.GetUserFullName());
        t.SetMemo(1, Bytes(&m.UserBlock, UserBlockSize));
        t.SetMemo(2, Bytes(&m.PartyBlock, PartyBlockSize));
        for (int f = 3; f <= 7; ++f)
            t.SetMemo(f, " ");
        t.Post();
    }
    t.Close();
}

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The median of Repeats calls, each timed on its own.
double MedianMs(int repeats, const std::function<void(int)>& f)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        const auto start = Clock::now();
        f(i);
        times.push_back(Ms(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key));
    return -1;
}

// In a process of its own (a fresh heap): the peak resident memory, in
// KiB, that opening the user table in Folder adds.
int PrintOpenPeak(const std::string& folder)
{
    UserDataFolder = folder;
    UserTableFound = true;
    StartingUp = false;
    CreateUserTable(nullptr, true, false);
    const long before = StatusKb("VmRSS:");
    OpenUserTable();
    std::printf("%ld\n", StatusKb("VmHWM:") - before);
    FreeUserTable();
    return 0;
}

long OpenPeakKb()
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--open-peak"), QString::fromLocal8Bit(UserDataFolder.c_str())});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        Fail("the open in a process of its own failed");
    return p.readAllStandardOutput().trimmed().toLong();
}

long FileKb(const QString& path)
{
    return static_cast<long>(QFileInfo(path).size() / 1024);
}

void Measure(int rows)
{
    QTemporaryDir dir;
    UserTableFound = false;  // no work files while the table is made
    MakeTable(dir.path(), rows);
    UserDataFolder = QFile::encodeName(dir.path()).toStdString() + "/";
    UserTableFound = true;
    StartingUp = false;
    MainRecord = new TMainRecord;
    CreateUserTable(nullptr, true, false);
    const long memoKb = FileKb(QDir(dir.path()).filePath(QStringLiteral("kVoxUser.FPT")));
    const int opens = rows >= 100000 ? 9 : 21;
    const double open = MedianMs(opens, [&](int) {
        CloseUserTable();
        OpenUserTable();
    });
    Check(UserApollo->RecCount() == rows, "row count after the open");
    CloseUserTable();
    const long peak = OpenPeakKb();
    OpenUserTable();

    const double found = MedianMs(2000, [&](int i) {
        Check(FindUser(NameOf((i * 7919) % rows)), "a user that is there");
    });
    const double missing = MedianMs(2000, [&](int i) {
        Check(!FindUser("Nobody " + std::to_string(i)), "a user that is not there");
    });

    TMainRecord expect;
    const int who = rows / 2;
    Fill(expect, who);
    const double load = MedianMs(200, [&](int) {
        LoadUser(who);
        Check(!MainRecord->NewUser, "the user loaded is known");
    });
    Check(std::memcmp(&MainRecord->UserBlock, &expect.UserBlock, UserBlockSize) == 0 &&
              std::memcmp(&MainRecord->PartyBlock, &expect.PartyBlock, PartyBlockSize) == 0,
          "the blocks read back");

    // A known user whose both blocks changed: one post of both blocks.
    const dbf::SyncStats beforeSave = dbf::SyncsSoFar();
    const double save = MedianMs(200, [&](int i) {
        MainRecord->SetUserAddrCity("City " + std::to_string(i));
        MainRecord->SetNameOfParty2("Party " + std::to_string(i));
        MainRecord->SaveCurrentUser();
    });
    const dbf::SyncStats afterSave = dbf::SyncsSoFar();
    const TUserBlock saved = MainRecord->UserBlock;
    LoadUser(who);
    Check(std::memcmp(&MainRecord->UserBlock, &saved, UserBlockSize) == 0, "the saved row read back");
    Check(MainRecord->UserBlock.UserAddrCity.Str() == "City 199", "the last saved city");

    // A new full name each time: the row is added, and the index grows.
    const dbf::SyncStats beforeAdd = dbf::SyncsSoFar();
    const double add = MedianMs(50, [&](int i) {
        MainRecord->SetLastName("Newname" + std::to_string(i));
        MainRecord->SaveCurrentUser();
    });
    const dbf::SyncStats afterAdd = dbf::SyncsSoFar();
    Check(UserApollo->RecCount() == rows + 50, "row count after adding");
    Check(FindUser(FirstOf(who) + " Q Newname49"), "an added row is found");

    // What waiting for the disk costs per save (mean over the 200 saves).
    const double syncs = double(afterSave.Count - beforeSave.Count) / 200;
    const double syncMs = double(afterSave.Nanoseconds - beforeSave.Nanoseconds) / 1e6 / 200;
    const double addSyncMs = double(afterAdd.Nanoseconds - beforeAdd.Nanoseconds) / 1e6 / 50;
    std::printf("%7d %9.3f %9ld %9ld %9.4f %9.4f %9.3f %9.3f %9.3f %9.1f %9.3f %9.3f\n", rows, open, peak,
                memoKb, found, missing, load, save, add, syncs, syncMs, addSyncMs);
    std::fflush(stdout);
    FreeUserTable();
    DoneMainRec();
}

// Rows added one post at a time, in an order that spreads them over the
// index, beside the same rows built whole: the two indexes' sizes.
void MeasureIndexGrowth(int rows)
{
    QTemporaryDir single, whole;
    content::MakeUserTable(single.path());
    {
        dbf::Table t;
        t.Open(QDir(single.path()).filePath(QStringLiteral("kVoxUser.DBF")), true, false);
        TMainRecord m;
        for (int i = 0; i < rows; ++i) {
            Fill(m, int((std::int64_t(i) * 7919) % rows));
            t.Append();
            t.SetString(0, m.GetUserFullName());
            t.SetMemo(1, Bytes(&m.UserBlock, UserBlockSize));
            t.SetMemo(2, Bytes(&m.PartyBlock, PartyBlockSize));
            t.Post();
        }
    }
    MakeTable(whole.path(), rows);
    const long singleKb = FileKb(QDir(single.path()).filePath(QStringLiteral("kVoxUser.CDX")));
    const long wholeKb = FileKb(QDir(whole.path()).filePath(QStringLiteral("kVoxUser.CDX")));
    Check(singleKb <= 2 * wholeKb, "the index of single adds within twice a whole build");
    std::printf("index after %d rows added one at a time: %ld KiB; the same rows built whole: %ld KiB\n",
                rows, singleKb, wholeKb);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::CreateApplication()->Initialize();
    if (argc == 3 && std::strcmp(argv[1], "--open-peak") == 0) {
        const int rc = PrintOpenPeak(argv[2]);
        vcl::DestroyApplication();
        return rc;
    }
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {10, 1000, 10000, 100000};
    std::printf("medians, in ms; peak: resident memory the open adds, in KiB; memo: the memo file, in KiB\n");
    std::printf("syncs: fdatasync calls per save; sync, add sync: the mean time they take per save and\n"
                "per added row (part of the save's and the add's figures)\n");
    std::printf("%7s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s %9s\n", "rows", "open", "peak KiB", "memo KiB",
                "found", "missing", "load", "save", "add row", "syncs", "sync", "add sync");
    for (int rows : sizes)
        Measure(rows);
    UserTableFound = false;  // no work files for the main records below
    MeasureIndexGrowth(10000);
    vcl::DestroyApplication();
    return 0;
}
