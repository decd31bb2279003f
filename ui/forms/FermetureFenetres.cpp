/*
 * Works in two steps, listing first and closing after. The list gathers the screen's forms, then
 * the application's other top-level windows, then the windows of other programs that ours own,
 * each entry with the kind that decides how it is closed. Each control is kept with its life
 * token, since closing one window can free the next. The edit in progress is cancelled last.
 */
#include "ui/forms/FermetureFenetres.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/vcl/ComboBox.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/FenetresEtrangeres.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ServicesApplication.h"
#include "ui/forms/I_Saisies.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

namespace {

constexpr char16_t kGenreMenu[] = u"#32768";
constexpr char16_t kGenreListeDeroulante[] = u"ComboLBox";

// One secondary window to close, in the order it was found.
struct TypeInfosFenetre {
  // The kind picks the way of closing in Fermer; menus and foreign windows have no Controle.
  enum TGenre : uint8_t { gFiche, gControle, gMenu, gListeDeroulante, gEtrangere };
  TGenre Genre = gFiche;
  String Classe;
  // Our form or other control, and its life: closing one window may free
  // another.
  TControl* Controle = nullptr;
  std::weak_ptr<const bool> Vie;
  TFenetreEtrangere Etrangere;
};

TypeInfosFenetre InfosControle(TypeInfosFenetre::TGenre AGenre, StringView AClasse, TControl& AControle) {
  TypeInfosFenetre infos;
  infos.Genre = AGenre;
  infos.Classe = String(AClasse);
  infos.Controle = &AControle;
  infos.Vie = AControle.JetonVie();
  return infos;
}

bool DejaListee(const std::vector<TypeInfosFenetre>& AListe, const TControl* AControle) {
  return std::any_of(AListe.begin(), AListe.end(),
                     [&](const TypeInfosFenetre& AInfos) { return AInfos.Controle == AControle; });
}

std::vector<TypeInfosFenetre> ListerFenetres(TCustomForm* AFiche, TCustomForm* APrincipale) {
  std::vector<TypeInfosFenetre> liste;
  for (int i = 0; i < Screen().FormCount(); ++i) {
    TCustomForm* forme = Screen().Forms(i);
    if (forme == AFiche || forme == APrincipale || forme->Parent() || !forme->Visible()) continue;
    liste.push_back(InfosControle(TypeInfosFenetre::gFiche, u"", *forme));
  }
  for (const TFenetrePremierNiveau& fenetre : FenetresPremierNiveau()) {
    if (!ClasseFenetreRetenue(fenetre.Genre)) continue;
    if (fenetre.Controle) {
      // A visible form found through the screen can come back here as a top-level window;
      // DejaListee keeps it from being listed twice.
      if (fenetre.Controle == AFiche || fenetre.Controle == APrincipale || DejaListee(liste, fenetre.Controle))
        continue;
      if (TCustomComboBox* combo = ComboDeListeDeroulante(fenetre.Controle)) {
        // Closed through its combo box, which must know it is no longer dropped down.
        liste.push_back(InfosControle(TypeInfosFenetre::gListeDeroulante, kGenreListeDeroulante, *combo));
        continue;
      }
      const bool fiche = dynamic_cast<TCustomForm*>(fenetre.Controle) != nullptr;
      liste.push_back(InfosControle(fiche ? TypeInfosFenetre::gFiche : TypeInfosFenetre::gControle, fenetre.Genre,
                                    *fenetre.Controle));
    } else if (fenetre.Genre == kGenreMenu || fenetre.Genre == kGenreListeDeroulante) {
      // There is no control to keep here: Fermer then closes the menus as a whole, or the list of
      // the focused combo box.
      TypeInfosFenetre infos;
      infos.Genre = fenetre.Genre == kGenreMenu ? TypeInfosFenetre::gMenu : TypeInfosFenetre::gListeDeroulante;
      infos.Classe = fenetre.Genre;
      liste.push_back(std::move(infos));
    }
    // Any other window of the toolkit's own is none we could close: listing
    // it would only make the callers wait for it for ever.
  }
  for (TFenetreEtrangere& etrangere : FenetresEtrangeresPossedees()) {
    if (!ClasseFenetreRetenue(etrangere.Classe)) continue;
    TypeInfosFenetre infos;
    infos.Genre = TypeInfosFenetre::gEtrangere;
    infos.Classe = etrangere.Classe;
    infos.Etrangere = std::move(etrangere);
    liste.push_back(std::move(infos));
  }
  return liste;
}

// A combo box's own list (AControle), else the toolkit's list of the
// focused combo box.
void FermerListeDeroulante(TControl* AControle) {
  auto* combo = dynamic_cast<TCustomComboBox*>(AControle ? AControle : Screen().ActiveControl());
  if (combo && combo->DroppedDown()) combo->SetDroppedDown(false);
}

void Fermer(const TypeInfosFenetre& AInfos) {
  // A window closed earlier in the loop may have freed this control. Controle is tested first
  // because an entry without one holds an empty Vie, which also counts as expired, and would then
  // be skipped.
  if (AInfos.Controle && AInfos.Vie.expired()) return;
  switch (AInfos.Genre) {
    // The cast holds because gFiche is given only to the screen's forms and to controls that
    // passed the dynamic_cast to TCustomForm.
    case TypeInfosFenetre::gFiche: FermerFiche(static_cast<TCustomForm*>(AInfos.Controle)); break;
    case TypeInfosFenetre::gControle: AInfos.Controle->Hide(); break;
    case TypeInfosFenetre::gMenu: FermerMenus(); break;
    case TypeInfosFenetre::gListeDeroulante: FermerListeDeroulante(AInfos.Controle); break;
    case TypeInfosFenetre::gEtrangere: FermerFenetreEtrangere(AInfos.Etrangere); break;
  }
}

}  // namespace

