// A list panel for the benchmarks: on a form of its own 20 pixels larger, with
// text columns of the lists tests ("C0", "C1"...) over the test owner's rows.
#pragma once

#include <memory>

#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/vcl/Forms.h"

namespace orv::bench {

struct TPanneauBanc {
  // ASuivre: the owner follows the grid's notices (it stands then for an
  // application's list; a sort benchmark leaves them out).
  TPanneauBanc(int32_t ALargeur, int32_t AHauteur, int32_t ALignes, int32_t AColonnes, bool ASuivre = true)
      : Forme(std::make_unique<TForm>(nullptr)) {
    Forme->SetBounds(0, 0, ALargeur + 20, AHauteur + 20);
    Panneau = CreerSkinListe<TKBSkinListe>(Forme.get());
    Panneau->SetParent(Forme.get());
    Panneau->SetBounds(0, 0, ALargeur, AHauteur);
    Liste().SetDimensions(1, ALignes + 1, false);
    for (int32_t i = 0; i < AColonnes; ++i)
      Liste().AjouterColonne(CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 110));
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    Modele->Suivre = ASuivre;
    Liste().SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
  }
  TKerbelListe& Liste() const { return Panneau->Liste(); }

  std::unique_ptr<TForm> Forme;
  TKBSkinListe* Panneau = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
};

}  // namespace orv::bench
