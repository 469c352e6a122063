// The field as a widget: settings, keys, mouse, caret and colours.
#include "platform/entry/PictureField.h"

#include "platform/base/Codec.h"
#include "platform/entry/Controller.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

// Draws the caret of a field in overwrite mode as a block: the line
// edit inverts a caret as wide as the style says.
class TCaretStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_TextCursorWidth) {
            // A style may be asked without a widget; the option's style object then stands in, and
            // with neither, or with another kind of widget, the cast gives null and the base style
            // answers.
            const QObject* owner = widget ? widget : option ? option->styleObject : nullptr;
            if (auto* field = qobject_cast<const TOvcPictureField*>(owner))
                return field->CaretWidth();
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* CaretStyle()
{
    // One style serves all fields, since it reads the width from the field being drawn. The
    // application owns it and deletes it at its end; the guarded pointer then turns null, so a
    // later call makes a new one.
    static QPointer<TCaretStyle> style;
    if (!style) {
        style = new TCaretStyle;
        style->setParent(qApp);
    }
    return style;
}

}  // namespace

TOvcPictureField::TOvcPictureField(QWidget* parent) : QLineEdit(parent)
{
    setStyle(CaretStyle());
    // The menu, drops and input methods would change the line edit's text directly, past the mask
    // that holds the row, so they are all turned off.
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    Relayout();
    ApplyColors();
}

// --- Settings ---

void TOvcPictureField::Relayout()
{
    // The row is taken out before the mask is set up anew, then assigned back under the new
    // settings.
    const std::string old = FMask.Text();
    FMask.Setup(vcl::FromQ(FPictureMask), FMaxLength, FDataType == pftDate);
    FMask.Assign(old);
    // The limit is set before the row is shown, because the line edit cuts text longer than its
    // maximum. An empty mask still gets a limit of 1.
    setMaxLength(FMask.Length() > 0 ? FMask.Length() : 1);
    Show(FMask.FirstEditable());
}

void TOvcPictureField::SetPictureMask(const QString& mask)
{
    FPictureMask = mask;
    Relayout();
}

void TOvcPictureField::SetMaxLength(int length)
{
    FMaxLength = length < 0 ? 0 : length;
    Relayout();
}

void TOvcPictureField::SetDataType(TPictureFieldType type)
{
    FDataType = type;
    Relayout();
}

QString TOvcPictureField::DataTypeName() const
{
    switch (FDataType) {
    case pftDate: return QStringLiteral("pftDate");
    case pftWord: return QStringLiteral("pftWord");
    default: return QStringLiteral("pftString");
    }
}

void TOvcPictureField::SetDataTypeName(const QString& name)
{
    // Names must match exactly, case included; an unknown one leaves the type and the row as they
    // were.
    if (name == QLatin1String("pftDate"))
        SetDataType(pftDate);
    else if (name == QLatin1String("pftWord"))
        SetDataType(pftWord);
    else if (name == QLatin1String("pftString"))
        SetDataType(pftString);
    else
        qWarning("TOvcPictureField: unknown data type %s", qPrintable(name));
}

void TOvcPictureField::SetInsertMode(bool insert)
{
    FInsertMode = insert;
    update();
}

int TOvcPictureField::CaretWidth() const
{
    if (FInsertMode || isReadOnly())
        return 1;
    const int pos = cursorPosition();
    const QString text = QLineEdit::text();
    // The block covers the character it stands on. In "12/ 5", position 2 gives the width of the
    // slash, while position 3 (a blank) and position 5 (the end) give the average width.
    if (pos < text.size() && text[pos] != QLatin1Char(' '))
        return fontMetrics().horizontalAdvance(text[pos]);
    return fontMetrics().averageCharWidth();
}

// --- Showing the row ---

void TOvcPictureField::Show(int caret)
{
    const QString row = vcl::ToQ(FMask.Text());
    // The mask holds the row and the line edit only mirrors it, so each change is made in the mask
    // first and then brought here.
    const bool changed = row != QLineEdit::text();
    if (changed)
        setText(row);
    // This follows setText, which moves the cursor to the end. A negative caret, meaning no
    // position, becomes 0.
    setCursorPosition(caret < 0 ? 0 : caret);
    // Showing the row can only lift the error colours, once the entry passes its check; it does
    // not turn them on.
    if (FErrorState && EntryError().empty())
        SetErrorState(false);
    // Sent last, so that a handler finds the row, caret and colours settled; a mere caret move
    // sends nothing.
    if (changed)
        emit OnChange();
}

void TOvcPictureField::SetErrorState(bool on)
{
    if (FErrorState == on)
        return;
    FErrorState = on;
    ApplyColors();
}

void TOvcPictureField::ApplyColors()
{
    QPalette pal = palette();
    // Active and inactive groups get the same colours, so an error stays visible when the window
    // loses focus. A disabled field keeps its own colours even in error.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(g, QPalette::Base, ToQColor(FErrorState ? FErrorColor : FColor));
        pal.setColor(g, QPalette::Text, ToQColor(FErrorState ? FErrorTextColor : FFontColor));
    }
    pal.setColor(QPalette::Disabled, QPalette::Base, ToQColor(FDisabledColor));
    pal.setColor(QPalette::Disabled, QPalette::Text, ToQColor(FDisabledTextColor));
    setPalette(pal);
}

