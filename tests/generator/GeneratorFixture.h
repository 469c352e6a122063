#pragma once
// A generator window over a real forms table, made by the content builder
// from the test's own small templates, with drives C (user data) and E
// (the disc) mapped onto temporary folders. The program-wide state is the
// shared fixture's (support/program/ProgramState.h).
#include "content/builder/ContentBuilder.h"
#include "generator/FormMerge.h"
#include "generator/QzPrint.h"
#include "platform/entry/TextFileEditor.h"
#include "platform/wordproc/MemoWriter.h"
#include "storage/FieldBit.h"
#include "support/program/ProgramState.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace gentest {

struct Form {
    std::string Name;
    std::string Rtf;               // the template
    std::vector<int> ControlBits;  // 120..125
};

// An RTF template: an optional title, then one paragraph per entry.
std::string Template(const std::vector<std::string>& paragraphs, const std::string& title = {});

// One progress report of a merge.
struct Report {
    int step;
    int steps;
    std::string status;
    bool operator==(const Report&) const = default;
};

// The merge without a window, on components of its own, which keep their
// state from one merge to the next as the window's do.
struct Merger {
    TUdcMWPStandard Document;
    TOvcTextFileEditor Reader;
    TFieldBits FieldBits;
    std::vector<Report> Reports;

    // Fetches the form into the work file, loads and merges it, as the
    // window's Ok does; answers the page count.
    int Merge(const std::string& formName);
    std::vector<std::string> Paragraphs() const;
    // The last report's status.
    std::string Status() const { return Reports.empty() ? std::string() : Reports.back().status; }
};

class GeneratorTest : public testsupport::ProgramTest {
protected:
    void SetUp() override;

    // Writes the forms table, opens it and makes the generator window.
    void MakeForms(const std::vector<Form>& forms);
    void MakeTable(const std::vector<content::FormEntry>& entries);
    // Shows the window modally for the form; the user's actions run inside.
    void Show(const std::string& formName, const std::function<void(TFormProcessor&)>& user);
    // Ok, then the user's look at the merged window, then Exit.
    void Generate(const std::string& formName, const std::function<void(TFormProcessor&)>& look);

    // The document's paragraphs as the window holds it now.
    static std::vector<std::string> Paragraphs(TFormProcessor& w);
    static std::string Status(TFormProcessor& w);
    static std::string Pages(TFormProcessor& w);
};

// Runs a program and answers its exit code (-1 when it did not finish in
// time); its standard output goes into out.
int RunProgram(const QString& program, const QStringList& args, int timeoutMs,
               QByteArray* out = nullptr);
// The text of a document as LibreOffice reads it (empty when it cannot).
std::string LibreOfficeText(const QString& document);
// The text of a PDF file as pdftotext reads it, pages split by form feeds.
std::string PdfText(const QString& pdf);

}  // namespace gentest
