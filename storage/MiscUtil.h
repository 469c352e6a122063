#pragma once
// The screen classes, centring, and small helpers everything leans on.
#include "platform/base/Types.h"

#include <cstdint>
#include <string>

// 0: under 800 pixels wide, 1: under 1024, 2: wider. Set by InitMiscUtil.
extern int ScreenClass;
extern const int ScreenClassWidth[3];
extern const int ScreenClassHeight[3];
// The screen as at least as large as its class size; only centring uses it.
extern int EffectiveScreenWidth;
extern int EffectiveScreenHeight;

// Module initialisation: the screen values from the screen object.
void InitMiscUtil();
// The same from a given screen size.
void ComputeScreenValues(int width, int height);

std::int32_t IMax(std::int32_t a, std::int32_t b);
// (Outer - Inner) div 2 when Outer > Inner, else 0.
std::int32_t CenterOffset(std::int32_t outer, std::int32_t inner);
// W x H centred in the size of Bounds, relative to Bounds' own corner.
void CenterRectIn(const TRect& bounds, int w, int h, TRect& r);
void CenterRectOnScreen(int w, int h, TRect& r);

// S with a backslash appended, unless empty or ending in '\', ':' or NUL.
std::string AddBackslash(const std::string& s);

// P := a new block of Size bytes (nil for a Size of 0 or less).
bool TryGetMem(void*& p, int size);
// As TryGetMem; raises EOutOfMemory "Unable to allocate requested memory!".
void GetMemChecked(void*& p, int size);
void FreeMemAndNil(void*& p);
