#pragma once
// The picture-mask entry field. Its picture mask fixes what may stand at
// each position ("X" any character, "9" a digit, "mm/dd/yyyy" a date, any
// other character a literal that is shown and that the caret steps over);
// a mask shorter than MaxLength repeats its last character. The field
// holds the whole row at all times, blanks in the unfilled places, and
// types in overwrite mode with a block caret (Insert switches to insert
// mode and a line caret). Entering by Tab selects the whole entry, and
// typing replaces a selection.
//
// Data types: pftString (a text), pftDate (a day number, -1 without a
// valid date) and pftWord (an unsigned 16-bit number, 0 without a valid
// number), each with its range. An entry that fails its check when the
// field is left takes the focus back and shows the fault in a message box,
// unless the focus goes to the window's controller's cancel button.
//
// In a layout every setting is a dynamic property (stdset="0"):
// PictureMask, MaxLength, DataType ("pftString", "pftDate", "pftWord"),
// TrimBlanks, RangeLo / RangeHi (in the field's own form: "01/01/1880",
// "150"), ReadOnly, and the colours as TColor numbers.
#include "platform/entry/PictureMask.h"
#include "platform/sysdate/SysDate.h"
#include "platform/vcl/Graphics.h"

#include <QLineEdit>
#include <string>

enum TPictureFieldType { pftString, pftDate, pftWord };

class TOvcPictureField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString PictureMask READ PictureMask WRITE SetPictureMask)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QString DataType READ DataTypeName WRITE SetDataTypeName)
    Q_PROPERTY(bool TrimBlanks READ TrimBlanks WRITE SetTrimBlanks)
    Q_PROPERTY(QString RangeLo READ RangeLo WRITE SetRangeLo)
    Q_PROPERTY(QString RangeHi READ RangeHi WRITE SetRangeHi)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(int FontColor READ FontColor WRITE SetFontColor)
    Q_PROPERTY(int ErrorColor READ ErrorColor WRITE SetErrorColor)
    Q_PROPERTY(int ErrorTextColor READ ErrorTextColor WRITE SetErrorTextColor)
    Q_PROPERTY(int DisabledColor READ DisabledColor WRITE SetDisabledColor)
    Q_PROPERTY(int DisabledTextColor READ DisabledTextColor WRITE SetDisabledTextColor)
public:
    explicit TOvcPictureField(QWidget* parent = nullptr);

    // --- The value (texts in Windows-1252) ---
    // The entry, trimmed of leading and trailing blanks when TrimBlanks is
    // on, else as displayed; at most 255 characters.
    std::string AsString() const;
    void SetAsString(const std::string& text);
    TDayNumber AsDate() const;  // BadDate (-1) without a valid date
    void SetAsDate(TDayNumber date);
    int AsInteger() const;      // 0 without a valid number
    void SetAsInteger(int value);
    // The row as displayed, literals and blanks included.
    std::string Text() const { return FMask.Text(); }
    // Nothing but blanks and literals.
    bool IsEmpty() const { return FMask.IsEmpty(); }
    void Clear();

    // The fault of the entry as it stands ("" when it passes): "Value is
    // not a valid date" or "Value is not within required range".
    std::string EntryError() const;
    // Whether the field shows its error colours now.
    bool InErrorState() const { return FErrorState; }

    // --- Settings ---
    QString PictureMask() const { return FPictureMask; }
    void SetPictureMask(const QString& mask);
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int length);
    TPictureFieldType DataType() const { return FDataType; }
    void SetDataType(TPictureFieldType type);
    QString DataTypeName() const;
    void SetDataTypeName(const QString& name);
    bool TrimBlanks() const { return FTrimBlanks; }
    void SetTrimBlanks(bool trim) { FTrimBlanks = trim; }
    QString RangeLo() const { return FRangeLo; }
    void SetRangeLo(const QString& lo) { FRangeLo = lo; }
    QString RangeHi() const { return FRangeHi; }
    void SetRangeHi(const QString& hi) { FRangeHi = hi; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    bool InsertMode() const { return FInsertMode; }
    void SetInsertMode(bool insert);

    TColor Color() const { return FColor; }
    void SetColor(TColor c) { FColor = c; ApplyColors(); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor c) { FFontColor = c; ApplyColors(); }
    TColor ErrorColor() const { return FErrorColor; }
    void SetErrorColor(TColor c) { FErrorColor = c; ApplyColors(); }
    TColor ErrorTextColor() const { return FErrorTextColor; }
    void SetErrorTextColor(TColor c) { FErrorTextColor = c; ApplyColors(); }
    TColor DisabledColor() const { return FDisabledColor; }
    void SetDisabledColor(TColor c) { FDisabledColor = c; ApplyColors(); }
    TColor DisabledTextColor() const { return FDisabledTextColor; }
    void SetDisabledTextColor(TColor c) { FDisabledTextColor = c; ApplyColors(); }

    // The width of the caret now: a block as wide as the character under
    // it in overwrite mode, a line in insert mode or when read-only.
    int CaretWidth() const;

signals:
    // The displayed entry changed, by typing or from code.
    void OnChange();
    // The field was left and its entry passed its check.
    void OnExit();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Relayout();
    bool HandleEditKey(QKeyEvent* e);
    bool HandleMoveKey(QKeyEvent* e);
    void TypeText(const QString& text);
    // Blanks the selection; answers where typing goes on.
    int TakeSelection();
    // Shows the row and puts the caret; OnChange when the row changed.
    void Show(int caret);
    void SetErrorState(bool on);
    void ApplyColors();

    // Leaving the field (PictureFieldExit.cpp).
    bool ChecksLeavingFor(QObject* target) const;
    void KeepFocus(const std::string& error);
    void TakeFocusBack();
    void ReportError();

    TPictureMask FMask;
    QString FPictureMask = QStringLiteral("XXX");
    int FMaxLength = 15;
    TPictureFieldType FDataType = pftString;
    bool FTrimBlanks = true;
    QString FRangeLo;
    QString FRangeHi;
    bool FInsertMode = false;
    bool FErrorState = false;
    // A failed check whose message is still to come; the input that
    // was on its way to another control meanwhile is dropped.
    std::string FPendingError;
    TColor FColor = clWindow;
    TColor FFontColor = clWindowText;
    TColor FErrorColor = clRed;
    TColor FErrorTextColor = clBlack;
    TColor FDisabledColor = clWindow;
    TColor FDisabledTextColor = clGrayText;
};
