/*
 * Drives the message boxes and the queue of pending ones with simulated mouse and keyboard input,
 * then reads back their state. A modal call blocks its caller, so a test posts a closure to the
 * test loop before opening the box; the closure runs inside the nested loop, looks at the box
 * while it is up and closes it, and the checks follow after the call returns. The queue is a
 * process-wide singleton, so the queue tests finish by checking that no message is left on screen.
 * The last tests paint three boxes into one sheet and compare it with a stored reference image,
 * here and again under Xvfb.
 */
#include "ui/messages/KBMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/affichage/ServicesFiches.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ObjetInterfacable.h"
#include "foundation/object/ServicesApplication.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/SessionXvfb.h"
#include "platform/vcl/essais/Simulation.h"
#include "ui/controls/KBPanelTitre.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/ServicesFichesConsole.h"
#include "ui/messages/PileMessagesEnAttente.h"
#include "ui/skin/InterfacesFiches.h"

namespace orv {
namespace {

// The point is relative to the control's own corner, and the division rounds down: a 75 by 25
// button is hit at (37, 12).
TPoint CentreMessage(const TControl& AControle) { return TPoint{AControle.Width() / 2, AControle.Height() / 2}; }

// ASSERT_NE returns from this helper, not from the test that called it. If the button is missing,
// the failure is recorded, no click is sent, and a modal box that counted on that click stays
// open.
void Cliquer(TKBCustomBoiteDeDialogue& ABoite, TKBBDBouton ABouton) {
  TKBButton* bouton = ABoite.Bouton(ABouton);
  ASSERT_NE(bouton, nullptr);
  SimulerClic(*bouton, CentreMessage(*bouton));
}

// The application information answered while it lives: "Console".
class InformationConsole : public test::TInformationApplicationDeclareeEssai {
public:
  InformationConsole() : TInformationApplicationDeclareeEssai(Creer<test::TInformationApplicationEssai>(true)) {}
};

// The label gets an owner, which frees it, but no parent: the box it is handed to hosts it. Its
// bounds are fixed so that the size does not come from the text.
TLabel* Libelle(TComponent& AProprietaire, StringView ATexte) {
  auto* l = new TLabel(&AProprietaire);
  l->SetCaption(ATexte);
  l->SetBounds(0, 0, 220, 30);
  return l;
}

TEST(TKBMessages, CaptionsColoursAndKindsOfTheThreeBoxes) {
  TComponent proprietaire(nullptr);
  {
    // Lives in a scope of its own so that it is gone before the later boxes are built; the
    // captions checked inside this scope depend on it.
    InformationConsole console;
    auto& info = Creer<TKBInformation>(proprietaire, nullptr);
    auto& confirmation = Creer<TKBConfirmation>(proprietaire, TKBBDBoutons{KBBYes, KBBNo}, nullptr);
    EXPECT_EQ(info.PanelTitre()->Caption(), u"Information - Console");
    EXPECT_EQ(confirmation.PanelTitre()->Caption(), u"Confirmation - Console");
    EXPECT_EQ(info.Boutons(), TKBBDBoutons{KBBFermer});
    // The outer parentheses keep the comma between the braces from splitting the macro's
    // arguments. The line above has a single element and does without them.
    EXPECT_EQ(confirmation.Boutons(), (TKBBDBoutons{KBBYes, KBBNo}));
    EXPECT_TRUE(info.Empilable());
    EXPECT_FALSE(confirmation.Empilable());
    EXPECT_EQ(info.PanelTitre()->Color(), TColor(0x65941B));
    EXPECT_EQ(confirmation.PanelTitre()->Color(), TColor(0x5555E5));
    ASSERT_NE(info.PanelTitre()->Pictogramme(), nullptr);
  }
  auto& fiche = Creer<TKBMrFiche>(proprietaire, u"Fiche élève", nullptr);
  EXPECT_EQ(fiche.PanelTitre()->Caption(), u"Fiche élève");
  EXPECT_EQ(fiche.PanelTitre()->Color(), TColor(0x198FF3));
  EXPECT_FALSE(fiche.Empilable());
  // Set through the interface and read back through the box, so both paths must reach the same
  // flag.
  static_cast<IGestionEmpilable&>(fiche).SetEmpilable(true);
  EXPECT_TRUE(fiche.Empilable());
  EXPECT_FALSE(fiche.EstModale());
  // Borderless, a border of 3, the band on top without margins.
  EXPECT_TRUE(fiche.SansBordure());
  EXPECT_EQ(fiche.BorderWidth(), 3);
  EXPECT_EQ(fiche.PanelTitre()->Align(), alTop);
  // The header counts the band's bottom margin as well as its height, so this stays right if the
  // band is given a margin.
  EXPECT_EQ(fiche.HauteurEntete(), fiche.PanelTitre()->Height() + fiche.PanelTitre()->Margins().Bottom());
  // Without the application information: the program's name.
  const test::TInformationApplicationDeclareeEssai aucune(nullptr);
  auto& sansInfo = Creer<TKBInformation>(proprietaire, nullptr);
  // The expected text contains the name of the test program, so renaming that program means
  // changing this line.
  EXPECT_EQ(sansInfo.PanelTitre()->Caption(), u"Information - ui_tests");
}

TEST(TKBMessages, TheDefaultButtonTakesTheFocusAtTheShow) {
  TComponent proprietaire(nullptr);
  auto& info = Creer<TKBInformation>(proprietaire, nullptr);
  auto& confirmation = Creer<TKBConfirmation>(proprietaire, TKBBDBoutons{KBBYes, KBBNo}, nullptr);
  bool fermerFocalise = false, ouiFocalise = false;
  // Posted before ShowModal, which returns once the box is closed. The focus has to be read from
  // inside the modal loop, after the pending events have completed the show; after the return the
  // box is gone from the screen.
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    fermerFocalise = info.Bouton(KBBFermer)->Focused();
    Cliquer(info, KBBFermer);
  });
  info.ShowModal();
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    ouiFocalise = confirmation.Bouton(KBBYes)->Focused();
    SimulerTouche(VK_ESCAPE);
  });
  // 7 is the modal result of No. Escape gives the negative answer even though Yes holds the focus
  // at that moment.
  EXPECT_EQ(confirmation.ShowModal(), 7);
  EXPECT_TRUE(fermerFocalise);
  EXPECT_TRUE(ouiFocalise);
}

