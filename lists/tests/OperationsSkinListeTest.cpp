// The list panel's operations as its owner and its user meet them: the
// arrow buttons following the selection, the shortcuts typed on the grid,
// the grid's mouse and keys relayed to the panel's events, the columns
// shared out over the panel's width, the hint of a cut cell, and a file
// dragged over the list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/OptionsLibrairies.h"
#include "lists/essais/DessinListeEssai.h"
#include "lists/essais/InfoColonneTexteEssai.h"
#include "lists/essais/InterfaceurListeEssai.h"
#include "lists/panel/KBSkinListe.h"
#include "platform/loop/BoucleMessages.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/DeclarerDessin.h"
#include "ui/drawing/GestionCacheImages.h"
#include "ui/html/TexteHtml.h"
#include "ui/pictograms/DeclarerPictogrammes.h"
#include "ui/pictograms/DessinPiktFont.h"

namespace orv {
namespace {

// A panel that keeps the toasts of its copies and counts the searches it opens.
class TSkinListeOperations : public TKBSkinListe {
public:
  using TKBSkinListe::TKBSkinListe;
  std::vector<String> Toasts;
  int Recherches = 0;
  void AfficherToastCopie(StringView AMessage) override { Toasts.emplace_back(AMessage); }
  void OuvrirRechercheIncrementale() override { ++Recherches; }
  void DefinirPoids(std::vector<int32_t> APoids) { FPoidsColonnes = std::move(APoids); }
  // Files entering and hovering at APoint (panel coordinates), the drag left under way.
  bool SurvolerFichiers(TPoint APoint) {
    TDragCursor effet = dcCopy;
    DoFileDragEnter({}, APoint, effet);
    bool voile = true;
    return DoFileDragOver({}, APoint, effet, voile);
  }
};

// A panel over AColonnes text columns of 80 pixels and ALignes articles, on a shown form.
struct PanneauOperations {
  explicit PanneauOperations(int32_t ALignes = 6, int32_t AColonnes = 3) : Forme(std::make_unique<TForm>(nullptr)) {
    Dessin.Installer();
    Forme->SetBounds(10, 10, 700, 400);
    Panneau = CreerSkinListe<TSkinListeOperations>(Forme.get());
    Panneau->SetParent(Forme.get());
    Panneau->SetBounds(0, 0, 600, 300);
    TKerbelListe& l = Panneau->Liste();
    l.SetDimensions(1, ALignes + 1, false);
    for (int32_t i = 0; i < AColonnes; ++i) {
      auto colonne = CreerColonne<TInfoColonneTexteEssai>(u"C" + IntToStr(i), 80);
      colonne->TitreLong = colonne->TitreCourt = u"T" + IntToStr(i);
      Colonnes.push_back(colonne.get());
      l.AjouterColonne(std::move(colonne));
    }
    Modele = Creer<TInterfaceurListeEssai>(true, ALignes, nullptr);
    l.SetInterfaceurListe(Ref<IInterfaceurListe>(Modele));
    Forme->Show();
    TraiterEvenements();
    Panneau->Reorganiser();
    TraiterEvenements();
  }
  ~PanneauOperations() { delete Panneau; }
  TKerbelListe& L() { return Panneau->Liste(); }
  // The centre of grid cell (ACol, ARow), in the grid's coordinates.
  TPoint Centre(int32_t ACol, int32_t ARow) {
    const TRect r = L().CellRect(ACol, ARow, false);
    return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void FocusGrille() {
    L().SetFocus();
    TraiterEvenements();
    if (SessionXvfb::EstSousXvfb()) ASSERT_TRUE(AttendreFocus(L()));
  }
  void Touche(Word AVk, TShiftState AShift = {}) {
    SimulerTouche(AVk, AShift);
    TraiterEvenements();
  }

  std::unique_ptr<TForm> Forme;
  TDessinListeEssai Dessin;
  TSkinListeOperations* Panneau = nullptr;
  Ref<TInterfaceurListeEssai> Modele;
  std::vector<TInfoColonneTexteEssai*> Colonnes;
};

TEST(OperationsSkinListe, ArrowButtonsFollowTheSelectedRowAndTheOwnersAnswer) {
  struct Cas {
    int32_t Lignes;
    std::vector<int32_t> Selection;
    bool Creation;
    bool Haut;
    bool Bas;
  };
  const Cas cas[] = {
      {2, {1}, false, false, true},                                    // the first row cannot go up
      {2, {1}, true, true, true},                                      // under the creation row it can
      {2, {2}, false, true, false},                                    // the last row cannot go down
      {3, {2}, false, true, true},  {3, {1, 2}, false, false, false},  // two rows move with neither arrow
      {3, {}, false, false, false},
  };
  for (const Cas& c : cas) {
    PanneauOperations p(c.Lignes);
    p.Panneau->SetAvecBouton(bFlecheHaut, true);
    if (c.Creation) {
      TZiZOptions zz = p.L().ZiZOptions();
      zz.Inclure(AvecCreation);
      p.L().SetZiZOptions(zz);
    }
    p.L().SetLignesSelectionnees(c.Selection);
    p.Panneau->MettreAJourBoutons();
    EXPECT_EQ(p.Panneau->GetBoutonInterne(bFlecheHaut).Enabled(), c.Haut) << c.Lignes << " " << c.Creation;
    EXPECT_EQ(p.Panneau->GetBoutonInterne(bFlecheBas).Enabled(), c.Bas) << c.Lignes << " " << c.Creation;
  }

  // The owner's handler answers instead; the search button follows the rows.
  PanneauOperations p(3);
  p.Panneau->SetAvecBouton(bFlecheHaut, true);
  p.Panneau->SetAvecBouton(bRecherche, true);
  p.Panneau->SurUpdateEtatBoutonsFleches = [](TComponent&, bool& ABas, bool& AHaut) {
    ABas = false;
    AHaut = true;
  };
  p.L().SetLignesSelectionnees({1, 2});
  p.Panneau->MettreAJourBoutons();
  EXPECT_TRUE(p.Panneau->GetBoutonInterne(bFlecheHaut).Enabled());
  EXPECT_FALSE(p.Panneau->GetBoutonInterne(bFlecheBas).Enabled());
  EXPECT_TRUE(p.Panneau->GetBoutonInterne(bRecherche).Enabled());
  // The display table holds no article: nothing to search.
  PanneauOperations vide(0);
  vide.Panneau->SetAvecBouton(bRecherche, true);
  vide.Panneau->DefinirNombreLignes(0, 0, 0);
  EXPECT_FALSE(vide.Panneau->GetBoutonInterne(bRecherche).Enabled());
}

TEST(OperationsSkinListe, CopyShortcutsTypedOnTheGrid) {
  PanneauOperations p(5, 2);
  p.FocusGrille();
  p.L().SetLignesSelectionnees({1, 3, 4});
  Clipboard().SetAsText(u"avant");
  p.Touche('C');  // without Ctrl: nothing
  EXPECT_EQ(Clipboard().AsText(), u"avant");
  p.Touche('C', TShiftState{ssCtrl});
  EXPECT_EQ(Clipboard().AsText(), u"\"C0 1\"\t\"C1 1\"\r\n\"C0 3\"\t\"C1 3\"\r\n\"C0 4\"\t\"C1 4\"\r\n");
  ASSERT_EQ(p.Panneau->Toasts.size(), 1u);
  EXPECT_EQ(p.Panneau->Toasts.back(), u"La sélection a été copiée dans le presse-papiers");
  p.Touche('C', TShiftState{ssCtrl, ssShift});
  const String tout = Clipboard().AsText();
  EXPECT_EQ(tout.substr(0, 8), u"T0\tT1\r\n\"");
  EXPECT_EQ(std::count(tout.begin(), tout.end(), u'\n'), 6);
  ASSERT_EQ(p.Panneau->Toasts.size(), 2u);
  EXPECT_EQ(p.Panneau->Toasts.back(), u"La liste a été copiée dans le presse-papiers");

  // Without the export button the copy goes nowhere.
  p.Panneau->SetAvecBouton(bExport, false);
  Clipboard().SetAsText(u"avant");
  p.Touche('C', TShiftState{ssCtrl});
  EXPECT_EQ(Clipboard().AsText(), u"avant");
  EXPECT_EQ(p.Panneau->Toasts.size(), 2u);
}

TEST(OperationsSkinListe, ZoomSearchAndSelectAllShortcuts) {
  PanneauOperations p;
  p.Panneau->SetAvecZoom(true);
  p.FocusGrille();
  ASSERT_EQ(p.L().Zoom(), 1);
  p.Touche(VK_ADD, TShiftState{ssCtrl});
  EXPECT_EQ(p.L().Zoom(), 2);
  p.Touche(VK_ADD, TShiftState{ssCtrl});
  p.Touche(VK_SUBTRACT, TShiftState{ssCtrl});
  EXPECT_EQ(p.L().Zoom(), 2);
  p.Touche('0', TShiftState{ssCtrl});
  EXPECT_EQ(p.L().Zoom(), 1);
  p.Touche(VK_ADD, TShiftState{ssCtrl});
  p.Touche(VK_NUMPAD0, TShiftState{ssCtrl});
  EXPECT_EQ(p.L().Zoom(), 1);
  // Not while a cell is edited.
  p.L().MarquerEdition(TListCoord{1, 2});
  p.Touche(VK_ADD, TShiftState{ssCtrl});
  EXPECT_EQ(p.L().Zoom(), 1);
  p.L().EffacerEdition();

  // Ctrl+F opens the search only through a shown and enabled search button.
  p.Touche('F', TShiftState{ssCtrl});
  EXPECT_EQ(p.Panneau->Recherches, 0);
  p.Panneau->SetAvecBouton(bRecherche, true);
  p.Panneau->GetBoutonInterne(bRecherche).SetEnabled(false);
  p.Touche('F', TShiftState{ssCtrl});
  EXPECT_EQ(p.Panneau->Recherches, 0);
  p.Panneau->GetBoutonInterne(bRecherche).SetEnabled(true);
  p.Touche('F', TShiftState{ssCtrl});
  EXPECT_EQ(p.Panneau->Recherches, 1);

  // Ctrl+A selects everything in the spreadsheet mode only.
  p.Touche('A', TShiftState{ssCtrl});
  EXPECT_TRUE(p.L().SelectionCellules().EstVide());
  p.Panneau->ActiverModeTableur();
  p.FocusGrille();
  p.Touche('A', TShiftState{ssCtrl});
  EXPECT_GE(p.L().SelectionCellules().Count(), 6 * 3);
  p.Panneau->QuitterModeTableur();
}

TEST(OperationsSkinListe, TheGridsMouseAndKeysReachThePanelsEvents) {
  PanneauOperations p;
  std::vector<std::string> journal;
  const auto noter = [&](const char* AQuoi, TComponent& ASender) {
    journal.push_back(std::string(AQuoi) + (&ASender == p.Panneau ? "" : "?"));
  };
  p.Panneau->OnBeforeMouseDown = [&](TComponent& AS, TMouseButton, TShiftState, int, int) { noter("avant", AS); };
  p.Panneau->OnMouseDown = [&](TComponent& AS, TMouseButton, TShiftState, int, int) { noter("appui", AS); };
  p.Panneau->OnMouseUp = [&](TComponent& AS, TMouseButton, TShiftState, int, int) { noter("relache", AS); };
  p.Panneau->OnKeyDown = [&](TComponent& AS, Word& AKey, TShiftState) {
    noter(AKey == VK_DOWN ? "bas" : "touche", AS);
  };
  SimulerClic(p.L(), p.Centre(1, 2));
  TraiterEvenements();
  EXPECT_EQ(journal, (std::vector<std::string>{"avant", "appui", "relache"}));
  EXPECT_EQ(p.L().LigneSelectionnee(1), 2u);
  journal.clear();
  p.FocusGrille();
  p.Touche(VK_DOWN);
  EXPECT_EQ(journal, (std::vector<std::string>{"bas"}));
  EXPECT_EQ(p.L().LigneSelectionnee(1), 3u);
}

TEST(OperationsSkinListe, EscapeOnTheGridClosesTheSearchAndGivesTheSelectionBack) {
  PanneauOperations p;
  p.L().SetLignesSelectionnees({2});
  p.Panneau->OuvrirRecherche();
  ASSERT_TRUE(p.Panneau->RechercheIncrementaleAffichee());
  p.L().DeselectionnerTout();  // as the first typed key does
  p.FocusGrille();
  p.Touche(VK_ESCAPE);
  EXPECT_FALSE(p.Panneau->RechercheIncrementaleAffichee());
  EXPECT_EQ(p.L().TableauSelection(), std::vector<uint32_t>{2});
}

TEST(OperationsSkinListe, TheWheelOverThePanelAndTheOwnersButtons) {
  PanneauOperations p(40);
  // A turn over the panel's own surface (its frame) scrolls the grid.
  ASSERT_EQ(p.L().TopRow(), 1);
  SimulerMolette(*p.Panneau, -120, TPoint{0, 100});
  TraiterEvenements();
  EXPECT_GT(p.L().TopRow(), 1);

  // The owner's buttons: appended, or inserted where asked, and laid out in that order.
  TKBSkinListeBoutonImage& b1 = p.Panneau->AjouterBoutonImage(true, -1);
  TKBSkinListeBoutonImage& b2 = p.Panneau->AjouterBoutonImage(true, 0);
  TKBSkinListeBoutonImage& b3 = p.Panneau->AjouterBoutonImage(false, 5);
  EXPECT_EQ(p.Panneau->AscenseurV().Boutons(), (std::vector<TKBFlatBoutonImage*>{&b2, &b1}));
  EXPECT_EQ(p.Panneau->AscenseurH().Boutons(), std::vector<TKBFlatBoutonImage*>{&b3});
  EXPECT_EQ(b1.Parent(), &p.Panneau->AscenseurV());
  EXPECT_EQ(b3.Parent(), &p.Panneau->AscenseurH());
  EXPECT_FALSE(b1.TabStop());
  EXPECT_LT(b2.Top(), b1.Top());
}

TEST(OperationsSkinListe, TheContextMenuOfThePanelOpensAtTheSelection) {
  PanneauOperations p;
  TPopupMenu menu(p.Forme.get());
  p.Panneau->SetPopupMenu(&menu);
  int ouvertures = 0;
  // The menu notes its opening and closes itself at once.
  menu.OnPopup = [&](TComponent&) {
    ++ouvertures;
    BoucleEssais().Poster([] { FermerMenus(); });
  };
  p.L().SetLignesSelectionnees({2});
  // A right click on a selected row of the grid, which has no menu of its own, reaches the panel.
  SimulerClic(p.L(), p.Centre(1, 2), mbRight);
  TraiterEvenements();
  ASSERT_EQ(ouvertures, 1);
  EXPECT_EQ(menu.PopupPoint(), p.L().ClientToScreen(p.Centre(1, 2)));
  EXPECT_EQ(menu.PopupComponent(), &p.L());
}

TEST(OperationsSkinListe, ColumnsShareThePanelsWidthByTheirNaturalWidths) {
  PanneauOperations p(4, 2);
  ASSERT_EQ(p.L().ColCount(), 2);
  for (TInfoColonneTexteEssai* c : p.Colonnes) {
    c->NombreMinChar = 1;
    c->NombreMaxChar = 1000;
  }
  // 800 pixels left for the cells.
  p.Panneau->SetBounds(0, 0, 800 + p.Panneau->LargeurHorsCellules(), 300);
  ASSERT_EQ(p.Panneau->Width() - p.Panneau->LargeurHorsCellules(), 800);
  p.Panneau->DefinirPoids({100, 300});
  p.Panneau->RepartirLargeurColonnes();
  EXPECT_EQ(p.L().GetLargeurColonneAffichee(0), 200);
  EXPECT_EQ(p.L().GetLargeurColonneAffichee(1), 600);

  // The first column's minimum wins: the other takes the rest.
  p.Colonnes[0]->NombreMinChar = 60;
  const int32_t minimum = p.L().BornerLargeurColonne(p.Colonnes[0], 0);
  ASSERT_GT(minimum, 200);
  p.Panneau->RepartirLargeurColonnes();
  EXPECT_EQ(p.L().GetLargeurColonneAffichee(0), minimum);
  EXPECT_EQ(p.L().GetLargeurColonneAffichee(1), 800 - minimum);

  // A change of the row count forgets the natural widths.
  p.Panneau->SetNombreLignesDonnees(5, 0);
  EXPECT_TRUE(p.Panneau->PoidsColonnes().empty());
}

TEST(OperationsSkinListe, ACutCellShowsItsTextAsHintAndAFittingOneNone) {
  PanneauOperations p;
  p.Colonnes[1]->DefinirTexte(2, u"Un texte bien trop long pour sa colonne");
  p.L().Repaint();
  TraiterEvenements();
  String brut, hint;
  EXPECT_FALSE(p.Panneau->CalculerHintCellule(TListCoord{1, 1}, p.Centre(1, 1), brut, hint));
  EXPECT_TRUE(hint.empty());
  EXPECT_TRUE(p.Panneau->CalculerHintCellule(TListCoord{1, 2}, p.Centre(1, 2), brut, hint));
  EXPECT_EQ(brut, u"Un texte bien trop long pour sa colonne");
  EXPECT_TRUE(EstTexteHtml(hint));
  EXPECT_NE(hint.find(u"Un texte bien trop long"), String::npos);
  // The owner forces the hint of a fitting cell.
  p.Panneau->SurForcerHint = [](TComponent&, int32_t ALigne, StringView) { return ALigne == 1; };
  EXPECT_TRUE(p.Panneau->CalculerHintCellule(TListCoord{1, 1}, p.Centre(1, 1), brut, hint));
  EXPECT_EQ(brut, u"C1 1");
  p.Panneau->SurForcerHint = nullptr;

  // The pointer resting on the cut cell.
  std::optional<InfoBulleEssai> bulle = SimulerInfoBulle(p.L(), p.Centre(1, 2));
  ASSERT_TRUE(bulle.has_value());
  EXPECT_NE(bulle->Texte.find(u"Un texte bien trop long pour sa colonne"), String::npos);
  EXPECT_FALSE(SimulerInfoBulle(p.L(), p.Centre(1, 1)).has_value());
}

TEST(OperationsSkinListe, TitleHintsComeFromTheOwnerThenFromTheColumn) {
  PanneauOperations p;
  p.Colonnes[2]->FDefaultHintCelluleTitre = u"Classe de l'élève";
  p.Panneau->OnHintTitre = [](TComponent&, int32_t ACol, int32_t) { return ACol == 1 ? u"Prénom" : String(); };
  String brut, hint;
  EXPECT_TRUE(p.Panneau->CalculerHintCellule(TListCoord{1, 0}, p.Centre(1, 0), brut, hint));
  EXPECT_TRUE(hint.empty());  // ShowHintTitre off
  p.Panneau->SetShowHintTitre(true);
  EXPECT_TRUE(p.Panneau->CalculerHintCellule(TListCoord{1, 0}, p.Centre(1, 0), brut, hint));
  EXPECT_NE(hint.find(u"Prénom"), String::npos);
  EXPECT_TRUE(p.Panneau->CalculerHintCellule(TListCoord{2, 0}, p.Centre(2, 0), brut, hint));
  EXPECT_NE(hint.find(u"Classe de l'élève"), String::npos);
}

TEST(OperationsSkinListe, AMailCellsHintKeepsItsAddressAsText) {
  PanneauOperations p;
  p.Colonnes[2]->Remplir = [](uint32_t AArticle, TypeInfosCell& AInfos) {
    if (AArticle != 3) return;
    AInfos.FDrawCell = dwMail;
    AInfos.FTexte = u"<img src=x onerror=alert(1)>@exemple.fr";
  };
  p.L().Repaint();
  TraiterEvenements();
  String brut, hint;
  EXPECT_TRUE(p.Panneau->CalculerHintCellule(TListCoord{2, 3}, p.Centre(2, 3), brut, hint));
  EXPECT_EQ(hint.find(u"<img"), String::npos);
  EXPECT_NE(hint.find(u"&lt;img src=x onerror=alert(1)&gt;@exemple.fr"), String::npos);
}

TEST(OperationsSkinListe, AFileDraggedOverTheCreationRowVeilsTheWholeRow) {
  PanneauOperations p;
  TZiZOptions zz = p.L().ZiZOptions();
  zz.Inclure(AvecCreation);
  p.L().SetZiZOptions(zz);
  p.L().SetFixedRows(2);
  p.Panneau->Reorganiser();
  TraiterEvenements();
  const std::filesystem::path fichier = std::filesystem::temp_directory_path() / "depot-liste-essai.txt";
  std::ofstream(fichier) << "x";
  const String chemin = UTF8ToString(fichier.string());
  p.Panneau->AccepterFichiersDeposes(true);
  std::vector<String> recus;
  std::vector<TRect> cibles;
  p.Panneau->OnFileCustomDrag = [&](TComponent&, const TPoint&, TRect& ARect) { cibles.push_back(ARect); };
  p.Panneau->OnFileDrop = [&](TComponent& ASender, TShiftState, const TPoint&, TKBCustomSkinPanel::TDragCursor&) {
    recus = static_cast<TKBCustomSkinPanel&>(ASender).FichiersDeposesPanneau();
    return true;
  };
  p.Panneau->OnFileDragOver = [&](TComponent&, TShiftState, const TPoint&, TKBCustomSkinPanel::TDragCursor&) {
    return true;
  };
  const TListZiZDrawInfo& d = p.L().DrawInfoDisposition();
  const auto surPanneau = [&](TPoint APoint) { return TPoint{APoint.X + p.L().Left(), APoint.Y + p.L().Top()}; };

  // Over the creation row: the veil spans the row from x 0.
  EXPECT_FALSE(SimulerDepotFichiers(*p.Panneau, {chemin}, surPanneau(p.Centre(2, 1)), {ssLeft}, false));
  const TRect creation = p.L().CellRect(2, 1, true);
  ASSERT_EQ(cibles.size(), 1u);
  EXPECT_EQ(cibles[0], (TRect{0, creation.Top, std::min(d.ListBoundaryX, d.ListWidth), creation.Bottom}));
  EXPECT_EQ(p.Panneau->DernierRectDepot(), TRect{});  // the drag left
  // Over a title row: nothing; over a data cell: the cell.
  EXPECT_EQ(p.Panneau->RectDepot(p.Centre(1, 0)), TRect{});
  EXPECT_EQ(p.Panneau->RectDepot(p.Centre(1, 3)), p.L().CellRect(1, 3, true));
  EXPECT_TRUE(p.Panneau->RectVoile() == TRect{});  // the panel's own veil stays off
  EXPECT_TRUE(SimulerDepotFichiers(*p.Panneau, {chemin}, surPanneau(p.Centre(1, 3))));
  EXPECT_EQ(recus, std::vector<String>{chemin});
  EXPECT_EQ(p.Panneau->DernierRectDepot(), TRect{});
  std::filesystem::remove(fichier);

  // While the files hover over the creation row, the row is veiled in green on the grid.
  p.Panneau->OnFileCustomDrag = nullptr;
  TraiterEvenements();
  EXPECT_TRUE(p.Panneau->SurvolerFichiers(surPanneau(p.Centre(2, 1))));
  EXPECT_EQ(p.Panneau->DernierRectDepot().Left, 0);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(p.L()), "depot-fichier"));
}

}  // namespace
}  // namespace orv
