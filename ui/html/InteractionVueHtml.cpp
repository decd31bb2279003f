// What the HTML viewer does with the pointer over its document: the zone's pointer events, the
// selection of whole text boxes and its copy, the hover effects, the clicks on form controls and
// links, the in-place editors placed over the drawn controls, and the tool tip. The zone's
// coordinates are the document's; the editors, children of the viewer, are placed in the viewer's
// (the document's less the scroll position).
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/logging/TraceSimple.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Edits.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ListBox.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/MetriquesSysteme.h"
#include "ui/drawing/DessinCanvas.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/drawing/Liens.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {

namespace {

constexpr unsigned kDelaiSurvolNoeud = 200;
constexpr unsigned kDelaiFocusEditeur = 50;
constexpr uint8_t kOpaciteEffetNoeud = 30;

bool AUneAncre(TPoint AAncre) { return AAncre.X != 0 || AAncre.Y != 0; }

bool DansBoite(const TRect& ARect, int AX, int AY) {
  return AX >= ARect.Left && AX < ARect.Right && AY >= ARect.Top && AY < ARect.Bottom;
}

bool MemeRect(const TRect& AUn, const TRect& AAutre) {
  return AUn.Left == AAutre.Left && AUn.Top == AAutre.Top && AUn.Right == AAutre.Right && AUn.Bottom == AAutre.Bottom;
}

bool EstBlancLien(char16_t AC) { return AC == u' ' || AC == u'\t' || AC == u'\r' || AC == u'\n' || AC == 0xA0; }

bool TexteNonBlanc(StringView ATexte) {
  return std::any_of(ATexte.begin(), ATexte.end(), [](char16_t AC) { return !EstBlancLien(AC); });
}

THtmlInLine* EnLigne(THtmlContent* ANoeud) { return dynamic_cast<THtmlInLine*>(ANoeud); }

// An input, list or text area: what the viewer edits in place or clicks.
bool EstControleFormulaire(const THtmlInLine* ANoeud) {
  if (!ANoeud) return false;
  const TypeHtmlInLine type = ANoeud->InLineType();
  return type == hiInput || type == hiSelect || type == hiTextArea;
}

bool EstBoutonPoussoir(const THtmlInLine& ANoeud) {
  const TypeInputAttribute type = ANoeud.InputType();
  return ANoeud.InLineType() == hiInput && (type == iaSubmit || type == iaButton || type == iaFlat);
}

// The nearest node at or above ANoeud whose event (AEvenement) names a procedure.
THtmlContent* NoeudAvecEvenement(THtmlContent* ANoeud, const String& (THtmlContent::*AEvenement)() const) {
  for (THtmlContent* n = ANoeud; n; n = n->Parent())
    if (!(n->*AEvenement)().empty()) return n;
  return nullptr;
}

// Where the pointer's x may lie in B at the height AY, within the band [ABandeG, ABandeD]: the
// smallest and largest such x (none when the first passes the second).
struct PlageX {
  int Min;
  int Max;
  bool Vide() const { return Min > Max; }
};
PlageX PlageSurLigne(const TRect& ABoite, int AY, int ABandeG, int ABandeD) {
  if (AY < ABoite.Top || AY >= ABoite.Bottom) return {1, 0};
  return {std::max(ABoite.Left, ABandeG), std::min(ABoite.Right - 1, ABandeD)};
}

// The link targets a document may open: the filtered opener's, less the anchors within the page
// ("#..."), which the filter would read as an address without scheme.
String AdresseLienDocument(StringView AUrl) {
  size_t debut = 0;
  while (debut < AUrl.size() && EstBlancLien(AUrl[debut])) ++debut;
  if (debut < AUrl.size() && AUrl[debut] == u'#') return {};
  return AdresseLienOuvrable(AUrl);
}

}  // namespace

// --- Selection ---

void TKBCustomHTMLViewer::EffacerSelection() {
  FAncre = TPoint{0, 0};
  if (FSelection) FSelection->clear();
  FLienSurvole = nullptr;
  FControleSurvole = nullptr;
}