TEST(TKBMessages, APressAndDragOnTheBandOrTheBodyMovesTheBox) {
  TComponent proprietaire(nullptr);
  auto& info = Creer<TKBInformation>(proprietaire, Libelle(proprietaire, u"Serveur déconnecté"));
  info.Show();
  TraiterEvenements();
  // A known starting point lets the moves be checked as absolute figures: dragging by 40 takes the
  // left edge from 50 to 90 and leaves the top at 60.
  info.SetBounds(50, 60, info.Width(), info.Height());
  TKBPanelTitre& bande = *info.PanelTitre();
  // On the band, away from its pictogram and caption.
  const TPoint surBande{bande.Width() - 10, bande.Height() / 2};
  SimulerSouris(bande, ActionSouris::Appui, mbLeft, surBande);
  SimulerSouris(bande, ActionSouris::Deplacement, mbLeft, TPoint{surBande.X + 40, surBande.Y});
  // The release uses the starting point again because the box has followed the mouse: after a move
  // of 40, the same spot on the screen has its old coordinates within the band.
  SimulerSouris(bande, ActionSouris::Relache, mbLeft, surBande);
  EXPECT_EQ(info.Left(), 90);
  EXPECT_EQ(info.Top(), 60);
  // On the body: the border beside the hosted control.
  SimulerSouris(info, ActionSouris::Appui, mbLeft, TPoint{1, 40});
  SimulerSouris(info, ActionSouris::Deplacement, mbLeft, TPoint{1, 70});
  SimulerSouris(info, ActionSouris::Relache, mbLeft, TPoint{1, 40});
  // The drag on the body is vertical, from 40 to 70, so the left edge keeps its 90 and the top
  // goes from 60 to 90.
  EXPECT_EQ(info.Left(), 90);
  EXPECT_EQ(info.Top(), 90);
  info.Hide();
}

// The form pages service, as the band's help button reaches it.
class ServicePagesMessagesEssai : public TObjetInterfacable, public IMonsieurFiche {
  ORV_CLASSE(ServicePagesMessagesEssai, TObjetInterfacable, IMonsieurFiche)
public:
  using TObjetInterfacable::TObjetInterfacable;
  int32_t AfficherFiche(StringView ANom) override {
    Pages.emplace_back(ANom);
    return 1;
  }
  String TitreFiche(StringView ANom) override { return u"Page " + String(ANom); }
  // The second pair forwards to the first, so the recorded pages and the titles are the same
  // whichever method the band calls.
  int32_t AfficherFiche2(StringView ANom) override { return AfficherFiche(ANom); }
  String TitreFiche2(StringView ANom) override { return TitreFiche(ANom); }
  std::vector<String> Pages;
};

