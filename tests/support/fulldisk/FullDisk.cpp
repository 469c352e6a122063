/*
 * Sets up disks with no room left for a save and judges what the save leaves behind. A FullDisk
 * object arms the shim inside the test process, RunOnFullDisk preloads it into a child process and
 * learns the outcome from a log file, and RunOnSmallTmpfs fills a real file system without the
 * shim. The two Expect functions turn the results of such runs into SaveOnFullDisk values and hand
 * them to KeptOrWholeNew for the verdict. The shim's settings are one set per process, so arming
 * again replaces the former settings and clears the counters.
 */
#include "FullDisk.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace testsupport {

std::string FullDiskCase::Name() const
{
    // At takes precedence over FreeBytes: {3, -1} gives "write point 3", {0, 4096} gives "4096
    // bytes free" and {0, -1} gives "room enough".
    if (At > 0)
        return "write point " + std::to_string(At);
    return FreeBytes < 0 ? std::string("room enough") : std::to_string(FreeBytes) + " bytes free";
}

std::vector<FullDiskCase> FullDiskCases(long points, const std::vector<long long>& freeRooms)
{
    std::vector<FullDiskCase> cases;
    // Points count from 1, because 0 tells the shim that no point is to fail. With 2 points and
    // the rooms 0 and 4096 the cases are {1, -1}, {2, -1}, {0, 0}, {0, 4096}.
    for (long at = 1; at <= points; ++at)
        cases.push_back({at, -1});
    for (const long long room : freeRooms)
        cases.push_back({0, room});
    return cases;
}

// Two of these alive at once do not add up: the later one replaces the earlier one's settings, and
// the first to be destroyed disarms both. The temporary strings passed here may go at once, as the
// shim copies them.
FullDisk::FullDisk(const std::string& match, const FullDiskCase& c)
{
    // CORVANTA_FULL_LOG, when set, shows a test's write points too.
    corvanta_full_disk_arm(match.c_str(), c.At, c.FreeBytes, qgetenv("CORVANTA_FULL_LOG").constData());
}

FullDisk::~FullDisk()
{
    corvanta_full_disk_disarm();
}

long FullDisk::Points() const
{
    // The count starts at the latest arming, so read it before anything arms the shim again.
    return corvanta_full_disk_points();
}

bool FullDisk::Failed() const
{
    return corvanta_full_disk_failed() > 0;
}

std::vector<std::string> WritePointsOf(const std::string& match, const std::function<void()>& run)
{
    // The shim keeps just a count of the points, so their operations have to come from its log,
    // which gets its own temporary folder.
    QTemporaryDir logDir;
    const QByteArray log = QFile::encodeName(logDir.filePath(QStringLiteral("points.log")));
    corvanta_full_disk_arm(match.c_str(), 0, -1, log.constData());
    // Disarms even when run() throws, so that later tests do not write to a full disk. Being
    // declared after logDir, it is destroyed before that folder is removed.
    struct Disarm {
        ~Disarm() { corvanta_full_disk_disarm(); }
    } disarm;
    run();
    // One line a point: its number, the operation, the file.
    std::vector<std::string> points;
    // A line such as "1 write save.dat" yields "write". The newline at the end of the log leaves
    // an empty last piece, which has a single word and is passed over.
    for (const QByteArray& line : QByteArray::fromStdString(TempDir::read(QFile::decodeName(log))).split('\n'))
        if (const QList<QByteArray> words = line.split(' '); words.size() >= 2)
            points.push_back(words[1].toStdString());
    return points;
}

ProgramOnFullDisk RunOnFullDisk(const QString& program, const QStringList& args, const std::string& match,
                                const FullDiskCase& c)
{
    // The counters live in the child process, out of reach of corvanta_full_disk_points(), so the
    // log is what carries them back. The shim reads the variables set below when it is loaded;
    // with an empty match it stays unarmed and logs nothing.
    QTemporaryDir logDir;
    const QString log = logDir.filePath(QStringLiteral("points.log"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CORVANTA_FULL_DISK_SHIM));
    env.insert(QStringLiteral("CORVANTA_FULL_MATCH"), QString::fromStdString(match));
    env.insert(QStringLiteral("CORVANTA_FULL_AT"), QString::number(c.At));
    env.insert(QStringLiteral("CORVANTA_FULL_FREE"), QString::number(c.FreeBytes));
    env.insert(QStringLiteral("CORVANTA_FULL_LOG"), log);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    ProgramOnFullDisk run;
    // A program that fails to start, crashes or runs past 120 seconds keeps the ExitCode of -1.
    // Its output so far is still collected.
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
        run.ExitCode = p.exitCode();
    run.Out = p.readAllStandardOutput();
    run.Err = p.readAllStandardError();
    // One line a point: its number, the operation, the file, "failed".
    QFile f(log);
    // The shim creates the log at the first write point, so a program that came to none leaves no
    // file and Points stays 0.
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            ++run.Points;
            run.Failed = run.Failed || line.endsWith(" failed");
        }
    }
    return run;
}

