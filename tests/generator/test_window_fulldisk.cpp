// The generator window's Save onto a full disk: a document under the
// 16 KiB that a buffered write holds back, saved over an older one, at
// every write point of the save and with no room or 4 KiB left; and its
// Print to a PDF file, where the machine has no printer, the same way.
#include "GeneratorFixture.h"

#include "generator/SaveDlg.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Screen.h"
#include "storage/Settings.h"
#include "support/fulldisk/FullDisk.h"

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <algorithm>

namespace {

using namespace gentest;
using namespace testsupport;

class FullDiskSave : public GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        std::vector<std::string> clauses;
        for (int n = 1; n <= 60; ++n)
            clauses.push_back("Clause " + std::to_string(n) + ": [UserFullName] of [UserAddrCity] agrees to it.");
        MakeForms({{"M&DPRENUP2", Template(clauses, "Prenuptial Agreement"), {}}});
    }

    // Merges the document and saves it as WILL.RTF in the document folder
    // while the disk is full as the case says (none: room enough).
    SaveOnFullDisk SaveOver(const FullDiskCase& c, long* points = nullptr)
    {
        SaveOnFullDisk save;
        Generate("M&DPRENUP2", [&](TFormProcessor& w) {
            errors.clear();
            QTimer::singleShot(0, qApp, [] {
                SaveDialogBox->EditFileName->setText(QStringLiteral("WILL"));
                SaveDialogBox->BtnSave->click();
            });
            {
                FullDisk disk("WILL.RTF", c);
                w.BtnSave->click();
                save.Failed = disk.Failed();
                if (points)
                    *points = disk.Points();
            }
            save.Error = errors.empty() ? std::string() : errors.front();
            EXPECT_LE(errors.size(), 1u);
            // Saved or not, the document is saved at most once.
            EXPECT_FALSE(w.BtnSave->isEnabled());
            EXPECT_TRUE(w.BtnPrint->isEnabled());
            EXPECT_EQ(Screen->Cursor(), crDefault);
            EXPECT_EQ(Status(w), save.Error.empty() ? "Document Saved!" : "Document is ready to print!");
        });
        save.Bytes = TempDir::read(Will());
        save.Folder = FilesIn(Host(DocumentFolder));
        return save;
    }
    static QString Will() { return Host(DocumentFolder + "\\WILL.RTF"); }
};

}  // namespace

TEST_F(FullDiskSave, KeepsTheOldDocumentAndSaysSoOrWritesTheWholeNewOne)
{
    const std::string old = Template({"The older will, which a failed save must keep."});
    root.write(QStringLiteral("c/Corvanta/Document/WILL.RTF"), old);
    long points = 0;
    const std::string whole = SaveOver({}, &points).Bytes;
    ASSERT_GT(whole.size(), 4096u);
    ASSERT_LT(whole.size(), 16384u);
    ASSERT_GE(points, 3) << "a write, the sync and the rename at least";
    for (const FullDiskCase& c : FullDiskCases(points, {0, 4096})) {
        root.write(QStringLiteral("c/Corvanta/Document/WILL.RTF"), old);
        EXPECT_TRUE(KeptOrWholeNew(SaveOver(c), old, whole,
                                   "Cannot write file \"C:\\Corvanta\\Document\\WILL.RTF\": "
                                   "No space left on device",
                                   {QStringLiteral("WILL.RTF")}))
            << c.Name();
    }
}

namespace {

// With no printer each print is a new PDF file in the document folder.
class FullDiskPrint : public FullDiskSave {
protected:
    void SetUp() override
    {
        FullDiskSave::SetUp();
        Printer()->SetPdfFolder(Host(DocumentFolder));
    }

    // Merges the document and prints it while the disk is full as the case
    // says; the error reported, or empty.
    std::string PrintOn(const FullDiskCase& c, long* points = nullptr, std::string* pages = nullptr)
    {
        std::string error;
        Generate("M&DPRENUP2", [&](TFormProcessor& w) {
            errors.clear();
            {
                FullDisk disk("Printout", c);
                w.BtnPrint->click();
                if (points)
                    *points = disk.Points();
                EXPECT_EQ(disk.Failed(), !errors.empty());
            }
            EXPECT_LE(errors.size(), 1u);
            error = errors.empty() ? std::string() : errors.front();
            // A failed print leaves the window as the error left it.
            EXPECT_EQ(Status(w), error.empty() ? "Document Printed!" : "Printing Legal Document...");
            EXPECT_EQ(w.BtnPrint->isEnabled(), error.empty());
            if (pages)
                *pages = Pages(w);
        });
        return error;
    }
    static QString Printout() { return Host(DocumentFolder + "\\Printout-1.pdf"); }
};

}  // namespace

TEST_F(FullDiskPrint, LeavesNoCutPrintoutAndSaysSoOrPrintsTheWholeDocument)
{
    long points = 0;
    std::string pages;
    ASSERT_EQ(PrintOn({}, &points, &pages), "");
    const std::string whole = PdfText(Printout());
    ASSERT_NE(whole.find("Clause 60:"), std::string::npos);
    EXPECT_GE(points, 3) << "a write, the sync and the rename at least";
    for (const FullDiskCase& c : FullDiskCases(points, {0, 4096})) {
        SCOPED_TRACE(c.Name());
        QFile::remove(Printout());
        const std::string error = PrintOn(c);
        if (!error.empty()) {
            EXPECT_EQ(error, "Cannot write the printout \"" + QFile::encodeName(Printout()).toStdString()
                                 + "\": No space left on device");
            EXPECT_EQ(FilesIn(Host(DocumentFolder)), QStringList());
            continue;
        }
        EXPECT_EQ(FilesIn(Host(DocumentFolder)), QStringList{QStringLiteral("Printout-1.pdf")});
        const std::string text = PdfText(Printout());
        EXPECT_EQ(text, whole);
        EXPECT_EQ(std::to_string(std::count(text.begin(), text.end(), '\f')), pages);
    }
}
