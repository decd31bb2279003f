// The sizes the windows take from the system: the double-click tolerance, the
// scroll bars' extent, a border's and an icon's width, the cursor's size, a minimised window's width and the
// check mark of menus, at the screen's resolution or at a given one, and the
// double-click time. The charts use them to tell a click from a drag and to
// place their scroll bar; the skinned forms and menus to size themselves.
#pragma once

namespace orv {

inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
inline constexpr int SM_CXMINIMIZED = 57;
// The width of a horizontal scroll bar's thumb (its arrows' width).
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXMENUCHECK = 71;
inline constexpr int SM_CYMENUCHECK = 72;

// The metric at ADpi pixels per inch; 0 for an index not listed above.
int GetSystemMetricsForDpi(int AIndex, int ADpi);
// The metric at the screen's resolution (Screen().PixelsPerInch()).
int GetSystemMetrics(int AIndex);
// Milliseconds within which a second click makes a double click.
unsigned GetDoubleClickTime();

}  // namespace orv
