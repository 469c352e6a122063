// A bulk load whose index is written whole onto a full disk (the full-disk
// shim): the old index stays, nothing is left beside it, and the table
// goes on with every row, on the disk and in this process.
#include "DbfFixtures.h"
#include "support/TempDir.h"
#include "support/fulldisk/FullDisk.h"

#include "platform/base/Exceptions.h"
#include "platform/dbf/Table.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

std::vector<std::string> Names(int from, int to)
{
    std::vector<std::string> names;
    for (int i = from; i < to; ++i)
        names.push_back("Name " + std::to_string(1000 - i));  // in no order of the index's
    return names;
}

void Append(dbf::Table& t, const std::string& name)
{
    t.Append();
    t.SetString(0, name);
    t.SetMemo(1, "data:" + name);
    t.Post();
}

// Every name is found through the index, with its own row.
void ExpectFound(dbf::Table& t, const std::vector<std::string>& names)
{
    t.SetOrder(0);
    for (const std::string& n : names)
        EXPECT_TRUE(t.Seek(n) && t.GetMemo(1) == "data:" + n) << n;
}

}  // namespace

TEST(DbfFullDisk, ABulkLoadsIndexIsWrittenWholeOrTheOldOneStaysAndTheTableGoesOn)
{
    TempDir dir;
    const QString path = dir.file(QStringLiteral("PEOPLE.DBF"));
    const QString cdx = dir.file(QStringLiteral("PEOPLE.CDX"));
    const std::vector<std::string> first = Names(0, 5), loaded = Names(5, 80);
    struct End {
        const char* what;
        std::function<void(dbf::Table&)> run;
    } const ends[] = {
        {"ending the deferral", [](dbf::Table& t) { t.SetDeferIndex(false); }},
        {"closing the table", [](dbf::Table& t) { t.Close(); }},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        // The bulk load up to its end, on the disk with room enough.
        auto load = [&](dbf::Table& t) {
            dbftest::MakePeople(path, first);
            t.Open(path, true, false);
            t.SetDeferIndex(true);
            for (const std::string& n : loaded)
                Append(t, n);
        };
        const long points = [&] {
            dbf::Table t;
            load(t);
            FullDisk count("PEOPLE", {});
            end.run(t);
            return count.Points();
        }();
        ASSERT_GE(points, 4) << "the syncs, the new index's write, its sync and its rename";
        for (const FullDiskCase& c : FullDiskCases(points, {0, 1024})) {
            SCOPED_TRACE(c.Name());
            dbf::Table t;
            load(t);
            const std::string oldIndex = TempDir::read(cdx);
            std::string error;
            bool failed = false;
            {
                FullDisk disk("PEOPLE", c);
                try {
                    end.run(t);
                } catch (const EDatabaseError& e) {
                    error = e.what();
                }
                failed = disk.Failed();
            }
            EXPECT_EQ(FilesIn(dir.path()).join(QLatin1Char(' ')).toStdString(), "PEOPLE.CDX PEOPLE.DBF PEOPLE.FPT");
            if (!error.empty()) {
                EXPECT_TRUE(failed);
                EXPECT_NE(error.find(": No space left on device"), std::string::npos) << error;
                EXPECT_EQ(TempDir::read(cdx), oldIndex) << "the write failed, yet the index changed";
            }
            // With room again the table goes on: its rows are found, and the
            // next change writes the index that was held back.
            std::vector<std::string> all = first;
            all.insert(all.end(), loaded.begin(), loaded.end());
            if (t.Active()) {
                ExpectFound(t, all);
                Append(t, "Last");
                all.push_back("Last");
                t.Close();
            }
            dbf::Table again;
            again.Open(path, true, false);
            EXPECT_EQ(again.RecCount(), all.size());
            ExpectFound(again, all);
            again.Close();
            // Whole and current now: a writable open keeps it as it is.
            const std::string index = TempDir::read(cdx);
            again.Open(path, true, false);
            again.Close();
            EXPECT_EQ(TempDir::read(cdx), index);
        }
    }
}
