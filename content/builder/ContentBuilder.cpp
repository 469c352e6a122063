/*
 * Builds the data files of an installation: a table of forms with their templates, an empty user
 * table and a small INI file. ReadManifest turns a tab-separated list into entries, and
 * MakeFormsTable loads their templates, checks them with IsTemplateText and stores each with the
 * bits from FieldBitsFor. Problems in the input or with files are reported as exceptions whose
 * text names the file or folder concerned.
 */
#include "content/builder/ContentBuilder.h"

#include "platform/base/Codec.h"
#include "platform/base/Exceptions.h"
#include "platform/base/WholeWrite.h"
#include "platform/dbf/Table.h"
#include "storage/FieldBit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

namespace content {

namespace {

constexpr int FormNameLength = 11;

std::string Bytes(const QString& s)
{
    return QFile::encodeName(QDir::toNativeSeparators(s)).toStdString();
}

[[noreturn]] void Refuse(const QString& file, int line, const std::string& why)
{
    throw EConvertError(Bytes(file) + (line ? " line " + std::to_string(line) : std::string()) + ": " + why);
}

std::string ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError("Cannot read " + Bytes(path));
    return f.readAll().toStdString();
}

std::vector<int> ParseBits(const QString& text, const QString& file, int line)
{
    std::vector<int> bits;
    // A dash stands for no control bits, because an empty column could not be told from a missing
    // one.
    if (text == QStringLiteral("-"))
        return bits;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int bit = part.trimmed().toInt(&ok);
        // An empty item fails the conversion as well, so "120,,121" is refused.
        if (!ok || bit < CodeCoverTopDated || bit > CodeAsIs)
            Refuse(file, line, "control bit \"" + vcl::FromQ(part) + "\" is not one of 120 to 125");
        bits.push_back(bit);
    }
    return bits;
}

}  // namespace