void TKBCustomHTMLViewer::SelectionnerTout() {
  if (!FDocument->DocumentReady()) return;
  EffacerSelection();
  if (!FDocument->Rects().empty()) {
    const TRect& r = FDocument->Rects().front();
    CalculerSelection(TPoint{r.Left, r.Top}, TPoint{r.Right, r.Bottom}, *FSelection);
  }
  RafraichirSurcouche();
}

void TKBCustomHTMLViewer::CalculerSelection(TPoint APoint1, TPoint APoint2, TListTxtInfo& AResultat) {
  // With equal heights the second point is the first one.
  const TPoint F = APoint1.Y < APoint2.Y ? APoint1 : APoint2;
  const TPoint L = APoint1.Y < APoint2.Y ? APoint2 : APoint1;
  const TRect bande{0, F.Y, Width(), L.Y + 1};
  const int xMin = std::min(F.X, L.X);
  const int xMax = std::max(F.X, L.X);
  AResultat.clear();
  bool dedans = false;
  for (THtmlContent* noeud : FDocument->FlatChildNodes()) {
    THtmlInLine* texte = EnLigne(noeud);
    if (!texte || texte->InLineType() != hiText || texte->TextAngle() != 0) continue;
    // Blank runs give no box of their own, but the single space the reader keeps between two
    // inline elements ("<b>a</b> <i>b</i>") is copied with its row, or its words would join.
    const String clair = texte->ClearText();
    if (!TexteNonBlanc(clair) && clair != u" ") continue;
    const std::vector<TRect>& boites = texte->Rects();
    for (size_t i = 0; i < boites.size(); ++i) {
      const TRect& B = boites[i];
      if (B.Left >= bande.Right || B.Right <= bande.Left || B.Top >= bande.Bottom || B.Bottom <= bande.Top) continue;
      const PlageX premiere = PlageSurLigne(B, F.Y, bande.Left, bande.Right);
      const PlageX derniere = PlageSurLigne(B, L.Y, bande.Left, bande.Right);
      const bool aPremiere = !premiere.Vide();
      const bool commenceApres = aPremiere && premiere.Max >= F.X;
      const bool aDerniere = !derniere.Vide();
      const bool finitAvant = aDerniere && derniere.Min <= L.X;
      const bool entiere = B.Top > bande.Top && B.Bottom < bande.Bottom;
      const bool nouveauDedans = dedans || entiere || (aPremiere != aDerniere);
      // Boxes taken while both points seemed on one row go once the selection spans rows.
      if (nouveauDedans != dedans) AResultat.clear();
      dedans = nouveauDedans;
      const bool prise = dedans ? (commenceApres || finitAvant || entiere) : (B.Right >= xMin && B.Left <= xMax);
      if (!prise) continue;
      if (std::any_of(AResultat.begin(), AResultat.end(),
                      [&](const TRectTextInfo& AInfo) { return MemeRect(AInfo.FTxtRect, B); }))
        continue;
      const std::vector<String>& textes = texte->TextArray();
      AResultat.push_back({i < textes.size() ? textes[i] : String(), B});
    }
  }
  std::stable_sort(AResultat.begin(), AResultat.end(), [](const TRectTextInfo& AUn, const TRectTextInfo& AAutre) {
    const TRect& a = AUn.FTxtRect;
    const TRect& b = AAutre.FTxtRect;
    return a.Top != b.Top ? a.Top < b.Top : a.Left < b.Left;
  });
}

String TKBCustomHTMLViewer::TexteSelection() const {
  String texte;
  bool premier = true;
  int hautPrecedent = 0;
  for (const TRectTextInfo& morceau : *FSelection) {
    if (morceau.FTxtInfo.empty()) continue;
    // Compared with the previous box, not with a top of 0: a first row at the very top of the
    // document still gets its line break.
    if (!premier && morceau.FTxtRect.Top != hautPrecedent) texte += u"\r\n";
    texte += morceau.FTxtInfo;
    hautPrecedent = morceau.FTxtRect.Top;
    premier = false;
  }
  return texte;
}

