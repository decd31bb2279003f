// The base of the server choice frames: the address-and-port frame's changes reach the subclass,
// the validated port moves the focus, an ended input asks the entity for its refreshes, which reach
// the frame until it goes.
#include <gtest/gtest.h>

#include "administration/entites/tests/EssaiServeurAdministre.h"
#include "screens/communs/FrameConnexionServeurAvecDecouverte.h"
#include "screens/serveurs/FrameASChoixServeur.h"
#include "screens/tests/EcransEssai.h"
#include "shell/traitements/ImplGestionTraitementDiffere.h"
#include "ui/controls/KBFlatBoutonImage.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"

namespace orv {
namespace {

// Tests the base frame through a subclass whose overrides only write to a journal, so whole
// journals can be compared and a missing, extra or misplaced call fails. The fixture supplies what
// the frame needs: a form to host it and a server entity built on a manager of deferred
// treatments. The test calls the connection frame's callbacks by hand, then lets the form's events
// or the waiting treatments run before it looks at the focus or the journal.
class TFrameChoixEssai : public TFrameASChoixServeur {
public:
  using TFrameASChoixServeur::TFrameASChoixServeur;
  void InitialiserTextes() override { FJournal.push_back(u"textes"); }
  void SurChangementAdresse(const String& AAdresse) override { FJournal.push_back(u"adresse " + AAdresse); }
  void SurChangementPort(uint16_t APort) override { FJournal.push_back(u"port " + IntToStr(APort)); }
  void Actualiser() override { FJournal.push_back(u"actualiser"); }
  std::vector<String> FJournal;
};

class FrameASChoixServeur : public test::EcransEssai {
protected:
  FrameASChoixServeur() {
    TServicesApplication::SetBouclePrincipaleEnCours(true);
    FForme.SetBounds(0, 0, 600, 420);
  }
  // The entity is released before Terminer because it was built on FGestion, and the main loop
  // flag set by the constructor is put back last.
  ~FrameASChoixServeur() override {
    FForme.Hide();
    LibererEntite(std::move(FServeur));
    FGestion->Terminer();
    TServicesApplication::SetBouclePrincipaleEnCours(false);
  }
  // Runs the deferred treatments waiting.
  void ExecuterTraitements() {
    // The queue is checked again after each pass, as a treatment may add another; the limit of 20
    // keeps one that always requeues itself from hanging the test.
    for (int i = 0; i < 20 && FGestion->ExisteTraitementsEnAttente(); ++i) FGestion->ExecuterTraitement(true);
  }

  // FGestion, FVerrou and FAttente must stay declared before FServeur: members are initialised in
  // declaration order and its initialiser reads all three.
  Ref<TGestionTraitementDiffere> FGestion = Creer<TGestionTraitementDiffere>(true);
  Ref<test::TVerrouServeurEssai> FVerrou = Creer<test::TVerrouServeurEssai>();
  Ref<test::TAttenteServeurEssai> FAttente = Creer<test::TAttenteServeurEssai>();
  std::unique_ptr<test::TServeurEssai> FServeur = CreerPossede<test::TServeurEssai>(
      FVerrou, FGestion,
      Ref<IInformationApplication>(Creer<TInformationApplication>(true, u"ORVALIS", PKB_OV, GAI_AdminControleur,
                                                                  TypeVersion{2026, 4, 6, 0}, 1,
                                                                  TypePaysDistribution::FRANCE, 0)
                                       .get()),
      FAttente);
  TForm FForme{nullptr};
};

TEST_F(FrameASChoixServeur, ChangesReachTheSubclassAndTheEndedInputRefreshesUntilTheFrameGoes) {
  auto* frame = &Creer<TFrameChoixEssai>(FForme, *FServeur, 3, 0u, 0u, false, u"Titre", u"Consigne");
  frame->SetParent(&FForme);
  FForme.Show();
  TraiterEvenements();
  frame->PanelParametreConnexionServeurPostInitSkinData();
  EXPECT_EQ(frame->FJournal, (std::vector<String>{u"textes", u"actualiser"}));
  const TKBLabel& libelle = *frame->Connexion().LabelRechercheUDP;
  // The expected position is worked out from the label's laid-out width, not fixed: a label at 10,
  // 100 wide, with facing margins of 3 and 3 puts the button at 116.
  EXPECT_EQ(frame->Connexion().BtnRechercheUDP->Left(), libelle.Left() + libelle.Width() + libelle.Margins().Right() +
                                                            frame->Connexion().BtnRechercheUDP->Margins().Left());
  EXPECT_TRUE(frame->Connexion().BtnRechercheUDP->Visible());
  EXPECT_EQ(frame->LabelAccesDirect->Caption(), u"Accès direct au serveur");
  EXPECT_EQ(frame->BtnDeconnecter->Caption(), u"Se déconnecter");

  frame->FJournal.clear();
  frame->Connexion().SurChangementAdresse(u"10.0.0.1");
  frame->Connexion().SurChangementPort(4200);
  EXPECT_EQ(frame->FJournal, (std::vector<String>{u"adresse 10.0.0.1", u"port 4200"}));

  // A validated port: the focus goes to the button, or to the frame when the button is hidden.
  frame->Connexion().SurModification();
  // Handling the events first lets a focus change that was posted take effect before it is read.
  TraiterEvenements();
  EXPECT_EQ(FForme.ActiveControl(), frame->BtnDeconnecter);
  frame->BtnDeconnecter->SetVisible(false);
  frame->Connexion().SurModification();
  TraiterEvenements();
  EXPECT_EQ(FForme.ActiveControl(), frame);

  // An ended input asks the entity for refreshes; the entity's refreshes reach the frame until it goes.
  FServeur->SetActualisationActive(true);
  frame->Connexion().SurFinSaisie();
  // Checked before anything runs: the ended input has to leave its work in the queue.
  EXPECT_TRUE(FGestion->ExisteTraitementsEnAttente());
  ExecuterTraitements();
  // Drops earlier entries, so the single request below must account for exactly one refresh.
  frame->FJournal.clear();
  FServeur->DemanderActualisation(true, 0, 0);
  ExecuterTraitements();
  EXPECT_EQ(frame->FJournal, std::vector<String>{u"actualiser"});
  Liberer(frame);
  // The journal went with the frame, so this request only has to run through without reaching the
  // freed frame or showing a message.
  FServeur->DemanderActualisation(true, 0, 0);
  ExecuterTraitements();
  EXPECT_TRUE(TextesMessages().empty());
}

}  // namespace
}  // namespace orv
