// Whether the internal menu (the commands reserved to the maker's own staff) shows on this
// machine: always, unless the common option VerifRegistreMenuKerbel asks for the machine's switch,
// a value in the machine hive which only the administrator writes, read once per process. The
// main window's internal menu and the lists' internal entries ask it. GUI thread only.
#pragma once

#include <cstdint>

namespace orv {

inline constexpr char16_t kCleMenuKerbel[] = u"Software\\Kerbel\\Console";
inline constexpr char16_t kValeurMenuKerbel[] = u"MenuKerbel";
inline constexpr uint32_t kMarqueurMenuKerbel = 1;

bool MenuInterneVisible();

}  // namespace orv