void TKBCustomHTMLViewer::CopierSelection() {
  // An empty selection leaves the clipboard as it is.
  const String texte = TexteSelection();
  if (!texte.empty()) Clipboard().SetAsText(texte);
}

// --- Events to the owner ---

void TKBCustomHTMLViewer::LeverHitTest(const TKBHTMLViewerHitTestEvent& AEvent, TShiftState AShift, int AX, int AY) {
  if (!AEvent) return;
  std::vector<THtmlBlock*> blocs;
  std::vector<THtmlInLine*> enLignes;
  FDocument->GetContentsAt(TPoint{AX, AY}, blocs, enLignes);
  AEvent(*this, AShift, blocs, enLignes);
}

void TKBCustomHTMLViewer::ProposerCurseur(TCursor ACurseur, int AX, int AY) {
  if (NodeOnCustomCursor) {
    std::vector<THtmlBlock*> blocs;
    std::vector<THtmlInLine*> enLignes;
    FDocument->GetContentsAt(TPoint{AX, AY}, blocs, enLignes);
    ACurseur = NodeOnCustomCursor(*this, ACurseur, blocs, enLignes);
  }
  FZone->SetCursor(ACurseur);
}

void TKBCustomHTMLViewer::LeverSurvolNoeud(TShiftState AShift) {
  if (!FNoeudSurvol || !NodeOnMouseOver) return;
  TypeNodeOverEffect effet;
  NodeOnMouseOver(*this, AShift, FNoeudSurvol->OnMouseOver(), FNoeudSurvol, effet);
  FEffetNoeud = effet;
  if (effet.Contient(noeSelection) || effet.Contient(noeSelectionSkin)) {
    const TColor couleur = effet.Contient(noeSelection) ? GetCouleurSelection() : FDocument->JeuCouleur().CouleurFoncee;
    TRect zone = FNoeudSurvol->ZoneRect();
    TColor cadre = clNone;
    if (effet.Contient(noeEncadre)) {
      zone = TRect{zone.Left - 3, zone.Top - 3, zone.Right + 2, zone.Bottom + 2};
      cadre = couleur;
    }
    DessinerRectTransparent(GetCanevasEcran(), kOpaciteEffetNoeud, zone, cadre, couleur);
  }
  if (!effet.EstVide()) DemarrerMinuterie(mtSurvol, kDelaiSurvolNoeud);
}

void TKBCustomHTMLViewer::LeverSortieNoeud(TShiftState AShift) {
  if (!FNoeudSortie || !NodeOnMouseOut) return;
  NodeOnMouseOut(*this, AShift, FNoeudSortie->OnMouseOut(), FNoeudSortie);
  DemarrerMinuterie(mtSurvol, kDelaiSurvolNoeud);
}

void TKBCustomHTMLViewer::LeverClicNoeud(TShiftState AShift, THtmlContent* ANoeud) {
  if (!ANoeud || !NodeOnMouseClick) return;
  NodeOnMouseClick(*this, AShift, ANoeud->OnClick(), ANoeud);
}

// --- Press ---

void TKBCustomHTMLViewer::ZoneMouseDown(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  FermerEditeur();
  try {
    if (CanFocus()) SetFocus();
  } catch (...) {
    // A viewer that cannot take the focus still selects and clicks.
  }
  FBoutonEnfonce = nullptr;
  if (AButton == mbLeft) {
    // The selection's tint goes; the list stays until the release tells a click from a drag.
    if (AUneAncre(FAncre)) FZone->CopierTampon();
    FAncre = TPoint{AX, AY};
    FDernierAppui = FAncre;
    FEditeur = nullptr;
    FControleSurvole = nullptr;
    THtmlInLine* entree = nullptr;
    if (FDocument->HitTestInline(AX, AY, TypeHtmlsInLine{hiInput}, entree)) {
      FBoutonEnfonce = entree;
      if (!entree->Disabled() && EstBoutonPoussoir(*entree)) {
        entree->SetDown(true);
        FDocument->ReDrawNode(FZone->CanvasDessin(), *entree);
        RafraichirSurcouche();
      }
    }
  }
  if (OnMouseDown) OnMouseDown(*this, AButton, AShift, AX, AY);
  LeverHitTest(OnHitTestMouseDown, AShift, AX, AY);
}

