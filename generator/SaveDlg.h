#pragma once
// The save-file dialog "Save File Name" of the generator window: drive,
// folder and file name of the RTF file to write.
#include "platform/vcl/FileCtrls.h"
#include "platform/vcl/Forms.h"

#include "ui_TSaveDialogBox.h"

#include <string>

class TSaveDialogBox : public TForm, public Ui::TSaveDialogBox {
    Q_OBJECT
public:
    explicit TSaveDialogBox(QWidget* owner = nullptr);
    ~TSaveDialogBox() override;

    // Proposes a file name; the same name again leaves the box as it is.
    void SetFileName(const std::string& name);
    // The file to write: the chosen folder, a backslash and the name.
    std::string FullPath() const;

    const std::string& Directory() const { return FDirectory; }
    const std::string& FileName() const { return FFileName; }

public slots:
    void FormOnCreate();
    void BtnSaveOnClick();
    void BtnCancelOnClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::string FDirectory;
    std::string FFileName;
};

// Made and freed by the generator window.
extern TSaveDialogBox* SaveDialogBox;
