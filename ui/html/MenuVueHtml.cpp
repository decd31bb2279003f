// The HTML viewer's context menu: the two copies every user has (the selection, the whole document
// as boxed plain text) and, with the libraries' debug option, the developer's tools — outlines of
// blocks and inlines, the frames of a node's parents, the HTML debugger, the source window, the
// source saved to a file and opened, the text of one node, a reload.
#include <algorithm>

#include "foundation/properties/CommandeShell.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "ui/html/BlockHtml.h"
#include "ui/html/Chaines_Html.h"
#include "ui/html/InLineHtml.h"
#include "ui/html/KBHTMLViewer.h"

namespace orv {

namespace {

constexpr StringView kFinLigne = u"\r\n";
// The frame of a boxed table or field set: its corners around 49 bars; a rule is 51 bars.
constexpr int kBarresCadre = 49;
// The 49 bars of a frame and its two corners make 51 characters, so a rule is exactly as wide as a
// frame.
constexpr int kBarresRegle = 51;
constexpr TColor kFondParents = RGB(128, 0, 0);
constexpr TColor kContourBloc = RGB(255, 0, 0);
constexpr TColor kContourInline = RGB(0, 255, 0);

// The menu's captions, in the menu's order; the last two are translated.
constexpr std::array<StringView, TKBCustomHTMLViewer::emSeparateur + 1> kLibellesDeveloppeur{
    u"Afficher les contours des blocs",
    u"Afficher les contours des inlines",
    u"Afficher les parents",
    u"Voir debugger",
    u"Voir le source",
    u"SaveToFile",
    u"Extraire le texte",
    u"Navigation automatique",
    u"Recharger",
    u"-"};

// A zero on either side means no corner there: Barres(0, 51, 0) gives 51 bare bars, and a frame's
// line gives corner, 49 bars, corner.
String Barres(char16_t AGauche, int ANombre, char16_t ADroite) {
  String ligne;
  if (AGauche) ligne += AGauche;
  ligne.append(static_cast<size_t>(ANombre), u'\u2500');
  if (ADroite) ligne += ADroite;
  return ligne;
}

// The sizes are compared first because the subtraction is unsigned: for a text shorter than the
// ending it would wrap round and substr would throw.
bool FinitPar(StringView ATexte, StringView AFin) {
  return ATexte.size() >= AFin.size() && ATexte.substr(ATexte.size() - AFin.size()) == AFin;
}

// An empty text counts as blank, as do spaces, tabs and line breaks. A no-break space (U+00A0)
// lies above the ordinary space, so it counts as content.
bool BlancSeulement(StringView ATexte) {
  return std::all_of(ATexte.begin(), ATexte.end(), [](char16_t AC) { return AC <= u' '; });
}

// The folder the saved sources go into: made once for the process, in the temporary folder, with
// a name nobody can foresee and for its owner alone, so that no link planted in the shared
// temporary folder can redirect the writing (made again when a cleaner of the temporary folder
// removed it). Raises EOSError when it cannot be made.
const String& DossierSourcesEnregistrees() {
  // The reference returned is to this one string, so a later call that makes the folder again also
  // changes what an earlier caller still holds.
  static String dossier;
  if (dossier.empty() || !DossierExiste(dossier)) {
    String chemin;
    // The path goes into a local string first. A failure raises before the static one is touched,
    // so the next call tries again.
    if (const int erreur = CreerDossierPrive(DossierTemporaireSysteme(), u"orv-html-", chemin); erreur != 0)
      RaiseOSError(erreur, u"mkdtemp");
    dossier = std::move(chemin);
  }
  return dossier;
}

}  // namespace

void TKBCustomHTMLViewer::CreerMenuContextuel() {
  FMenu = new TPopupMenu(this);
  // The separator shows even above the two copies alone.
  FMenu->Items().SetAutoLineReduction(maManual);
  // The index is at once the position in the menu, the value of the enumerator and, up to the
  // separator, the index of the caption. A new entry has to keep the three in step.
  for (int i = 0; i < emNombre; ++i) {
    auto element = std::make_unique<TMenuItem>(FMenu);
    if (i <= emSeparateur)
      element->SetCaption(kLibellesDeveloppeur[static_cast<size_t>(i)]);
    else if (i == emCopierSelection)
      element->SetCaption(LoadResString(RS_CopySelection));
    else
      element->SetCaption(LoadResString(RS_TransformPlainText));
    // The menu owns the item; the array keeps a plain pointer to it, by which the other methods
    // reach the entry.
    FElementsMenu[static_cast<size_t>(i)] = &FMenu->Items().Add(std::move(element));
  }
  // Greyed until a debugger is open; MettreAJourMenuDebogueur enables it. It gets no OnClick here,
  // which also keeps it out of CommandesDebug.
  FElementsMenu[emNavigation]->SetEnabled(false);
  // The handler copies the viewer's pointer and the method's, so it goes on working once this
  // local helper is gone.
  const auto action = [this](TElementMenu AElement, void (TKBCustomHTMLViewer::*AMethode)()) {
    FElementsMenu[AElement]->OnClick = [this, AMethode](TComponent&) { (this->*AMethode)(); };
  };
  FElementsMenu[emContoursBlocs]->OnClick = [this](TComponent&) {
    FContoursBlocs = !FContoursBlocs;
    FElementsMenu[emContoursBlocs]->SetChecked(FContoursBlocs);
    RafraichirSurcouche();
  };
  FElementsMenu[emContoursInlines]->OnClick = [this](TComponent&) {
    FContoursInlines = !FContoursInlines;
    FElementsMenu[emContoursInlines]->SetChecked(FContoursInlines);
    RafraichirSurcouche();
  };
  action(emParents, &TKBCustomHTMLViewer::AfficherParents);
  // The check mark stands for an open debugger, so a click asks for the opposite of what the mark
  // shows.
  FElementsMenu[emDebogueur]->OnClick = [this](TComponent&) {
    OuvrirDebogueur(!FElementsMenu[emDebogueur]->Checked());
  };
  action(emSource, &TKBCustomHTMLViewer::VoirSource);
  action(emEnregistrer, &TKBCustomHTMLViewer::EnregistrerSource);
  action(emExtraireTexte, &TKBCustomHTMLViewer::ExtraireTexte);
  action(emRecharger, &TKBCustomHTMLViewer::Recharger);
  action(emCopierSelection, &TKBCustomHTMLViewer::CopierSelection);
  FElementsMenu[emTexteBrut]->OnClick = [this](TComponent&) { Clipboard().SetAsText(TransformerEnTexteBrut()); };
  SetPopupMenu(FMenu);
}

void TKBCustomHTMLViewer::DoContextPopup(TPoint AMousePos, bool& AHandled) {
  TScrollingWinControl::DoContextPopup(AMousePos, AHandled);
  if (AHandled || !PopupMenu()) return;
  // The entries are adjusted just when the viewer has its own menu; another menu set as PopupMenu
  // goes straight to OnBeforePopup.
  if (FMenu) {
    // Read at each opening, so a change of the option shows the next time the menu opens. The loop
    // below relies on the developer's entries all standing before the separator.
    const bool developpeur = OptionsLibrairies().debug;
    for (int i = 0; i < emSeparateur; ++i) FElementsMenu[static_cast<size_t>(i)]->SetVisible(developpeur);
    FElementsMenu[emSeparateur]->SetVisible(true);
    FElementsMenu[emCopierSelection]->SetEnabled(!FSelection->empty());
    FElementsMenu[emCopierSelection]->SetVisible(FSelectText);
    FElementsMenu[emTexteBrut]->SetVisible(true);
  }
  // Called last, so that the handler can still change the visible and enabled states just set.
  if (OnBeforePopup) OnBeforePopup(*this);
}

std::unique_ptr<TDbgCommandList> TKBCustomHTMLViewer::CommandesDebug() {
  auto liste = std::make_unique<TDbgCommandList>();
  if (!FMenu) return liste;
  for (int i = 0; i < FMenu->Items().Count(); ++i) {
    TMenuItem* element = FMenu->Items().Items(i);
    // Entries without a handler are passed over but keep their place: the automatic navigation, at
    // position 7, is skipped and the reload is still registered with 8. Visibility is not looked
    // at, so the developer's tools are listed even while the menu hides them.
    if (element->IsLine() || !element->OnClick) continue;
    liste->AjouterCommande(
        element->Caption(),
        [element, vivant = element->JetonVie()](const TDbgCommand&) {
          if (!vivant.expired()) element->Click();
        },
        i);
  }
  return liste;
}

// --- The debugger ---

void TKBCustomHTMLViewer::OuvrirDebogueur(bool AAfficher) {
  if (ComponentState().Contient(csDesigning)) return;
  const Ref<IFabriqueDebogueurHtml> fabrique = FabriqueDebogueurHtml();
  // The factory is needed just for opening; a request to close goes on without it.
  if (AAfficher && !fabrique) return;
  if (AAfficher && FDocument->DocumentLoaded()) {
    if (!FDebogueur) {
      FDebogueur = fabrique->CreerDebogueur(*this);
      // A debugger without a window is dropped at once, since the code below dereferences the
      // window.
      if (!FDebogueur || !FDebogueur->Fenetre()) {
        FDebogueur = nullptr;
        return;
      }
    } else if (FDebogueur->Fenetre()->Visible()) {
      return;
    }
    TCustomForm& fenetre = *FDebogueur->Fenetre();
    // This handler serves a close made from the window itself. The window frees itself through
    // caFree, while DebogueurFerme lets go of the debugger and updates the menu.
    fenetre.OnClose = [this](TComponent& ASender, TCloseAction& AAction) {
      AAction = caFree;
      DebogueurFerme(static_cast<TCustomForm&>(ASender));
    };
    // The debugger places its window where the debugging windows open, then shows it.
    FDebogueur->Afficher();
  } else if (FDebogueur) {
    LibererDebogueur();
  }
  MettreAJourMenuDebogueur();
  FZone->CopierTampon();
}

void TKBCustomHTMLViewer::LibererDebogueur() {
  if (!FDebogueur) return;
  // The window is fetched before the reference is dropped, because it can no longer be asked for
  // afterwards. Its handler is cleared before the delete so that the destruction cannot call back
  // into DebogueurFerme.
  TCustomForm* fenetre = FDebogueur->Fenetre();
  FDebogueur = nullptr;
  if (fenetre) {
    fenetre->OnClose = nullptr;
    delete fenetre;
  }
}

void TKBCustomHTMLViewer::DebogueurFerme(TCustomForm& AFenetre) {
  // The window frees itself once its close is over.
  AFenetre.OnClose = nullptr;
  // The bounds are kept in the rectangle shared by the debugging windows: AfficherSource passes
  // the same one to the next source window.
  RectangleFichesDebogage() = AFenetre.BoundsRect();
  FDebogueur = nullptr;
  MettreAJourMenuDebogueur();
  FZone->CopierTampon();
}

void TKBCustomHTMLViewer::MettreAJourMenuDebogueur() {
  if (!FMenu) return;
  // The debugger's reference is the one source of truth: opening also turns the automatic
  // navigation on, and closing turns it off. Each path that changes the reference while the viewer
  // lives on should end here.
  const bool ouvert = FDebogueur != nullptr;
  FElementsMenu[emNavigation]->SetEnabled(ouvert);
  FElementsMenu[emNavigation]->SetChecked(ouvert);
  FElementsMenu[emDebogueur]->SetChecked(ouvert);
}

void TKBCustomHTMLViewer::SuivreNoeudDebogueur(THtmlContent& ANoeud) {
  if (!FDebogueur) return;
  // The refresh comes before the outline, which is drawn straight on the screen's canvas; done
  // afterwards it could paint over it.
  RafraichirSurcouche();
  TCanvas& ecran = GetCanevasEcran();
  ecran.Pen().SetWidth(2);
  ecran.Pen().SetStyle(psSolid);
  ecran.Pen().SetColor(dynamic_cast<const THtmlBlock*>(&ANoeud) ? kContourBloc : kContourInline);
  ecran.Brush().SetStyle(bsClear);
  // A node without rectangles of its own is outlined by its zone; otherwise each rectangle gets
  // its outline, so a text run broken over three lines shows three.
  if (ANoeud.Rects().empty())
    ecran.Rectangle(ANoeud.ZoneRect());
  else
    for (const TRect& r : ANoeud.Rects()) ecran.Rectangle(r);
  if (FMenu && FElementsMenu[emNavigation]->Checked()) FDebogueur->AfficherNoeud(&ANoeud);
}

// --- The other tools ---

THtmlContent* TKBCustomHTMLViewer::NoeudSousMenu() {
  if (!FMenu) return nullptr;
  // The point is where the menu was opened, not where the mouse is now: by the time of the click
  // the pointer has moved to the entry.
  const TPoint p = FZone->ScreenToClient(FMenu->PopupPoint());
  THtmlContent* noeud = nullptr;
  if (!FDocument->HitTest(p.X, p.Y, noeud)) return nullptr;
  return noeud;
}

void TKBCustomHTMLViewer::AfficherParents() {
  THtmlContent* noeud = NoeudSousMenu();
  if (!noeud) return;
  std::vector<THtmlContent*> parents;
  // From the node outwards, stopping short of the document itself. The node is therefore number 1,
  // its parent 2, and so on.
  for (THtmlContent* n = noeud; n && n != FDocument.get(); n = n->Parent()) parents.push_back(n);
  TCanvas& canvas = FZone->CanvasDessin();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(kFondParents);
  canvas.Font().SetColor(clWhite);
  // All the frames are drawn before the first label, so that no frame crosses a label already
  // written.
  for (THtmlContent* n : parents) canvas.FrameRect(n->ZoneRect());
  for (size_t k = 1; k <= parents.size(); ++k) {
    const THtmlContent& n = *parents[k - 1];
    const int numero = static_cast<int>(k);
    const String etiquette = n.Id().empty() ? Format(u"%d", {numero}) : Format(u"%d [%s]", {numero, n.Id()});
    const TRect r = n.ZoneRect();
    const TSize taille = canvas.TextExtent(etiquette);
    // Three places in turn, left middle, top centre and right middle, so that the labels of boxes
    // sharing nearly the same edges stay apart; the fourth is on the left again. With a left edge
    // at 10, a width of 100 and a label of 20, the centred one starts at 50.
    switch ((k - 1) % 3) {
      case 0: canvas.TextOut(r.Left, r.Top + (r.Height() - taille.cy) / 2, etiquette); break;
      case 1: canvas.TextOut(r.Left + (r.Width() - taille.cx) / 2, r.Top, etiquette); break;
      default: canvas.TextOut(r.Right - taille.cx, r.Top + (r.Height() - taille.cy) / 2, etiquette); break;
    }
  }
  FZone->CopierTampon();
}

void TKBCustomHTMLViewer::AfficherSource(StringView ATexte, TAppliquerSourceHtml AAppliquer) {
  const Ref<IFabriqueFenetreSourceHtml> fabrique = FabriqueFenetreSourceHtml();
  if (!fabrique) return;
  const Ref<IFenetreSourceHtml> fenetre = fabrique->CreerFenetreSource(*this);
  if (!fenetre) return;
  fenetre->Afficher(ATexte, RectangleFichesDebogage(), std::move(AAppliquer));
}

void TKBCustomHTMLViewer::VoirSource() {
  // The window may outlive the viewer: what it applies then goes nowhere.
  AfficherSource(FDocument->HTMLString(), [this, vivant = JetonVie()](StringView ATexte) {
    if (!vivant.expired()) ChargerHtml(ATexte);
  });
}

void TKBCustomHTMLViewer::ExtraireTexte() {
  THtmlContent* noeud = NoeudSousMenu();
  // No function to apply is passed: the text of one node is not a source the viewer could load
  // back.
  if (noeud) AfficherSource(THtmlDocument::GetNodeText(noeud), nullptr);
}

void TKBCustomHTMLViewer::EnregistrerSource() {
  // In the format below, mm is the month and nn the minutes. The hour is written as in 14h07 30,
  // without colons, and two saves within the same second get the same name.
  const String nomApplication = Application() ? ComposantApplication().Name() : String();
  const String nom =
      Format(u"Html %s - %s.html", {nomApplication, FormatDateTime(u"ddd dd mmm hh\"h\"nn ss", FHorlogeMur())});
  const String chemin = DossierSourcesEnregistrees() + u"/" + nom;
  // Written beside and renamed over: a link found under that name is replaced, never followed.
  FDocument->SaveToFile(chemin);
  ExecuterCommandeShell(chemin, u"open");
}

// --- Plain text ---

String TKBCustomHTMLViewer::TransformerEnTexteBrut() {
  if (!FDocument->DocumentReady()) FDocument->PrepareDocument();
  String texte;
  TexteBrut(texte, *FDocument);
  return texte;
}

void TKBCustomHTMLViewer::TexteBrut(String& ATexte, const THtmlContent& ANoeud) {
  for (const auto& enfant : ANoeud.ChildNodes()) {
    // A block is written into a string of its own, so that it can be judged blank, marked or
    // framed before it joins the text. Nodes that are neither blocks nor inlines add nothing.
    if (const auto* bloc = dynamic_cast<const THtmlBlock*>(enfant.get())) {
      const TypeHtmlBlock type = bloc->BlockType();
      if (type == hbHead || type == hbMeta || type == hbScript || type == hbLink) continue;
      // A block starts on a new line, except a cell, which stays on the line of its row.
      if (type != hbTd && !ATexte.empty() && !FinitPar(ATexte, kFinLigne)) ATexte += kFinLigne;
      String t;
      TexteBrut(t, *bloc);
      // Dropped after the line break above was added, so a blank block may still end the line
      // before it.
      if (BlancSeulement(t)) continue;
      if (type == hbLi) t = u"\u25CF " + t;
      if (type == hbTable || type == hbFieldSet) {
        const String brut = Barres(u'\u250C', kBarresCadre, u'\u2510') + String(kFinLigne) + t;
        t.clear();
        // A bar goes after each line break, the one under the top line included: "a" and "b" on
        // two lines become "│ a" and "│ b" between the two corners' lines. A framed block inside
        // gets the outer bar in front of its own.
        for (size_t i = 0; i < brut.size(); ++i) {
          t += brut[i];
          if (brut[i] == u'\n' && i > 0 && brut[i - 1] == u'\r') t += u"\u2502 ";
        }
        // Text that ended with a line break has just had a bar put after it, so that barred line
        // is closed here too before the bottom of the frame.
        if (!FinitPar(t, kFinLigne)) t += kFinLigne;
        t += Barres(u'\u2514', kBarresCadre, u'\u2518');
        t += kFinLigne;
      } else if (type == hbTd) {
        // The bar closes the cell: two cells holding a and b give " a│  b│ ".
        t += u"\u2502 ";
      }
      ATexte += t;
    } else if (const auto* enLigne = dynamic_cast<const THtmlInLine*>(enfant.get())) {
      switch (enLigne->InLineType()) {
        case hiBr: ATexte += kFinLigne; break;
        case hiHr:
          ATexte += Barres(0, kBarresRegle, 0);
          ATexte += kFinLigne;
          break;
        case hiText:
          // A space goes before each run unless the text already ends with one. So a line begins
          // with a space, and a word split over two runs is written in two pieces.
          if (ATexte.empty() || ATexte.back() != u' ') ATexte += u' ';
          ATexte += enLigne->ClearText();
          break;
        // Other inlines write into the same text, not into a string of their own, so that the rule
        // on spaces sees what was written before them.
        default: TexteBrut(ATexte, *enLigne); break;
      }
    }
  }
}

}  // namespace orv
