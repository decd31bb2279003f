#include "foundation/logging/CheminParDefautDerniereBase.h"

#include <filesystem>

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Casse.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {

String Extension(StringView chemin) {
  const size_t point = chemin.rfind(u'.');
  const size_t separateur = chemin.rfind(u'/');
  if (point == StringView::npos || (separateur != StringView::npos && point < separateur)) return {};
  return String(chemin.substr(point));
}

String Dossier(StringView chemin) {
  const size_t separateur = chemin.rfind(u'/');
  return separateur == StringView::npos ? String() : String(chemin.substr(0, separateur + 1));
}

bool Existe(StringView chemin) {
  std::error_code ec;
  return !chemin.empty() && std::filesystem::exists(UTF8Encode(chemin), ec);
}

}  // namespace

String CheminParDefautDerniereBase(StringView AExtension, StringView ASousDossier, bool AVideSiMasque) {
  String resultat;
  bool masque = false;
  Ref<IGestionDernieresBasesOuvertes> bases;
  if (TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(bases) &&
      bases->GetNombreDernieresBases() > 0) {
    resultat = bases->GetCheminDerniereBase(0);
    if (MajusculesInvariant(Extension(resultat)) != MajusculesInvariant(AExtension) && !Existe(resultat)) {
      resultat = Dossier(resultat) + u"*" + String(AExtension);
      masque = true;
    }
  } else {
    String documents = DossierStandard(CSIDL_MYDOCUMENTS);
    if (documents.empty() || documents.back() != u'/') documents += u'/';
    resultat = documents + String(ASousDossier) + u"*" + String(AExtension);
    masque = true;
  }
  const String dossier = Dossier(resultat);
  if (!dossier.empty() && !Existe(dossier)) {
    resultat = u"*" + String(AExtension);
    masque = true;
  }
  if (AVideSiMasque && masque) return {};
  return resultat;
}

}  // namespace orv