bool ClasseFenetreRetenue(StringView AClasse) {
  static constexpr StringView kExclues[] = {u"Internet Explorer_Hidden", u"NviewButtonWnd", u"UltraMonWndExtInproc",
                                            u"CaptionButton_Floating_Window"};
  // Eleven is the length of the prefix; a shorter class name comes out of substr whole and cannot
  // match. The names of kExclues must match in full.
  if (AClasse.substr(0, 11) == u"TeamViewer_") return false;
  return std::find(std::begin(kExclues), std::end(kExclues), AClasse) == std::end(kExclues);
}

// Climbs from the control through its parents, so that a child of the list finds the combo box
// too. The control reached must be the very Liste of the combo box that owns it, and a pop-up,
// which leaves out a list embedded in its combo box.
TCustomComboBox* ComboDeListeDeroulante(TControl* AControle) {
  for (TControl* c = AControle; c; c = c->Parent()) {
    auto* combo = dynamic_cast<TCustomComboBox*>(c->Owner());
    if (combo && &combo->Liste() == c && combo->Liste().EstSurgissante()) return combo;
  }
  return nullptr;
}

void FermerFiche(TCustomForm* AFiche) {
  TApplication* application = Application();
  if (!AFiche || (application && AFiche == application->MainForm())) return;
  if (auto* fiche = dynamic_cast<IKBForm*>(AFiche)) fiche->SetFermetureForcee(true);
  SendCancelMode(AFiche);
  // A modal form ends through its modal result, which lets the modal loop return mrCancel to
  // whoever opened it.
  if (AFiche->EstModale())
    AFiche->SetModalResult(mrCancel);
  else
    AFiche->Hide();
}

bool FermerFenetreEtrangere(const TFenetreEtrangere& AFenetre) { return DemanderFermetureFenetreEtrangere(AFenetre); }

bool FermerFenetresEtSortirSaisie(TCustomForm* AFiche) {
  TApplication* application = Application();
  TCustomForm* principale = application ? application->MainForm() : nullptr;
  // Taken before FermerMenus, so that an open menu still counts in the answer.
  const std::vector<TypeInfosFenetre> liste =
      application ? ListerFenetres(AFiche, principale) : std::vector<TypeInfosFenetre>{};
  if (application) {
    FermerMenus();
    application->CancelHint();
    if (AFiche && AFiche != principale) SendCancelMode(AFiche);
    SendCancelMode(principale);
  }
  for (const TypeInfosFenetre& infos : liste) Fermer(infos);
  // Called on its own line: inside the || below it would be skipped as soon as the list held a
  // window, and the edit would go on. It only sets the edit's state, which the editor's loop reads
  // at its next turn.
  const bool enSaisie = TSingletonGestionSaisies::SortirSiEnSaisie(true);
  return !liste.empty() || enSaisie;
}

}  // namespace orv
