/*
 * Measures, stacks and reveals controls by reading their alignment, margins and bounds, and picks
 * the form a new dialog should belong to. The two measuring functions call each other: the
 * container's size is worked out from its children, and in recursive mode each child's content is
 * measured in turn with margins and padding added. The stacking routine sets positions directly,
 * carrying a running edge from one control to the next. The form search relies on the
 * front-to-back window order once the main form has a window.
 */
#include "ui/skin/MiseEnPageControles.h"

#include <algorithm>
#include <climits>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ScrollingWinControl.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {

// Width minus ClientWidth is what the borders take, so it is added back. With a width of 310, a
// client width of 300 and 400 asked, the control becomes 410 wide.
void DefinirTailleClient(TControl& AControle, int ALargeur, int AHauteur) {
  AControle.SetBounds(AControle.Left(), AControle.Top(), ALargeur + AControle.Width() - AControle.ClientWidth(),
                      AHauteur + AControle.Height() - AControle.ClientHeight());
}

namespace {

bool AlignementLateral(TAlign AAlign) {
  return AAlign == alTop || AAlign == alBottom || AAlign == alLeft || AAlign == alRight;
}

// Visible and modal, asked through the console's own form interface when
// the form has it.
bool EstModaleVisible(TCustomForm* AForme) {
  if (!AForme->Visible()) return false;
  // The interface's answer replaces the FormState test altogether; the two are not combined.
  if (auto* fiche = dynamic_cast<IKBForm*>(AForme)) return fiche->EstModale();
  return AForme->FormState().Contient(fsModal);
}

}  // namespace

TPoint CalculerTailleContenu(TWinControl* AConteneur, bool ARecursif) {
  AConteneur->HandleNeeded();
  int t = 0, b = 0, l = 0, r = 0;
  int minW = 0, minH = 0, cw = 0, ch = 0;
  for (int i = 0; i < AConteneur->ControlCount(); ++i) {
    const TControl* c = AConteneur->Controls(i);
    if (!c->Visible()) continue;
    switch (c->Align()) {
      case alTop: t += c->ControlHeight(); break;
      case alBottom: b += c->ControlHeight(); break;
      case alLeft: l += c->ControlWidth(); break;
      case alRight: r += c->ControlWidth(); break;
      default: break;
    }
  }
  for (int i = 0; i < AConteneur->ControlCount(); ++i) {
    const TControl* c = AConteneur->Controls(i);
    if (!c->Visible()) continue;
    switch (c->Align()) {
      case alTop:
      case alBottom: minW = c->ControlWidth(); break;
      case alLeft:
      case alRight: minH = c->ControlHeight(); break;
      case alClient:
        cw = c->ControlWidth();
        ch = c->ControlHeight();
        break;
      default: break;
    }
  }
  if (ARecursif)
    for (int i = 0; i < AConteneur->ControlCount(); ++i) {
      auto* c = dynamic_cast<TWinControl*>(AConteneur->Controls(i));
      if (!c || !c->Visible() || c->ControlCount() == 0) continue;
      // A nested container can only raise the figures found above. For a top or bottom child just
      // the width of its content counts, its current height being already in t or b; for a left or
      // right child just the height counts.
      const TPoint s = TailleContenuAvecMarges(c, true);
      switch (c->Align()) {
        case alTop:
        case alBottom: minW = std::max(minW, s.X); break;
        case alLeft:
        case alRight: minH = std::max(minH, s.Y); break;
        case alClient:
          cw = std::max(cw, s.X);
          ch = std::max(ch, s.Y);
          break;
        default: break;
      }
    }
  // Both edges start at 0, so an unaligned child lying wholly left of or above the origin adds
  // nothing.
  TPoint e{0, 0};
  for (int i = 0; i < AConteneur->ControlCount(); ++i) {
    const TControl* c = AConteneur->Controls(i);
    if (!c->Visible() || c->Align() != alNone) continue;
    const TRect bornes = c->BoundsRect();
    e.X = std::max(e.X, bornes.Right);
    e.Y = std::max(e.Y, bornes.Bottom);
  }
  const int w = std::max(minW, l + cw + r);
  int h;
  // With side children on one axis at most, the height is a plain stack: t 20, ch 100, b 10 and
  // minH 0 give 130. With both axes in use, the left and right children stand between the top and
  // bottom ones, so their height competes with ch alone: the same figures with minH 150 give 20 +
  // 150 + 10 = 180.
  if ((l <= 0 && r <= 0) || (t <= 0 && b <= 0))
    h = std::max(minH, t + ch + b);
  else
    h = t + std::max(minH, ch) + b;
  TPoint resultat{w, h};
  if (e.X != 0 || e.Y != 0) {
    // The edges were measured from the client origin; they are brought back to the content's
    // origin. A child ending at 118 in a content rectangle starting at 18 needs a height of 100.
    if (auto* atypique = dynamic_cast<IClientRectAtypique*>(AConteneur)) {
      const TRect contenu = atypique->RectangleContenu();
      e.X -= contenu.Left;
      e.Y -= contenu.Top;
    }
    resultat.X = std::max(resultat.X, std::max(minW, e.X));
    resultat.Y = std::max(resultat.Y, std::max(minH, e.Y));
  }
  return resultat;
}

TPoint TailleContenuAvecMarges(TWinControl* AControle, bool ARecursif) {
  TPoint s = CalculerTailleContenu(AControle, ARecursif);
  if (AControle->AlignWithMargins()) {
    s.X += AControle->Margins().Left() + AControle->Margins().Right();
    s.Y += AControle->Margins().Top() + AControle->Margins().Bottom();
  }
  s.X += AControle->Padding().Left() + AControle->Padding().Right();
  s.Y += AControle->Padding().Top() + AControle->Padding().Bottom();
  return s;
}

