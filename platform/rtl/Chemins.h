// The parts of a path of this machine ("/" separated), as every layer takes
// them apart: the folder a file lives in, its name, its extension. Pure text:
// nothing here touches the disk (FichiersSysteme does). The paths of the
// administered Windows servers keep their own rules (TCheminWindows).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

// The folder part with its trailing "/" ("/a/b.txt" gives "/a/"); empty when
// the path holds no "/".
String DossierDuChemin(StringView AChemin);

// The part after the last "/" (the whole path when it holds none).
String NomDuChemin(StringView AChemin);

// The extension of the name, its dot included (".txt"); empty when the name
// has no dot. A name that starts with its only dot (".profil") is all
// extension.
String ExtensionDuChemin(StringView AChemin);

// The path without the extension of its name.
String CheminSansExtension(StringView AChemin);

}  // namespace orv
