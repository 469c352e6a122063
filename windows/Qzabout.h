#pragma once
// The About box: the product's name as a 3-D title, two pictures, the
// content and program versions, the copyright notice, and the system's
// own information behind Sys Info.
#include "components/fdLabel.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

#include "ui_TAboutBox.h"

#include <string>

// The program's own notice (no maker's name).
extern const char* const AboutCopyrightNotice;
extern const char* const AboutVersion;

class TAboutBox : public TForm, public Ui::TAboutBox {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* owner = nullptr);
    ~TAboutBox() override;

public slots:
    void AboutBoxOnCreate();
    void BtnOkClick();
    void BtnSysInfoClick();
};

extern TAboutBox* AboutBox;
