#pragma once
// The generator window "Preparing Legal Form": merges the main record
// into a legal form's template, prints the document and saves it as RTF.
// One instance, FormProcessor, is made at start-up and reused for every
// document of the run.
#include "platform/vcl/Forms.h"

#include "ui_TFormProcessor.h"

#include <cstdint>
#include <memory>
#include <string>

class TFieldBits;
class TOvcTextFileEditor;

class TFormProcessor : public TForm, public Ui::TFormProcessor {
    Q_OBJECT
public:
    explicit TFormProcessor(QWidget* owner = nullptr);
    ~TFormProcessor() override;

    // The form to generate next: its first 11 characters.
    void SetFormName(const std::string& name);
    const std::string& FormName() const { return FFormName; }

    // The work file: UserDataFolder + "kVoxPrn$.RTF".
    static std::string PrintFileName();

    void EnableButtons(bool enable);
    void ClearDocument();
    void PrintDocument();

    // The merge.
    void PrepareDocument();
    void LoadDocument(TUdcMWPStandard& component, const std::string& fileName);
    void MergeDocument();
    bool DoControlCode(std::uint8_t code);
    bool DoField(std::uint8_t code, const std::string& tag);
    void ReplaceField(std::uint8_t code, const std::string& tag);
    void InsertFileField(std::uint8_t code, const std::string& tag);
    void CoverBlockAtTop(bool withDate);
    void CoverBlockAtLetterhead(bool withDate);
    void WriteCoverBlock(bool withDate);
    void SetInitialsFooter();
    void WriteVersionLine();

    TFieldBits& FieldBits() { return *FFieldBits; }
    bool Saved() const { return FSaved; }
    bool Prepared() const { return FPrepared; }

public slots:
    void FormOnCreate();
    void FormOnDestroy();
    void FormOnShow();
    void FormOnHide();
    void BtnInitiatorOnClick();
    void BtnSaveClick();
    void BtnPrintClick();
    void BtnExitClick();

protected:
    // The close box: as Exit.
    void DoClose(TCloseAction& action) override;

private:
    void ResetForNextShow();
    // Removes the tag that the last search selected.
    void DeleteFoundTag();

    std::unique_ptr<TFieldBits> FFieldBits;
    bool FSaved = false;
    bool FPrepared = false;
    std::string FFormName;
};

// Empties an editor that holds only a stub: one line of fewer than 3
// characters.
void ClearStubText(TOvcTextFileEditor& editor);

// Owned by the application object; made by the program block.
extern TFormProcessor* FormProcessor;
