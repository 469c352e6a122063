#pragma once
// The editing model of a picture field: a fixed row of positions, each a
// literal of the mask or a place for one character of a kind ("X" any
// character, "9" a digit; in a date mask "m", "d" and "y" digits of the
// month, day and year). A mask shorter than the row repeats its last
// character. Unfilled places hold blanks. No widget here: the field shows
// Text() and hands keys to these operations.
#include <string>

class TPictureMask {
public:
    // Lays out the row: length maxLength (0: the mask's own length), the
    // mask repeated or cut to it; dateMask makes "m", "d", "y" digit places
    // and "/" the date separator. The contents start blank.
    void Setup(const std::string& mask, int maxLength, bool dateMask);

    int Length() const { return static_cast<int>(FText.size()); }
    // The row as displayed: literals and blanks included.
    const std::string& Text() const { return FText; }
    // The expanded mask, one character per position.
    const std::string& Mask() const { return FMask; }

    bool IsEditable(int pos) const;
    // Whether c may stand at the editable position pos.
    bool Fits(int pos, char c) const;
    // True when every editable position holds a blank.
    bool IsEmpty() const;

    // The first editable position at or after pos (Length() when none).
    int NextEditable(int pos) const;
    // The last editable position before pos (-1 when none).
    int PrevEditable(int pos) const;
    int FirstEditable() const { return NextEditable(0); }
    // Just after the last filled position (the first editable when empty).
    int EndPosition() const;

    // Types c at the caret; answers the new caret, or -1 when refused. A
    // literal typed where it stands steps over it. In insert mode the rest
    // of the place's run moves right; a full run refuses.
    int Type(int caret, char c, bool insert);
    // Removes the character at (Delete) or before (Backspace) the caret,
    // closing the gap within its run; answer the new caret.
    int Delete(int caret);
    int Backspace(int caret);
    // Blanks the editable positions in [from, to).
    void Blank(int from, int to);
    void Clear() { Blank(0, Length()); }

    // Fills the row from a text: position by position when the text has
    // the mask's literals at their places, else its characters that are
    // not literals fill the places in order. Characters that do not fit
    // their place become blanks; the rest of the row is blank.
    void Assign(const std::string& text);

private:
    int RunEnd(int pos) const;
    // Whether c is one of the literals shown in the row.
    bool IsLiteral(char c) const;

    std::string FMask;
    std::string FText;
    bool FDateMask = false;
};
