#include "shell/traitements/ControleurActiviteUtilisateur.h"

#include <limits>

#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Format.h"
#include "shell/traitements/Chaines_Traitements.h"

namespace orv {

namespace {

// The monitor of the process: two would each restart and end their own countdown on the same input.
TControleurActiviteUtilisateur* gControleur = nullptr;

// The timer counts in milliseconds on 32 bits: a delay written by hand beyond some 49 days waits
// that long rather than wrapping round to a short one.
unsigned IntervalleMs(int32_t ADelai) {
  const int64_t ms = static_cast<int64_t>(ADelai) * 1000;
  return ms > std::numeric_limits<unsigned>::max() ? std::numeric_limits<unsigned>::max() : static_cast<unsigned>(ms);
}

}  // namespace

TControleurActiviteUtilisateur::TControleurActiviteUtilisateur(
    bool AAutoLiberation, const Ref<IPersistanceParametresApplicatif>& APersistance, int32_t ADelai,
    SourceDateTime AHorloge)
    : TObjetInterfacable(AAutoLiberation), FPersistance(APersistance), FHorloge(AHorloge) {
  if (gControleur) throw EInvalidOperation(String(RS_ControleurActiviteDejaPresent));
  FFinDelai = Maintenant();
  FTimer = std::make_unique<TTimer>(nullptr);
  FTimer->SetEnabled(false);
  FTimer->OnTimer = [this](TComponent&) { FinDecompte(); };
  if (ADelai != 0)
    FDelai = ADelai;
  else
    InitialiserDelaiParDefaut();
  LireDelai();
  // Last, once nothing can fail: a monitor that raised leaves no registration behind.
  FHook = std::make_unique<TInscriptionObservateurSaisie>(static_cast<IObservateurSaisie&>(*this));
  gControleur = this;
}

TControleurActiviteUtilisateur::~TControleurActiviteUtilisateur() {
  FHook.reset();
  if (gControleur == this) gControleur = nullptr;
}

void TControleurActiviteUtilisateur::LireDelai() {
  if (!FPersistance) return;
  const Ref<IDOMElement> racine = FPersistance->GetNodeRoot();
  if (!racine) return;
  const Ref<IDOMNode> section = SelectionnerNoeud(Ref<IDOMNode>(racine), kSectionControleurActiviteUtilisateur);
  if (!section) return;
  const Ref<IDOMNode> noeud = SelectionnerNoeud(section, kNoeudDelaiControleurActiviteUtilisateur);
  int32_t delai = 0;
  if (noeud && TryStrToInt(noeud->text(), delai)) FDelai = delai;
}

TDateTime TControleurActiviteUtilisateur::Maintenant() const { return FHorloge ? FHorloge() : Now(); }

void TControleurActiviteUtilisateur::Desactiver() {
  FTimer->SetEnabled(false);
  FAbonne = nullptr;
}

void TControleurActiviteUtilisateur::Activer(
    const Ref<IAbonneChangementPolitiqueControleActiviteUtilisateur>& AAbonne) {
  FAbonne = AAbonne;
  if (FDelai <= 0) {
    FTimer->SetEnabled(false);
    return;
  }
  const bool enCours = FTimer->Enabled();
  const unsigned intervalle = IntervalleMs(FDelai);
  const bool nouvelIntervalle = FTimer->Interval() != intervalle;
  FTimer->SetInterval(intervalle);
  if (!enCours)
    SignalerActivite();
  else if (nouvelIntervalle)
    // A running timer given another interval counts it again from now: the end follows it.
    FFinDelai = Maintenant() + static_cast<double>(FDelai) * 1000.0 / static_cast<double>(MSecsPerDay);
}

void TControleurActiviteUtilisateur::SetDelai(int32_t ADelai) {
  FDelai = ADelai;
  if (!FPersistance) return;
  const Ref<IDOMNode> section = FPersistance->AjouterNoeud(kSectionControleurActiviteUtilisateur,
                                                           kVersionSectionControleurActiviteUtilisateur, true);
  TXMLUtils::AjouterNoeudTexte(section, kNoeudDelaiControleurActiviteUtilisateur, IntToStr(ADelai));
  FPersistance->EcrireFichier();
}

void TControleurActiviteUtilisateur::SignalerActivite() {
  FTimer->SetEnabled(false);
  FTimer->SetEnabled(true);
  FFinDelai = Maintenant() + static_cast<double>(FDelai) * 1000.0 / static_cast<double>(MSecsPerDay);
}

void TControleurActiviteUtilisateur::SurSaisie(const TEvenementSaisie& AEvenement) {
  if (!FTimer->Enabled()) return;
  if (AEvenement.Genre == gsMouvementSouris) {
    if (!AEvenement.ApplicationActive) return;
    if (AEvenement.PointEcran.X == FDernierX && AEvenement.PointEcran.Y == FDernierY) return;
    FDernierX = AEvenement.PointEcran.X;
    FDernierY = AEvenement.PointEcran.Y;
  }
  SignalerActivite();
}

void TControleurActiviteUtilisateur::FinDecompte() {
  // Once per end: the countdown stops also when the subclass raised.
  struct Arret {
    TTimer& Timer;
    ~Arret() { Timer.SetEnabled(false); }
  } arret{*FTimer};
  SurInactivite();
}

}  // namespace orv
