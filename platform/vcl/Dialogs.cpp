#include "platform/vcl/Dialogs.h"

#include "platform/base/Codec.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TestHooks.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

using vcl::testing::BoxKind;
using vcl::testing::BoxRecord;

namespace {

QMessageBox::Icon QtIcon(unsigned icon)
{
    switch (icon & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSpec {
    TMsgDlgButtons flag;
    const char* caption;
    int result;
    QMessageBox::ButtonRole role;
};

// In the platform's order of buttons on a dialog.
const ButtonSpec DlgButtons[] = {
    {mbYes, "&Yes", mrYes, QMessageBox::YesRole},
    {mbNo, "&No", mrNo, QMessageBox::NoRole},
    {mbOK, "OK", mrOk, QMessageBox::AcceptRole},
    {mbCancel, "Cancel", mrCancel, QMessageBox::RejectRole},
    {mbAbort, "&Abort", mrAbort, QMessageBox::RejectRole},
    {mbRetry, "&Retry", mrRetry, QMessageBox::AcceptRole},
    {mbIgnore, "&Ignore", mrIgnore, QMessageBox::AcceptRole},
    {mbAll, "&All", mrAll, QMessageBox::YesRole},
    {mbNoToAll, "N&o to All", mrNoToAll, QMessageBox::NoRole},
    {mbYesToAll, "Yes to &All", mrYesToAll, QMessageBox::YesRole},
    {mbHelp, "&Help", mrNone, QMessageBox::HelpRole},
};

// Shows a box with the given buttons; answers the result of the one
// pressed, or escapeResult when the box is closed otherwise.
int ShowBox(const BoxRecord& box, const std::vector<const ButtonSpec*>& buttons, int escapeResult)
{
    QMessageBox mb(QtIcon(box.icon), vcl::ToQ(box.caption), vcl::ToQ(box.text), QMessageBox::NoButton,
                   QApplication::activeWindow());
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (const ButtonSpec* b : buttons) {
        QPushButton* pb = mb.addButton(QString::fromLatin1(b->caption), b->role);
        made.emplace_back(pb, b->result);
    }
    if (!made.empty())
        mb.setDefaultButton(static_cast<QPushButton*>(made.front().first));
    for (const auto& [button, result] : made)
        if (result == escapeResult)
            mb.setEscapeButton(button);
    mb.exec();
    for (const auto& [button, result] : made)
        if (mb.clickedButton() == button)
            return result;
    return escapeResult;
}

int Present(const BoxRecord& box, const std::vector<const ButtonSpec*>& buttons, int escapeResult)
{
    int answer = 0;
    if (vcl::testing::AnswerBox(box, answer))
        return answer;
    return ShowBox(box, buttons, escapeResult);
}

const ButtonSpec* Spec(TMsgDlgButtons flag)
{
    for (const ButtonSpec& b : DlgButtons)
        if (b.flag == flag)
            return &b;
    return nullptr;
}

std::string AppTitle()
{
    return Application ? Application->Title() : std::string();
}

}  // namespace

bool MessageBeep(unsigned type)
{
    if (!vcl::testing::RecordBeep(type))
        QApplication::beep();
    return true;
}

int MessageBoxA(const std::string& text, const std::string& caption, unsigned flags)
{
    BoxRecord box;
    box.kind = BoxKind::MessageBox;
    box.caption = caption;
    box.text = text;
    box.flags = flags;
    box.icon = flags & MB_ICONMASK;
    std::vector<const ButtonSpec*> buttons;
    int escape = IDOK;
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        buttons = {Spec(mbOK), Spec(mbCancel)};
        escape = IDCANCEL;
        break;
    case MB_YESNOCANCEL:
        buttons = {Spec(mbYes), Spec(mbNo), Spec(mbCancel)};
        escape = IDCANCEL;
        break;
    case MB_YESNO:
        // No Cancel button: the close box is disabled on Windows; Escape
        // answers No here, the safe choice.
        buttons = {Spec(mbYes), Spec(mbNo)};
        escape = IDNO;
        break;
    default:
        buttons = {Spec(mbOK)};
        break;
    }
    return Present(box, buttons, escape);
}

TModalResult MessageDlg(const std::string& msg, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
    BoxRecord box;
    box.kind = BoxKind::MessageDlg;
    box.caption = vcl::DlgTypeCaption(type);
    box.text = msg;
    box.icon = vcl::DlgTypeIcon(type);
    box.type = type;
    box.buttons = buttons;
    std::vector<const ButtonSpec*> specs;
    for (const ButtonSpec& b : DlgButtons)
        if (buttons & b.flag)
            specs.push_back(&b);
    if (specs.empty())
        specs.push_back(Spec(mbOK));
    int escape = (buttons & mbCancel) ? mrCancel : (buttons & mbNo) ? mrNo : specs.front()->result;
    return Present(box, specs, escape);
}

void ShowMessage(const std::string& msg)
{
    BoxRecord box;
    box.kind = BoxKind::ShowMessage;
    box.caption = AppTitle();
    box.text = msg;
    Present(box, {Spec(mbOK)}, mrOk);
}

namespace vcl {

unsigned DlgTypeIcon(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return MB_ICONEXCLAMATION;
    case mtError: return MB_ICONHAND;
    case mtInformation: return MB_ICONASTERISK;
    case mtConfirmation: return MB_ICONQUESTION;
    default: return 0;
    }
}

std::string DlgTypeCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning: return "Warning";
    case mtError: return "Error";
    case mtInformation: return "Information";
    case mtConfirmation: return "Confirm";
    default: return AppTitle();
    }
}

}  // namespace vcl