std::vector<FormEntry> ReadManifest(const QString& manifestPath, const QString& templateDir)
{
    QFile f(manifestPath);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError("Cannot read " + Bytes(manifestPath));
    std::vector<FormEntry> forms;
    QSet<QString> names;
    int line = 0;
    while (!f.atEnd()) {
        // Counted before blank and comment lines are skipped, so messages give the line number an
        // editor shows.
        ++line;
        const QString text = QString::fromUtf8(f.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        // Runs of tabs count as one separator, so columns may be lined up with several.
        const QStringList cols = text.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (cols.size() != 3)
            Refuse(manifestPath, line, "expected form name, template file and control bits, tab-separated");
        FormEntry e;
        e.FormName = vcl::FromQ(cols[0].trimmed());
        // The limit is the width of the C_FORMNAME column; a longer name would not fit its record.
        if (e.FormName.empty() || e.FormName.size() > FormNameLength)
            Refuse(manifestPath, line, "form name must have 1 to 11 characters");
        // Names are compared in upper case, so "Abc" and "ABC" count as the same form, though the
        // entry keeps its own spelling.
        const QString key = vcl::ToQ(vcl::UpperAZ(e.FormName));
        if (names.contains(key))
            Refuse(manifestPath, line, "form name " + e.FormName + " appears twice");
        names.insert(key);
        // Manifests may use backslashes. An absolute path is taken as it is, a relative one is
        // looked up under templateDir.
        e.TemplatePath = QDir(templateDir).filePath(QString(cols[1].trimmed()).replace(QLatin1Char('\\'), QLatin1Char('/')));
        e.ControlBits = ParseBits(cols[2].trimmed(), manifestPath, line);
        forms.push_back(std::move(e));
    }
    if (forms.empty())
        Refuse(manifestPath, 0, "no forms listed");
    return forms;
}

// Returns a 16-byte set of 128 bits, lowest bit first in each byte. A tag found anywhere in the
// template, in either case, sets the bit of its index, and the control bits are added on top. Bit
// 121 lands in byte 15 as value 2. Codes must stay below 128, and a repeated one changes nothing.
std::string FieldBitsFor(const std::string& templateBytes, const std::vector<int>& controlBits)
{
    std::string bits(16, '\0');
    auto set = [&](int bit) { bits[bit / 8] = static_cast<char>(bits[bit / 8] | (1 << (bit % 8))); };
    const std::string upper = vcl::UpperAZ(templateBytes);
    for (int code = 0; code < PlaceholderTagCount; ++code)
        if (upper.find(vcl::UpperAZ(PlaceholderTags[code])) != std::string::npos)
            set(code);
    for (int bit : controlBits)
        set(bit);
    return bits;
}

// Nothing in outDir is touched until every template has been read and checked and the new table is
// complete in a temporary folder, which is removed on return.
void MakeFormsTable(const std::vector<FormEntry>& forms, const QString& outDir)
{
    std::vector<std::string> templates;
    for (const FormEntry& e : forms) {
        templates.push_back(ReadFile(e.TemplatePath));  // all read before anything is made
        if (!IsTemplateText(templates.back()))
            Refuse(e.TemplatePath, 0, "not an RTF document or plain text");
    }
    // Made aside in one bulk load and put in place whole, so that a table
    // that cannot be made (a full disk) leaves the old one as it was.
    QTemporaryDir work;
    if (!work.isValid())
        throw EInOutError("Cannot make a folder for the forms table: " + vcl::FromQ(work.errorString()));
    const QString aside = QDir(work.path()).filePath(QStringLiteral("Pelmora4.DBF"));
    dbf::Table::Create(aside, {{"C_FORMNAME", 'C', FormNameLength}, {"MFIELDBITS", 'M', 10},
                               {"M_FORMTEXT", 'M', 10}},
                       {{"FORMNAMES", "C_FORMNAME"}});
    {
        // The inner block closes the table before its files are read back below.
        dbf::Table t;
        t.Open(aside, true, false);
        t.SetDeferIndex(true);
        for (std::size_t i = 0; i < forms.size(); ++i) {
            t.Append();
            // Field numbers follow the column order given to Create, and templates[i] belongs to
            // forms[i].
            t.SetString(0, forms[i].FormName);
            t.SetMemo(1, FieldBitsFor(templates[i], forms[i].ControlBits));
            t.SetMemo(2, templates[i]);
            t.Post();
        }
        t.SetDeferIndex(false);
    }
    QDir().mkpath(outDir);
    std::vector<dbf::WholeFile> files;
    // The memo, index and table files only fit together as a set. All three are read into memory
    // first, so a failed read leaves the old set in place.
    for (const char* name : {"Pelmora4.FPT", "Pelmora4.CDX", "Pelmora4.DBF"})
        files.push_back({QDir(outDir).filePath(QLatin1String(name)),
                         ReadFile(QDir(work.path()).filePath(QLatin1String(name)))});
    dbf::ReplaceFiles(files);
}

// Accepts RTF, with blanks allowed before its opening, or bytes free of control characters other
// than tab, line ends and form feed. An empty file passes as plain text.
bool IsTemplateText(const std::string& bytes)
{
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    if (start != std::string::npos && bytes.compare(start, 5, "{\\rtf") == 0)
        return true;
    // Read as unsigned, since accented letters above 127 would be negative in a signed char and
    // fail the test.
    for (unsigned char c : bytes)
        if (c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f')
            return false;
    return true;
}

void MakeUserTable(const QString& outDir, bool force)
{
    const QString existing = dbf::FindInFolder(outDir, QStringLiteral("kVoxUser.DBF"));
    // An existing user table may hold records, so replacing it takes an explicit force.
    if (!force && QFileInfo::exists(existing))
        throw EInOutError(Bytes(existing) + " already holds a user table; --force replaces it with an empty one");
    QDir().mkpath(outDir);
    std::vector<dbf::FieldDef> fields{{"C_FULLNAME", 'C', 59}, {"M_USERREC1", 'M', 10},
                                      {"M_USERREC2", 'M', 10}};
    // Adds the columns M_RTFMEMO1 to M_RTFMEMO5.
    for (int n = 1; n <= 5; ++n)
        fields.push_back({"M_RTFMEMO" + std::to_string(n), 'M', 10});
    dbf::Table::Create(QDir(outDir).filePath(QStringLiteral("kVoxUser.DBF")), fields,
                       {{"USERFULLNAME", "C_FULLNAME"}});
}

// Writes the whole file anew, so other entries in an INI file already there are not kept.
void MakeInstallIni(const QString& winDir, const std::string& userDataFolder)
{
    QDir().mkpath(winDir);
    const QString path = QDir(winDir).filePath(QStringLiteral("QMT_LOG_.INI"));
    const std::string text = "[Quillmont]\r\n40714-6Long=" + userDataFolder + "\r\n";
    // A result of 0 means success; any other value is an error code that WriteErrorText puts into
    // words.
    if (const int error = vcl::WriteFileWhole(path, text))
        throw EInOutError("Cannot write " + Bytes(path) + ": " + vcl::WriteErrorText(error));
}

}  // namespace content
