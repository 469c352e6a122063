// Tables written by the engine, read back by Debian's own dBASE readers.
#include "DbfFixtures.h"
#include "support/TempDir.h"

#include "platform/dbf/Table.h"

#include <QProcess>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

std::string RunReader(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return "timeout";
    return p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
}

std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Three rows, the second with a binary memo of every byte value.
QString MakeTable(const TempDir& dir, std::string& binary)
{
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    dbftest::MakePeople(path, {"Zed", "Anna", "Mike"});
    for (int i = 0; i < 256; ++i)
        binary += static_cast<char>(i);
    dbf::Table t;
    t.Open(path, true, false);
    t.Go(2);
    t.Edit();
    t.SetMemo(2, binary);
    t.Post();
    return path;
}

}  // namespace

TEST(DbfOutsideReaders, PythonDbfReadsTheSameRowsFieldsAndMemos)
{
    TempDir dir;
    std::string binary;
    const QString path = MakeTable(dir, binary);
    const QString script = QStringLiteral(
        "import dbf, sys\n"
        "t = dbf.Table(sys.argv[1]); t.open()\n"
        "print(t.field_names)\n"
        "for r in t: print(repr(r.c_name.rstrip()), repr(r.m_data))\n");
    const std::string out = RunReader(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, path});
    EXPECT_EQ(out,
              "['c_name', 'm_data', 'm_note']\n"
              "'Zed' 'data:Zed'\n"
              "'Anna' 'data:Anna'\n"
              "'Mike' 'data:Mike'\n");
}

TEST(DbfOutsideReaders, PerlXBaseReadsMemoBytesAndWalksTheIndex)
{
    TempDir dir;
    std::string binary;
    const QString path = MakeTable(dir, binary);
    const QString script = QStringLiteral(
        "use XBase; my $t = XBase->new($ARGV[0]) or die XBase->errstr;\n"
        "for my $i (0 .. $t->last_record) { my @r = $t->get_record($i);\n"
        "  print join('|', $r[1], unpack('H*', $r[3] // '')), \"\\n\"; }\n"
        "my $c = $t->prepare_select_with_index([$ARGV[1], 'NAMES', 'char'], 'C_NAME') or die $t->errstr;\n"
        "while (my @r = $c->fetch) { print \"$r[0];\"; } print \"\\n\";\n"
        "$c->find_eq('MIKE'); my @r = $c->fetch; print \"$r[0]\\n\";\n");
    const std::string out = RunReader(QStringLiteral("perl"),
                                {QStringLiteral("-e"), script, path, dir.file(QStringLiteral("PEOPLE.CDX"))});
    EXPECT_EQ(out, "Zed|\nAnna|" + Hex(binary) + "\nMike|\nAnna;Mike;Zed;\nMike\n");
}

TEST(DbfOutsideReaders, PerlXBaseWalksAManyLevelIndexInOrder)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i)
        names.push_back("N" + std::to_string(100000 + (i * 7919) % 2000));
    dbftest::MakePeople(path, names, true);
    const QString script = QStringLiteral(
        "use XBase; my $t = XBase->new($ARGV[0]) or die;\n"
        "my $c = $t->prepare_select_with_index([$ARGV[1], 'NAMES', 'char'], 'C_NAME') or die $t->errstr;\n"
        "my ($n, $prev, $bad) = (0, '', 0);\n"
        "while (my @r = $c->fetch) { $n++; $bad++ if $r[0] le $prev; $prev = $r[0]; }\n"
        "$c->find_eq('N101234'); my @r = $c->fetch; print \"$n $bad $r[0]\\n\";\n");
    const std::string out = RunReader(QStringLiteral("perl"),
                                {QStringLiteral("-e"), script, path, dir.file(QStringLiteral("PEOPLE.CDX"))});
    EXPECT_EQ(out, "2000 0 N101234\n");
}
