// The console's permissions editor, run by EditerSddl and driven by clicks: the boxes of the
// rights offered, OK and Annuler, an account added by name, and what the edited text keeps of what
// the window does not show.
#include "ui/dialogs/FicheEditeurSecurite.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/affichage/tests/essai/AffichageEssai.h"
#include "platform/rtl/Encodages.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/essais/Environnement.h"
#include "platform/vcl/essais/Reference.h"
#include "platform/vcl/essais/Simulation.h"
#include "platform/win/Sddl.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/inputs/KBListBox.h"

namespace orv {
namespace {

// The order fixes the indexes used below: box 0 is GENERIC_EXECUTE (GX in the SDDL texts), box 1
// is GENERIC_WRITE (GW).
const SI_ACCESS kDroitsEssai[] = {
    {nullptr, GENERIC_EXECUTE, u"Écouter", SI_ACCESS_GENERAL},
    {nullptr, GENERIC_WRITE, u"Déléguer", SI_ACCESS_GENERAL},
};

// Runs EditerSddl over ASddl with the console's editor; AAction acts in the window once it is up. A
// window left open is cancelled, so that a fault fails the test instead of hanging it.
bool Editer(String& ASddl, std::function<void(TFicheEditeurSecurite&)> AAction) {
  // Posted first because EditerSddl returns only once its window is closed; the task runs from the
  // window's own loop.
  BoucleEssais().Poster([AAction = std::move(AAction)] {
    TraiterEvenements();
    TFicheEditeurSecurite* fiche = nullptr;
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (auto* f = dynamic_cast<TFicheEditeurSecurite*>(Screen().Forms(i)); f && f->Visible()) fiche = f;
    ASSERT_NE(fiche, nullptr);
    AAction(*fiche);
    TraiterEvenements();
    if (fiche->ModalResult() == mrNone) fiche->SetModalResult(mrCancel);
  });
  auto editeur = Creer<TEditeurSecuriteConsole>();
  // The tests rely on the result being true only when OK brings a changed text; otherwise ASddl
  // must keep its value.
  return EditerSddl(*editeur, nullptr, u"http://+:8080/", ASddl, kDroitsEssai);
}

// Once a modal box other than AFiche is up (within a bounded number of the loop's turns), types
// ATexte into it and presses Enter.
void RepondreBoite(TCustomForm& AFiche, bool& AVue, String ATexte, int ATours = 1000) {
  BoucleEssais().Poster([&AFiche, &AVue, ATexte = std::move(ATexte), ATours]() mutable {
    TraiterEvenements();
    TCustomForm* boite = nullptr;
    for (int i = 0; i < Screen().FormCount(); ++i)
      if (TCustomForm* f = Screen().Forms(i); f != &AFiche && f->Visible() && f->EstModale()) boite = f;
    if (!boite) {
      if (ATours > 0) RepondreBoite(AFiche, AVue, std::move(ATexte), ATours - 1);
      return;
    }
    AVue = true;
    SimulerCaracteres(ATexte);
    SimulerTouche(VK_RETURN);
    TraiterEvenements();
    // If Enter did not close the box, cancelling it frees the click that is waiting on it.
    if (boite->ModalResult() == mrNone) boite->SetModalResult(mrCancel);
  });
}

void CliquerEditeur(TControl& AControle) {
  // Moves the test clock between clicks, so that two in a row are not simultaneous for code that
  // measures the time between them, such as double-click detection.
  AvancerTemps(1000);
  SimulerClic(AControle, TPoint{AControle.Width() / 2, AControle.Height() / 2});
  TraiterEvenements();
}

TypeDescripteurSecurite Lire(const String& ASddl) {
  TypeDescripteurSecurite descripteur;
  // A failed read is reported but does not stop the test, so callers assert the number of entries
  // before indexing them.
  EXPECT_EQ(LireSddl(ASddl, descripteur), 0) << UTF8Encode(ASddl);
  return descripteur;
}

class FicheEditeurSecuriteEssai : public testing::Test {
protected:
  FicheEditeurSecuriteEssai() {
    EnregistrerPileGestionMessageSimple(Creer<TPileGestionMessageSimple>(Ref<IGestionMessageSimple>(FMessages.get())));
    AvancerTemps(0);
  }
  ~FicheEditeurSecuriteEssai() override { RetirerPileGestionMessageSimple(); }
  Ref<test::TGestionMessageSimpleEnregistreur> FMessages = Creer<test::TGestionMessageSimpleEnregistreur>(mrOk);
};

TEST_F(FicheEditeurSecuriteEssai, AllowingARightForUsersThenOKAddsItToTheirEntry) {
  // One entry allowing GX to the built-in users group (BU).
  String sddl = u"D:(A;;GX;;;BU)";
  const bool change = Editer(sddl, [](TFicheEditeurSecurite& AFiche) {
    EXPECT_EQ(UTF8Encode(AFiche.Caption()), "Autorisations pour http://+:8080/");
    ASSERT_EQ(AFiche.ListeComptes->Items().Count(), 1);
    EXPECT_EQ(UTF8Encode(AFiche.ListeComptes->Items().Strings(0)), "Utilisateurs");
    ASSERT_EQ(AFiche.CasesAutoriser.size(), 2u);
    EXPECT_EQ(UTF8Encode(AFiche.LibellesDroits[1]->Caption()), "Déléguer");
    EXPECT_TRUE(AFiche.CasesAutoriser[0]->Checked());
    EXPECT_FALSE(AFiche.CasesAutoriser[1]->Checked());
    CliquerEditeur(*AFiche.CasesAutoriser[1]);
    EXPECT_TRUE(AFiche.CasesAutoriser[1]->Checked());
    CliquerEditeur(*AFiche.BoutonOK);
  });
  EXPECT_TRUE(change);
  const TypeDescripteurSecurite d = Lire(sddl);
  // The new right joins the existing entry instead of making a second one: 0x20000000 | 0x40000000
  // gives 0x60000000.
  ASSERT_EQ(d.Aces.size(), 1u);
  EXPECT_EQ(d.Aces[0].Sid, SidUtilisateurs());
  EXPECT_EQ(d.Aces[0].Masque, GENERIC_EXECUTE | GENERIC_WRITE);
}

TEST_F(FicheEditeurSecuriteEssai, CancelLeavesTheTextByteForByte) {
  // Owner administrators (BA), a protected list (P), GX allowed to users and GW denied to everyone
  // (WD). The test compares the text itself, not its parsed form, so even an equivalent rewriting
  // would fail.
  String sddl = u"O:BAD:P(A;;GX;;;BU)(D;;GW;;;WD)";
  EXPECT_FALSE(Editer(sddl, [](TFicheEditeurSecurite& AFiche) {
    // A change is made first, so that Cancel has something to discard.
    CliquerEditeur(*AFiche.CasesAutoriser[1]);
    CliquerEditeur(*AFiche.BoutonAnnuler);
  }));
  EXPECT_EQ(sddl, u"O:BAD:P(A;;GX;;;BU)(D;;GW;;;WD)");
  // OK without a change hands nothing either.
  EXPECT_FALSE(Editer(sddl, [](TFicheEditeurSecurite& AFiche) { CliquerEditeur(*AFiche.BoutonOK); }));
  EXPECT_EQ(sddl, u"O:BAD:P(A;;GX;;;BU)(D;;GW;;;WD)");
}

TEST_F(FicheEditeurSecuriteEssai, WhatTheWindowDoesNotShowIsKept) {
  // A right not offered (0x1) stays when another is unchecked; an inherited entry comes back
  // unchanged; the owner and the list's protection are not touched.
  String sddl = u"O:BAD:P(A;;0x60000001;;;BU)(A;ID;GX;;;BA)";
  EXPECT_TRUE(Editer(sddl, [](TFicheEditeurSecurite& AFiche) {
    ASSERT_EQ(AFiche.ListeComptes->Items().Count(), 2);
    EXPECT_TRUE(AFiche.CasesAutoriser[1]->Checked());
    CliquerEditeur(*AFiche.CasesAutoriser[1]);
    // The inherited grant of the administrators is shown greyed.
    AFiche.ListeComptes->SetItemIndex(1);
    // Setting the index from code does not raise the click event, so the handler is called by hand
    // to show the second account's rights.
    AFiche.ListeComptesClick();
    EXPECT_TRUE(AFiche.CasesAutoriser[0]->Checked());
    EXPECT_FALSE(AFiche.CasesAutoriser[0]->Enabled());
    EXPECT_FALSE(AFiche.BoutonSupprimer->Enabled());
    CliquerEditeur(*AFiche.BoutonOK);
  }));
  const TypeDescripteurSecurite d = Lire(sddl);
  EXPECT_EQ(d.Proprietaire, SidAdministrateurs());
  // Equality rather than a bit test: protection must survive and no other control flag may appear.
  EXPECT_EQ(d.ControlesDacl, SE_DACL_PROTECTED);
  ASSERT_EQ(d.Aces.size(), 2u);
  EXPECT_EQ(d.Aces[0].Masque, GENERIC_EXECUTE | 0x1u);
  EXPECT_EQ(d.Aces[1], (TypeAce{ACCESS_ALLOWED_ACE_TYPE, INHERITED_ACE, GENERIC_EXECUTE, SidAdministrateurs()}));
}

TEST_F(FicheEditeurSecuriteEssai, AnUnknownNameChangesNothingAKnownOneIsAddedWithTheDefaultRight) {
  String sddl = u"D:(A;;GX;;;BU)";
  EXPECT_FALSE(Editer(sddl, [](TFicheEditeurSecurite& AFiche) {
    // The name is asked in a box of its own.
    bool boiteVue = false;
    // Queued before the click, which blocks while the name box is open; boiteVue is therefore
    // settled when the click returns.
    RepondreBoite(AFiche, boiteVue, u"compte-qui-n-existe-pas");
    CliquerEditeur(*AFiche.BoutonAjouter);
    EXPECT_TRUE(boiteVue);
    EXPECT_EQ(AFiche.ListeComptes->Items().Count(), 1);
    // The refused name left nothing changed, so even OK makes Editer return false.
    CliquerEditeur(*AFiche.BoutonOK);
  }));
  ASSERT_EQ(FMessages->Appels().size(), 1u);
  EXPECT_EQ(UTF8Encode(FMessages->Appels()[0].Texte),
            "Le groupe ou l'utilisateur « compte-qui-n-existe-pas » est introuvable.");
  // The first run left sddl as it was, so this one starts again from the single users entry.
  EXPECT_TRUE(Editer(sddl, [](TFicheEditeurSecurite& AFiche) {
    // Called directly, without the name box. The lower-case name is found and listed under its
    // proper spelling.
    EXPECT_TRUE(AFiche.AjouterCompte(u"administrateurs"));
    EXPECT_EQ(UTF8Encode(AFiche.ListeComptes->Items().Strings(1)), "Administrateurs");
    EXPECT_TRUE(AFiche.AjouterCompte(u"root"));
    CliquerEditeur(*AFiche.BoutonOK);
  }));
  const TypeDescripteurSecurite d = Lire(sddl);
  ASSERT_EQ(d.Aces.size(), 3u);
  // A new account gets a plain allow entry, without inheritance flags, holding GX alone; it
  // follows the entries already there.
  EXPECT_EQ(d.Aces[1], (TypeAce{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_EXECUTE, SidAdministrateurs()}));
  // The root account has user id 0, hence the SID of local user 0.
  EXPECT_EQ(d.Aces[2].Sid, SidUtilisateurLocal(0));
}

TEST_F(FicheEditeurSecuriteEssai, ANullListStaysNullUntilAChangeThenAllowsEverybodyWhatItShowed) {
  // A null list grants everyone full access, unlike an empty list, which grants nothing. The
  // window shows it as one account, everyone, with both boxes checked.
  String sddl = u"D:NO_ACCESS_CONTROL";
  EXPECT_FALSE(Editer(sddl, [](TFicheEditeurSecurite& AFiche) {
    EXPECT_EQ(UTF8Encode(AFiche.ListeComptes->Items().Strings(0)), "Tout le monde");
    EXPECT_TRUE(AFiche.CasesAutoriser[0]->Checked());
    EXPECT_TRUE(AFiche.CasesAutoriser[1]->Checked());
    CliquerEditeur(*AFiche.BoutonOK);
  }));
  EXPECT_EQ(sddl, u"D:NO_ACCESS_CONTROL");
  EXPECT_TRUE(Editer(sddl, [](TFicheEditeurSecurite& AFiche) {
    // Unchecking GW forces a real list: its one entry gives everyone the right still checked, GX,
    // and the null state is gone.
    CliquerEditeur(*AFiche.CasesAutoriser[1]);
    CliquerEditeur(*AFiche.BoutonOK);
  }));
  const TypeDescripteurSecurite d = Lire(sddl);
  EXPECT_EQ(d.EtatDacl, ED_Liste);
  ASSERT_EQ(d.Aces.size(), 1u);
  EXPECT_EQ(d.Aces[0], (TypeAce{ACCESS_ALLOWED_ACE_TYPE, 0, GENERIC_EXECUTE, SidMonde()}));
}

TEST_F(FicheEditeurSecuriteEssai, TheWindowAsShown) {
  ASSERT_EQ(VerifierPolicesEpinglees(), "");
  String sddl = u"D:(A;;GX;;;BU)";
  Editer(sddl, [](TFicheEditeurSecurite& AFiche) {
    AFiche.SetLeft(0);
    AFiche.SetTop(0);
    // Fixes where the focus is drawn, so that the capture does not depend on the control focused
    // at opening. The window is left open here and Editer cancels it.
    AFiche.BoutonAnnuler->SetFocus();
    TraiterEvenements();
    EXPECT_TRUE(ComparerAvecReference(*CaptureControle(AFiche), "editeur-securite"));
  });
}

}  // namespace
}  // namespace orv