TEST(TKBMessages, TheBandsHelpButtonFollowsTheHelpIdentifierAndThePagesService) {
  TComponent proprietaire(nullptr);
  auto& fiche = Creer<TKBMrFiche>(proprietaire, u"Salle", Libelle(proprietaire, u"B204"));
  TKBPanelTitre& bande = *fiche.PanelTitre();
  fiche.DefinirAide(u"fiche-salle", nullptr);
  fiche.MettreAJourAide();
  EXPECT_FALSE(bande.Bouton(TKBCustomPanelTitre::kBoutonAide)) << "no pages service";
  Ref<ServicePagesMessagesEssai> service = Creer<ServicePagesMessagesEssai>(true);
  TSingletonDictionnaireExtensions::AjouterExtensions({IMonsieurFiche::IID},
                                                      Ref<IInterface>(static_cast<IMonsieurFiche*>(service.get())));
  // The destructor withdraws the service even when an ASSERT leaves the test early. The dictionary
  // is shared by the whole process, and a service left in it would change the help buttons of
  // later tests.
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IMonsieurFiche::IID); }
  } retrait;
  // The service was registered after the first update, so the help state has to be worked out
  // again before the button can appear.
  fiche.MettreAJourAide();
  TKBBoutonTitre* aide = bande.GetBouton(TKBCustomPanelTitre::kBoutonAide);
  ASSERT_NE(aide, nullptr);
  EXPECT_EQ(aide->Hint(), u"Page fiche-salle");
  fiche.Show();
  TraiterEvenements();
  SimulerClic(*aide, CentreMessage(*aide));
  EXPECT_EQ(service->Pages, std::vector<String>{u"fiche-salle"});
  fiche.Hide();
}

// --- The pending-message queue ---

// Closes, each time it runs, the box shown on top and writes it down; posts
// itself again until it closed ANombre boxes.
struct Fermeur {
  // In closing order. An information box may already have freed itself, so these pointers may be
  // compared but not dereferenced.
  std::vector<TKBCustomMessage*> Fermees;
  std::vector<bool> MessageAffichePendant;
  size_t Nombre = 0;
  void Poster() {
    BoucleEssais().Poster([this] {
      TraiterEvenements();
      // No queue yet counts as no box on top: this turn closes nothing and the closer tries again.
      TPileMessagesEnAttente* pile = TSingletonPileMessagesEnAttente::PileExistante();
      TKBCustomMessage* dessus = pile ? pile->DernierAfficheVisible() : nullptr;
      if (dessus) {
        // Both facts are noted before the click, because the click can close and free the box.
        Fermees.push_back(dessus);
        MessageAffichePendant.push_back(EstMessageAffiche());
        // A confirmation is answered with Yes. A box without Yes must have the close button, since
        // the pointer is used below without a check.
        const TKBBDBouton bouton = dessus->Boutons().Contient(KBBYes) ? KBBYes : KBBFermer;
        SimulerClic(*dessus->Bouton(bouton), CentreMessage(*dessus->Bouton(bouton)));
      }
      // Also posted again after a turn that found no box, which is how it waits for the next one
      // to open. Nombre must not exceed the number of boxes that will show, or the posting goes on
      // without end. The closure holds this object's address, so the object must outlive it.
      if (Fermees.size() < Nombre) Poster();
    });
  }
};

