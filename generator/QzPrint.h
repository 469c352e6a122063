#pragma once
// The generator window "Preparing Legal Form": merges the main record
// into a legal form's template, prints the document and saves it as RTF.
// One instance, FormProcessor, is made at start-up and reused for every
// document of the run.
#include "generator/FormMerge.h"
#include "platform/vcl/Forms.h"

#include "ui_TFormProcessor.h"

#include <cstdint>
#include <memory>
#include <string>

class TFieldBits;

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

    // Loads ahead what the first document's merge and display need the
    // first time (fonts, pictures), so that it costs what the next one
    // does; the program does it while its splash waits.
    void LoadAhead();

    void EnableButtons(bool enable);
    void ClearDocument();
    void PrintDocument();

    // The merge: each step is the merge's own (generator/FormMerge), run
    // on this window's document, which shows its progress.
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
    // LoadAhead's drawing off the screen.
    void DrawBarAhead();
    void DrawStatusAhead();
    // The merge of the current form, made by the first step that needs it.
    TFormMerge& Merge();
    void ShowProgress(int step, int steps, const std::string& status);
    void ShowPages(int pages);

    std::unique_ptr<TFieldBits> FFieldBits;
    std::unique_ptr<TFormMerge> FMerge;
    bool FSaved = false;
    bool FPrepared = false;
    std::string FFormName;
};

// Owned by the application object; made by the program block.
extern TFormProcessor* FormProcessor;