int OrdonnerControlesAlignes(const std::vector<TControl*>& AControles) {
  // Null and parentless entries are dropped before the checks, so they do not cause a refusal.
  std::vector<TControl*> retenus;
  for (TControl* c : AControles)
    if (c && c->Parent()) retenus.push_back(c);
  if (retenus.empty()) return 0;
  TWinControl* parent = retenus.front()->Parent();
  const TAlign alignement = retenus.front()->Align();
  if (!AlignementLateral(alignement)) return 0;
  for (const TControl* c : retenus)
    if (c->Parent() != parent || c->Align() != alignement) return 0;

  parent->HandleNeeded();
  // p is the edge the next control is placed against. It starts at the near side for top and left
  // and grows; for bottom and right it starts at the far side and shrinks.
  int p;
  if (auto* atypique = dynamic_cast<IClientRectAtypique*>(parent)) {
    const TRect contenu = atypique->RectangleContenu();
    p = alignement == alTop      ? contenu.Top
        : alignement == alBottom ? contenu.Bottom
        : alignement == alLeft   ? contenu.Left
                                 : contenu.Right;
  } else {
    const TPadding& marge = parent->Padding();
    p = alignement == alTop      ? marge.Top()
        : alignement == alBottom ? parent->ClientHeight() - marge.Bottom()
        : alignement == alLeft   ? marge.Left()
                                 : parent->ClientWidth() - marge.Right();
  }

  // If no visible windowed control is found, n stays at INT_MAX, but the loop below then numbers
  // nothing, as it applies the same two tests. Otherwise n++ gives consecutive orders from the
  // smallest one.
  int n = INT_MAX;
  for (TControl* c : retenus)
    if (auto* fenetre = dynamic_cast<TWinControl*>(c); fenetre && c->Visible()) n = std::min(n, fenetre->TabOrder());

  for (TControl* c : retenus) {
    // A hidden control takes no room and keeps its position and tab order.
    if (!c->Visible()) continue;
    if (auto* fenetre = dynamic_cast<TWinControl*>(c)) fenetre->SetTabOrder(n++);
    const bool avecMarges = c->AlignWithMargins();
    const int mLeft = avecMarges ? c->Margins().Left() : 0, mTop = avecMarges ? c->Margins().Top() : 0;
    const int mRight = avecMarges ? c->Margins().Right() : 0, mBottom = avecMarges ? c->Margins().Bottom() : 0;
    switch (alignement) {
      case alTop:
        // From p 10, with margins of 4 and a height of 20, the top goes to 14 and p to 38. The
        // position is read back from the control, so the next one follows where this one really
        // stands.
        c->SetTop(p + mTop);
        p = c->Top() + c->Height() + mBottom;
        break;
      case alBottom:
        // From p 200, with margins of 4 and a height of 20, the top goes to 176 and p to 172.
        c->SetTop(p - c->Height() - mBottom);
        p = c->Top() - mTop;
        break;
      case alLeft:
        c->SetLeft(p + mLeft);
        p = c->Left() + c->Width() + mRight;
        break;
      default:
        c->SetLeft(p - c->Width() - mRight);
        p = c->Left() - mLeft;
        break;
    }
  }
  return p;
}

TCustomForm* FicheDuDessus(TCustomForm* AExclue) {
  TApplication* application = Application();
  TCustomForm* principale = application ? application->MainForm() : nullptr;
  TScreen& ecran = Screen();
  if (principale && principale->HandleAllocated()) {
    TCustomForm* resultat = principale;
    // From the front to the back: the forms above the main form are those
    // before it, walked upwards from it; every visible form is above a
    // hidden main form.
    const std::vector<TCustomForm*> ordre = ecran.FormesDuDessus();
    auto it = std::find(ordre.begin(), ordre.end(), principale);
    // The reverse iterator starts at the form just in front of the main one. The loop does not
    // stop at a match, so the last match, the one nearest the front, wins: for D2, D1, main it
    // visits D1 then D2 and keeps D2. If the main form is not in the list, it starts from the back
    // and covers all the forms.
    for (auto dessus = std::make_reverse_iterator(it); dessus != ordre.rend(); ++dessus)
      if (*dessus != AExclue && *dessus != principale && EstModaleVisible(*dessus)) resultat = *dessus;
    return resultat;
  }
  // Reached when there is no main form or its window is not created yet, so the order cannot be
  // used and the active form is tried instead.
  TCustomForm* active = ecran.ActiveForm();
  if (active && active != AExclue && EstModaleVisible(active)) return active;
  if (principale && principale->Visible()) return principale;
  return nullptr;
}

TComponent* FicheDuDessusOuApplication() {
  if (TCustomForm* forme = FicheDuDessus(nullptr)) return forme;
  return Application() ? &ComposantApplication() : nullptr;
}

void RendreVisibleDansParents(TControl* AControle) {
  if (!AControle) return;
  TControl* dernier = AControle;
  // The climb ends at the first hidden parent, so scrolling parents beyond it are left alone.
  for (TWinControl* parent = AControle->Parent(); parent && parent->Visible(); parent = parent->Parent()) {
    if (auto* defilant = dynamic_cast<TScrollingWinControl*>(parent)) {
      defilant->ScrollInView(dernier);
      dernier = defilant;
    }
  }
}

void AjusterTailleSelonAlignement(TControl& AControle, int ALargeur, int AHauteur) {
  switch (AControle.Align()) {
    case alNone: AControle.SetBounds(AControle.Left(), AControle.Top(), ALargeur, AHauteur); break;
    case alTop:
    case alBottom: AControle.SetHeight(AHauteur); break;
    case alLeft:
    case alRight: AControle.SetWidth(ALargeur); break;
    default: break;
  }
}

}  // namespace orv