TEST(TPileMessagesEnAttente, InformationsAskedDuringAConfirmationOpenAfterItOldestFirstAndFreeThemselves) {
  TComponent proprietaire(nullptr);
  auto& confirmation = Creer<TKBConfirmation>(proprietaire, TKBBDBoutons{KBBYes, KBBNo}, nullptr);
  TKBInformation* premiere = nullptr;
  TKBInformation* seconde = nullptr;
  std::weak_ptr<const bool> viePremiere, vieSeconde;
  bool ouvertesPendant = true, affichePendant = false, enAttente = false;
  Fermeur fermeur;
  fermeur.Nombre = 3;
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    premiere = &Creer<TKBInformation>(proprietaire, Libelle(proprietaire, u"Première"));
    seconde = &Creer<TKBInformation>(proprietaire, Libelle(proprietaire, u"Seconde"));
    // The weak pointers tell when a box is freed without keeping it alive; the raw pointers
    // cannot.
    viePremiere = premiere->JetonVie();
    vieSeconde = seconde->JetonVie();
    premiere->Afficher(false);
    seconde->Afficher(false);
    // Both calls returned at once, neither box is up.
    ouvertesPendant = premiere->Visible() || seconde->Visible();
    affichePendant = EstMessageAffiche();
    enAttente = TSingletonPileMessagesEnAttente::Pile().ContientEnAttente();
    fermeur.Poster();
  });
  EXPECT_FALSE(EstMessageAffiche());
  // Blocks here while the closure above queues both informations and starts the closer. Three
  // closed boxes are expected as soon as the call returns, so the queue must be emptied before
  // control comes back.
  confirmation.Afficher(true);
  EXPECT_FALSE(ouvertesPendant);
  EXPECT_TRUE(affichePendant) << "the confirmation is on screen";
  EXPECT_TRUE(enAttente);
  ASSERT_EQ(fermeur.Fermees.size(), 3u);
  EXPECT_EQ(fermeur.Fermees[0], &confirmation);
  EXPECT_EQ(fermeur.Fermees[1], premiere) << "oldest first";
  EXPECT_EQ(fermeur.Fermees[2], seconde);
  EXPECT_EQ(fermeur.MessageAffichePendant, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(confirmation.BoutonClique(), KBBYes);
  TraiterEvenements();
  EXPECT_TRUE(viePremiere.expired()) << "freed when closed";
  EXPECT_TRUE(vieSeconde.expired());
  EXPECT_FALSE(EstMessageAffiche());
  EXPECT_FALSE(TSingletonPileMessagesEnAttente::Pile().ContientEnAttente());
}

TEST(TPileMessagesEnAttente, TheIdleStepShowsWhatWaitsOnceNoBoxIsVisible) {
  TComponent proprietaire(nullptr);
  // What the layers below the windows are told, through the window services.
  const Ref<TServicesFichesConsole> services = EnregistrerServicesFiches();
  struct Retrait {
    ~Retrait() { RetirerServicesFiches(); }
  } retrait;
  InstallerQuestionMessageEnAttente(*services);
  bool enAttenteAffiche = false;
  auto* info = &Creer<TKBInformation>(proprietaire, Libelle(proprietaire, u"En attente"));
  const std::weak_ptr<const bool> vie = info->JetonVie();
  // Even with no box on screen, a call that does not wait just queues the information; it opens at
  // the idle step below.
  info->Afficher(false);
  EXPECT_FALSE(info->Visible());
  // A box freed while it waits is skipped.
  auto* oubliee = &Creer<TKBInformation>(proprietaire, nullptr);
  oubliee->Afficher(false);
  Liberer(oubliee);
  EXPECT_FALSE(MessageEnAttenteAffiche());
  // Posted ahead of the closer, so that it reads the state while the waiting box is still up.
  BoucleEssais().Poster([&] { enAttenteAffiche = MessageEnAttenteAffiche(); });
  Fermeur fermeur;
  fermeur.Nombre = 1;
  fermeur.Poster();
  // Opens the waiting box and returns after it has been closed, which is why both posted closures
  // must be in place first.
  EXPECT_TRUE(TServicesApplication::Invoquer(dsiIdle));
  EXPECT_TRUE(enAttenteAffiche);
  EXPECT_FALSE(MessageEnAttenteAffiche());
  ASSERT_EQ(fermeur.Fermees.size(), 1u);
  EXPECT_EQ(fermeur.Fermees[0], info);
  TraiterEvenements();
  EXPECT_TRUE(vie.expired());
  EXPECT_FALSE(TSingletonPileMessagesEnAttente::Pile().ContientEnAttente());
  EXPECT_FALSE(EstMessageAffiche());
}

TEST(TPileMessagesEnAttente, AStackableModalConfirmationWaitsForTheVisibleBoxThenAnswers) {
  TComponent proprietaire(nullptr);
  auto& info = Creer<TKBInformation>(proprietaire, Libelle(proprietaire, u"Information affichée"));
  auto& confirmation = Creer<TKBConfirmation>(proprietaire, TKBBDBoutons{KBBYes, KBBNo}, nullptr);
  // A confirmation is not stackable by default. With the flag set it waits its turn instead of
  // opening over the information.
  confirmation.SetEmpilable(true);
  std::vector<std::string> journal;
  TModalResult reponse = -1;
  // Answers the confirmation once it is up.
  std::function<void()> repondre = [&] {
    if (!confirmation.Visible()) {
      // back() needs an entry in the journal; there is one, as this closure is first posted after
      // the journal's first line is written. The comparison keeps repeated turns from noting the
      // same fact twice.
      if (!info.Visible() && journal.back() != "information masquée") journal.push_back("information masquée");
      // Posting itself by name is possible because it is a std::function captured by reference; a
      // lambda held in an auto variable could not name itself.
      BoucleEssais().Poster(repondre);
      return;
    }
    TraiterEvenements();
    journal.push_back("confirmation visible");
    Cliquer(confirmation, KBBYes);
  };
  BoucleEssais().Poster([&] {
    TraiterEvenements();
    // While the confirmation waits: the information is closed, then the
    // confirmation opens and is answered.
    BoucleEssais().Poster([&] {
      journal.push_back(confirmation.Visible() ? "confirmation visible" : "confirmation en attente");
      Cliquer(info, KBBFermer);
      BoucleEssais().Poster(repondre);
    });
    confirmation.Afficher(true);
    reponse = ModalResultDuBouton(confirmation.BoutonClique());
    journal.push_back("répondu");
  });
  // The confirmation's blocking call runs inside this one's loop, so it ends first and the journal
  // is complete when this call returns.
  info.Afficher(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"confirmation en attente", "information masquée", "confirmation visible",
                                               "répondu"}));
  // 6 is the modal result of Yes.
  EXPECT_EQ(reponse, 6);
  EXPECT_FALSE(EstMessageAffiche());
}