// --- Move ---

void TKBCustomHTMLViewer::ZoneMouseMove(TShiftState AShift, int AX, int AY) {
  if (!(FEditeur && FEditeur->Visible())) {
    if (AShift.Contient(ssLeft))
      GlisserSelection(AX, AY);
    else
      SurvolerDocument(AShift, AX, AY);
  }
  LeverHitTest(OnHitTestMove, AShift, AX, AY);
  if (OnMouseMove) OnMouseMove(*this, AShift, AX, AY);
}

void TKBCustomHTMLViewer::GlisserSelection(int AX, int AY) {
  THtmlInLine* texte = nullptr;
  if (FDocument->HitTestInline(AX, AY, TypeHtmlsInLine{hiText}, texte)) {
    // The selection holds whole boxes: within the box of the last move it cannot change.
    for (const TRect& boite : texte->Rects()) {
      if (!DansBoite(boite, AX, AY)) continue;
      if (MemeRect(boite, FBoiteGlissement)) return;
      FBoiteGlissement = boite;
      break;
    }
  }
  if (!FSelectText || !AUneAncre(FAncre) || (FAncre.X == AX && FAncre.Y == AY)) return;
  TListTxtInfo nouvelle;
  CalculerSelection(FAncre, TPoint{AX, AY}, nouvelle);
  const bool differente =
      nouvelle.size() != FSelection->size() || !std::equal(nouvelle.begin(), nouvelle.end(), FSelection->begin(),
                                                           [](const TRectTextInfo& AUn, const TRectTextInfo& AAutre) {
                                                             return MemeRect(AUn.FTxtRect, AAutre.FTxtRect);
                                                           });
  if (!differente) return;
  *FSelection = std::move(nouvelle);
  RafraichirSurcouche();
}

void TKBCustomHTMLViewer::SurvolerDocument(TShiftState AShift, int AX, int AY) {
  FAncre = TPoint{0, 0};
  FBoiteGlissement = TRect{};
  THtmlContent* noeud = nullptr;
  if (!FDocument->HitTest(AX, AY, noeud) || !noeud) {
    if (FControleSurvole)
      EffacerControleSurvole();
    else
      EffacerLienSurvole();
    FDernierSurvole = nullptr;
    FNoeudSurvol = nullptr;
    if (!FEffetNoeud.EstVide()) {
      FEffetNoeud = {};
      RafraichirSurcouche();
    }
    if (FNoeudSortie) {
      LeverSortieNoeud({});
      FNoeudSortie = nullptr;
    }
    ProposerCurseur(crDefault, AX, AY);
    return;
  }
  THtmlInLine* enLigne = EnLigne(noeud);
  if (enLigne && enLigne == FControleSurvole) {
    DemarrerMinuterie(mtSurvol, kDelaiSurvolNoeud);
    return;
  }
  const bool aUnLien = !noeud->URL().empty();
  if (FControleSurvole)
    EffacerControleSurvole();
  else if (FLienSurvole && (aUnLien ? noeud != FLienSurvole : true))
    EffacerLienSurvole();

  if (aUnLien) {
    // Only an inline is drawn as a hovered link; a block with a target still shows the hand.
    if (enLigne && enLigne != FLienSurvole) {
      FLienSurvole = enLigne;
      RafraichirSurcouche();
    }
    ProposerCurseur(FCursorEdit, AX, AY);
    return;
  }
  if (enLigne && enLigne->InLineType() == hiText) {
    if (FSelectText) ProposerCurseur(crIBeam, AX, AY);
  } else if (FEditable && EstControleFormulaire(enLigne) && !enLigne->Disabled() && !enLigne->IsReadOnly()) {
    ProposerCurseur(FCursorEdit, AX, AY);
    FControleSurvole = enLigne;
    enLigne->Over = true;
    FDocument->ReDrawNode(FZone->CanvasDessin(), *enLigne);
    RafraichirSurcouche();
    DemarrerMinuterie(mtSurvol, kDelaiSurvolNoeud);
    return;
  } else {
    ProposerCurseur(crDefault, AX, AY);
  }
  if (FDebogueur) SuivreNoeudDebogueur(*noeud);

  // A run of text stands for the element that holds it.
  THtmlContent* porteur = enLigne && enLigne->InLineType() == hiText && noeud->Parent() ? noeud->Parent() : noeud;
  if (porteur == FDernierSurvole) return;
  FDernierSurvole = porteur;
  THtmlContent* survol = NoeudAvecEvenement(porteur, &THtmlContent::OnMouseOver);
  if (survol != FNoeudSurvol) {
    FNoeudSurvol = survol;
    if (!FEffetNoeud.EstVide()) {
      FEffetNoeud = {};
      RafraichirSurcouche();
    } else {
      LeverSurvolNoeud(AShift);
    }
  }
  THtmlContent* sortie = NoeudAvecEvenement(porteur, &THtmlContent::OnMouseOut);
  if (FNoeudSortie && FNoeudSortie != sortie) LeverSortieNoeud(AShift);
  FNoeudSortie = sortie;
}