void TOvcPictureField::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        update();
}

// --- Keys ---

void TOvcPictureField::keyPressEvent(QKeyEvent* e)
{
    // Alt with a key is the window's dialog character.
    if (e->modifiers() & Qt::AltModifier) {
        e->ignore();
        return;
    }
    // Neither key changes the row, so the line edit may handle them itself, even with the default
    // commands switched off.
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    // The keys of the default command table, unless the controller has
    // switched it off.
    const TOvcController* controller = TOvcController::Of(this);
    const bool commands = !controller || controller->DefaultCommands();
    if (commands && (HandleMoveKey(e) || HandleEditKey(e))) {
        e->accept();
        return;
    }
    const QString text = e->text();
    const bool printable = !text.isEmpty() && text[0].isPrint() &&
                           !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable) {
        if (!isReadOnly())
            TypeText(text);
        // Accepted in a read-only field too, so that the letter does not travel on to the window.
        e->accept();
        return;
    }
    // Enter, Escape and the rest belong to the window.
    e->ignore();
}

bool TOvcPictureField::HandleMoveKey(QKeyEvent* e)
{
    // Shift with a caret key extends the selection the line edit's own way. Other Shift keys
    // return false and so reach HandleEditKey, where the platform may bind them to cut or paste.
    if (e->modifiers() & Qt::ShiftModifier) {
        switch (e->key()) {
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
            QLineEdit::keyPressEvent(e);
            return true;
        default:
            return false;
        }
    }
    const int caret = cursorPosition();
    switch (e->key()) {
    case Qt::Key_Left: {
        const int to = FMask.PrevEditable(caret);
        setCursorPosition(to < 0 ? caret : to);
        return true;
    }
    case Qt::Key_Right:
        // The search starts one past the caret: in "12/34" with a literal slash, Right from
        // position 1 asks from 2 onwards and lands on 3.
        setCursorPosition(caret >= FMask.Length() ? caret : FMask.NextEditable(caret + 1));
        return true;
    case Qt::Key_Home:
        setCursorPosition(FMask.FirstEditable());
        return true;
    case Qt::Key_End:
        setCursorPosition(FMask.EndPosition());
        return true;
    case Qt::Key_Insert:
        if (e->modifiers() == Qt::NoModifier) {
            SetInsertMode(!FInsertMode);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TOvcPictureField::HandleEditKey(QKeyEvent* e)
{
    const bool edit = e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste) ||
                      e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo) ||
                      e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
    if (!edit)
        return false;
    // Copying comes before the read-only test, so Cut in a read-only field still fills the
    // clipboard.
    if (e->matches(QKeySequence::Cut))
        copy();
    // Undo and redo are swallowed, because the line edit's own history would change the text
    // without the mask.
    if (isReadOnly() || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo))
        return true;
    if (e->matches(QKeySequence::Paste)) {
        TypeText(QApplication::clipboard()->text());
        return true;
    }
    if (hasSelectedText()) {
        Show(TakeSelection());
        return true;
    }
    // Without a selection Cut ends here; otherwise it would fall through to the last step and
    // delete the character at the caret.
    if (e->matches(QKeySequence::Cut))
        return true;
    const int caret = cursorPosition();
    Show(e->key() == Qt::Key_Backspace ? FMask.Backspace(caret) : FMask.Delete(caret));
    return true;
}

// Blanks the selection in the mask only and returns the caret for what follows; the caller must
// call Show. A selection of 2 characters from position 3 blanks with the bounds 3 and 5.
int TOvcPictureField::TakeSelection()
{
    const int from = selectionStart();
    FMask.Blank(from, from + static_cast<int>(selectedText().size()));
    deselect();
    return FMask.NextEditable(from);
}

void TOvcPictureField::TypeText(const QString& text)
{
    int caret = hasSelectedText() ? TakeSelection() : cursorPosition();
    // Typed keys and pasted text both come this way, up to the first line break: of "12" and "34"
    // on two lines, only "12" is entered.
    for (const QChar u : text) {
        if (u == QLatin1Char('\r') || u == QLatin1Char('\n'))
            break;
        // A character the program's code page lacks is not taken.
        const int c = vcl::UnicodeToChar(u.unicode());
        if (c < 0)
            continue;
        // A negative result means the mask refused the character; it is skipped, the caret stays,
        // and the next one is tried at the same place.
        const int next = FMask.Type(caret, static_cast<char>(c), FInsertMode);
        if (next >= 0)
            caret = next;
    }
    // Shown once after the whole text, so a paste sends at most one OnChange.
    Show(caret);
}

// --- Mouse: the caret never rests on a literal ---

void TOvcPictureField::mousePressEvent(QMouseEvent* e)
{
    QLineEdit::mousePressEvent(e);
    // Moved only when nothing is selected, since setting the cursor position would drop the
    // selection.
    if (!hasSelectedText())
        setCursorPosition(FMask.NextEditable(cursorPosition()));
}

void TOvcPictureField::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // Repeated on release, because a drag that ends without a selection can leave the caret
    // elsewhere.
    if (!hasSelectedText())
        setCursorPosition(FMask.NextEditable(cursorPosition()));
}
