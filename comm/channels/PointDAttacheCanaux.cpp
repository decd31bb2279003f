/*
 * Builds the pipe names used by the layers above and turns such a name into the file path of a
 * local socket. CheminSocketTube takes the name and a folder, such as the one DossierTubes reads
 * from the settings, and makes each part between backslashes one path level. EchapperTexteJson
 * prepares text such as these names for JSON descriptors.
 */
#include "comm/channels/PointDAttacheCanaux.h"

#include "comm/channels/CodesErreurCanaux.h"
#include "platform/rtl/Format.h"
#include "platform/win/SocketsCanaux.h"
#include "system/windows/OutilsSysteme.h"

namespace orv {

String NomTubeNomme(StringView A1, StringView A2, StringView A3, const TypeVersion& AVersion) {
  TypeVersion version(AVersion, 3, true);
  return Format(u"\\\\.\\pipe\\Kerbel\\%s\\%s\\%s\\%d.%d.%d",
                {A1, A2, A3, version.GetNumeroOuZero(0), version.GetNumeroOuZero(1), version.GetNumeroOuZero(2)});
}

std::string DossierTubes() {
  return UTF8Encode(ReglageSysteme(kValeurDossierTubes, kDossierTubesParDefaut));
}

int CheminSocketTube(StringView ANom, const std::string& ADossier, std::string& AChemin) {
  constexpr StringView prefixe = u"\\\\.\\pipe\\";
  AChemin.clear();
  if (ANom.size() <= prefixe.size()) return kErreurNomInvalide;
  for (size_t i = 0; i < prefixe.size(); ++i) {
    char16_t c = ANom[i];
    // Only ASCII capitals are folded, so "\\.\PIPE\" passes too; the parts after the prefix keep
    // their case.
    if ((c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c) != prefixe[i]) return kErreurNomInvalide;
  }
  std::string chemin = ADossier;
  StringView reste = ANom.substr(prefixe.size());
  for (;;) {
    // Without a further backslash fin is npos and partie takes all the rest; a trailing backslash
    // leaves an empty part, refused below.
    size_t fin = reste.find(u'\\');
    StringView partie = reste.substr(0, fin);
    if (partie.empty() || partie == u"." || partie == u".." || partie.find(u'/') != StringView::npos ||
        partie.find(u'\0') != StringView::npos)
      return kErreurNomInvalide;
    chemin += '/';
    chemin += UTF8Encode(partie);
    if (fin == StringView::npos) break;
    reste = reste.substr(fin + 1);
  }
  // The limit counts UTF-8 bytes, not characters; AChemin is still empty on this refusal.
  if (chemin.size() > kLongueurMaxCheminSocket) return kErreurNomInvalide;
  AChemin = std::move(chemin);
  return 0;
}

String EchapperTexteJson(StringView ATexte) {
  String resultat;
  resultat.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    if (c == u'\\' || c == u'"') {
      resultat += u'\\';
      resultat += c;
    } else if (c < 0x20) {
      resultat += Format(u"\\u%.4x", {static_cast<int>(c)});
    } else {
      resultat += c;
    }
  }
  return resultat;
}

}  // namespace orv
