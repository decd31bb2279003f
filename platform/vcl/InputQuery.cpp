#include "platform/vcl/InputQuery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "platform/vcl/ControlsQt.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/SaisieQt.h"

namespace orv {

namespace {

// The box's measures at the screen's resolution of reference.
constexpr int kMargeBoite = 8;
constexpr int kLargeurBoite = 300;
constexpr int kLargeurBouton = 75;
constexpr int kHauteurBouton = 25;

}  // namespace

bool InputQuery(StringView ATitre, StringView AInvite, String& AValeur) {
  TForm boite(nullptr);
  boite.SetCaption(ATitre);
  boite.SetBorderStyle(bsDialog);
  boite.SetPosition(poMainFormCenter);
  boite.SetKeyPreview(true);

  // The prompt and the buttons are the toolkit's own widgets inside the box.
  QWidget& fenetre = WidgetQt(boite);
  auto* invite = new QLabel(QStringDe(AInvite), &fenetre);
  invite->setFont(PoliceQt(boite.Font()));
  invite->setWordWrap(true);
  const int largeurTexte = kLargeurBoite - 2 * kMargeBoite;
  invite->setFixedWidth(largeurTexte);
  invite->adjustSize();
  invite->move(kMargeBoite, kMargeBoite);

  auto& edit = Creer<TEdit>(boite);
  edit.SetParent(&boite);
  const int hautEdit = invite->y() + std::max(invite->height(), 13) + 4;
  edit.SetBounds(kMargeBoite, hautEdit, largeurTexte, edit.Height());
  edit.SetText(AValeur);

  const int hautBoutons = edit.Top() + edit.Height() + kMargeBoite + 4;
  auto* ok = new QPushButton(QStringDe(RS_BoutonOK), &fenetre);
  auto* annuler = new QPushButton(QStringDe(RS_BoutonAnnuler), &fenetre);
  for (QPushButton* bouton : {ok, annuler}) {
    bouton->setFont(PoliceQt(boite.Font()));
    bouton->setFocusPolicy(Qt::NoFocus);
    bouton->resize(kLargeurBouton, kHauteurBouton);
  }
  const int droite = kLargeurBoite - kMargeBoite;
  annuler->move(droite - kLargeurBouton, hautBoutons);
  ok->move(droite - 2 * kLargeurBouton - 6, hautBoutons);
  QObject::connect(ok, &QPushButton::clicked, &fenetre, [&boite] { boite.SetModalResult(mrOk); });
  QObject::connect(annuler, &QPushButton::clicked, &fenetre, [&boite] { boite.SetModalResult(mrCancel); });
  boite.OnKeyDown = [&boite](TComponent&, Word& AKey, TShiftState AShift) {
    if (AShift.Contient(ssAlt) || AShift.Contient(ssCtrl)) return;
    if (AKey == VK_RETURN)
      boite.SetModalResult(mrOk);
    else if (AKey == VK_ESCAPE)
      boite.SetModalResult(mrCancel);
    else
      return;
    AKey = 0;
  };
  // The window manager puts its frame around the client area.
  boite.SetBounds(0, 0, kLargeurBoite, hautBoutons + kHauteurBouton + kMargeBoite);

  if (boite.ShowModal() != mrOk) return false;
  AValeur = edit.Text();
  return true;
}

}  // namespace orv
