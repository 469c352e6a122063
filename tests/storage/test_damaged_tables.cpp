// User tables damaged by hand: a leaf of the index whose sibling pointer
// names no neighbour, a memo file whose free pointer lies below the blocks
// in use. Adding a user and saving one either fail with the table error and
// leave every file as it was, or mend the damage and keep every earlier row
// whole, as the engine, python3-dbf and perl's XBase read it; never does a
// change report success and lose a row.
#include "TablesFixture.h"
#include "UserRows.h"
#include "platform/dbf/DbfFixtures.h"

#include "platform/dbf/CdxPages.h"
#include "platform/dbf/RawFile.h"
#include "platform/dbf/Table.h"
#include "storage/MainRecBlocks.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using storagetest::EngineRows;
using storagetest::PerlIndexWalk;
using storagetest::PerlRows;
using storagetest::PythonRows;
using storagetest::Rows;
using testsupport::TempDir;

using dbftest::BE32;
using dbftest::LE32;
using dbftest::Patch;

namespace {

const char* const Files[] = {"kVoxUser.DBF", "kVoxUser.FPT", "kVoxUser.CDX"};

std::string NameOf(int i)
{
    return "Person " + std::to_string(100 + i) + " Q Tester";
}

std::string Block(const std::string& what, std::size_t size)
{
    std::string b = what;
    b.resize(size, '\0');
    return b;
}

void CopyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name));
}

std::map<std::string, std::string> Snapshot(const QString& folder)
{
    std::map<std::string, std::string> files;
    for (const char* name : Files)
        files[name] = TempDir::read(QDir(folder).filePath(QString::fromLatin1(name)));
    return files;
}

// Where each tag's header lies, and its root page, read from the index.
struct TagPages {
    std::uint32_t Header, Root;
};
std::vector<TagPages> TagsOf(const QString& cdx)
{
    const std::string image = TempDir::read(cdx);
    const int length = static_cast<int>(dbf::GetLE(image, 12, 2));
    std::vector<TagPages> tags;
    for (const dbf::IndexKey& entry : dbf::cdx::DecodeLeaf(image.substr(1024, 512), length))
        tags.push_back({entry.RecNo, dbf::GetLE(image, entry.RecNo, 4)});
    std::sort(tags.begin(), tags.end(), [](TagPages a, TagPages b) { return a.Header < b.Header; });
    return tags;
}

// The keys met walking the tag's leaves by their right pointers, from the
// leftmost leaf; -1 when a leaf's left pointer does not name the leaf
// before it or the walk does not end.
long ChainedKeys(const QString& cdx, const TagPages& tag)
{
    const std::string image = TempDir::read(cdx);
    const int length = static_cast<int>(dbf::GetLE(image, tag.Header + 12, 2));
    long keys = 0;
    try {
        std::uint32_t page = tag.Root;
        while (!(dbf::GetLE(image, page, 2) & dbf::cdx::AttrLeaf))
            page = dbf::cdx::DecodeInterior(image.substr(page, 512), length).front().Child;
        std::uint32_t before = dbf::cdx::None;
        for (std::size_t steps = 0; page != dbf::cdx::None; ++steps) {
            if (steps > image.size() / 512 || page % 512 != 0 || page + 512 > image.size()
                || dbf::GetLE(image, page + 4, 4) != before)
                return -1;
            keys += static_cast<long>(dbf::cdx::DecodeLeaf(image.substr(page, 512), length).size());
            before = page;
            page = dbf::GetLE(image, page + 8, 4);
        }
    } catch (const EDatabaseError&) {
        return -1;
    }
    return keys;
}

class DamagedTablesTest : public storagetest::TablesTest {
protected:
    QString cdx() const { return userFile("kVoxUser.CDX"); }
    QString fpt() const { return userFile("kVoxUser.FPT"); }

    // Adds user I as a new user adds himself: both blocks and five long texts.
    void Add(int i)
    {
        for (int n = 1; n <= 5; ++n)
            dir.write(QStringLiteral("users/kVoxTmp%1.TXT").arg(n),
                      "Long text " + std::to_string(n) + " of " + NameOf(i) + "\r\n");
        const std::string user = Block("user block of " + NameOf(i), UserBlockSize);
        const std::string party = Block("party block of " + NameOf(i), PartyBlockSize);
        AddUser(NameOf(i), user.data(), party.data(), "kVoxTmp1.TXT", "kVoxTmp2.TXT", "kVoxTmp3.TXT",
                "kVoxTmp4.TXT", "kVoxTmp5.TXT", UserDataFolder);
    }
    // Saves both blocks of user I changed, as the user-information form does.
    void Save(int i)
    {
        const std::string user = Block("user block changed", UserBlockSize);
        const std::string party = Block("party block changed", PartyBlockSize);
        SaveUserRecs(NameOf(i), user.data(), party.data());
    }

