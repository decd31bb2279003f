/*
 * Chooses between the most recently opened base and a "*" mask, and tracks in masque which of the
 * two the result is, so that a caller wanting only a real file can get an empty text instead.
 */
#include "foundation/logging/CheminParDefautDerniereBase.h"

#include "foundation/object/InterfaceExtensible.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/win/Systeme.h"

namespace orv {

namespace {


}  // namespace

String CheminParDefautDerniereBase(StringView AExtension, StringView ASousDossier, bool AVideSiMasque) {
  String resultat;
  bool masque = false;
  Ref<IGestionDernieresBasesOuvertes> bases;
  if (TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(bases) &&
      bases->GetNombreBasesOuvertes() > 0) {
    resultat = bases->GetBaseOuverte(0);
    if (MajusculesInvariant(ExtensionDuChemin(resultat)) != MajusculesInvariant(AExtension) && !CheminExiste(resultat)) {
      resultat = DossierDuChemin(resultat) + u"*" + String(AExtension);
      masque = true;
    }
  } else {
    String documents = DossierStandard(CSIDL_MYDOCUMENTS);
    if (documents.empty() || documents.back() != u'/') documents += u'/';
    resultat = documents + String(ASousDossier) + u"*" + String(AExtension);
    masque = true;
  }
  // Applies to both branches. A result without a folder part is not checked.
  const String dossier = DossierDuChemin(resultat);
  if (!dossier.empty() && !CheminExiste(dossier)) {
    resultat = u"*" + String(AExtension);
    masque = true;
  }
  if (AVideSiMasque && masque) return {};
  return resultat;
}

}  // namespace orv
