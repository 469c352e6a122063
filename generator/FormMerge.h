#pragma once
// The document merge, without a window: a legal form's template and field
// bits from the forms table into the work file and the word-processor
// component, the test-mode line, cover blocks, the initials footer, and
// every placeholder replaced by the main record's value or an insert
// file's lines. Its progress goes out to a callback; the generator window
// turns it into its status label, its progress bar and the message pumping
// between steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TFieldBits;
class TMainRecord;
class TOvcTextFileEditor;
class TTagIndex;
class TUdcMWPStandard;

// The forms table's fetch, as FetchForm: the field bits into Buffer and
// the template into FileName; false when the form is not found.
using TFormFetch =
    std::function<bool(const std::string& FormName, std::uint8_t* Buffer, const std::string& FileName)>;
// Step of Steps is done; Status is the status text from now on.
using TMergeProgress = std::function<void(int Step, int Steps, const std::string& Status)>;

inline const std::string StatusLoading = "Loading data...";
inline const std::string StatusGenerating = "Generating Legal Document...";
inline const std::string StatusReady = "Document is ready to print!";

// What one merge works on.
struct TMergeParts {
    std::string FormName;
    const TMainRecord& Record;
    TUdcMWPStandard& Document;
    TOvcTextFileEditor& Reader;  // reads the insert files, one at a time
    TFieldBits& FieldBits;       // refilled by each fetch that finds the form
    std::string WorkFile;
    TFormFetch Fetch;
    TMergeProgress Progress;  // may be empty
};

class TFormMerge {
public:
    explicit TFormMerge(TMergeParts parts);
    ~TFormMerge();
    TFormMerge(const TFormMerge&) = delete;
    TFormMerge& operator=(const TFormMerge&) = delete;

    // Fetches, loads and merges the form; answers the page count.
    int PrepareDocument();
    static void LoadDocument(TUdcMWPStandard& component, const std::string& fileName);
    // Merges the loaded document; answers the page count.
    int MergeDocument();
    bool DoControlCode(std::uint8_t code);
    bool DoField(std::uint8_t code, const std::string& tag);
    void ReplaceField(std::uint8_t code, const std::string& tag);
    void InsertFileField(std::uint8_t code, const std::string& tag);
    void CoverBlockAtTop(bool withDate);
    void CoverBlockAtLetterhead(bool withDate);
    void WriteCoverBlock(bool withDate);
    void SetInitialsFooter();
    void WriteVersionLine();

private:
    void Report(int step, const std::string& status);
    void Step();
    void WalkFields();
    // Selects and deletes the tag at the place; the caret stands there.
    void DeleteTagAt(int place, const std::string& tag);
    // The field walk's index, or one made for this code alone.
    TTagIndex& Tags(std::uint8_t code, const std::string& tag, std::unique_ptr<TTagIndex>& own);

    TMergeParts F;
    int FStep = 0;
    int FSteps = 1;
    std::unique_ptr<TTagIndex> FTags;  // while the field walk runs
};

// A merge of a small template in memory into a scratch document, with
// cover blocks, the footer and a few of the record's fields: what a first
// merge's steps and page count do the first time (the code they run, the
// memory they take) is then done, while the program waits anyway. No file
// is read or written and the record is only read.
void MergeAhead(const TMainRecord& record);

// Saves the merged document as the user's file, with the user as its
// author; the component then writes the work file again.
void SaveMergedDocument(TUdcMWPStandard& document, const std::string& path, const std::string& author,
                        const std::string& workFile);

// Empties an editor that holds only a stub: one line of fewer than 3
// characters.
void ClearStubText(TOvcTextFileEditor& editor);
