#pragma once
// The screen object: the primary display's size, read once, and the
// program-wide cursor, which stands over every window while it is not
// crDefault.
#include <cstdint>

using TCursor = std::int16_t;

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;

class TScreen {
public:
    TScreen();
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    // Primary display in pixels, as found when the object was made.
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    TCursor Cursor() const { return FCursor; }
    // Anything but crDefault sets (or changes) Qt's override cursor;
    // crDefault removes it.
    void SetCursor(TCursor cursor);

    void SetSizeForTest(int width, int height);

private:
    int FWidth = 0;
    int FHeight = 0;
    TCursor FCursor = crDefault;
    bool FOverride = false;
};

// Made with the application object (vcl::CreateApplication).
extern TScreen* Screen;
