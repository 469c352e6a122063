// The merge against the plain one it must equal: every search from the
// top of the document, every tag removed a character at a time. Both
// documents are saved and compared byte for byte, on tricky templates, on
// random ones and on every demo form, where the generator window's own
// document must be the same again.
#include "GeneratorFixture.h"

#include "platform/base/Codec.h"
#include "storage/FieldBit.h"
#include "storage/MainRec.h"
#include "storage/Settings.h"

#include <QFile>
#include <map>
#include <random>

namespace {

using namespace gentest;
using Setter = void (TMainRecord::*)(const std::string&);

// Text fields the tests fill, by code.
const std::map<int, Setter> Setters = {
    {1, &TMainRecord::SetUserAddrStreet},  {6, &TMainRecord::SetUserCounty},
    {13, &TMainRecord::SetNameOfParty2},   {47, &TMainRecord::SetTmpName1},
    {48, &TMainRecord::SetTmpName2},       {62, &TMainRecord::SetTmpCounty1},
    {63, &TMainRecord::SetTmpCounty2},     {64, &TMainRecord::SetTmpLongString},
};

bool HoldsIgnoringCase(const std::string& text, const std::string& part)
{
    return vcl::UpperAZ(text).find(vcl::UpperAZ(part)) != std::string::npos;
}

// The merge as written first: each search from the top, except after a
// value holding its own tag, where the search goes on after the value.
int PlainReplace(TMemoWriter& doc, const std::string& tag, const std::string& value)
{
    const bool fromCaret = HoldsIgnoringCase(value, tag);
    int count = 0;
    doc.MoveToStart();
    while (doc.FindText(tag, false)) {
        doc.SetSelLength(0);
        for (std::size_t i = 0; i < tag.size(); ++i)
            doc.Backspace();
        doc.InsertText(value);
        if (!fromCaret)
            doc.MoveToStart();
        if (++count > 10000)
            break;
    }
    return count;
}

// The insert as written first: the file's paragraphs in place of the
// first tag found from the top.
void PlainInsert(TMemoWriter& doc, TOvcTextFileEditor& reader, const std::string& tag, const std::string& path)
{
    reader.LoadFromFile(path);
    ClearStubText(reader);
    doc.MoveToStart();
    if (doc.FindText(tag, false)) {
        doc.SetSelLength(0);
        for (std::size_t i = 0; i < tag.size(); ++i)
            doc.Backspace();
        for (int n = 1; n <= reader.ParaCount(); ++n) {
            if (reader.ParaLength(n) > 0)
                doc.InsertText(reader.GetPara(n));
            doc.InsertParagraph();
        }
    }
    reader.NewFile("");
    reader.SetIsOpen(false);
}

struct Case {
    std::string label;
    std::map<int, std::string> values;
    std::vector<std::string> paragraphs;  // RTF of each paragraph
};

class MergeReference : public GeneratorTest {
protected:
    Merger merger;

    // The plain merge of a template: the test-mode line and the control
    // codes by the merge's own steps, then every field code searched from
    // the top; saved to plain.
    void PlainMerge(const std::string& formName, const QString& templateFile, const QString& plain)
    {
        TUdcMWPStandard doc;
        TOvcTextFileEditor reader;
        TFieldBits bits;
        std::copy(merger.FieldBits.Buffer, merger.FieldBits.Buffer + TFieldBits::SizeInBytes(), bits.Buffer);
        TFormMerge steps(TMergeParts{.FormName = formName, .Record = *MainRecord, .Document = doc,
                                     .Reader = reader, .FieldBits = bits, .WorkFile = {}, .Fetch = {},
                                     .Progress = {}});
        TFormMerge::LoadDocument(doc, vcl::FromQ(templateFile));
        if (TestMode)
            steps.WriteVersionLine();
        bits.ForEachControlBit([&](std::uint8_t code) { return steps.DoControlCode(code); });
        bits.ForEachFieldBit([&](std::uint8_t code, const std::string& tag) {
            if (InsertFileCodes.Contains(code))
                PlainInsert(doc, reader, tag, MainRecord->GetInsertFilePath(code));
            else
                EXPECT_LE(PlainReplace(doc, tag, MainRecord->GetFieldText(code)), 10000) << formName;
            return true;
        });
        doc.MoveToEnd();
        doc.SaveToFile(vcl::FromQ(plain));
    }