// --- Release ---

void TKBCustomHTMLViewer::ZoneMouseUp(TMouseButton AButton, TShiftState AShift, int AX, int AY) {
  if (FBoutonEnfonce) {
    THtmlInLine* bouton = FBoutonEnfonce;
    FBoutonEnfonce = nullptr;
    bouton->SetDown(false);
    FDocument->ReDrawNode(FZone->CanvasDessin(), *bouton);
    RafraichirSurcouche();
  }
  if (AButton == mbLeft) {
    const int cx = GetSystemMetrics(SM_CXDOUBLECLK);
    const int cy = GetSystemMetrics(SM_CYDOUBLECLK);
    const bool clic = std::abs(AX - FDernierAppui.X) <= cx && std::abs(AY - FDernierAppui.Y) <= cy;
    const TPoint ancre = FAncre;
    if (AUneAncre(FAncre) && std::abs(FAncre.X - AX) <= cx && std::abs(FAncre.Y - AY) <= cy) {
      EffacerSelection();
      RafraichirSurcouche();
    }
    const auto clicZone = [&] {
      if (std::abs(ancre.X - AX) < cx && std::abs(ancre.Y - AY) < cy) LeverHitTest(OnHitTestClick, AShift, AX, AY);
    };
    // A dragged selection, or a release away from the press: no click.
    if (AUneAncre(FAncre) || !clic) {
      clicZone();
      return;
    }
    THtmlContent* noeud = nullptr;
    if (FDocument->HitTest(AX, AY, noeud) && noeud) {
      THtmlInLine* enLigne = EnLigne(noeud);
      if (EstControleFormulaire(enLigne)) {
        if (CliquerControle(*enLigne)) {
          clicZone();
          return;
        }
      } else if (!noeud->URL().empty()) {
        CliquerLien(*noeud);
        clicZone();
        return;
      }
      LeverClicNoeud(AShift, NoeudAvecEvenement(noeud, &THtmlContent::OnClick));
    }
    clicZone();
  }
  if (OnMouseUp) OnMouseUp(*this, AButton, AShift, AX, AY);
  LeverHitTest(OnHitTestMouseUp, AShift, AX, AY);
}

