/*
 * Answers questions about a remote start from one TLancementADistance, built the first time an
 * accessor needs it and kept in FInstance. The accessors reach it through Etat, which also
 * registers the finaliser that later frees it through Finaliser. LigneDeCommandeOriginale joins
 * that stored state with the arguments of the running process, so it undoes what the launcher
 * added.
 */
#include "system/windows/LancementADistance.h"

#include <memory>

#include "foundation/text/LigneDeCommande.h"
#include "platform/rtl/Chemins.h"
#include "platform/win/Systeme.h"
#include "system/windows/Fichiers.h"
#include "system/windows/LigneDeCommandeWindows.h"

namespace orv {

TLancementADistance::TLancementADistance()
    : FEstLanceSurDisqueDistant(TLigneDeCommande::ParametrePresent(u"DebugSimulerDistant") ||
                                TKBPartition::EstDisqueDistant(DossierDuChemin(CheminExecutable()))),
      FEstInitialementLanceSurDisqueDistant(TLigneDeCommande::ParametrePresent(u"CopieLocale")) {
  TLigneDeCommande::ValeurParam(u"ExeOriginal", FExeOriginalDistant);
}

const TLancementADistance& TSingletonLancementADistance::Etat() {
  return FInstance.Obtenir([] {
    EnregistrerFinaliseur<TSingletonLancementADistance>(cfFinalisationTardive);
    return std::make_unique<TLancementADistance>();
  });
}

bool TSingletonLancementADistance::EstLanceSurDisqueDistant() { return Etat().FEstLanceSurDisqueDistant; }

bool TSingletonLancementADistance::EstInitialementLanceSurDisqueDistant() {
  return Etat().FEstInitialementLanceSurDisqueDistant;
}

String TSingletonLancementADistance::ExeOriginalDistant() { return Etat().FExeOriginalDistant; }

// With CopieLocale, ExeOriginal, /srv/app and Titre as arguments, the result is "/srv/app Titre ".
// Without an original path the text starts with the blank alone.
String TSingletonLancementADistance::LigneDeCommandeOriginale() {
  const String& exe = Etat().FExeOriginalDistant;
  String ligne = exe.empty() ? String() : CiterArgumentWindows(exe);
  ligne += u' ';
  const int32_t n = TLigneDeCommande::ParamCount();
  // Starts at 1 because the stored original path stands in for the program itself.
  for (int32_t i = 1; i <= n; ++i) {
    if (TLigneDeCommande::IemeParametreEst(i, u"CopieLocale")) continue;
    if (TLigneDeCommande::IemeParametreEst(i, u"ExeOriginal") || TLigneDeCommande::IemeParametreEst(i, u"Contexte")) {
      ++i;  // and its value
      continue;
    }
    ligne += CiterArgumentWindows(TLigneDeCommande::ParamStr(i));
    ligne += u' ';
  }
  return ligne;
}

void TSingletonLancementADistance::Finaliser() { FInstance.Liberer(); }

}  // namespace orv
