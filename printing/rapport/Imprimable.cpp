/*
 * Supplies the default behaviour of a printable, which derived classes override where their
 * content needs it. Executer prepares each start on a source: it resets the printable and reloads
 * the header and footer models when they no longer match the options. The footer methods then rely
 * on the model held, and do without when there is none.
 */
#include "printing/rapport/Imprimable.h"

#include <algorithm>

#include "foundation/properties/Proprietes.h"
#include "printing/dessin/ImpressionDessin.h"
#include "printing/rapport/Rapport.h"

namespace orv {

namespace {
constexpr StringView kCleOptionsImprimable = u"OptionsImprimable";
}

TImprimable::TImprimable(TRapport& ARapport)
    : TObjetInterfacable(false), FRapport(ARapport), FOptions(std::make_unique<TOptionsImprimable>()) {}

TImprimable::~TImprimable() = default;

void TImprimable::Detruire() {
  // Reinitialiser is virtual and must run while the object is whole. Retirer comes last because
  // the printable is freed by it, so no member may be touched afterwards.
  Reinitialiser();
  FRapport.Retirer(this);
}

bool TImprimable::ModelesAChanger() {
  if (FOptions->IdentModeleEnteteEtab != 0 && !FModeleEnTete) return true;
  if (FOptions->IdentModelePied != 0 && !FModelePied) return true;
  // This also catches a model still held after its option went back to 0: model 5 against option 0
  // asks for a change.
  if (FModeleEnTete && FModeleEnTete->Identifiant() != FOptions->IdentModeleEnteteEtab) return true;
  if (FModelePied && FModelePied->Identifiant() != FOptions->IdentModelePied) return true;
  return false;
}

TSize TImprimable::GetTailleBloc(bool, bool, TypeIndicateursBloc& AIndicateurs) {
  AIndicateurs = TypeIndicateursBloc{ibSansAjustement};
  return FRapport.DecoupageRegulierDeLaPage(1, 1, FOptions->GouttieresBlocs);
}

void TImprimable::GetDecoupage(int& AValeur1, int& AValeur2) {
  AValeur1 = 0;
  AValeur2 = 1;
}

void TImprimable::Executer() {
  FRapport.InitProgression(0);
  Reinitialiser();
  if (ModelesAChanger()) {
    // Both models are dropped first, so one that the options no longer ask for doesn't outlive the
    // reload.
    FModeleEnTete = nullptr;
    FModelePied = nullptr;
    ChargerModeles();
  }
}

bool TImprimable::RenvoisAImprimer() {
  if (!ARenvois() || FOptions->RenvoisSontDelegues) return false;
  switch (FOptions->GestionRenvois) {
    case impRenvoisSousBloc:
    case impRenvoisApresPage: return true;
    case impRenvoisAucun: return false;
    // Accumulated notes wait until the printable has no element left.
    case impRenvoisCumulesALaFin: return EstTermine();
  }
  return false;
}

void TImprimable::LireOptions(TProprietes& AProprietes) {
  const TypeValeurProp valeur = AProprietes.GetAvecException(kCleOptionsImprimable);
  FOptions->LireProps(*valeur.EnProprietes());
}

void TImprimable::EcrireOptions(TProprietes& AProprietes) {
  EcrireSousProprietes(AProprietes, kCleOptionsImprimable, *FOptions);
}

void TImprimable::ActualiserModeles() {
  const Ref<IImprimableAvecContexte> avecContexte = Interroger<IImprimableAvecContexte>(this);
  if (!avecContexte) return;
  TObject* contexte = avecContexte->GetContexte();
  // Without a context the models keep the one they had.
  if (!contexte) return;
  if (FModeleEnTete) FModeleEnTete->SetContexte(contexte);
  if (FModelePied) FModelePied->SetContexte(contexte);
}

int TImprimable::GetNomDocument(int, String& ANom) {
  ANom.clear();
  return 0;
}

TPrinterOrientation TImprimable::GetOrientation() { return FRapport.OrientationSauvegardee(); }

int TImprimable::HauteurPiedPersonnalise(TCanvas& ACanvas, int ADroite) {
  return FModelePied ? FModelePied->Hauteur(ACanvas, ADroite) : 0;
}

void TImprimable::DessinerPiedPersonnalise(TCanvas& ACanvas, const TRect& ARect) {
  if (FModelePied) FModelePied->Dessiner(ACanvas, ARect);
}

void TImprimable::EcrireTexte(TCanvas& ACanvas, const TRect& ARect, StringView ATexte, TAlignment AAlignHoriz,
                              TAlignment AAlignVert, bool ACouperSiDepasse, StringView ATexteCoupure) {
  const TMarges& marges = FOptions->MargesTexte;
  TRect r = ARect;
  // Each edge stops at the opposite one, so wide margins can't turn the rectangle inside out. From
  // 0 to 10 with margins of 8, Left becomes 8 and Right stops at 8; the width is 0 and nothing is
  // drawn.
  r.Left = std::min(r.Left + marges.GaucheEnPixels(), r.Right);
  r.Right = std::max(r.Right - marges.DroiteEnPixels(), r.Left);
  r.Top = std::min(r.Top + marges.HautEnPixels(), r.Bottom);
  r.Bottom = std::max(r.Bottom - marges.BasEnPixels(), r.Top);
  if (r.Width() <= 0 || r.Height() <= 0) return;
  TDessinImp::EcrireTexte(ACanvas, r, ATexte, AAlignHoriz, AAlignVert, ACouperSiDepasse, ATexteCoupure);
}

}  // namespace orv