bool TKBCustomHTMLViewer::CliquerControle(THtmlInLine& ANoeud) {
  FEditeur = nullptr;
  if (ANoeud.Disabled() || !FEditable) return true;
  if (ANoeud.InLineType() == hiInput) {
    switch (ANoeud.InputType()) {
      case iaSubmit:
      case iaButton:
      case iaFlat:
        RafraichirSurcouche();
        if (OnButtonClick) OnButtonClick(*this, &ANoeud);
        return true;
      case iaCheckbox:
      case iaRadio:
      case iaToggleSwitch: {
        const bool radio = ANoeud.InputType() == iaRadio;
        const bool etat = radio || !ANoeud.Checked();
        bool accepte = true;
        if (OnCanCheck) OnCanCheck(*this, &ANoeud, accepte, etat);
        if (!accepte) return true;
        if (radio) {
          // Only inputs hold a checked state: the others of the group are unchecked.
          for (THtmlContent* autre : FDocument->FlatChildNodes()) {
            THtmlInLine* entree = EnLigne(autre);
            if (!entree || entree->InLineType() != hiInput || entree->Name() != ANoeud.Name()) continue;
            entree->SetChecked(false);
            FDocument->ReDrawNode(FZone->CanvasDessin(), *entree);
          }
        }
        ANoeud.SetChecked(etat);
        FDocument->ReDrawNode(FZone->CanvasDessin(), ANoeud);
        RafraichirSurcouche();
        if (OnInlineChanged) OnInlineChanged(*this, &ANoeud);
        return true;
      }
      case iaText: OuvrirEditionTexte(ANoeud); break;
      default: break;
    }
  } else if (ANoeud.InLineType() == hiSelect) {
    OuvrirListe(ANoeud);
  } else {
    OuvrirMemo(ANoeud);
  }
  if (FEditeur) {
    try {
      if (FEditeur->CanFocus()) {
        FEditeur->SetFocus();
        DemarrerMinuterie(mtEditeur, kDelaiFocusEditeur);
      }
    } catch (...) {
      // The editor shows without the focus; its exit or a new press closes it.
    }
  }
  return false;
}

void TKBCustomHTMLViewer::CliquerLien(THtmlContent& ANoeud) {
  bool executer = true;
  THtmlContent* lien = THtmlDocument::GetAHrefParent(&ANoeud);
  if (OnBeforeBrowse) OnBeforeBrowse(*this, lien ? lien : &ANoeud, executer);
  if (!executer) return;
  // A document's link opens a web or mail address only: a path, another scheme or an anchor
  // within the page would have the desktop start a program or open a file.
  const String adresse = AdresseLienDocument(ANoeud.URL());
  if (adresse.empty()) {
    TTraceSimple::FormatterEtTracer(u"Affichage", u"Lien du document non ouvert : %s", {ANoeud.URL()}, 1);
    return;
  }
  OuvrirLienFiltre(adresse);
}

// --- In-place editors ---

void TKBCustomHTMLViewer::PolicePourNoeud(TFont& AFont, const THtmlInLine& ANoeud) const {
  AFont.SetName(ANoeud.FontName().empty() ? Font().Name() : ANoeud.FontName());
  const int taille = ANoeud.FontSize() != 0 ? ANoeud.FontSize() : Font().Size();
  AFont.SetSize(static_cast<int>(std::trunc(taille * static_cast<double>(FDocument->ZoomFactor()))));
  AFont.SetStyle(ANoeud.FontStyles().EstVide() ? Font().Style() : ANoeud.FontStyles());
}

TypePrepareEdit TKBCustomHTMLViewer::PreparationEdition(THtmlInLine& ANoeud, StringView ATexte) {
  TypePrepareEdit preparation = peSelectEnd;
  if (OnPrepareEdit) OnPrepareEdit(*this, &ANoeud, ATexte, preparation);
  return preparation;
}

void TKBCustomHTMLViewer::ToucheEditeur(Word& AKey, bool AMemo) {
  if (AKey == VK_ESCAPE || (!AMemo && AKey == VK_RETURN)) {
    AKey = 0;
    FermerEditeur();
  }
}

void TKBCustomHTMLViewer::OuvrirEditionTexte(THtmlInLine& ANoeud) {
  if (!FEditionTexte) {
    FEditionTexte = new TEdit(this);
    FEditionTexte->SetVisible(false);
    FEditionTexte->SetParent(this);
    FEditionTexte->SetBorderStyle(bsNone);
    // The preparation chooses what is selected, not the focus.
    FEditionTexte->SetAutoSelect(false);
    FEditionTexte->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState) { ToucheEditeur(AKey, false); };
    FEditionTexte->OnExit = [this](TComponent&) { FermerEditeur(); };
  }
  TEdit& edition = *FEditionTexte;
  edition.SetMaxLength(std::max(0, ANoeud.MaxLength()));
  edition.SetText(ANoeud.Value());
  edition.SetSelStart(static_cast<int>(edition.Text().size()));
  edition.SetReadOnly(ANoeud.IsReadOnly());
  PolicePourNoeud(edition.Font(), ANoeud);
  switch (PreparationEdition(ANoeud, edition.Text())) {
    case peEraseAll: edition.SetText(u""); break;
    case peSelectAll: edition.SelectAll(); break;
    case peSelectEnd: edition.SetSelStart(static_cast<int>(edition.Text().size())); break;
  }
  PlacerEditeur(edition, ANoeud);
}

