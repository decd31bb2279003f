// Moving the console's common data folder and documents folder away from the system's defaults,
// for the whole machine or for the programs of one folder: overrides kept as text values under
// HKEY_LOCAL_MACHINE "SOFTWARE\Kerbel\SurchargeRepertoiresWindows" (a value named after the
// program's folder, "CSIDL_COMMON_APPDATA", "CSIDL_MYDOCUMENTS"), and the program's private
// folder under the common data folder.
#pragma once

#include "platform/rtl/String.h"

namespace orv {

inline constexpr StringView kCleSurchargeRepertoiresWindows = u"SOFTWARE\\Kerbel\\SurchargeRepertoiresWindows";
inline constexpr StringView kSurchargeDonneesCommunes = u"CSIDL_COMMON_APPDATA";
inline constexpr StringView kSurchargeDocuments = u"CSIDL_MYDOCUMENTS";

// The common data folder override (the value named after the folder of the running program, or
// when that is empty or absent "CSIDL_COMMON_APPDATA") and the documents folder override; both
// empty when not set or when the key cannot be read (no error is reported).
void LireSurchargesRepertoires(String& ADonneesCommunes, String& ADocuments);

// The program's private folder: <common data folder>/Kerbel/_Interne/Applications/<name>/, the
// name being the program's path (the running program's when AExecutable is empty) without its
// extension, its separators turned to "#" and its ":" removed.
String RepertoireInterneApplication(StringView AExecutable = {});

// The folder of the running program, as the override key names it.
String DossierExecutable();

}  // namespace orv