    // Merges every case through the window and through the plain merge
    // and compares the saved documents.
    void Compare(const std::vector<Case>& cases)
    {
        std::vector<Form> forms;
        for (std::size_t i = 0; i < cases.size(); ++i)
            forms.push_back({"M&DREF" + std::to_string(i), Template(cases[i].paragraphs, "Reference"), {}});
        MakeForms(forms);
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            for (const auto& [code, value] : c.values)
                (MainRecord->*Setters.at(code))(value);
            const QString merged = root.file(QStringLiteral("merged.rtf"));
            const QString plain = root.file(QStringLiteral("plain.rtf"));
            merger.Merge(forms[i].Name);
            merger.Document.SaveToFile(vcl::FromQ(merged));
            PlainMerge(forms[i].Name, root.file(QStringLiteral("template%1.rtf").arg(i + 1)), plain);
            const std::string want = testsupport::TempDir::read(plain);
            ASSERT_FALSE(want.empty()) << c.label;
            EXPECT_EQ(testsupport::TempDir::read(merged), want) << c.label;
        }
    }
};

TEST_F(MergeReference, TrickyTemplatesMergeAsThePlainSearchFromTheTop)
{
    const std::vector<Case> cases = {
        {"a value brings in a later code's tag",
         {{1, "[TmpName1] Road"}, {47, "Oak"}},
         {"[UserAddrStreet] and [TmpName1]", "[UserAddrStreet]"}},
        {"a value brings in an earlier code's tag, which stays",
         {{47, "x"}, {48, "[TmpName1] and [UserAddrStreet]"}},
         {"[TmpName2] [TmpName1] [UserAddrStreet]"}},
        {"tags in several cases",
         {{47, "Oak"}},
         {"[tmpname1] [TMPNAME1] [TmpName1]", "[tMpNaMe1][TMPname1]"}},
        {"tags split across runs",
         {{47, "Oak"}, {48, "Elm"}},
         {"{\\b [Tmp}Name1] and [Tmp{\\i Name1]}", "{\\b [TmpName2]} [Tmp}{Name2]", "[TmpName1]"}},
        {"tags next to inserted values",
         {{47, "Oak"}, {48, "Elm"}},
         {"[TmpName1][TmpName1][TmpName2][TmpName1]", "[TmpName2][TmpName2]"}},
        {"a tag formed across the left edge of a value",
         {{47, "1]"}},
         {"[TmpName[TmpName1] and [TmpName1", "x[TmpName[TmpName1][TmpName1]"}},
        {"a tag formed across the right edge of a value",
         {{47, "x[Tmp"}, {48, "Name1]"}},
         {"[TmpName1]Name1] and [TmpName2]", "[TmpName1][TmpName2]"}},
        {"a later tag formed across an edge",
         {{47, "[Tmp"}, {48, "z"}},
         {"[TmpName1]Name2] [TmpName1]Name2"}},
        {"a value holding its own tag",
         {{47, "[TMPNAME1] junior"}, {48, "[TmpName2][TmpName1]"}},
         {"A [TmpName1] B [tmpname1]", "C [TmpName2] [TmpName2]"}},
        {"a value with a line break",
         {{64, "Line one\r\n[TmpCounty1] two"}, {62, "County"}},
         {"[TmpLongString] then [TmpCounty1]", "[TmpLongString][TmpLongString]"}},
        {"values longer and shorter than their tags",
         {{13, "Bartholomew Alexander Montgomery-Smythe the Third"}, {62, "A"}},
         {"[NameOfParty2], [TmpCounty1], [NameOfParty2]; [TmpCounty1][TmpCounty1]"}},
    };
    Compare(cases);
}

// A random text of tags in random letter case, heads and tails cut from
// tags, words, line breaks and run breaks. Two codes only, and values that
// often begin with a tail or end with a head of their own tag, so that
// tags form across the edges of inserted values.
class RandomText {
public:
    static constexpr int Codes[] = {47, 48};

    explicit RandomText(unsigned seed) : FRandom(seed) {}

    std::string Piece(bool rtf)
    {
        const int code = Codes[Pick(std::size(Codes))];
        switch (Pick(rtf ? 9 : 8)) {
        case 0: case 1: case 2: return Tag(code);
        case 3: return Head(code);
        case 4: return Tail(code);
        case 5: return Head(code) + Tag(code);
        case 6: return Tag(code) + Tail(code);
        case 7: {
            static const char* const others[] = {"Oak", " ", "\r\n"};
            return others[Pick(std::size(others))];
        }
        default:
            // A run of its own, so that tags are split across runs.
            return Pick(2) ? "{\\b " + Piece(false) + "}" : "}{\\i ";
        }
    }

