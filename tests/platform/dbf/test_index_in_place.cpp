// Posts change the compound index in place: only the pages on the key's
// path are written, full pages split, and the result is the index that a
// fresh build would hold the same keys in, sound for the next open and for
// perl's XBase. A write cut short is rebuilt at the next open.
#include "DbfFixtures.h"
#include "support/TempDir.h"

#include "platform/dbf/CompoundIndex.h"
#include "platform/dbf/Table.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <random>

using dbf::Table;
using testsupport::TempDir;

namespace {

constexpr int Page = dbf::CompoundIndex::PageSize;

// Six digits for any i below 900000, so the order of the text is the order of the numbers:
// Name(10) is N100010 and comes before Name(11).
std::string Name(int i)
{
    return "N" + std::to_string(100000 + i);
}

// The shorter image is filled up with zeros, so a page added at the end counts as changed unless
// it is all zeros. Going from three pages to four with one old page altered gives 2.
int ChangedPages(std::string before, std::string after)
{
    const std::size_t size = std::max(before.size(), after.size());
    before.resize(size, '\0');
    after.resize(size, '\0');
    int n = 0;
    for (std::size_t at = 0; at < size; at += Page)
        n += before.compare(at, Page, after, at, Page) != 0 ? 1 : 0;
    return n;
}

// Changes ASCII letters only, whatever the locale, to give the form in which the index holds its
// keys.
std::string Upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Opening writable rewrites an index only when it is damaged-by-a-cut or
// older than the rows; an unchanged file shows it was sound and current.
void ExpectCurrent(const QString& path, const QString& cdx, const std::map<std::string, std::string>& rows)
{
    // The bytes are taken before a writable open and compared after Close, so a rebuild by that
    // open shows as a difference even when all the seeks succeed.
    const std::string before = TempDir::read(cdx);
    Table t;
    t.Open(path, true, false);
    t.SetOrder(0);
    for (const auto& [name, data] : rows) {
        ASSERT_TRUE(t.Seek(name)) << name;
        ASSERT_EQ(t.GetMemo(1), data) << name;
    }
    EXPECT_FALSE(t.Seek("N0"));
    // The map sorts its upper-cased names by bytes, as the index does, so both must begin with the
    // same name.
    t.First();
    EXPECT_EQ(Upper(t.GetString(0)), rows.begin()->first);
    t.Close();
    EXPECT_EQ(TempDir::read(cdx), before) << "the index was rebuilt at the open";
}

// Returns the number of rows walked and the number that came before their predecessor, so "1900 0"
// means 1900 rows in order. Error output is appended, which makes a failing script fail the
// comparison and show its message.
std::string PerlWalk(const QString& path, const QString& cdx)
{
    const QString script = QStringLiteral(
        "use XBase; my $t = XBase->new($ARGV[0]) or die;\n"
        "my $c = $t->prepare_select_with_index([$ARGV[1], 'NAMES', 'char'], 'C_NAME') or die $t->errstr;\n"
        "my ($n, $prev, $bad) = (0, '', 0);\n"
        "while (my @r = $c->fetch) { $n++; $bad++ if $r[0] lt $prev; $prev = $r[0]; }\n"
        "print \"$n $bad\\n\";\n");
    QProcess p;
    p.start(QStringLiteral("perl"), {QStringLiteral("-e"), script, path, cdx});
    p.waitForFinished(60000);
    return p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
}

// Loads names with even numbers only, which leaves an odd number free between any two neighbours.
// The map holds what the table should contain, and a test that changes a row must change the map
// as well, or ExpectCurrent fails.
struct People {
    TempDir dir;
    QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    QString cdx = dir.file(QStringLiteral("PEOPLE.CDX"));
    std::map<std::string, std::string> rows;  // upper-cased name: its data memo

    explicit People(int bulk)
    {
        std::vector<std::string> names;
        for (int i = 0; i < bulk; ++i) {
            names.push_back(Name(2 * i));
            rows[Name(2 * i)] = "data:" + Name(2 * i);
        }
        dbftest::MakePeople(path, names, true);
    }
};

}  // namespace

