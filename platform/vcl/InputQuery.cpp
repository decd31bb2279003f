#include "platform/vcl/InputQuery.h"

#include <algorithm>

#include "platform/vcl/Button.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace orv {

namespace {

// The box's measures at the screen's resolution of reference.
constexpr int kMargeBoiteSaisie = 8;
constexpr int kLargeurBoiteSaisie = 300;
constexpr int kLargeurBoutonSaisie = 75;
constexpr int kHauteurBoutonSaisie = 25;
constexpr int kEcartBoutonsSaisie = 6;

}  // namespace

bool InputQuery(StringView ATitre, StringView AInvite, String& AValeur) {
  TForm boite(nullptr);
  boite.SetCaption(ATitre);
  boite.SetBorderStyle(bsDialog);
  boite.SetPosition(poMainFormCenter);
  const int largeurTexte = kLargeurBoiteSaisie - 2 * kMargeBoiteSaisie;

  auto& invite = Creer<TLabel>(boite);
  invite.SetParent(&boite);
  invite.SetCaption(AInvite);
  // A long prompt wraps in the box's width and pushes the edit down.
  invite.SetBounds(kMargeBoiteSaisie, kMargeBoiteSaisie, largeurTexte, invite.Height());
  invite.SetWordWrap(true);

  auto& edit = Creer<TEdit>(boite);
  edit.SetParent(&boite);
  edit.SetBounds(kMargeBoiteSaisie, invite.Top() + invite.Height() + 4, largeurTexte, edit.Height());
  edit.SetText(AValeur);
  invite.SetFocusControl(&edit);

  // Enter clicks OK (the default button), Escape Annuler (the cancel one).
  const int hautBoutons = edit.Top() + edit.Height() + kMargeBoiteSaisie + 4;
  const int droite = kLargeurBoiteSaisie - kMargeBoiteSaisie;
  auto& ok = Creer<TButton>(boite);
  ok.SetParent(&boite);
  ok.SetCaption(RS_BoutonOK);
  ok.SetModalResult(mrOk);
  ok.SetDefault(true);
  ok.SetBounds(droite - 2 * kLargeurBoutonSaisie - kEcartBoutonsSaisie, hautBoutons, kLargeurBoutonSaisie,
               kHauteurBoutonSaisie);
  auto& annuler = Creer<TButton>(boite);
  annuler.SetParent(&boite);
  annuler.SetCaption(RS_BoutonAnnuler);
  annuler.SetModalResult(mrCancel);
  annuler.SetCancel(true);
  annuler.SetBounds(droite - kLargeurBoutonSaisie, hautBoutons, kLargeurBoutonSaisie, kHauteurBoutonSaisie);

  // The window manager puts its frame around the client area.
  boite.SetBounds(0, 0, kLargeurBoiteSaisie, hautBoutons + kHauteurBoutonSaisie + kMargeBoiteSaisie);
  edit.SetTabOrder(0);
  if (boite.ShowModal() != mrOk) return false;
  AValeur = edit.Text();
  return true;
}

}  // namespace orv
