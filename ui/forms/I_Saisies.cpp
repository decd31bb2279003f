#include "ui/forms/I_Saisies.h"

#include <utility>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ServicesApplication.h"
#include "ui/forms/FermetureFenetres.h"

namespace orv {

namespace {

// The form the control stands in, the outermost one.
TCustomForm* FormeDe(TControl* AControle) {
  TCustomForm* forme = nullptr;
  for (TControl* c = AControle; c; c = c->Parent())
    if (auto* f = dynamic_cast<TCustomForm*>(c)) forme = f;
  return forme;
}

bool EstDansOuEgal(const TControl* AControle, const TControl* AConteneur) {
  for (const TControl* c = AControle; c; c = c->Parent())
    if (c == AConteneur) return true;
  return false;
}

// Ends the edit when the user presses a mouse button outside the editor; the
// press itself does nothing else.
class TFiltreSourisSaisie : public TFiltreSouris {
public:
  bool Filtrer(const TEvenementFiltreSouris& AEvenement) override {
    // A window that is hidden or disabled takes no click anyway.
    if (AEvenement.Controle && !(AEvenement.Controle->Visible() && AEvenement.Controle->Enabled())) return false;
    if (Autorise(AEvenement)) return false;
    if (TSingletonGestionSaisies::EstEnSaisie()) TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
    return true;
  }

private:
  static bool Autorise(const TEvenementFiltreSouris& AEvenement) {
    // A menu's item or a drop-down list's line: choosing one is part of the
    // edit (the editor's own lists, its context menu).
    if (AEvenement.Menu || AEvenement.ListeDeroulante || ComboDeListeDeroulante(AEvenement.Controle)) return true;
    IControleDynamiqueSaisie* editeur = TSingletonGestionSaisies::ControleDynamiqueSaisie();
    TWinControl* controle = editeur ? editeur->GetHandle() : nullptr;
    if (!controle) return false;
    // A modal window is up over the editor's form: its clicks are its own.
    if (TCustomForm* forme = FormeDe(controle); forme && !forme->Enabled()) return true;
    return AEvenement.Controle && EstDansOuEgal(AEvenement.Controle, controle);
  }
};

}  // namespace

struct TSingletonGestionSaisies::TEtat {
  TEtatSaisie Etat = esInit;
  TypeGestionSaisieEnCours EnCours;
  TFiltreSourisSaisie Filtre;
  // The application the filter was added to, while it is.
  TApplication* ApplicationFiltre = nullptr;
  TypeQuestionEnSaisie Question;

  void RetirerFiltre() {
    // The application may have ended and a new one begun since: only the
    // one that holds the filter is asked to drop it.
    if (ApplicationFiltre && ApplicationFiltre == Application()) ApplicationFiltre->RetirerFiltreSouris(Filtre);
    ApplicationFiltre = nullptr;
  }
  ~TEtat() { RetirerFiltre(); }
};

TSingletonGestionSaisies::TEtat& TSingletonGestionSaisies::Etat() {
  return FEtat.Obtenir([] {
    EnregistrerFinaliseur<TSingletonGestionSaisies>(cfFinalisationPrecoce);
    return std::make_unique<TEtat>();
  });
}

void TSingletonGestionSaisies::Finaliser() { FEtat.Liberer(); }

void TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* AEditeur) {
  TEtat& etat = Etat();
  if (!AEditeur) {
    etat.RetirerFiltre();
    etat.EnCours = {};
    return;
  }
  TWinControl* controle = AEditeur->GetHandle();
  etat.EnCours.Editeur = AEditeur;
  etat.EnCours.VieEditeur = controle ? controle->JetonVie() : std::weak_ptr<const bool>();
  etat.Etat = esInit;
  if (TApplication* application = Application(); application && etat.ApplicationFiltre != application) {
    etat.RetirerFiltre();
    application->AjouterFiltreSouris(etat.Filtre);
    etat.ApplicationFiltre = application;
  }
}

IControleDynamiqueSaisie* TSingletonGestionSaisies::ControleDynamiqueSaisie() {
  TEtat* etat = FEtat.Existante();
  if (!etat || !etat->EnCours.Editeur || etat->EnCours.VieEditeur.expired()) return nullptr;
  return etat->EnCours.Editeur;
}

bool TSingletonGestionSaisies::EstEnSaisie() {
  if (TEtat* etat = FEtat.Existante(); etat && etat->Question) return etat->Question();
  IControleDynamiqueSaisie* editeur = ControleDynamiqueSaisie();
  return editeur && editeur->EstVisible();
}

bool TSingletonGestionSaisies::SortirSiEnSaisie(bool AAbandonner) {
  if (!EstEnSaisie()) return false;
  SetEtatSaisie(AAbandonner ? esAnnulation : esValidationParSortirSiEnSaisie);
  return true;
}

TEtatSaisie TSingletonGestionSaisies::EtatSaisie() {
  const TEtat* etat = FEtat.Existante();
  return etat ? etat->Etat : esInit;
}

void TSingletonGestionSaisies::SetEtatSaisie(TEtatSaisie AEtat) { Etat().Etat = AEtat; }

void TSingletonGestionSaisies::DefinirQuestionEnSaisie(TypeQuestionEnSaisie AQuestion) {
  Etat().Question = std::move(AQuestion);
}

TRect AjusterRectangleSaisie(TControl* AControle, const TRect& APropose) {
  auto* personnalisee = dynamic_cast<ISaisieCustomEdition*>(AControle);
  if (!personnalisee) return APropose;
  TRect rectangle = APropose;
  personnalisee->AjusterRectangle(rectangle, APropose);
  return rectangle;
}

int32_t TailleFonteSaisie(TControl* AControle, int32_t ADefaut) {
  auto* personnalisee = dynamic_cast<ISaisieCustomEdition*>(AControle);
  return personnalisee ? personnalisee->GetTailleFonte() : ADefaut;
}

}  // namespace orv
