#pragma once
// A table's rows as the engine, Debian's python3-dbf and perl's XBase read
// them: the first field (the user table's full name), then every memo in
// hexadecimal.
#include "TablesFixture.h"

#include "platform/dbf/Table.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace storagetest {

using Rows = std::map<std::string, std::vector<std::string>>;  // name: memos in hex

inline QString UserTablePath(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("kVoxUser.DBF"));
}

// The rows as the engine reads them, read-only, without touching the files.
inline Rows EngineTableRows(const QString& dbfPath)
{
    dbf::Table t;
    t.Open(dbfPath, false, true);
    Rows rows;
    t.SetOrder(0);
    for (std::uint32_t r = 1; r <= t.RecCount(); ++r) {
        t.SetOrder(-1);
        t.Go(r);
        const std::string name = t.GetString(0);
        std::vector<std::string> memos;
        for (int f = 1; f < t.FieldCount(); ++f)
            memos.push_back(Hex(t.GetMemo(f)));
        t.SetOrder(0);
        EXPECT_TRUE(t.Seek(name)) << name;  // every row found through the index
        rows[name] = memos;
    }
    return rows;
}

// Runs an outside reader; its lines "name|memo|memo...", read as rows.
inline Rows ReaderRows(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    Rows rows;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (line.isEmpty())
            continue;
        const QList<QByteArray> cols = line.split('|');
        std::vector<std::string> memos;
        for (qsizetype i = 1; i < cols.size(); ++i)
            memos.push_back(cols[i].toStdString());
        rows[cols[0].toStdString()] = memos;
    }
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return rows;
}

// The same through python3-dbf, which reads the table and memo files alone.
inline Rows PythonTableRows(const QString& dbfPath)
{
    return ReaderRows(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import dbf, sys\n"
                                      "t = dbf.Table(sys.argv[1]); t.open()\n"
                                      "for r in t:\n"
                                      "  print('|'.join([r[t.field_names[0]].rstrip()] +"
                                      " [r[f].encode('cp1252').hex() for f in t.field_names[1:]]))\n"),
                       dbfPath});
}

// The same through perl's XBase.
inline Rows PerlTableRows(const QString& dbfPath)
{
    return ReaderRows(QStringLiteral("perl"),
                      {QStringLiteral("-e"),
                       QStringLiteral("use XBase; my $t = XBase->new($ARGV[0]) or die XBase->errstr;\n"
                                      "for my $i (0 .. $t->last_record) {\n"
                                      "  my (undef, $name, @memos) = $t->get_record($i);\n"
                                      "  $name =~ s/ +$//;\n"
                                      "  print join('|', $name, map { unpack('H*', $_ // '') } @memos), \"\\n\";\n"
                                      "}\n"),
                       dbfPath});
}

// The user table's rows in a user-data folder, by each reader.
inline Rows EngineRows(const QString& folder)
{
    return EngineTableRows(UserTablePath(folder));
}

inline Rows PythonRows(const QString& folder)
{
    return PythonTableRows(UserTablePath(folder));
}

inline Rows PerlRows(const QString& folder)
{
    return PerlTableRows(UserTablePath(folder));
}

// Perl's XBase walking the index tag USERFULLNAME from its first key to its
// last: "keys misordered", as it counts them.
inline std::string PerlIndexWalk(const QString& folder)
{
    QProcess p;
    p.start(QStringLiteral("perl"),
            {QStringLiteral("-e"),
             QStringLiteral("use XBase; my $t = XBase->new($ARGV[0]) or die;\n"
                            "my $c = $t->prepare_select_with_index([$ARGV[1], 'USERFULLNAME', 'char'],"
                            " 'C_FULLNAME') or die $t->errstr;\n"
                            "my ($n, $prev, $bad) = (0, '', 0);\n"
                            "while (my @r = $c->fetch) { $n++; $bad++ if uc($r[0]) lt $prev; $prev = uc($r[0]); }\n"
                            "print \"$n $bad\\n\";\n"),
             UserTablePath(folder), QDir(folder).filePath(QStringLiteral("kVoxUser.CDX"))});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
}

}  // namespace storagetest
