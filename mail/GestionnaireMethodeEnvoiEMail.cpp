/*
 * Picks the sending method by asking the registered builders in turn, and delegates converters and
 * guards to the two factories received at construction.
 */
#include "mail/GestionnaireMethodeEnvoiEMail.h"

namespace orv {

TGestionnaireMethodeEnvoiEMail::TGestionnaireMethodeEnvoiEMail(
    const Ref<IInstanciateurConvertisseurEMail>& AInstanciateurConvertisseur,
    const Ref<IInstanciateurProtectionEnvoi>& AInstanciateurProtection)
    : TObjetInterfacable(true),
      FInstanciateurConvertisseur(AInstanciateurConvertisseur),
      FInstanciateurProtection(AInstanciateurProtection) {}

Ref<IMethodeEnvoiEMail> TGestionnaireMethodeEnvoiEMail::GetMethodeEnvoiEMail(const TypeParametresSmtp& AParametres) {
  // The first match wins: if two builders accept the same parameters, the later one is never
  // asked.
  for (const Ref<IConstructeurMethodeEnvoiEMail>& constructeur : FConstructeurs)
    if (constructeur->EstApplicable(AParametres)) return constructeur->Construire(AParametres);
  return {};
}

Ref<IConvertisseurEMail> TGestionnaireMethodeEnvoiEMail::GetConvertisseurEMail(const TypeParametresSmtp& AParametres) {
  // Unlike the guard's factory, this one is used without a test and must not be nil.
  return FInstanciateurConvertisseur->CreerConvertisseur(AParametres);
}

Ref<IProtectionEnvoi> TGestionnaireMethodeEnvoiEMail::GetProtectionEnvoi(const TypeParametresSmtp& AParametres) {
  return FInstanciateurProtection ? FInstanciateurProtection->CreerProtectionEnvoi(AParametres)
                                  : Ref<IProtectionEnvoi>();
}

// Appends without looking for duplicates; register specific builders before general ones.
void TGestionnaireMethodeEnvoiEMail::AjouterConstructeur(const Ref<IConstructeurMethodeEnvoiEMail>& AConstructeur) {
  FConstructeurs.push_back(AConstructeur);
}

}  // namespace orv
