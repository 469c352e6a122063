#include "generator/SaveDlg.h"

#include "platform/base/Codec.h"
#include "platform/sysdate/FileName.h"
#include "storage/MiscUtil.h"
#include "storage/Settings.h"

TSaveDialogBox* SaveDialogBox = nullptr;

TSaveDialogBox::TSaveDialogBox(QWidget* owner) : TForm(owner)
{
    setupUi(this);
    Loaded();
}

TSaveDialogBox::~TSaveDialogBox()
{
    Destroying();
}

void TSaveDialogBox::FormOnCreate()
{
    // The folder is set first: when the document folder is missing the
    // list's error is reported and the dialog opens where the list stands.
    FDirectory = DocumentFolder;
    LBoxFile->SetMask("*.RTF");
    if (DocumentFolder.size() >= 2 && DocumentFolder[1] == ':')
        CBoxDrive->SetDrive(DocumentFolder[0]);
    if (!DocumentFolder.empty())
        LBoxDirectory->SetDirectory(DocumentFolder);
}

void TSaveDialogBox::SetFileName(const std::string& name)
{
    if (name == FFileName)
        return;
    FFileName = name;
    EditFileName->setText(vcl::ToQ(name));
}

void TSaveDialogBox::showEvent(QShowEvent* e)
{
    // Files saved since the last use appear; the proposed name stays.
    LBoxFile->Refresh();
    TForm::showEvent(e);
}

void TSaveDialogBox::BtnSaveOnClick()
{
    FDirectory = AddBackslash(LBoxDirectory->Directory());
    FFileName = ForceExtension(vcl::FromQ(EditFileName->text()), "RTF");
    SetModalResult(mrOk);
}

void TSaveDialogBox::BtnCancelOnClick()
{
    SetModalResult(mrCancel);
}

std::string TSaveDialogBox::FullPath() const
{
    return AddBackslash(FDirectory) + FFileName;
}
