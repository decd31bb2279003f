/*
 * Drives the object that accompanies a drag between lists, up to the picture and cursor it shows.
 * Action, acceptance, line position and title are set first; RecreateImgDrag then turns them and
 * the control under the mouse into a state number, a caption, a pictogram and an image. Some tests
 * call it directly with two lists that are not shown. GlissementKerbel runs a whole drag with
 * simulated mouse moves, where ListeEssai makes these settings in DragOver. The last tests compare
 * images with stored references, also under an X server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/drawing/GestionCouleurs.h"
#include "ui/forms/KBDragControlKerbel.h"

namespace orv {
namespace {

using Ligne = TDragControlKerbel::TDropLinePosition;

// Where the mouse is in relation to the list the drag started from: over it, over another one, or
// over no control, which Controle gives as a null pointer.
enum class Ou : uint8_t { Source, Autre, Nulle };

// Two lists that are not shown: the image is built for one of them, or for none.
struct DeuxListes {
  // The drag object refers to this list as its source, so the tests declare the lists first: they
  // are then destroyed after it.
  TCustomControl A{nullptr};
  TCustomControl B{nullptr};
  TControl* Controle(Ou AOu) { return AOu == Ou::Source ? &A : AOu == Ou::Autre ? &B : nullptr; }
};

// Each row gives the settings and the result expected from them. From 2 on, states go in pairs,
// accepted then refused: 10 is "Retirer" and 11 "Impossible de retirer". Deletion is state 1
// whether accepted or not and wherever the mouse is, while a change of position over no control
// falls back to state 0. The line position changes the caption of state 6 but not its number.
TEST(TDragControlKerbel, TheStateGivesTheCaptionThePictogramAndTheCursor) {
  const struct {
    TDragAction Action;
    Ou Lieu;
    bool Accepte;
    Ligne Trait;
    int Etat;
    std::u16string Libelle;
    TypeCodeChar Picto;
    TCursor Curseur;
  } kCas[] = {
      {dlaChangerPosition, Ou::Source, true, Ligne::dlpTop, 6, u"Déplacer au-dessus", 0xF074, 41},
      {dlaChangerPosition, Ou::Source, true, Ligne::dlpBottom, 6, u"Déplacer en-dessous", 0xF074, 41},
      {dlaChangerPosition, Ou::Source, true, Ligne::dlpNone, 6, u"Changer de rang", 0xF074, 41},
      {dlaChangerPosition, Ou::Source, true, Ligne::dlpInside, 6, u"", 0, 41},
      {dlaChangerPosition, Ou::Source, false, Ligne::dlpTop, 7, u"Ce rang est réservé", 0xE945, 38},
      {dlaChangerPosition, Ou::Autre, true, Ligne::dlpTop, 4, u"Insérer au rang", 0xE9EA, 39},
      {dlaChangerPosition, Ou::Autre, false, Ligne::dlpTop, 5, u"L'insertion à ce rang n'est pas possible", 0xE945, 38},
      {dlaSuppression, Ou::Autre, false, Ligne::dlpNone, 1, u"Supprimer la sélection", 0xF00D, 42},
      {dlaSuppression, Ou::Source, true, Ligne::dlpNone, 1, u"Supprimer la sélection", 0xF00D, 42},
      {dlaSuppression, Ou::Nulle, true, Ligne::dlpNone, 1, u"Supprimer la sélection", 0xF00D, 42},
      {dlaDeplacement, Ou::Autre, true, Ligne::dlpNone, 2, u"Déplacement", 0xF0EC, 40},
      {dlaDeplacement, Ou::Source, false, Ligne::dlpNone, 3, u"Ce déplacement ne peut pas être effectué", 0xE945, 38},
      {dlaInsererDedans, Ou::Autre, true, Ligne::dlpNone, 8, u"Déposer dedans", 0xF090, 31},
      {dlaInsererDedans, Ou::Autre, false, Ligne::dlpNone, 9, u"Impossible d'ajouter ici", 0, 38},
      {dlaExtraire, Ou::Source, true, Ligne::dlpNone, 10, u"Retirer", 0xF08B, 42},
      {dlaExtraire, Ou::Autre, false, Ligne::dlpNone, 11, u"Impossible de retirer", 0xE945, 38},
      {dlaAucun, Ou::Autre, true, Ligne::dlpNone, 0, u"", 0, crDrag},
      {dlaChangerPosition, Ou::Nulle, true, Ligne::dlpTop, 0, u"", 0, crDrag},
  };
  for (const auto& c : kCas) {
    SCOPED_TRACE(c.Etat);
    DeuxListes listes;
    TDragControlKerbel glisse(listes.A, dlaChangerPosition);
    glisse.Title = u"Deux lignes";
    glisse.SetLookDragAction(c.Action);
    glisse.SetAcceptDrag(c.Accepte);
    glisse.OverlayLine = c.Trait;
    // Must come after the settings: the state, the caption and the pictogram read below are those
    // of this rebuild.
    glisse.RecreateImgDrag(listes.Controle(c.Lieu), dsDragMove);
    EXPECT_EQ(glisse.EtatAffichage(), c.Etat);
    EXPECT_EQ(glisse.TexteAction(), c.Libelle);
    // Without a caption there is no pictogram either. The reverse is possible: state 9 has a
    // caption and the code 0.
    EXPECT_EQ(glisse.Icone().CodeChar(), c.Libelle.empty() ? 0 : c.Picto);
    // Depends on the state number alone, so it needs no drag object. The refused states share
    // cursor 38.
    EXPECT_EQ(TDragControlKerbel::CurseurEtat(c.Etat), c.Curseur);
  }
  DeuxListes listes;
  TDragControlKerbel glisse(listes.A, dlaChangerPosition);
  glisse.Title = u"x";
  glisse.SetLookDragAction(dlaSuppression);
  glisse.RecreateImgDrag(&listes.B, dsDragMove);
  // The colour goes with the action: red for a deletion, green for an accepted drop inside.
  EXPECT_EQ(glisse.Icone().FontColor, GetCouleurRouge());
  glisse.SetLookDragAction(dlaInsererDedans);
  glisse.SetAcceptDrag(true);
  glisse.RecreateImgDrag(&listes.B, dsDragMove);
  EXPECT_EQ(glisse.Icone().FontColor, GetCouleurVerte());
}

TEST(TDragControlKerbel, TheListsCaptionReplacesTheTextButNotThePictogram) {
  DeuxListes listes;
  TDragControlKerbel glisse(listes.A, dlaChangerPosition);
  glisse.Title = u"Élèves";
  glisse.SetLookDragAction(dlaChangerPosition);
  glisse.SetAcceptDrag(true);
  // A caption given by the list takes the place of "Insérer au rang", but the pictogram still
  // comes from state 4.
  glisse.Hint = u"Placer avant Dupont";
  glisse.RecreateImgDrag(&listes.B, dsDragMove);
  EXPECT_EQ(glisse.TexteAction(), u"Placer avant Dupont");
  EXPECT_EQ(glisse.Icone().CodeChar(), 0xE9EA);
  // The list's own pictogram stays whatever the state.
  glisse.DefinirIcone(TypeInfoChar::CreateBasic(0xF128, clBlue, efsNormal, rNormal));
  // A refusal would normally show 0xE945. The pictogram set by the list stays, so it does not
  // follow the state any more.
  glisse.SetAcceptDrag(false);
  glisse.RecreateImgDrag(&listes.B, dsDragMove);
  EXPECT_EQ(glisse.Icone().CodeChar(), 0xF128);
  // Drops what the lists had set: the caption, the pictogram and the acceptance. The action is
  // then the one given to the constructor.
  glisse.Reinitialiser();
  EXPECT_TRUE(glisse.Hint.empty());
  EXPECT_EQ(glisse.LookDragAction(), dlaChangerPosition);
  EXPECT_FALSE(glisse.AcceptDrag());
  EXPECT_FALSE(glisse.Icone().Initialized());
}

TEST(TDragControlKerbel, OverNoControlTheImageIsTheTitleBoxAlone) {
  DeuxListes listes;
  TDragControlKerbel glisse(listes.A, dlaChangerPosition);
  glisse.Title = u"Trois élèves";
  glisse.SetLookDragAction(dlaChangerPosition);
  glisse.SetAcceptDrag(true);
  glisse.RecreateImgDrag(&listes.B, dsDragMove);
  ASSERT_NE(glisse.ImageGlissee(), nullptr);
  // Noted before the next rebuild, which replaces the image.
  const int avecAction = glisse.ImageGlissee()->Height();
  glisse.RecreateImgDrag(nullptr, dsDragMove);
  TBitmap image;
  image.Assign(*glisse.ImageGlissee());
  // Over no control the action part is left out, so the image is lower than the one with a
  // caption.
  EXPECT_LT(image.Height(), avecAction);
  // The bottom row is the title box's shadow: the bitmap ends with the box.
  const TColor ombre = AssombrirCouleur(clSilver, 50);
  EXPECT_EQ(image.Canvas().Pixels(image.Width() / 2, image.Height() - 1), ombre);
  EXPECT_EQ(image.Canvas().Pixels(image.Width() - 1, image.Height() / 2), ombre);
  // One row above the shadow the box's own colour is found: the shadow is a single pixel thick at
  // the bottom.
  EXPECT_EQ(image.Canvas().Pixels(image.Width() / 2, image.Height() - 2), clSilver);
}

// With an empty title a rebuild changes nothing at all: the target and the image stay those of the
// previous one, or the source list and no image if there was none.
TEST(TDragControlKerbel, AnEmptyTitleBuildsNothing) {
  DeuxListes listes;
  TDragControlKerbel glisse(listes.A, dlaChangerPosition);
  glisse.RecreateImgDrag(&listes.B, dsDragMove);
  EXPECT_EQ(glisse.ImageGlissee(), nullptr);
  EXPECT_EQ(glisse.Target(), &listes.A);
  glisse.Title = u"x";
  glisse.RecreateImgDrag(&listes.B, dsDragMove);
  const TBitmap* avant = glisse.ImageGlissee();
  ASSERT_NE(avant, nullptr);
  const int largeur = avant->Width();
  // The new width and the null control would both show if the image were rebuilt. The target stays
  // B and the width is the old one.
  glisse.Title.clear();
  glisse.DefaultWidth = 20;
  glisse.RecreateImgDrag(nullptr, dsDragMove);
  EXPECT_EQ(glisse.Target(), &listes.B);
  EXPECT_EQ(glisse.ImageGlissee()->Width(), largeur);
}

TEST(TDragControlKerbel, TheEmptyImageIsOneSeeThroughPixel) {
  std::unique_ptr<TDragImageList> vide = TDragControlKerbel::CreerImageDragVide();
  ASSERT_EQ(vide->Count(), 1);
  EXPECT_EQ(vide->Image(0).Width(), 1);
  EXPECT_EQ(vide->Image(0).Height(), 1);
  TBitmap pixel;
  pixel.Assign(vide->Image(0));
  // The mask colour is that of the only pixel, so the whole image is transparent.
  EXPECT_EQ(vide->MaskColor(0), pixel.Canvas().Pixels(0, 0));
  EXPECT_EQ(vide->DragHotspot(), (TPoint{0, -1}));
}

// A list taking part in the drag: it says what a drop here would do and rebuilds the image.
class ListeEssai : public TCustomControl {
public:
  ListeEssai(TComponent* AOwner, String ATitre, int ALargeur)
      : TCustomControl(AOwner), FTitre(std::move(ATitre)), FLargeur(ALargeur) {}
  bool Accepte = true;
  int Passages = 0;

  void DragOver(TDragObject& ASource, int, int, TDragState AState, bool& AAccept) override {
    auto* glisse = dynamic_cast<TDragControlKerbel*>(&ASource);
    // Set before the early return, so the answer is right for another kind of drag object and for
    // a leave as well.
    AAccept = Accepte;
    // Leaving rebuilds nothing: the picture is then up to the next control or to the drag object
    // itself.
    if (!glisse || AState == dsDragLeave) return;
    ++Passages;
    // A foreign list keeps the source's title aside before showing its own.
    if (glisse->Control() != this && glisse->OnOrigin()) glisse->Backup();
    // The source keeps the title and width given at the start of the drag; only a foreign list
    // puts its own.
    if (glisse->Control() != this) {
      glisse->Title = FTitre;
      glisse->DefaultWidth = FLargeur;
    }
    glisse->SetLookDragAction(dlaChangerPosition);
    glisse->SetAcceptDrag(Accepte);
    glisse->OverlayLine = TDragControlKerbel::dlpTop;
    // Comes last, since it reads the title, the action, the acceptance and the line set above.
    glisse->RecreateImgDrag(this, AState);
  }

private:
  String FTitre;
  int FLargeur;
};

// A form with two lists, from 10 to 110 and from 150 to 250 across. SurLaFiche aims at 130, in the
// gap between them, and NullePart at a point beyond the form's 420 by 140. Each test calls
// Commencer first, then moves the mouse, and ends the drag with Escape.
class GlissementKerbel : public testing::Test {
protected:
  void SetUp() override {
    Forme = std::make_unique<TForm>(nullptr);
    Forme->SetBounds(40, 40, 420, 140);
    // The title and the width are never shown: this list is the source, and DragOver sets them for
    // a foreign list only.
    A = new ListeEssai(Forme.get(), u"-", 0);
    A->SetParent(Forme.get());
    A->SetBounds(10, 10, 100, 100);
    B = new ListeEssai(Forme.get(), u"Vers la classe B", 120);
    B->SetParent(Forme.get());
    B->SetBounds(150, 10, 100, 100);
    B->Accepte = false;
    A->SetDragMode(dmAutomatic);
    // Called when the drag begins. It gives the drag its object in place of a default one, with
    // the title and width that must come back later.
    A->OnStartDrag = [this](TComponent&, TDragObject*& AObjet) {
      auto glisse = std::make_unique<TDragControlKerbel>(*A, dlaChangerPosition);
      glisse->Title = u"Trois élèves";
      glisse->DefaultWidth = 240;
      glisse->OnNotifyTargetChange = [this](TDragControlKerbel&) { ++Changements; };
      Glisse = glisse.get();
      AObjet = glisse.release();  // the drag frees it
    };
    Forme->Show();
    TraiterEvenements();
  }
  void TearDown() override {
    // The setting is shared by the program, and one test turns it on; it is put back for the
    // others.
    DefinirSansSupportDragImageList(false);
    // Cancels a drag still running when a test stopped early, before its Escape.
    if (A) A->EndDrag(false);
  }
  void Commencer() {
    AvancerTemps(1000);
    SimulerSouris(*A, ActionSouris::Appui, mbLeft, TPoint{20, 20});
    // The move of 10 pixels with the button down is what turns the press into a drag. The object
    // created by OnStartDrag must then be the current one.
    SimulerSouris(*A, ActionSouris::Deplacement, mbLeft, TPoint{30, 20});
    ASSERT_EQ(DragObjetCourant(), Glisse);
  }
  // Over the form between the lists: a control that takes no part in the drag.
  void SurLaFiche() { SimulerSouris(*Forme, ActionSouris::Deplacement, mbLeft, TPoint{130, 60}); }
  // Beyond the form: no control at all.
  void NullePart() { SimulerSouris(*Forme, ActionSouris::Deplacement, mbLeft, TPoint{700, 400}); }

  std::unique_ptr<TForm> Forme;
  ListeEssai* A = nullptr;
  ListeEssai* B = nullptr;
  // Only valid during the drag, which frees the object at its end: the tests read it before
  // sending Escape.
  TDragControlKerbel* Glisse = nullptr;
  int Changements = 0;
};

TEST_F(GlissementKerbel, AwayAndBackTheSourcesTitleAndWidthComeBack) {
  Commencer();
  EXPECT_EQ(Glisse->TexteAction(), u"Déplacer au-dessus");
  EXPECT_EQ(CurseurGlissement(), crDefault) << "the image tells the state";
  ASSERT_NE(Glisse->ImageGlissee(), nullptr);
  const int hauteurSurA = Glisse->ImageGlissee()->Height();

  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  EXPECT_EQ(Glisse->Target(), B);
  EXPECT_EQ(Glisse->Title, u"Vers la classe B");
  EXPECT_EQ(Glisse->DefaultWidth, 120);
  EXPECT_EQ(Glisse->TexteAction(), u"L'insertion à ce rang n'est pas possible");
  // The event is for places where nobody sets the state. B did so in its own DragOver, so it is
  // not raised.
  EXPECT_EQ(Changements, 0) << "B took part itself";

  NullePart();
  // Over no control the event is raised once, and the title and width kept by the backup replace
  // those of B.
  EXPECT_EQ(Changements, 1);
  EXPECT_TRUE(Glisse->NoWhere());
  EXPECT_EQ(Glisse->Title, u"Trois élèves");
  EXPECT_EQ(Glisse->DefaultWidth, 240);
  EXPECT_EQ(Glisse->EtatAffichage(), 0);
  EXPECT_LT(Glisse->ImageGlissee()->Height(), hauteurSurA) << "the title box alone";
  EXPECT_TRUE(ImageGlisseeVisible());

  SimulerSouris(*A, ActionSouris::Deplacement, mbLeft, TPoint{40, 40});
  // Back on A the caption and the height are the same as at the start, so nothing of B remains.
  EXPECT_TRUE(Glisse->OnOrigin());
  EXPECT_EQ(Glisse->TexteAction(), u"Déplacer au-dessus");
  EXPECT_EQ(Glisse->ImageGlissee()->Height(), hauteurSurA);
  SimulerTouche(VK_ESCAPE);
}

// Here the form comes between the two lists, so the source is left without any list calling
// Backup. The title must have been kept all the same, since it comes back after B.
TEST_F(GlissementKerbel, LeavingTheSourceForAControlThatSaysNothingBacksUp) {
  Commencer();
  SurLaFiche();
  EXPECT_EQ(Changements, 1);
  // The object goes back to the action it was created with, and refuses the drop.
  EXPECT_EQ(Glisse->LookDragAction(), dlaChangerPosition) << "the default action";
  EXPECT_FALSE(Glisse->AcceptDrag());
  // The title a foreign list then shows goes once the drag leaves it.
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  EXPECT_EQ(Glisse->Title, u"Vers la classe B");
  SurLaFiche();
  EXPECT_EQ(Glisse->Title, u"Trois élèves");
  EXPECT_EQ(Changements, 2);
  SimulerTouche(VK_ESCAPE);
}

TEST_F(GlissementKerbel, WithoutDragImagesTheStatesCursorIsShown) {
  // Must come before the drag starts, as the choice between an image and a cursor shows from its
  // first move.
  DefinirSansSupportDragImageList(true);
  Commencer();
  EXPECT_EQ(CurseurGlissement(), 41);
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{20, 20});
  EXPECT_EQ(CurseurGlissement(), 38);
  B->Accepte = true;
  // Changing the flag alone does nothing: the mouse must move again for DragOver to be called.
  // State 5 with cursor 38 then becomes state 4 with cursor 39.
  SimulerSouris(*B, ActionSouris::Deplacement, mbLeft, TPoint{22, 20});
  EXPECT_EQ(CurseurGlissement(), 39);
  NullePart();
  EXPECT_EQ(CurseurGlissement(), crDrag);
  EXPECT_FALSE(ImageGlisseeVisible());
  SimulerTouche(VK_ESCAPE);
}

// The drag images of states 1, 4, 6 (above), 7 and 0, one under the other on grey.
std::unique_ptr<TBitmap> ImagesEtats(StringView ATitre) {
  DeuxListes listes;
  TDragControlKerbel glisse(listes.A, dlaChangerPosition);
  glisse.Title = String(ATitre);
  const struct {
    TDragAction Action;
    Ou Lieu;
    bool Accepte;
  } kEtats[] = {{dlaSuppression, Ou::Autre, false},
                {dlaChangerPosition, Ou::Autre, true},
                {dlaChangerPosition, Ou::Source, true},
                {dlaChangerPosition, Ou::Source, false},
                {dlaChangerPosition, Ou::Nulle, true}};
  std::vector<std::unique_ptr<TBitmap>> images;
  int largeur = 0;
  int hauteur = 0;
  for (const auto& e : kEtats) {
    glisse.SetLookDragAction(e.Action);
    glisse.SetAcceptDrag(e.Accepte);
    glisse.OverlayLine = TDragControlKerbel::dlpTop;
    glisse.RecreateImgDrag(listes.Controle(e.Lieu), dsDragMove);
    auto copie = std::make_unique<TBitmap>();
    // The image belongs to the drag object and is replaced by the next rebuild, so a copy is kept.
    copie->Assign(*glisse.ImageGlissee());
    largeur = std::max(largeur, copie->Width());
    // Four pixels of grey follow each image. The drawing loop below moves down by the same amount;
    // the two must stay equal for the last image to fit.
    hauteur += copie->Height() + 4;
    images.push_back(std::move(copie));
  }
  auto planche = std::make_unique<TBitmap>();
  planche->SetSize(largeur, hauteur);
  planche->Canvas().Brush().SetColor(clGray);
  planche->Canvas().FillRect(Rect(0, 0, largeur, hauteur));
  int y = 0;
  for (const auto& image : images) {
    planche->Canvas().Draw(0, y, *image);
    y += image->Height() + 4;
  }
  return planche;
}

// State 8 over the other list, with a fixed font size, so that the reference depends on the title
// alone.
std::unique_ptr<TBitmap> ImageHtml(StringView ATitre) {
  DeuxListes listes;
  TDragControlKerbel glisse(listes.A, dlaChangerPosition);
  glisse.Title = String(ATitre);
  glisse.FontSize = 9;
  glisse.SetLookDragAction(dlaInsererDedans);
  glisse.SetAcceptDrag(true);
  glisse.RecreateImgDrag(&listes.B, dsDragMove);
  auto copie = std::make_unique<TBitmap>();
  copie->Assign(*glisse.ImageGlissee());
  return copie;
}

// Matches the stored reference "glisser-html". The test of the missing glyph repeats this text
// without the "A", so a change here must be made there too.
constexpr StringView kTitreHtml = u"<kerbelhtml!>[200]<b>3 élèves</b> de <i>6e A</i> vers <u>6e B</u>";

void DessinerReferences() {
  // Checked first and fatal: with other fonts the pictures would differ for a reason that has
  // nothing to do with the drag object.
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  EXPECT_TRUE(ComparerAvecReference(*ImagesEtats(u"Trois élèves de 6e A"), "glisser-etats"));
  EXPECT_TRUE(ComparerAvecReference(*ImageHtml(kTitreHtml), "glisser-html"));
}

TEST(TDragControlKerbelReference, TheStatesAndAnHtmlTitle) { DessinerReferences(); }

// Makes sure that the comparison is strict enough: one letter less in the title must already count
// as a difference.
TEST(TDragControlKerbelReference, OneGlyphLessIsSeen) {
  EXPECT_FALSE(ComparerAvecReference(*ImagesEtats(u"Trois élèves de 6e "), "glisser-etats"));
  EXPECT_FALSE(ComparerAvecReference(*ImageHtml(u"<kerbelhtml!>[200]<b>3 élèves</b> de <i>6e </i> vers <u>6e B</u>"),
                                     "glisser-html"));
}

// Same content under a suite name of its own, which the next test uses to run this one alone in
// another session.
TEST(TDragControlKerbelReferenceSousXvfb, TheStatesAndAnHtmlTitle) { DessinerReferences(); }

TEST(TDragControlKerbelReference, TheSamePicturesUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("TDragControlKerbelReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is also 0 when the filter matches no test, so the output must say that one has
  // passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