void TKBCustomHTMLViewer::OuvrirListe(THtmlInLine& ANoeud) {
  if (!FListeEdition) {
    FListeEdition = new TListBox(this);
    FListeEdition->SetVisible(false);
    FListeEdition->SetParent(this);
    // As tall as its items and one more, not cut to whole items.
    FListeEdition->SetIntegralHeight(false);
    FListeEdition->OnClick = [this](TComponent&) { ElementListeClique(); };
    FListeEdition->OnExit = [this](TComponent&) { FermerEditeur(); };
  }
  TListBox& liste = *FListeEdition;
  liste.Items().Clear();
  PolicePourNoeud(liste.Font(), ANoeud);
  TBitmap mesure;
  mesure.Canvas().Font().Assign(liste.Font());
  int largeur = mesure.Canvas().TextWidth(u"   ");
  for (const auto& enfant : ANoeud.ChildNodes()) {
    const auto* option = dynamic_cast<const THtmlInLine*>(enfant.get());
    if (!option || option->InLineType() != hiOption) continue;
    const String texte = option->ClearText();
    largeur = std::max(largeur, mesure.Canvas().TextWidth(texte));
    liste.Items().Add(texte);
  }
  liste.SetBounds(liste.Left(), liste.Top(), largeur, liste.ItemHeight() * (liste.Items().Count() + 1));
  PlacerEditeur(liste, ANoeud);
}

void TKBCustomHTMLViewer::OuvrirMemo(THtmlInLine& ANoeud) {
  if (!FMemoEdition) {
    FMemoEdition = new TMemo(this);
    FMemoEdition->SetVisible(false);
    FMemoEdition->SetParent(this);
    FMemoEdition->SetScrollBars(ssVertical);
    FMemoEdition->OnKeyDown = [this](TComponent&, Word& AKey, TShiftState) { ToucheEditeur(AKey, true); };
    FMemoEdition->OnExit = [this](TComponent&) { FermerEditeur(); };
  }
  TMemo& memo = *FMemoEdition;
  memo.SetMaxLength(std::max(0, ANoeud.MaxLength()));
  memo.SetText(ANoeud.ClearText());
  memo.SetReadOnly(ANoeud.IsReadOnly() || ANoeud.MaxLength() == 0);
  memo.SetWantTabs(false);
  memo.SetWordWrap(true);
  PolicePourNoeud(memo.Font(), ANoeud);
  const TypePrepareEdit preparation = PreparationEdition(ANoeud, memo.Text());
  PlacerEditeur(memo, ANoeud);
  switch (preparation) {
    case peEraseAll: memo.SetText(u""); break;
    case peSelectAll: memo.SelectAll(); break;
    case peSelectEnd:
      // The caret at the end is kept in view: the last lines show.
      memo.SetSelStart(static_cast<int>(memo.Text().size()));
      memo.SetSelLength(0);
      break;
  }
}

void TKBCustomHTMLViewer::PlacerEditeur(TWinControl& AEditeur, THtmlInLine& ANoeud) {
  FControleSurvole = &ANoeud;
  FEditeur = &AEditeur;
  FNoeudEdite = &ANoeud;
  const std::vector<TRect>& boites = ANoeud.Rects();
  if (!boites.empty()) {
    // The zone sits at minus the scroll position inside the viewer.
    const int defilement = -FZone->Top();
    const bool edition = &AEditeur == FEditionTexte;
    const TRect& boite = edition && boites.size() > 1 ? boites[1] : boites.front();
    if (&AEditeur == FListeEdition) {
      const int marge = FDocument->RealDPISize(1);
      const int largeur = std::min(std::max(AEditeur.Width(), boite.Width()), ClientWidth() - 4 * marge);
      int gauche = boite.Left;
      if (ClientWidth() < gauche + largeur + 2 * marge) gauche = ClientWidth() - 2 * marge - largeur;
      AEditeur.SetBounds(gauche, boite.Bottom - defilement, largeur, AEditeur.Height());
    } else {
      AEditeur.SetBounds(boite.Left, boite.Top - defilement, boite.Width(), boite.Height());
    }
  }
  AEditeur.Show();
}

