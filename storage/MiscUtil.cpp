#include "storage/MiscUtil.h"

#include "platform/base/Exceptions.h"
#include "platform/vcl/Screen.h"

#include <cstdlib>
#include <new>

int ScreenClass = 0;
const int ScreenClassWidth[3] = {640, 800, 1024};
const int ScreenClassHeight[3] = {480, 600, 768};
int EffectiveScreenWidth = 640;
int EffectiveScreenHeight = 480;

void InitMiscUtil()
{
    ComputeScreenValues(Screen ? Screen->Width() : 0, Screen ? Screen->Height() : 0);
}

void ComputeScreenValues(int width, int height)
{
    ScreenClass = width < 800 ? 0 : width < 1024 ? 1 : 2;
    EffectiveScreenWidth = IMax(width, ScreenClassWidth[ScreenClass]);
    EffectiveScreenHeight = IMax(height, ScreenClassHeight[ScreenClass]);
}

std::int32_t IMax(std::int32_t a, std::int32_t b)
{
    return b > a ? b : a;
}

std::int32_t CenterOffset(std::int32_t outer, std::int32_t inner)
{
    // In 64 bits: the difference of two 32-bit values can overflow.
    return outer > inner ? static_cast<std::int32_t>((std::int64_t(outer) - inner) / 2) : 0;
}

void CenterRectIn(const TRect& bounds, int w, int h, TRect& r)
{
    r.Left = CenterOffset(bounds.Right - bounds.Left, w);
    r.Top = CenterOffset(bounds.Bottom - bounds.Top, h);
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
}

void CenterRectOnScreen(int w, int h, TRect& r)
{
    r.Left = CenterOffset(EffectiveScreenWidth, w);
    r.Top = CenterOffset(EffectiveScreenHeight, h);
    r.Right = r.Left + w;
    r.Bottom = r.Top + h;
}

std::string AddBackslash(const std::string& s)
{
    if (s.empty())
        return s;
    const char last = s.back();
    if (last == '\\' || last == ':' || last == '\0')
        return s;
    return s + '\\';
}

bool TryGetMem(void*& p, int size)
{
    p = nullptr;
    if (size <= 0)
        return false;
    p = std::malloc(static_cast<std::size_t>(size));
    if (!p)
        throw EOutOfMemory("Out of memory");
    return true;
}

void GetMemChecked(void*& p, int size)
{
    if (!TryGetMem(p, size))
        throw EOutOfMemory("Unable to allocate requested memory!");
}

void FreeMemAndNil(void*& p)
{
    if (p) {
        std::free(p);
        p = nullptr;
    }
}
