// Damaged and half-written files: every open either fails with the
// engine's error or gives a table that reads right; nothing crashes.
#include "DbfFixtures.h"
#include "support/TempDir.h"

#include "platform/base/Exceptions.h"
#include "platform/dbf/CdxPages.h"
#include "platform/dbf/RawFile.h"
#include "platform/dbf/Table.h"

#include <QFile>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

using dbf::Table;
using testsupport::TempDir;

using dbftest::BE32;
using dbftest::LE32;
using dbftest::Patch;

namespace {

std::vector<std::string> Names(int n)
{
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i)
        v.push_back("Person " + std::to_string(i));
    return v;
}

void Cut(const QString& path, qint64 size)
{
    QFile::resize(path, size);
}

// The first tag's root page: its header follows the directory's pages.
qint64 RootOf(const QString& cdx)
{
    const std::string image = testsupport::TempDir::read(cdx);
    return static_cast<unsigned char>(image[1536]) | static_cast<unsigned char>(image[1537]) << 8;
}

qint64 SizeOf(const QString& path)
{
    return QFile(path).size();
}

// Opens, and when that works, checks that every row is still found.
void OpensSoundOrFails(const QString& path, int rows)
{
    Table t;
    try {
        t.Open(path, true, false);
    } catch (const EDatabaseError&) {
        return;
    }
    t.SetOrder(0);
    for (int i = 0; i < rows; ++i) {
        ASSERT_TRUE(t.Seek("person " + std::to_string(i))) << i;
        ASSERT_EQ(t.GetMemo(1), "data:Person " + std::to_string(i));
    }
}

struct Fixture {
    TempDir dir;
    QString dbfPath = dir.file(QStringLiteral("PEOPLE.DBF"));
    QString fpt = dir.file(QStringLiteral("PEOPLE.FPT"));
    QString cdx = dir.file(QStringLiteral("PEOPLE.CDX"));
    Fixture() { dbftest::MakePeople(dbfPath, Names(200), true); }
};

}  // namespace