void TKBCustomHTMLViewer::ElementListeClique() {
  if (!FListeEdition) return;
  EffacerControleSurvole();
  const int index = FListeEdition->ItemIndex();
  if (FNoeudEdite && index >= 0 && index < FListeEdition->Items().Count()) {
    FNoeudEdite->SetClearText(FListeEdition->Items().Strings(index));
    FDocument->ReDrawNode(FZone->CanvasDessin(), *FNoeudEdite);
  }
  FListeEdition->Hide();
  FNoeudEdite = nullptr;
  RafraichirSurcouche();
}

void TKBCustomHTMLViewer::FermerEditeur() {
  // Forgotten first: hiding the editor takes its focus away, and its exit comes back here.
  TWinControl* editeur = FEditeur;
  THtmlInLine* noeud = FNoeudEdite;
  FEditeur = nullptr;
  FNoeudEdite = nullptr;
  if (FControleSurvole) {
    FControleSurvole->Over = false;
    FDocument->ReDrawNode(FZone->CanvasDessin(), *FControleSurvole);
    FControleSurvole = nullptr;
  }
  if (!editeur || !editeur->Visible()) return;
  ArreterMinuterie(mtEditeur);
  bool recharger = false;
  if (noeud) {
    bool accepte = true;
    String texte;
    const bool edition = editeur == FEditionTexte;
    const bool memo = editeur == FMemoEdition;
    if (edition) texte = FEditionTexte->Text();
    if (memo) texte = FMemoEdition->Text();
    // A list box holds no edited text: its choice was applied by the item's click.
    if (OnCanEdit && (edition || memo) && texte != noeud->ClearText()) OnCanEdit(*this, noeud, accepte, texte);
    if (accepte) {
      const TRect avant = noeud->ZoneRect();
      if (edition) noeud->SetValue(texte);
      if (memo) noeud->SetClearText(texte);
      FDocument->ReDrawNode(FZone->CanvasDessin(), *noeud);
      const TRect apres = noeud->ZoneRect();
      recharger = !MemeRect(avant, apres);
      if (!recharger) RafraichirSurcouche();
      if (OnInlineChanged) OnInlineChanged(*this, noeud);
    }
  }
  editeur->Hide();
  if (recharger) Recharger();
}

// --- Tool tip ---

void TKBCustomHTMLViewer::ZoneHint(int AX, int AY, String& AHint) {
  std::vector<THtmlContent*> noeuds;
  const std::vector<THtmlContent*>& plat = FDocument->FlatChildNodes();
  for (auto it = plat.rbegin(); it != plat.rend(); ++it)
    if (DansBoite((*it)->ZoneRect(), AX, AY)) noeuds.push_back(*it);
  AHint.clear();
  for (THtmlContent* noeud : noeuds) {
    String titre = noeud->Title();
    if (!titre.empty()) {
      AHint = std::move(titre);
      break;
    }
  }
  if (OnHint) OnHint(*this, noeuds, AHint);
}

// --- Hover state ---

void TKBCustomHTMLViewer::EffacerLienSurvole() {
  if (!FLienSurvole) return;
  FLienSurvole = nullptr;
  RafraichirSurcouche();
}

void TKBCustomHTMLViewer::EffacerControleSurvole() {
  if (!FControleSurvole) return;
  FControleSurvole->Over = false;
  FDocument->ReDrawNode(FZone->CanvasDessin(), *FControleSurvole);
  FControleSurvole = nullptr;
  RafraichirSurcouche();
}

}  // namespace orv