// --- Reference image ---

void DessinerBoitesMessage() {
  // Fixes the application name in the captions, so the picture does not depend on the name of the
  // running program.
  InformationConsole console;
  TComponent proprietaire(nullptr);
  auto& info = Creer<TKBInformation>(proprietaire, Libelle(proprietaire, u"La connexion au serveur est rétablie."));
  auto& confirmation = Creer<TKBConfirmation>(proprietaire, TKBBDBoutons{KBBYes, KBBNo},
                                              Libelle(proprietaire, u"Supprimer la salle B204 ?"));
  auto& fiche = Creer<TKBMrFiche>(proprietaire, u"Fiche de la salle", Libelle(proprietaire, u"Capacité : 30 places"));
  // The three boxes one under the other in one picture, each as painted.
  std::vector<std::unique_ptr<TBitmap>> images;
  int hauteur = 0, largeur = 0;
  // The casts give the list one element type; three different pointer types could not be deduced.
  for (TKBCustomMessage* boite : {static_cast<TKBCustomMessage*>(&info), static_cast<TKBCustomMessage*>(&confirmation),
                                  static_cast<TKBCustomMessage*>(&fiche)}) {
    boite->SetPosition(poDesigned);
    boite->Show();
    // A real X server exposes and activates the window in its own time, so the wait is needed
    // there before anything is captured.
    if (SessionXvfb::EstSousXvfb())
      ASSERT_TRUE(AttendreFenetreActive(*boite)) << "la fenêtre n'a été ni exposée ni activée en 10 s";
    TraiterEvenements();
    // The focus ring of the default button would follow the activation.
    boite->PanelBoutons()->SetFocus();
    TraiterEvenements();
    if (SessionXvfb::EstSousXvfb())
      ASSERT_TRUE(AttendreFocus(*boite->PanelBoutons())) << "le focus n'a pas été donné en 10 s";
    images.push_back(CaptureControle(*boite));
    largeur = std::max(largeur, boite->Width());
    // The gap of 4 is counted after the last box too. The drawing loop below must advance by the
    // same step, or the pictures would overlap or run off the sheet.
    hauteur += boite->Height() + 4;
    boite->Hide();
  }
  TBitmap planche;
  planche.SetSize(largeur, hauteur);
  // Gives the gaps, and the strip beside boxes narrower than the widest, a fixed colour that can
  // be compared.
  planche.Canvas().Brush().SetColor(clWhite);
  planche.Canvas().FillRect(Rect(0, 0, largeur, hauteur));
  int y = 0;
  for (const auto& image : images) {
    planche.Canvas().Draw(0, y, *image);
    y += image->Height() + 4;
  }
  EXPECT_TRUE(ComparerAvecReference(planche, "boites-message"));
}

TEST(KBMessagesReference, ThreeBoxes) { DessinerBoitesMessage(); }
// Same drawing under a second suite name, which the filter of the test below selects.
TEST(KBMessagesReferenceSousXvfb, ThreeBoxes) { DessinerBoitesMessage(); }

TEST(KBMessagesReference, TheSamePictureUnderARealXServer) {
  SessionXvfb session;
  const SessionXvfb::Resultat r = session.ExecuterEssai("KBMessagesReferenceSousXvfb.*");
  EXPECT_EQ(r.Code, 0) << r.Sortie;
  // The exit code is not enough: a filter that matches nothing can also end with 0, so the output
  // must show that one test passed.
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test"), std::string::npos) << r.Sortie;
}

}  // namespace
}  // namespace orv
