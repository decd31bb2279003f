// Start-up and end of the developer tools. DeclarerClassesDebug declares the
// folder's texts and creates the debugger's evaluation buffer; the console
// calls InstallerOutilsDeveloppeur once its windows' application exists and
// RetirerOutilsDeveloppeur at its end (GUI thread). Every tool stays off
// until its option is set: the assertion interceptor passes failures on to
// the standard handler while the assertion options keep their default.
#pragma once

namespace orv {

void DeclarerClassesDebug();
void InstallerOutilsDeveloppeur();
void RetirerOutilsDeveloppeur();

}  // namespace orv