// The script fills the tmpfs with .filler until dd runs out of room, then shortens that file by
// freeBytes. As tmpfs hands out whole pages, 4096 gives back one page where pages are 4 KiB. A
// mount that fails ends the script before it creates "mounted", which is how the caller tells it
// from a program that failed.
ProgramOnTmpfs RunOnSmallTmpfs(const QString& program, const QStringList& args, const QString& mount,
                               const QString& name, const std::string& oldBytes, long long freeBytes)
{
    // Everything happens inside the namespace; the results are copied out
    // before it (and the mount) goes.
    static const char* script =
        "mnt=$1 res=$2 free=$3 name=$4; shift 4\n"
        "mount -t tmpfs -o size=256k tmpfs \"$mnt\" || exit 0\n"
        "touch \"$res/mounted\"\n"
        "cp \"$res/old\" \"$mnt/$name\"\n"
        "dd if=/dev/zero of=\"$mnt/.filler\" bs=4096 2>/dev/null\n"
        "[ \"$free\" -gt 0 ] && truncate -s -\"$free\" \"$mnt/.filler\"\n"
        "\"$@\" 2> \"$res/err\" >/dev/null; echo $? > \"$res/rc\"\n"
        "cp \"$mnt/$name\" \"$res/after\"\n"
        "ls -A \"$mnt\" > \"$res/folder\"\n";
    QTemporaryDir res;
    ProgramOnTmpfs run;
    QFile old(res.filePath(QStringLiteral("old")));
    if (!old.open(QIODevice::WriteOnly) || old.write(QByteArray::fromStdString(oldBytes)) < 0)
        return run;
    // Closing flushes the buffered bytes, which the shell's cp would otherwise miss.
    old.close();
    QStringList programArgs;
    // Each argument is taken by value because replace() changes it in place: with the mount
    // /tmp/m, "@MNT@/a.dat" becomes "/tmp/m/a.dat".
    for (QString a : args)
        programArgs << a.replace(QStringLiteral("@MNT@"), mount);
    QProcess p;
    // Private propagation keeps the mount from showing up outside the new namespace. The "sh"
    // after the script becomes $0, so mount, result folder, free bytes and name arrive as $1 to
    // $4, and "shift 4" leaves the program with its arguments in "$@".
    const QStringList unshare{QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private")};
    const QStringList shell{QStringLiteral("sh"), QStringLiteral("-c"), QString::fromLatin1(script),
                            QStringLiteral("sh")};
    p.start(QStringLiteral("unshare"),
            unshare + shell + QStringList{mount, res.path(), QString::number(freeBytes), name, program} + programArgs);
    if (!p.waitForFinished(120000) || !QFile::exists(res.filePath(QStringLiteral("mounted"))))
        return run;
    // A result that was not copied out reads as empty, for instance "after" when the program
    // removed the file.
    auto read = [&](const char* file) {
        QFile f(res.filePath(QString::fromLatin1(file)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    run.Ran = true;
    // This is the shell's view of the exit: a program killed by signal 9 shows as 137, not as -1.
    run.ExitCode = read("rc").trimmed().toInt();
    run.Err = read("err").toStdString();
    run.Bytes = read("after").toStdString();
    for (const QByteArray& entry : read("folder").split('\n'))
        if (!entry.isEmpty() && entry != ".filler")
            run.Folder << QString::fromLocal8Bit(entry);
    // ls sorts by the locale, while KeptOrWholeNew compares the lists element by element, so the
    // order has to be settled here.
    run.Folder.sort();
    return run;
}

::testing::AssertionResult KeptOrWholeNew(const SaveOnFullDisk& save, const std::string& oldBytes,
                                          const std::string& newBytes, const std::string& errorText,
                                          const QStringList& folderBefore)
{
    auto fail = [] { return ::testing::AssertionFailure(); };
    const QString comma = QStringLiteral(", ");
    // Checked before the outcome of the save, since a stray or missing file is wrong in either
    // case. Both lists must be sorted alike.
    if (save.Folder != folderBefore)
        return fail() << "the folder holds " << save.Folder.join(comma).toStdString() << " where it held "
                      << folderBefore.join(comma).toStdString();
    if (!save.Failed) {
        if (!save.Error.empty())
            return fail() << "nothing failed, yet the save reported: " << save.Error;
        if (save.Bytes != newBytes)
            return fail() << "nothing failed, yet the file holds " << save.Bytes.size() << " bytes, not the new "
                          << newBytes.size();
        return ::testing::AssertionSuccess();
    }
    if (save.Error.empty())
        return fail() << "the disk failed the save, which reported success; the file holds " << save.Bytes.size()
                      << " bytes (old " << oldBytes.size() << ", new " << newBytes.size() << ")";
    if (save.Error.find(errorText) == std::string::npos)
        return fail() << "the save reported \"" << save.Error << "\", not \"" << errorText << "\"";
    // The contents are compared in full but the message gives sizes, so two equal sizes in it mean
    // that the bytes differ.
    if (save.Bytes != oldBytes)
        return fail() << "the save failed, yet the file holds " << save.Bytes.size() << " bytes, not the old "
                      << oldBytes.size();
    return ::testing::AssertionSuccess();
}

std::string ExpectToolKeepsOrSavesWhole(const QString& program, const QStringList& args, const QString& file,
                                        const std::string& oldBytes, const std::string& errorText,
                                        const QByteArray& saved)
{
    const QFileInfo info(file);
    const std::string match = info.fileName().toStdString();
    // Needed before each run, because a run that succeeds leaves the new contents in the file.
    auto putOld = [&] {
        QFile f(file);
        const bool put = f.open(QIODevice::WriteOnly | QIODevice::Truncate)
                         && f.write(QByteArray::fromStdString(oldBytes)) >= 0;
        EXPECT_TRUE(put);
    };
    putOld();
    // The empty case fails nothing: this run counts the write points and yields the contents that
    // later successes are measured against.
    const ProgramOnFullDisk clean = RunOnFullDisk(program, args, match, {});
    EXPECT_EQ(clean.ExitCode, 0) << clean.Err.toStdString();
    EXPECT_GE(clean.Points, 3) << "a write, the sync and the rename at least";
    const std::string whole = TempDir::read(file);
    // With 5 points counted this makes 7 runs: one for each point, then one with no room and one
    // with 4096 bytes.
    for (const FullDiskCase& c : FullDiskCases(clean.Points, {0, 4096})) {
        putOld();
        const ProgramOnFullDisk run = RunOnFullDisk(program, args, match, c);
        // The exit code decides whether an error was reported, so warnings from a successful run
        // do not count. A failing exit with nothing on the error stream is judged as a reported
        // success.
        const SaveOnFullDisk save{run.Failed, run.ExitCode == 0 ? std::string() : run.Err.toStdString(),
                                  TempDir::read(file), FilesIn(info.path())};
        EXPECT_TRUE(KeptOrWholeNew(save, oldBytes, whole, errorText, {info.fileName()})) << c.Name();
        EXPECT_TRUE(!run.Failed || save.Error.find("No space left on device") != std::string::npos) << save.Error;
        if (!saved.isEmpty()) {
            EXPECT_EQ(run.Out.contains(saved), run.ExitCode == 0) << c.Name() << ": " << run.Out.toStdString();
        }
    }
    return whole;
}

bool ExpectToolKeepsOrSavesWholeOnTmpfs(const QString& program, const QStringList& args, const QString& mount,
                                        const QString& name, const std::string& oldBytes, const std::string& whole,
                                        const std::string& errorText)
{
    QDir().mkpath(mount);
    for (const long long room : {0LL, 4096LL}) {
        const ProgramOnTmpfs run = RunOnSmallTmpfs(program, args, mount, name, oldBytes, room);
        // No test failure is recorded here, which leaves the caller free to skip where mounting is
        // not possible.
        if (!run.Ran)
            return false;
        // No shim reports on this disk, so Failed is set for both rooms: the tool has to fail with
        // 4096 bytes free too, and the contents must be large enough for that.
        const SaveOnFullDisk save{true, run.ExitCode == 0 ? std::string() : run.Err, run.Bytes, run.Folder};
        EXPECT_TRUE(KeptOrWholeNew(save, oldBytes, whole, errorText, {name})) << room << " bytes free";
    }
    return true;
}

QStringList FilesIn(const QString& folder)
{
    // Hidden files are included so that a leftover temporary file with a leading dot is noticed;
    // subfolders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace testsupport