TEST(DbfIndexInPlace, AddedAndRenamedRowsSplitPagesAndKeepTheIndexCurrent)
{
    People p(1500);  // a bulk load packs every leaf full
    // The fixed seed makes every run add and rename the same rows.
    std::mt19937 random(5);
    {
        Table t;
        t.Open(p.path, true, false);
        t.SetOrder(0);
        for (int n = 0; n < 400; ++n) {
            // Odd numbers fall between the loaded keys, so full leaves split.
            const std::string name = Name(2 * static_cast<int>(random() % 1600) + 1);
            t.Append();
            t.SetString(0, name);
            t.SetMemo(1, "data:" + name);
            t.Post();
            p.rows[name] = "data:" + name;  // a repeated name: the first row is found
            if (n % 4 == 0) {
                // A row renamed: its key leaves one leaf for another.
                const std::string old = Name(2 * static_cast<int>(random() % 1500));
                const std::string renamed = "R" + old.substr(1);
                // Skips a name that an earlier round has already renamed, since the seek for it
                // would fail.
                if (p.rows.count(old) == 0 || p.rows[old] != "data:" + old)
                    continue;
                ASSERT_TRUE(t.Seek(old));
                t.Edit();
                t.SetString(0, renamed);
                t.Post();
                // Only C_NAME was set, so the row keeps its memo: R100010 still reads
                // "data:N100010".
                p.rows[renamed] = p.rows[old];
                p.rows.erase(old);
            }
        }
    }
    ExpectCurrent(p.path, p.cdx, p.rows);
    // 1500 loaded and 400 appended rows. Repeated names count here, although the map holds them
    // once, and renaming adds no row.
    EXPECT_EQ(PerlWalk(p.path, p.cdx), "1900 0\n");
}

TEST(DbfIndexInPlace, APostWritesOnlyThePagesOnItsKeysPath)
{
    People p(3000);
    struct Case {
        const char* what;
        std::string name;
        int atMost;  // pages: a leaf, its parents, and what a split adds
    } const cases[] = {
        {"a key inside a leaf", Name(1001), 8},
        {"a key past the last", "ZZZ", 8},
        {"a key before the first", "A", 8},
    };
    // The cases share one table, so each starts from the index that the one before it left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = TempDir::read(p.cdx);
        {
            Table t;
            t.Open(p.path, true, false);
            t.Append();
            t.SetString(0, c.name);
            t.SetMemo(1, "data:" + c.name);
            t.Post();
        }
        const std::string after = TempDir::read(p.cdx);
        EXPECT_LE(ChangedPages(before, after), c.atMost);
        EXPECT_LE(after.size(), before.size() + 3 * Page);
        // The mark must be cleared once the post is done; left set, it would cause a rebuild at
        // the next open.
        EXPECT_EQ(after[dbf::CompoundIndex::ChangingMarkAt], '\0');
        p.rows[c.name] = "data:" + c.name;
        ExpectCurrent(p.path, p.cdx, p.rows);
    }
    // Renaming the only row takes its leaf's last key: the index is built
    // afresh and stays right.
    People one(1);
    {
        Table t;
        t.Open(one.path, true, false);
        t.SetOrder(0);
        ASSERT_TRUE(t.Seek(Name(0)));
        t.Edit();
        t.SetString(0, "Solo");
        t.Post();
    }
    // The key is upper-cased, while the memo keeps the text from before the rename.
    ExpectCurrent(one.path, one.cdx, {{"SOLO", "data:" + Name(0)}});
}