    // Into: a user table whose index has one leaf, which the next user
    // added splits (with a second tag on the full name when asked); the
    // number of users in it.
    int MakeFullLeaf(const QString& into, bool secondTag)
    {
        if (secondTag) {
            std::vector<dbf::FieldDef> fields;
            {
                dbf::Table t;
                t.Open(userFile("kVoxUser.DBF"), true, true);
                for (int f = 0; f < t.FieldCount(); ++f)
                    fields.push_back(t.Field(f));
            }
            dbf::Table::Create(userFile("kVoxUser.DBF"), fields,
                               {{"USERFULLNAME", "C_FULLNAME"}, {"SECONDNAME", "C_FULLNAME"}});
        }
        OpenUsers();
        int count = 0;
        for (;; ++count) {
            CopyFolder(users(), into);
            const qint64 before = QFile(cdx()).size();
            Add(count);
            if (QFile(cdx()).size() > before)
                break;
        }
        FreeUserTable();
        return count;
    }
};

}  // namespace

TEST_F(DamagedTablesTest, AChangeToADamagedTableFailsUntouchedOrKeepsEveryRow)
{
    const QString oneTag = dir.file(QStringLiteral("one")), twoTags = dir.file(QStringLiteral("two"));
    const int added = MakeFullLeaf(oneTag, false);
    ASSERT_GT(added, 20);
    MakeFullLeaf(twoTags, true);
    using Damage = std::function<void()>;
    const auto rightOfRoot = [&](std::function<std::uint32_t()> to) {
        return [=, this] { Patch(cdx(), TagsOf(cdx())[0].Root + 8, LE32(to())); };
    };
    const auto freeBlock = [&](std::function<std::uint32_t()> to) {
        return [=, this] { Patch(fpt(), 0, BE32(to())); };
    };
    struct Case {
        const char* what;
        const QString& table;
        Damage damage;
    } const cases[] = {
        {"the leaf's right pointer at its tag's header", oneTag, rightOfRoot([&] { return TagsOf(cdx())[0].Header; })},
        {"the leaf's right pointer inside its tag's header", oneTag,
         rightOfRoot([&] { return TagsOf(cdx())[0].Header + 8; })},
        {"the leaf's right pointer just past the index's end", oneTag,
         rightOfRoot([&] { return static_cast<std::uint32_t>(QFile(cdx()).size()); })},
        {"the leaf's right pointer a page past the index's end", oneTag,
         rightOfRoot([&] { return static_cast<std::uint32_t>(QFile(cdx()).size() + 512); })},
        {"the leaf's right pointer at the other tag's leaf", twoTags,
         rightOfRoot([&] { return TagsOf(cdx())[1].Root; })},
        {"the leaf's left pointer at the other tag's leaf", twoTags,
         [&] { Patch(cdx(), TagsOf(cdx())[0].Root + 4, LE32(TagsOf(cdx())[1].Root)); }},
        {"the memo file's free pointer at its first block", oneTag, freeBlock([] { return 8u; })},
        {"the memo file's free pointer at 0", oneTag, freeBlock([] { return 0u; })},
        {"the memo file's free pointer inside the last row's blocks", oneTag,
         freeBlock([&] { return static_cast<std::uint32_t>(QFile(fpt()).size() / 64 - 3); })},
        {"the memo file's free pointer past its end", oneTag,
         freeBlock([&] { return static_cast<std::uint32_t>(QFile(fpt()).size() / 64 + 40); })},
    };
    struct Change {
        const char* what;
        std::function<void()> run;
    } const changes[] = {
        {"adding a user", [&] { Add(added); }},
        {"saving a user", [&] { Save(3); }},
    };
    const QString sound = dir.file(QStringLiteral("sound"));
    for (const Case& c : cases) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(c.what) + ", " + change.what);
            // What the change makes of the sound table is what it must make of the mended one.
            CopyFolder(c.table, users());
            OpenUsers();
            change.run();
            FreeUserTable();
            CopyFolder(users(), sound);
            const Rows want = EngineRows(sound);

            CopyFolder(c.table, users());
            c.damage();
            const auto damaged = Snapshot(users());
            bool refused = false;
            try {
                OpenUsers();
                change.run();
            } catch (const EDbfOpenError&) {
                refused = true;
            } catch (const EDatabaseError&) {
                refused = true;
            }
            FreeUserTable();
            if (refused) {
                EXPECT_EQ(Snapshot(users()), damaged) << "refused, but the files changed";
                continue;
            }
            Rows engine;
            try {
                engine = EngineRows(users());
            } catch (const EDatabaseError& e) {
                ADD_FAILURE() << "reported success, and the table no longer opens: " << e.what();
                continue;
            }
            EXPECT_EQ(engine, want);
            EXPECT_EQ(PythonRows(users()), want);
            EXPECT_EQ(PerlRows(users()), want);
            EXPECT_EQ(PerlIndexWalk(users()), std::to_string(want.size()) + " 0\n");
            for (const TagPages& tag : TagsOf(cdx()))
                EXPECT_EQ(ChainedKeys(cdx(), tag), static_cast<long>(want.size()));
            // The index on the disk is sound and current: a writable open keeps it.
            const std::string index = TempDir::read(cdx());
            {
                dbf::Table t;
                EXPECT_NO_THROW(t.Open(storagetest::UserTablePath(users()), true, false));
            }
            EXPECT_EQ(TempDir::read(cdx()), index);
        }
    }
}
