// The fixture of the in-place fields' tests: a shown form holding a panel
// edit and a button, a recording message handler on top of the message
// stack, a safety net that cancels a field a fault left open, and the way to
// act from inside a field's loop.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"

namespace orv {

// The field open now, as the user sees it.
inline TCustomEdit* ChampOuvert() {
  IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
  return editeur ? dynamic_cast<TCustomEdit*>(editeur->GetHandle()) : nullptr;
}

// A shown form holding a panel edit and a button, with a recording message
// handler on top of the message stack.
class ChampsSaisie : public testing::Test {
protected:
  ChampsSaisie() {
    Forme.SetBounds(80, 80, 360, 160);
    Panel.SetParent(&Forme);
    Panel.SetBounds(20, 20, 200, 20);
    Panel.SetCaption(u"Lundi");
    Bouton.SetParent(&Forme);
    Bouton.SetBounds(240, 20, 80, 24);
    Forme.SetKeyPreview(true);
    Forme.Show();
    TraiterEvenements();
    FPile = ObtenirPileGestionMessageSimple();
    if (!FPile) {
      FPile = Ref<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>());
      EnregistrerPileGestionMessageSimple(FPile);
      FPileAjoutee = true;
    }
    FPile->Empiler(Ref<IGestionMessageSimple>(Messages));
    // A field a fault left open is cancelled rather than hanging the program.
    FGarde = BoucleEssais().AjouterMinuterie(
        20000, [] { TSingletonGestionSaisies::SortirSiEnSaisie(true); }, true);
  }
  ~ChampsSaisie() override {
    BoucleEssais().SupprimerMinuterie(FGarde);
    FPile->Depiler();
    if (FPileAjoutee) RetirerPileGestionMessageSimple();
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }

  // What the user does once the field is open, run from inside its loop;
  // a field still open afterwards is cancelled (unless AEnSuite: the next
  // posted step goes on), so that a test never hangs.
  void QuandOuvert(std::function<void(TCustomEdit&)> AActions, bool AEnSuite = false) {
    BoucleEssais().Poster([this, AEnSuite, AActions = std::move(AActions)] {
      TraiterEvenements();
      TCustomEdit* champ = ChampOuvert();
      ChampVu = champ != nullptr;
      if (champ) AActions(*champ);
      if (!AEnSuite && TSingletonGestionSaisies::EtatSaisie() == esInit) {
        ResteOuvert = true;
        TSingletonGestionSaisies::SortirSiEnSaisie(true);
      }
    });
  }

  static TPoint Centre(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

  TForm Forme{nullptr};
  TKBPanelEdit& Panel = *new TKBPanelEdit(&Forme);
  TButton& Bouton = *new TButton(&Forme);
  Ref<test::TGestionMessageSimpleEnregistreur> Messages = Creer<test::TGestionMessageSimpleEnregistreur>();
  bool ChampVu = false;
  bool ResteOuvert = false;

private:
  Ref<IPileGestionMessageSimple> FPile;
  bool FPileAjoutee = false;
  TBoucleMessages::IdMinuterie FGarde{};
};

}  // namespace orv