    std::string Paragraph()
    {
        std::string p = "{";
        for (int n = 1 + Pick(12); n > 0; --n) {
            const std::string piece = Piece(true);
            p += piece == "\r\n" ? "\\line " : piece;
        }
        return p + "}";
    }

    std::string Value(int code)
    {
        std::string v = Pick(2) ? Tail(code) : std::string();
        for (int n = Pick(3); n > 0; --n)
            v += Piece(false);
        return v + (Pick(2) ? Head(code) : std::string());
    }

    int Pick(std::size_t n) { return static_cast<int>(FRandom() % n); }

private:
    std::string Tag(int code)
    {
        std::string tag = PlaceholderTags[code];
        for (char& ch : tag)
            if (Pick(4) == 0)
                ch = static_cast<char>(std::islower(static_cast<unsigned char>(ch)) ? std::toupper(ch) : std::tolower(ch));
        return tag;
    }

    // Cut at one of three places: after the bracket, in the middle or
    // before the bracket.
    std::size_t Cut(const std::string& tag)
    {
        const std::size_t cuts[] = {1, tag.size() / 2, tag.size() - 1};
        return cuts[Pick(3)];
    }
    std::string Head(int code)
    {
        const std::string tag = Tag(code);
        return tag.substr(0, Cut(tag));
    }
    std::string Tail(int code)
    {
        const std::string tag = Tag(code);
        return tag.substr(Cut(tag));
    }

    std::mt19937 FRandom;
};

TEST_F(MergeReference, RandomTemplatesMergeAsThePlainSearchFromTheTop)
{
    std::vector<Case> cases;
    for (unsigned seed = 1; seed <= 80; ++seed) {
        RandomText random(seed);
        Case c{"seed " + std::to_string(seed), {}, {}};
        for (int code : RandomText::Codes)
            c.values[code] = random.Value(code);
        for (int n = 1 + random.Pick(6); n > 0; --n)
            c.paragraphs.push_back(random.Paragraph());
        cases.push_back(c);
    }
    Compare(cases);
}

TEST_F(MergeReference, EveryDemoFormMergesAsThePlainMergeAndAsTheWindowsOk)
{
    // Values that bring in a later code's tag and an earlier one's, and an
    // insert file of two lines.
    MainRecord->SetUserAddrStreet("12 Elm [TmpName1] Street");
    MainRecord->SetNameOfParty2("John [userfullname] Roe");
    MainRecord->SetParty2AddrCity("Peoria");
    MainRecord->SetTmpName1("Oak");
    QFile scratch(Host(MainRecord->GetInsertFilePath(98)));
    ASSERT_TRUE(scratch.open(QIODevice::WriteOnly | QIODevice::Truncate));
    scratch.write("They no longer agree.\r\nNor will they.\r\n");
    scratch.close();
    const QString dir = testsupport::sourcePath(QStringLiteral("content/templates"));
    const std::vector<content::FormEntry> forms = content::ReadManifest(dir + QStringLiteral("/manifest.tsv"), dir);
    MakeTable(forms);
    const QString merged = root.file(QStringLiteral("merged.rtf"));
    const QString window = root.file(QStringLiteral("window.rtf"));
    const QString plain = root.file(QStringLiteral("plain.rtf"));
    for (const bool testMode : {false, true}) {
        TestMode = testMode;
        for (const content::FormEntry& form : forms) {
            const std::string label = form.FormName + (testMode ? " in test mode" : "");
            merger.Merge(form.FormName);
            merger.Document.SaveToFile(vcl::FromQ(merged));
            PlainMerge(form.FormName, form.TemplatePath, plain);
            Generate(form.FormName, [&](TFormProcessor& w) { w.MwpPrinter->SaveToFile(vcl::FromQ(window)); });
            const std::string want = testsupport::TempDir::read(plain);
            ASSERT_FALSE(want.empty()) << label;
            EXPECT_EQ(testsupport::TempDir::read(merged), want) << label;
            EXPECT_EQ(testsupport::TempDir::read(window), want) << label;
        }
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