TEST(DbfDamage, DamagedFilesFailToOpenWithTheEngineError)
{
    // Record length: 1 + 20 + 10 + 10; the header: 32 + 3 * 32 + 1.
    const qint64 header = 129, record = 41;
    struct Case {
        const char* what;
        std::function<void(Fixture&)> damage;
    };
    const Case cases[] = {
        {"table cut inside its header", [](Fixture& f) { Cut(f.dbfPath, 10); }},
        {"table cut inside its rows", [&](Fixture& f) { Cut(f.dbfPath, header + 50 * record); }},
        {"unknown version byte", [](Fixture& f) { Patch(f.dbfPath, 0, "\x77"); }},
        {"header length past the end", [](Fixture& f) { Patch(f.dbfPath, 8, std::string("\xff\xff", 2)); }},
        {"field list without its end mark", [](Fixture& f) { Patch(f.dbfPath, 128, "X"); }},
        {"memo pointer that is not a number", [&](Fixture& f) { Patch(f.dbfPath, header + 21, "abc"); }},
        {"memo pointer past the memo file", [&](Fixture& f) { Patch(f.dbfPath, header + 21, "  99999999"); }},
        {"memo file cut inside its header", [](Fixture& f) { Cut(f.fpt, 100); }},
        {"memo file cut inside its last block", [](Fixture& f) { Cut(f.fpt, SizeOf(f.fpt) - 60); }},
        {"memo file missing", [](Fixture& f) { QFile::remove(f.fpt); }},
        {"index missing", [](Fixture& f) { QFile::remove(f.cdx); }},
        {"index cut to a fraction of a page", [](Fixture& f) { Cut(f.cdx, 1000); }},
        {"index cut by one page", [](Fixture& f) { Cut(f.cdx, SizeOf(f.cdx) - 512); }},
        {"tag root pointing outside", [](Fixture& f) { Patch(f.cdx, 1536, std::string("\x00\x00\x70\x00", 4)); }},
        {"root page zeroed", [](Fixture& f) { Patch(f.cdx, RootOf(f.cdx), std::string(512, '\0')); }},
        {"leaf page zeroed", [](Fixture& f) { Patch(f.cdx, 2560, std::string(512, '\0')); }},
        {"empty files", [](Fixture& f) { Cut(f.dbfPath, 0); Cut(f.fpt, 0); Cut(f.cdx, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.damage(f);
        Table t;
        EXPECT_THROW(t.Open(f.dbfPath, true, false), EDatabaseError);
        EXPECT_FALSE(t.Active());
    }
}

TEST(DbfDamage, ScribbledIndexAndHeaderBytesNeverCrash)
{
    Fixture f;
    const QString good = f.dir.file(QStringLiteral("good.cdx"));
    QFile::copy(f.cdx, good);
    const qint64 size = SizeOf(f.cdx);
    for (qint64 at = 0; at < size; at += 23) {
        QFile::remove(f.cdx);
        QFile::copy(good, f.cdx);
        Patch(f.cdx, at, std::string(1, static_cast<char>(at * 37 + 11)));
        OpensSoundOrFails(f.dbfPath, 200);
        if (::testing::Test::HasFatalFailure())
            FAIL() << "at " << at;
    }
    const QString table = f.dir.file(QStringLiteral("good.dbf"));
    QFile::remove(f.cdx);
    QFile::copy(good, f.cdx);
    QFile::copy(f.dbfPath, table);
    for (qint64 at = 0; at < 129; ++at) {
        QFile::remove(f.dbfPath);
        QFile::copy(table, f.dbfPath);
        Patch(f.dbfPath, at, "\xA5");
        Table t;
        try {
            t.Open(f.dbfPath, true, false);
        } catch (const EDatabaseError&) {
        }
    }
}

TEST(DbfDamage, EveryPointOfAPostLeavesATableThatOpensAndReads)
{
    Fixture f;
    auto snapshot = [&](const QString& path) {
        return testsupport::TempDir::read(path);
    };
    const std::string dbfBefore = snapshot(f.dbfPath), cdxBefore = snapshot(f.cdx);
    {
        Table t;
        t.Open(f.dbfPath, true, false);
        t.Append();
        t.SetString(0, "Newcomer");
        t.SetMemo(1, "data:Newcomer");
        t.Post();
        t.SetOrder(0);
        ASSERT_TRUE(t.Seek("person 3"));
        t.Edit();
        t.SetMemo(1, "changed");
        t.Post();
    }
    const std::string dbfAfter = snapshot(f.dbfPath);
    auto restore = [&](const QString& path, const std::string& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    };
    struct Step {
        const char* what;
        std::string dbf;
        bool newRow;
    };
    // Memo blocks written, nothing else; the new row appended but not yet
    // counted; counted but not yet indexed.
    std::string uncounted = dbfAfter;
    uncounted.replace(0, 8, dbfBefore.substr(0, 8));
    const Step steps[] = {
        {"memo blocks only", dbfBefore, false},
        {"row not yet counted", uncounted, false},
        {"row counted, index not yet written", dbfAfter, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        restore(f.dbfPath, s.dbf);
        restore(f.cdx, cdxBefore);
        Table t;
        ASSERT_NO_THROW(t.Open(f.dbfPath, true, false));
        EXPECT_EQ(t.RecCount(), s.newRow ? 201u : 200u);
        t.SetOrder(0);
        EXPECT_EQ(t.Seek("newcomer"), s.newRow);
        ASSERT_TRUE(t.Seek("person 150"));
        EXPECT_EQ(t.GetMemo(1), "data:Person 150");
    }
}

namespace {

void Overwrite(const QString& path, const std::string& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// The directory's one leaf (page 1024), naming the tag's header at Header.
std::string DirectoryLeaf(std::uint32_t header)
{
    const std::vector<dbf::IndexKey> entries{{"NAMES     ", header}};
    const dbf::cdx::LeafLayout layout = dbf::cdx::ChooseLayout(10, 0xFFFFFFFFu);
    return dbf::cdx::EncodeLeaf(entries, 10, layout, dbf::cdx::AttrLeaf | dbf::cdx::AttrRoot,
                                dbf::cdx::None, dbf::cdx::None);
}

}  // namespace

TEST(DbfDamage, OffsetsAndSizesNear4GiBFailToOpenInsteadOfWrapping)
{
    const qint64 header = 129;
    struct Case {
        const char* what;
        std::function<void(Fixture&)> damage;
    };
    const Case cases[] = {
        {"tag root page near 4 GiB", [](Fixture& f) { Patch(f.cdx, 1536, LE32(0xFFFFFE00u)); }},
        {"tag root page at the last page", [](Fixture& f) { Patch(f.cdx, 1536, LE32(0xFFFFFFFFu & ~511u)); }},
        {"tag header offset near 4 GiB", [](Fixture& f) { Patch(f.cdx, 1024, DirectoryLeaf(0xFFFFFC00u)); }},
        {"interior child page near 4 GiB",
         [](Fixture& f) {
             const qint64 root = RootOf(f.cdx);
             ASSERT_EQ(TempDir::read(f.cdx)[root] & dbf::cdx::AttrLeaf, 0) << "the root is a leaf";
             Patch(f.cdx, root + 12 + 20 + 4, BE32(0xFFFFFE00u));
         }},
        {"memo free pointer near 4 GiB", [](Fixture& f) { Patch(f.fpt, 0, BE32(0xFFFFFFFFu)); }},
        {"memo block size and free pointer at their largest",
         [](Fixture& f) { Patch(f.fpt, 0, BE32(0xFFFFFFFFu) + std::string("\0\0\xff\xff", 4)); }},
        {"memo pointer of ten digits", [&](Fixture& f) { Patch(f.dbfPath, header + 21, "4294967295"); }},
        {"record count near 4 GiB", [](Fixture& f) { Patch(f.dbfPath, 4, LE32(0xFFFFFFFFu)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.damage(f);
        for (bool readOnly : {false, true}) {
            Table t;
            EXPECT_THROW(t.Open(f.dbfPath, !readOnly, readOnly), EDatabaseError);
            EXPECT_FALSE(t.Active());
        }
    }
}

TEST(DbfDamage, AStaleIndexIsRebuiltInMemoryOnAReadOnlyOpen)
{
    Fixture f;
    const std::string cdxBefore = TempDir::read(f.cdx);
    {
        Table t;
        t.Open(f.dbfPath, true, false);
        t.Append();
        t.SetString(0, "Newcomer");
        t.SetMemo(1, "data:Newcomer");
        t.Post();
    }
    // A crash after the header's count, before the index's rename.
    Overwrite(f.cdx, cdxBefore);
    Table t;
    ASSERT_NO_THROW(t.Open(f.dbfPath, false, true));
    EXPECT_EQ(t.RecCount(), 201u);
    t.SetOrder(0);
    ASSERT_TRUE(t.Seek("NEWCOMER"));
    EXPECT_EQ(t.GetMemo(1), "data:Newcomer");
    ASSERT_TRUE(t.Seek("person 199"));
    EXPECT_EQ(t.GetMemo(1), "data:Person 199");
    EXPECT_EQ(TempDir::read(f.cdx), cdxBefore);  // a read-only open writes nothing
}

TEST(DbfDamage, ABrokenSiblingChainIsFoundAndNeverWrittenThrough)
{
    dbf::TagSpec spec{"NAMES", "UPPER(C_NAME)", 20, {}};
    for (int i = 0; i < 300; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "K%05d", i);
        spec.Keys.push_back({key, static_cast<std::uint32_t>(i + 1)});
        spec.Keys.back().Key.resize(20, ' ');
    }
    const std::string sound = dbf::CompoundIndex::Build({spec});
    // The tag's header at 1536, its leaves from 2560 on, the root last.
    const std::uint32_t first = 2560, second = 3072, third = 3584;
    const std::uint32_t root = dbf::GetLE(sound, 1536, 4);
    ASSERT_GT(root, third);
    // A pointer to none is wrong but not written through: a split of that
    // page changes no neighbour.
    struct Case {
        const char* what;
        std::uint32_t at, value;
        bool writtenThrough;
    } const cases[] = {
        {"the first leaf's right pointer at none", first + 8, dbf::cdx::None, false},
        {"the first leaf's right pointer at the tag's header", first + 8, 1536, true},
        {"the first leaf's right pointer past the end", first + 8, static_cast<std::uint32_t>(sound.size()), true},
        {"the second leaf's left pointer at the third", second + 4, third, true},
        {"the root's right pointer at a leaf", root + 8, first, true},
    };
    dbf::IndexKey added{"K00000A", 301};
    added.Key.resize(20, ' ');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string image = sound;
        dbf::PutLE(image, c.at, 4, c.value);
        dbf::CompoundIndex checked, trusted;
        checked.Load(image, true);
        EXPECT_FALSE(checked.Chained());
        EXPECT_EQ(checked.KeyCount(0), 300u);  // the keys themselves are sound
        if (!c.writtenThrough)
            continue;
        trusted.Load(image, false);
        EXPECT_FALSE(trusted.Insert(0, added));
        EXPECT_FALSE(trusted.Remove(0, spec.Keys[0]));
        EXPECT_TRUE(trusted.Image() == image) << "changed";
    }
    dbf::CompoundIndex index;
    index.Load(sound, true);
    EXPECT_TRUE(index.Chained());
    EXPECT_TRUE(index.Insert(0, added));
}
