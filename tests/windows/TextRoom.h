#pragma once
// Texts cut by their controls: for every label, button, check box and
// radio button of a window, the room its text needs at the font the
// control really uses (after the window's style sheet), against the room
// the control gives it: a label's contents (word wrap, margins and indent
// as the label lays itself out), a button's face inside its frame (with
// its glyph beside or above the caption), the space beside a check box's
// or radio button's mark, and a 3-D label's client area less its depth.
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace textroom {

struct Cut {
    QString control;  // objectName
    QString kind;
    QSize needs, has;
};

// Every control of the window (on every page, shown or not) whose text
// needs more room than it has.
std::vector<Cut> CutTexts(QWidget* window);
// One line a control: "Label5 (label): needs 577 x 45, has 577 x 32".
QStringList Describe(const std::vector<Cut>& cuts);

}  // namespace textroom
