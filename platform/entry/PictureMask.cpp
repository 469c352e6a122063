#include "platform/entry/PictureMask.h"

#include "platform/sysdate/DatePicture.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsDatePlace(char m) { return m == 'm' || m == 'd' || m == 'y'; }

}  // namespace

void TPictureMask::Setup(const std::string& mask, int maxLength, bool dateMask)
{
    FDateMask = dateMask;
    const int length = maxLength > 0 ? maxLength : static_cast<int>(mask.size());
    FMask.clear();
    for (int i = 0; i < length && !mask.empty(); ++i)
        FMask += i < static_cast<int>(mask.size()) ? mask[i] : mask.back();
    FText.assign(FMask.size(), ' ');
    for (int i = 0; i < Length(); ++i)
        if (!IsEditable(i))
            FText[i] = FDateMask && FMask[i] == '/' ? DateSeparator() : FMask[i];
}

bool TPictureMask::IsEditable(int pos) const
{
    if (pos < 0 || pos >= Length())
        return false;
    const char m = FMask[pos];
    return m == 'X' || m == '9' || (FDateMask && IsDatePlace(m));
}

bool TPictureMask::Fits(int pos, char c) const
{
    if (!IsEditable(pos))
        return false;
    if (FMask[pos] == 'X')
        return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    return IsDigit(c);
}

bool TPictureMask::IsEmpty() const
{
    for (int i = 0; i < Length(); ++i)
        if (IsEditable(i) && FText[i] != ' ')
            return false;
    return true;
}

int TPictureMask::NextEditable(int pos) const
{
    for (int i = pos < 0 ? 0 : pos; i < Length(); ++i)
        if (IsEditable(i))
            return i;
    return Length();
}

int TPictureMask::PrevEditable(int pos) const
{
    for (int i = (pos > Length() ? Length() : pos) - 1; i >= 0; --i)
        if (IsEditable(i))
            return i;
    return -1;
}

int TPictureMask::EndPosition() const
{
    for (int i = Length() - 1; i >= 0; --i)
        if (IsEditable(i) && FText[i] != ' ')
            return NextEditable(i + 1);
    return FirstEditable();
}

bool TPictureMask::IsLiteral(char c) const
{
    for (int i = 0; i < Length(); ++i)
        if (!IsEditable(i) && FText[i] == c)
            return true;
    return false;
}

int TPictureMask::RunEnd(int pos) const
{
    int end = pos;
    while (IsEditable(end))
        ++end;
    return end;
}

int TPictureMask::Type(int caret, char c, bool insert)
{
    if (caret >= 0 && caret < Length() && !IsEditable(caret) && FText[caret] == c)
        return NextEditable(caret + 1);
    const int pos = NextEditable(caret);
    if (pos >= Length())
        return -1;
    if (!Fits(pos, c)) {
        // The literal after a run, typed inside it, ends the run early.
        const int end = RunEnd(pos);
        if (pos == caret && IsEditable(pos - 1) && end < Length() && FText[end] == c)
            return NextEditable(end + 1);
        return -1;
    }
    if (insert) {
        const int end = RunEnd(pos);
        if (FText[end - 1] != ' ')
            return -1;
        for (int i = end - 1; i > pos; --i)
            if (FText[i - 1] != ' ' && !Fits(i, FText[i - 1]))
                return -1;
        for (int i = end - 1; i > pos; --i)
            FText[i] = FText[i - 1];
    }
    FText[pos] = c;
    return NextEditable(pos + 1);
}

int TPictureMask::Delete(int caret)
{
    const int pos = NextEditable(caret);
    if (pos >= Length())
        return caret;
    const int end = RunEnd(pos);
    bool shiftable = true;
    for (int i = pos; i + 1 < end; ++i)
        if (FText[i + 1] != ' ' && !Fits(i, FText[i + 1]))
            shiftable = false;
    if (shiftable) {
        for (int i = pos; i + 1 < end; ++i)
            FText[i] = FText[i + 1];
        FText[end - 1] = ' ';
    } else {
        FText[pos] = ' ';
    }
    return pos;
}

int TPictureMask::Backspace(int caret)
{
    const int pos = PrevEditable(caret);
    if (pos < 0)
        return caret;
    return Delete(pos);
}

void TPictureMask::Blank(int from, int to)
{
    for (int i = from < 0 ? 0 : from; i < to && i < Length(); ++i)
        if (IsEditable(i))
            FText[i] = ' ';
}

void TPictureMask::Assign(const std::string& text)
{
    Clear();
    bool positional = true;
    for (int i = 0; i < Length() && i < static_cast<int>(text.size()); ++i)
        if (!IsEditable(i) && text[i] != FText[i])
            positional = false;
    if (positional) {
        for (int i = 0; i < Length() && i < static_cast<int>(text.size()); ++i)
            if (IsEditable(i) && Fits(i, text[i]))
                FText[i] = text[i];
        return;
    }
    int pos = NextEditable(0);
    for (char c : text) {
        if (pos >= Length())
            break;
        if (IsLiteral(c))
            continue;
        if (Fits(pos, c))
            FText[pos] = c;
        pos = NextEditable(pos + 1);
    }
}