TEST(DbfIndexInPlace, AnIndexLeftMarkedOrOlderThanTheRowsIsRebuiltAtTheOpen)
{
    People p(600);
    // This image and the later one hold 600 keys each, so counting keys cannot tell them apart;
    // only the renamed key does.
    const std::string old = TempDir::read(p.cdx);
    {
        Table t;
        t.Open(p.path, true, false);
        t.SetOrder(0);
        ASSERT_TRUE(t.Seek(Name(10)));
        t.Edit();
        t.SetString(0, "Moved");
        t.Post();
    }
    p.rows["MOVED"] = p.rows[Name(10)];
    p.rows.erase(Name(10));
    const std::string current = TempDir::read(p.cdx);
    auto write = [&](const std::string& bytes) {
        QFile f(p.cdx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    };
    // The mark is set and the last page is zeroed, like a write in place that never got that far.
    // In the damage tests a zeroed page without the mark makes the open fail; with it, the index
    // is rebuilt.
    std::string torn = current;
    torn[dbf::CompoundIndex::ChangingMarkAt] = 1;
    torn.replace(torn.size() - Page, Page, std::string(Page, '\0'));
    struct Case {
        const char* what;
        std::string cdx;
    } const cases[] = {
        {"a write in place cut short", torn},
        {"the index from before the rename: as many keys, other ones", old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.cdx);
        {
            // This open has to come before the writable one, which replaces the bytes that the
            // comparison below expects to find untouched.
            Table t;  // read-only: rebuilt in memory, the file left alone
            ASSERT_NO_THROW(t.Open(p.path, false, true));
            t.SetOrder(0);
            EXPECT_TRUE(t.Seek("moved"));
            EXPECT_FALSE(t.Seek(Name(10)));
        }
        EXPECT_EQ(TempDir::read(p.cdx), c.cdx);
        {
            Table t;
            ASSERT_NO_THROW(t.Open(p.path, true, false));
        }
        // The writable open above has done the rebuild, so this further open must find nothing
        // left to rewrite.
        ExpectCurrent(p.path, p.cdx, p.rows);
    }
}

TEST(DbfIndexInPlace, RowsAddedOneByOneKeepTheIndexWithinTwiceAWholeBuild)
{
    constexpr int Rows = 1200;
    std::vector<int> ascending(Rows);
    for (int i = 0; i < Rows; ++i)
        ascending[i] = i;
    std::vector<int> descending(ascending.rbegin(), ascending.rend());
    std::vector<int> shuffled = ascending;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(11));
    struct Case {
        const char* what;
        // A reference, so the three vectors have to outlive the cases.
        const std::vector<int>& order;
    } const cases[] = {
        {"names in ascending order", ascending},
        {"names in descending order", descending},
        {"names in no order", shuffled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> names;
        for (int i : c.order)
            names.push_back("Someone " + std::to_string(1000 + i));
        // The same names go one by one into the first table and in one bulk load into the second,
        // which serves only as the measure of size.
        People single(0), whole(0);
        dbftest::MakePeople(whole.path, names, true);
        {
            Table t;
            t.Open(single.path, true, false);
            for (const std::string& n : names) {
                t.Append();
                t.SetString(0, n);
                t.SetMemo(1, "data:" + n);
                t.Post();
                single.rows[Upper(n)] = "data:" + n;
            }
        }
        const std::size_t built = TempDir::read(whole.cdx).size();
        // Splitting a full leaf into halves leaves room in both, so an index grown by posts may be
        // larger than a packed one, though no more than twice as large in any of the three orders.
        EXPECT_LE(TempDir::read(single.cdx).size(), 2 * built) << "a whole build: " << built << " bytes";
        ExpectCurrent(single.path, single.cdx, single.rows);
        EXPECT_EQ(PerlWalk(single.path, single.cdx), std::to_string(Rows) + " 0\n");
    }
}

TEST(DbfIndexInPlace, AnIndexKeyInSmallLettersIsRebuiltAtTheOpen)
{
    // A seek never matches it, yet the keys stay in order and the count is right.
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF")), cdx = dir.file(QStringLiteral("PEOPLE.CDX"));
    dbftest::MakePeople(path, {"Anna Lee", "Bert Lee", "Cleo Lee"});
    std::string image = TempDir::read(cdx);
    // The three keys differ in their first letter, so this one is stored with no part shared with
    // its neighbour and can be found as plain text.
    const std::size_t at = image.find("BERT LEE");
    ASSERT_NE(at, std::string::npos);
    // Turns BERT LEE into BERT lEE. It still sorts between ANNA and CLEO, so neither order nor
    // count gives it away; the key has to be compared with its row.
    image[at + 5] = 'l';
    {
        QFile f(cdx);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(image.data(), static_cast<qint64>(image.size()));
    }
    // Read-only comes first, because its rebuild stays in memory and leaves the altered key in the
    // file for the writable open to mend.
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        Table t;
        ASSERT_NO_THROW(t.Open(path, !readOnly, readOnly));
        t.SetOrder(0);
        ASSERT_TRUE(t.Seek("bert lee"));
        EXPECT_EQ(t.GetMemo(1), "data:Bert Lee");
    }
    ExpectCurrent(path, cdx, {{"ANNA LEE", "data:Anna Lee"}, {"BERT LEE", "data:Bert Lee"}, {"CLEO LEE", "data:Cleo Lee"}});
}
