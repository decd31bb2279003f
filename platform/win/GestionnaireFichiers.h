// The desktop's file manager, asked over the session bus to show a file selected in its folder
// (what the console offers on a configuration file or a base file). Where no file manager
// answers, callers open the folder with the desktop opener instead.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// Asks the file manager of the user's session (org.freedesktop.FileManager1.ShowItems) to show
// the file or folder AChemin selected in its parent folder; a relative path is taken from the
// current folder. False when there is no session bus or no file manager accepted the request.
bool MontrerDansGestionnaireFichiers(StringView AChemin);

// The "file://" address of an absolute path, every byte of its UTF-8 form other than letters,
// digits, "-._~" and "/" written %XX.
String AdresseFichierDepuisChemin(StringView ACheminAbsolu);

}  // namespace orv
