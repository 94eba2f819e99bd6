/*
 * Declares the constants and calls for drawing on a device context: making and selecting pens and
 * brushes, setting the mapping from logical to device units, and filling shapes. The numbers are
 * those of the Windows GDI, so code that passes or stores them as plain integers depends on their
 * staying as they are. They are typed constants rather than macros, and so obey scope.
 */
#pragma once

#include "draw/types.h"

// The drawing system's published calls and identifiers.

// Mapping modes.
inline constexpr int MM_TEXT = 1;
inline constexpr int MM_LOMETRIC = 2;
inline constexpr int MM_HIMETRIC = 3;
inline constexpr int MM_LOENGLISH = 4;
inline constexpr int MM_HIENGLISH = 5;
inline constexpr int MM_TWIPS = 6;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
// Brushes take 0 to 5 and pens 6 to 8 in one numbering, as GetStockObject gets only the number to
// tell them apart.
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;

// Object types, as GetObjectType reports them.
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;

// Device capabilities.
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

HGDIOBJ GetStockObject(int object);
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// Returns the object that was selected before; callers keep it to select it again before deleting
// their own.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
DWORD GetObjectType(HDC dc);
BOOL DeleteDC(HDC dc);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL GetViewportExtEx(HDC dc, SIZE* extent);
BOOL GetWindowExtEx(HDC dc, SIZE* extent);
// Converts the array in place, so a caller that still needs the logical points must copy them
// first.
BOOL LPtoDP(HDC dc, POINT* points, int count);
int GetDeviceCaps(HDC dc, int index);

int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);  // CLR_INVALID on failure

// No colour can equal this, as a COLORREF made of red, green and blue leaves its top byte zero.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Fills `rect`, in logical units, with `brush`; right and bottom excluded.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
