// The paths of an administered server's file system, as the console handles them without knowing
// the server's system: a drive path ("C:\Bases"), a share ("\\serveur\partage\Bases") or a path
// with "/" ("/srv/bases"). Both "\" and "/" separate; a path keeps the separator it came with, and
// what the console adds to it (a final separator, a name) takes that one ("\" when it has none).
#pragma once

#include "platform/rtl/String.h"

namespace orv {

bool EstDelimiteurADistance(char16_t AC);
// "\" unless the path uses "/" only.
char16_t SeparateurADistance(StringView AChemin);
// With one final separator; an empty path stays empty.
String AvecDelimiteurFinalADistance(StringView AChemin);
// Without its final separators, except for a root ("/", "C:\", which keep theirs).
String SansDelimiteurFinalADistance(StringView AChemin);
// The folder part with its final separator ("" for a bare name), and the name part.
String PartieRepertoireADistance(StringView AChemin);
String PartieNomADistance(StringView AChemin);
// AChemin and ANom joined by one separator; ANom alone when AChemin is empty.
String JoindreADistance(StringView AChemin, StringView ANom);
// The extension of the name part, with its dot; empty when none.
String ExtensionADistance(StringView AChemin);
// The name part's extension replaced by AExtension (with its dot, or empty to remove it).
String ChangerExtensionADistance(StringView AChemin, StringView AExtension);
// Two separators, then a server name: "\\serveur\partage\…".
bool EstCheminUNC(StringView AChemin);
// "\\serveur\partage" of a share path; empty when AChemin is not one or names no share.
String RacineUNC(StringView AChemin);

// The nine characters a file or folder name cannot hold, in the order the messages list them.
inline constexpr StringView cCaracteresInvalidesNom = u"\\/:*?\"<>|";
bool ContientCaracteresInvalidesNom(StringView ANom);
// Whether a name of AChemin's folders or its name holds a control character or one of "*?"<>|"
// (the separators and a drive's ":" are allowed).
bool ContientCaracteresInvalidesChemin(StringView AChemin);

}  // namespace orv
