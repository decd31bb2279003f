// The usage profiles page over a small base whose profiles service answers in-process (each call
// recorded as a line, then applied to the base): the rights of the selected profiles (their mixed
// states, a tick written to every profile, the locks), the names refused before any call, the last
// administration profile, the automatic disconnection of several profiles, the kinds that cannot be
// selected together, and the controller guard of a client console.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "lists/grid/KerbelListe.h"
#include "lists/selection/ListeSelec.h"
#include "platform/vcl/Forms.h"
#include "screens/tests/BaseUtilisateursEcransEssai.h"
#include "screens/tests/EcransEssai.h"
#include "screens/tests/ServicesBaseUTIEssai.h"
#include "screens/utilisateurs/EcrListeProfilsUtilisateurs.h"
#include "tests/support/TournerBoucle.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBSkinPanel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/forms/I_Saisies.h"
#include "users/evenements/ServicesUTI.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv {
namespace {

// The profiles service applied to the base; each call a line "<Method> <arguments>".
class TServiceProfilsEssai : public TObjetInterfacable, public IServiceGroupeUtilisateurs {
  ORV_CLASSE(TServiceProfilsEssai, TObjetInterfacable, IServiceGroupeUtilisateurs)
public:
  // The base is held by reference and must outlive the service; the fixture passes the one owned
  // by its base management, which it declares first.
  explicit TServiceProfilsEssai(TBaseXiUTI& ABase) : TObjetInterfacable(true), FBase(ABase) {}

  // The recorded line holds the kind, the name, two connection flags and the number of bytes of
  // rights. "Creer 1|Intendance|10|32" thus means kind 1, the first flag set, the second clear,
  // and 32 bytes. The connection flags are recorded but not written to the group, so the base
  // cannot be used to check them.
  void Creer(TypeGenreAutorisation AAutorisation, const String& ANom,
             const TypeConnexionAutoriseeGenreClientMetier& AConnexion, const TBytes& ADroits,
             uint32_t& ANumeroCree) override {
    Noter("Creer " + std::to_string(AAutorisation) + "|" + UTF8Encode(ANom) + "|" +
          std::to_string(AConnexion[GCM_Tabrix]) + std::to_string(AConnexion[GCM_VIESCOLAIRE]) + "|" +
          std::to_string(ADroits.size()));
    TypeGroupeUtilisateurs groupe;
    Groupes().InitialiserArticle(groupe);
    groupe.Ident = Groupes().NouvelIdent();
    groupe.Nom = ANom;
    groupe.Autorisations = AAutorisation;
    groupe.Droits = ADroits;
    // The number given by the table goes back to the caller through the output parameter, and the
    // new group is at once visible to whatever reads the base.
    ANumeroCree = Groupes().AjouterArticle(&groupe);
  }
  // Leaves a trace and creates nothing; the output number keeps the value the caller gave it.
  void CreerAvecOrigineCreation(TypeGenreAutorisation, TypeOrigineCreationGroupeUtilisateur, const String&,
                                const TypeConnexionAutoriseeGenreClientMetier&, const TBytes&, uint32_t&) override {
    Noter("CreerAvecOrigineCreation");
  }
  Ref<IResultat> DupliquerTableau(std::span<const uint32_t>, std::vector<uint32_t>&,
                                  TypeOptionOperationTableau) override {
    Noter("DupliquerTableau");
    // The null result goes with an untouched output list: the call is recorded, but no copy is
    // made.
    return nullptr;
  }
  // Recorded without touching the base, as is the change of name below. A test can check that the
  // call was made, but a refreshed page would still show the old value.
  void ModifierAutorisation(uint32_t ANumero, TypeGenreAutorisation AAutorisation) override {
    Noter("ModifierAutorisation " + std::to_string(ANumero) + "|" + std::to_string(AAutorisation));
  }
  void ModifierNom(uint32_t ANumero, const String& ANom) override {
    Noter("ModifierNom " + std::to_string(ANumero) + "|" + UTF8Encode(ANom));
  }
  // Applied to the base as well as recorded, so that a page reading the rights again shows the new
  // state.
  void ModifierDroits(uint32_t ANumero, const TBytes& ADroits) override {
    Noter("ModifierDroits " + std::to_string(ANumero));
    Changer(ANumero, [&](TypeGroupeUtilisateurs& AGroupe) { AGroupe.Droits = ADroits; });
  }
  // The flag is printed as 1 or 0 and the delay as received, in seconds: "2|1|900" is profile 2,
  // active, after fifteen minutes.
  void ModifierOptionsDeconnexionAutomatique(uint32_t ANumero, bool AActive, uint32_t ADelai) override {
    Noter("ModifierOptionsDeconnexionAutomatique " + std::to_string(ANumero) + "|" + std::to_string(AActive) + "|" +
          std::to_string(ADelai));
    Changer(ANumero, [&](TypeGroupeUtilisateurs& AGroupe) {
      AGroupe.DeconnexionAuto = AActive;
      AGroupe.DelaiDeconnexion = ADelai;
    });
  }
  void Supprimer(uint32_t) override { Noter("Supprimer"); }
  // The numbers are joined with commas, so profiles 3 and 4 would give "SupprimerTableau 3,4".
  // Nothing is removed from the base, hence a profile "deleted" by a test is still there
  // afterwards.
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau) override {
    std::string texte;
    for (const uint32_t numero : ANumeros) texte += (texte.empty() ? "" : ",") + std::to_string(numero);
    Noter("SupprimerTableau " + texte);
    return nullptr;
  }

  // Lines accumulate for the whole test in call order; a test that wants to look at one step alone
  // clears the list itself.
  std::vector<std::string> Appels;

private:
  void Noter(std::string AAppel) { Appels.push_back(std::move(AAppel)); }
  TXiGroupeUtilisateurs& Groupes() { return *FBase.GetTable<TXiGroupeUtilisateurs>(); }
  // Reads a copy of the group, lets the caller alter it, then writes the whole record back. An
  // unknown number is ignored in silence, though its call has already been recorded.
  void Changer(uint32_t ANumero, const std::function<void(TypeGroupeUtilisateurs&)>& AChanger) {
    TypeGroupeUtilisateurs groupe;
    if (!Groupes().LireGroupe(ANumero, groupe)) return;
    AChanger(groupe);
    Groupes().ModifierArticle(ANumero, &groupe);
  }

  TBaseXiUTI& FBase;
};

// "Administrateurs" (the only administration profile), three modification profiles ("Secrétariat"
// holds an assigned user) with their disconnection settings, and one consultation profile.
class ProfilsUtilisateurs : public test::EcransEssai {
protected:
  ProfilsUtilisateurs() {
    TBaseXiUTI& base = *Gestion->Base;
    auto& groupes = *base.GetTable<TXiGroupeUtilisateurs>();
    // Builds one profile and returns its number in the table, which can differ from AIdent. The
    // number is what the tests select and what the service receives.
    const auto profil = [&](uint32_t AIdent, StringView ANom, TypeGenreAutorisation AGenre, bool AAuto, uint32_t ADelai,
                            std::initializer_list<int> APositions) {
      TypeGroupeUtilisateurs g;
      groupes.InitialiserArticle(g);
      g.Ident = AIdent;
      g.Nom = String(ANom);
      g.Autorisations = AGenre;
      g.DeconnexionAuto = AAuto;
      g.DelaiDeconnexion = ADelai;
      TypeAutorisationsFonctionnellesAdmin droits{};
      // Each position is an index into the rights array and must stay within its size, since the
      // access is not checked.
      for (const int position : APositions) droits[static_cast<size_t>(position)] = true;
      // The record keeps rights as bytes, so the array of flags is first converted to functional
      // rights and then to bytes.
      g.Droits = OctetsDeDroitsFonctionnels(DroitsFonctionnelsDAutorisations(droits));
      if (AIdent > groupes.GetDernierIdent()) groupes.SetDernierIdent(AIdent);
      return groupes.AjouterArticle(&g);
    };
    Administrateurs = profil(1, u"Administrateurs", GA_Admin, false, 7200, {55});
    // The modification profiles are made to differ. This one holds positions 55 and 56 while "Vie
    // scolaire" holds 56 alone, so selecting both gives one mixed right and one right ticked for
    // both. Their disconnection settings are equal, whereas "Secrétariat" differs in state and in
    // delay.
    Modification = profil(2, u"Modification", GA_Modif, true, 600, {55, 56});
    Secretariat = profil(3, u"Secrétariat", GA_Modif, false, 900, {56});
    VieScolaire = profil(4, u"Vie scolaire", GA_Modif, true, 600, {56});
    Consultation = profil(5, u"Consultation", GA_Consult, false, 600, {55});
    // One assignment is enough for "Secrétariat" to count as used, which adds the sentence about
    // assigned users to the deletion question.
    TypeAffectationUtilisateur a;
    a.Ident = 10;
    a.NumeroServeurDonnees = 1;
    a.NumeroGroupeUtilisateurs = Secretariat;
    a.NumeroUtilisateur = 1;
    base.GetTable<TXiAffectationUtilisateur>()->AjouterArticle(&a);
  }
  // The entry manager is shared by the whole process, so an entry left open or a changed state
  // would be carried into the next test.
  ~ProfilsUtilisateurs() override {
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }

  // The application kind decides what the page allows: the tests pass the controller's
  // administration, the single workstation and the client console. The page belongs to the caller
  // and is destroyed at the end of the test body, before the form that is its parent.
  std::unique_ptr<TFicheProfilsUtilisateurs> Fiche(TypeGenreApplicationKerbel AGenre = GAI_AdminControleur) {
    auto fiche = std::make_unique<TFicheProfilsUtilisateurs>(
        nullptr, Ref<IGestionBaseUtilisateurs>(Gestion.get()), Droits,
        Ref<IInformationApplication>(
            Creer<test::TInformationApplicationEssai>(true, TypeVersion{2026, 4, 6}, PKB_OV, AGenre)));
    FForme->SetBounds(0, 0, 900, 560);
    fiche->SetParent(FForme.get());
    fiche->SetAlign(alClient);
    FForme->Show();
    // The display's pending events are handled here, so the lists are ready when the test starts
    // to select.
    TraiterEvenements();
    return fiche;
  }
  // Converts profile numbers into rows of the profiles list, then calls the selection handler
  // itself so that the right-hand panels follow the new selection.
  void Selectionner(TFicheProfilsUtilisateurs& AFiche, std::initializer_list<uint32_t> AProfils) {
    TypeLignesSelec lignes;
    for (const uint32_t profil : AProfils) lignes.push_back(AFiche.ContenuProfils().LigneDeProfil(profil));
    AFiche.ListeProfilsUtilisateurs->SetLignesSelectionnees(lignes);
    AFiche.ListeProfilsUtilisateursSurSelection();
  }
  // The rights list's row showing ATexte.
  static int32_t LigneDroit(TFicheProfilsUtilisateurs& AFiche, StringView ATexte) {
    // Compares the text of the first column exactly and gives -1 when no row has it. The current
    // section decides which rows exist, so a right from another section is not found.
    TListeSelec& liste = *AFiche.ListeDroits;
    for (int32_t ligne = 0; ligne < liste.NombreLignes(); ++ligne)
      if (liste.Contenu()->GetTexteCellule(liste, 0, ligne) == ATexte) return ligne;
    return -1;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> textes;
    for (const auto& appel : FMessages->Appels()) textes.push_back(UTF8Encode(appel.Titre + u"|" + appel.Texte));
    return textes;
  }

  // Comes first because the rights, the service and the publication below are all built from it or
  // from its base. Members are destroyed in reverse order, so the base goes last.
  Ref<test::TGestionBaseUTIEcransEssai> Gestion = Creer<test::TGestionBaseUTIEcransEssai>();
  Ref<IGestionDroitsFonctionnelsAdmin> Droits{
      Creer<TGestionDroitsFonctionnelsAdmin>(true, Ref<IGestionBaseUtilisateurs>(Gestion.get())).get()};
  Ref<TServiceProfilsEssai> Service = Creer<TServiceProfilsEssai>(*Gestion->Base);
  // Makes the recording service the one found for its interface on this base. It is declared after
  // Service, so the publication ends before the service is released.
  test::TPublicationServicesEcrans Publication{*Gestion->Base,
                                               {{IServiceGroupeUtilisateurs::IID, Service->CommeIInterface()}}};
  std::unique_ptr<TForm> FForme = std::make_unique<TForm>(nullptr);
  uint32_t Administrateurs = 0, Modification = 0, Secretariat = 0, VieScolaire = 0, Consultation = 0;
};

TEST_F(ProfilsUtilisateurs, AMixedRightTickedIsWrittenToEverySelectedProfile) {
  std::unique_ptr<TFicheProfilsUtilisateurs> fiche = Fiche();
  // The two profiles are of the same kind, which is required for their rights to be shown
  // together.
  Selectionner(*fiche, {Modification, VieScolaire});
  EXPECT_TRUE(fiche->PanelDetailsAutorisations->Visible());
  EXPECT_EQ(fiche->ListeCategorie->NombreLignes(), 15);
  EXPECT_EQ(fiche->PanelTitreAutorisations->Caption(),
            u" Autorisations du profil - 2 profils d'utilisation sélectionnés - Type Modifiant");
  // The first section: the access rights; "Accéder aux plannings" is held by one profile only.
  const int32_t ligne = LigneDroit(*fiche, u"Accéder aux plannings");
  ASSERT_GE(ligne, 0);
  // "Modification" holds this right and "Vie scolaire" does not, hence the mixed state; the next
  // right is held by both and is plainly ticked.
  EXPECT_EQ(fiche->ListeDroits->GetEtatCoche(ligne), cEtatMixte);
  EXPECT_EQ(fiche->ListeDroits->GetEtatCoche(LigneDroit(*fiche, u"Accéder aux états récapitulatifs")), cEtatCoche);
  TypeLignesSelec cochees{ligne};
  TypeLignesSelec decochees;
  // Plays the moment when the user ticks the mixed row. The content sends the new rights for each
  // selected profile, then empties the list of ticked rows so that the list control does not apply
  // the tick a second time.
  fiche->ContenuDroits().CompleterSelection(*fiche->ListeDroits, cochees, decochees);
  EXPECT_TRUE(cochees.empty()) << "the list applies nothing itself";
  EXPECT_THAT(Service->Appels, testing::ElementsAre("ModifierDroits " + std::to_string(Modification),
                                                    "ModifierDroits " + std::to_string(VieScolaire)));
  // The row is searched again rather than reused, and its state now comes from the base, where the
  // service has written the right to both profiles.
  EXPECT_EQ(fiche->ListeDroits->GetEtatCoche(LigneDroit(*fiche, u"Accéder aux plannings")), cEtatCoche);
}

TEST_F(ProfilsUtilisateurs, AnAdministrationProfileIsLockedAndTheSingleWorkstationRowIsGrey) {
  std::unique_ptr<TFicheProfilsUtilisateurs> fiche = Fiche(GAI_Monoposte);
  Selectionner(*fiche, {Administrateurs});
  TContenuAutorisationUtilisateur& droits = fiche->ContenuDroits();
  // Heading rows carry no right and are skipped; each remaining row must have its selection
  // imposed, so the user cannot take a right away from an administration profile.
  for (int32_t ligne = 0; ligne < fiche->ListeDroits->NombreLignes(); ++ligne)
    if (droits.GetLigne(ligne).GenreLigne != cLigneEnteteDroit)
      EXPECT_TRUE(droits.GetLigne(ligne).A(cSelectionImposee)) << ligne;
  // A modification profile's administration section, on the single-workstation product.
  Selectionner(*fiche, {Modification});
  // Index 1 is the second section. Setting the row is followed by a direct call of the handler,
  // which loads that section's rights; the next check confirms which section is current.
  fiche->ListeCategorie->SetLignesSelectionnees({1});
  fiche->ListeCategorieSurSelection();
  EXPECT_EQ(fiche->CategorieCourante(), Admin);
  const int32_t ligne = LigneDroit(*fiche, u"Autoriser la consultation d'une base enregistrée sur le poste");
  ASSERT_GE(ligne, 0);
  // The row is still listed, but the single possibility left to it is that it cannot be selected.
  // The grey text and the hint checked below tell the user why.
  EXPECT_EQ(droits.GetLigne(ligne).Cliquabilite, TypeCliquabiliteLigne{cNonSelectionnable});
  TypeOptionsAffichageCellule options{};
  // The content writes its display choices into the options passed to it, which start empty here,
  // so the colour found afterwards was set by this call.
  droits.GetInfosCellAff(*fiche->ListeDroits, 0, droits.GetLigne(ligne), 0, ligne, options);
  EXPECT_EQ(options.FontColor, TColor{0x808080});
  EXPECT_EQ(droits.HintDeLigne(*droits.LigneDroit(ligne), TRect{0, 0, 200, 20}, TPoint{5, 5}, 50),
            u"Ce droit ne s'applique pas sur Orvalis Monoposte");
}

TEST_F(ProfilsUtilisateurs, NamesAreCheckedBeforeAnyCallAndANewProfileIsAModificationOne) {
  std::unique_ptr<TFicheProfilsUtilisateurs> fiche = Fiche();
  // The number 0 asks for a new profile instead of renaming one. The name is already in the base,
  // so the request stops at the message and the service receives nothing.
  EXPECT_FALSE(fiche->EditerNomProfil(0, u"Secrétariat"));
  EXPECT_THAT(Messages(), testing::ElementsAre("|Création impossible\r\n\r\nCe profil d'autorisation existe déjà"));
  EXPECT_TRUE(Service->Appels.empty());
  EXPECT_TRUE(fiche->EditerNomProfil(0, u"Intendance"));
  // A single call is expected: the refused attempt left no line. The leading 1 is the kind given
  // to the new profile and 32 the size of its rights in bytes.
  EXPECT_THAT(Service->Appels, testing::ElementsAre("Creer 1|Intendance|10|32"));
  // The service added the group to the base, so its number can be found by name; a row of zero or
  // more shows that the page lists it without being reopened.
  EXPECT_GE(fiche->ContenuProfils().LigneDeProfil(
                Gestion->Base->GetTable<TXiGroupeUtilisateurs>()->NumeroGroupeDeNom(u"Intendance")),
            0);
}

TEST_F(ProfilsUtilisateurs, TheLastAdministrationProfileStays) {
  std::unique_ptr<TFicheProfilsUtilisateurs> fiche = Fiche();
  TListeSelec& liste = *fiche->ListeProfilsUtilisateurs;
  // Alone: refused at once.
  fiche->ContenuProfils().ConfirmerSuppression(liste, {fiche->ContenuProfils().LigneDeProfil(Administrateurs)});
  EXPECT_THAT(Messages(), testing::ElementsAre(
                              "|Il est impossible de supprimer le dernier profil d'utilisation \"Administration\"."));
  // With others: they go after a question that starts with the warning.
  FMessages->Repondre({mrYes});
  fiche->ListeProfilsUtilisateursSurSuppression({Administrateurs, Secretariat});
  EXPECT_EQ(Messages().back(),
            "|Il est impossible de supprimer le dernier profil d'utilisation \"Administration\".\r\nDes utilisateurs "
            "sont affectés dans le profil d'utilisation sélectionné.\r\nConfirmez-vous cette suppression ?");
  // The administration profile is dropped from the batch and the other one goes: confirming the
  // question does not override the rule.
  EXPECT_THAT(Service->Appels, testing::ElementsAre("SupprimerTableau " + std::to_string(Secretariat)));
  // Its kind cannot change either.
  fiche->ChangerGenreProfil(Administrateurs, cColProfilCons);
  EXPECT_EQ(Messages().back(),
            "Modification impossible !|Il est obligatoire d'avoir au moins un profil "
            "\"Administration\".");
  // The single line is the earlier deletion, which shows that the refused change of kind sent
  // nothing.
  EXPECT_EQ(Service->Appels.size(), 1u);
}

TEST_F(ProfilsUtilisateurs, TheDisconnectionOfSeveralProfilesShowsTheirDifferences) {
  std::unique_ptr<TFicheProfilsUtilisateurs> fiche = Fiche();
  Selectionner(*fiche, {Modification, Secretariat, VieScolaire});
  // The three profiles hold active, inactive, active, and delays of 600, 900 and 600 seconds.
  // Since neither value is common to all, the box is grey and the delay reads "xxx".
  EXPECT_EQ(fiche->CBDeconnexionAutomatique->State(), cbGrayed);
  EXPECT_EQ(fiche->EditDelaiDeconnexion->Caption(), u"xxx");
  EXPECT_EQ(fiche->CBDeconnexionAutomatique->Caption(),
            u"Déconnecter les utilisateurs de ce profil en cas d'inactivité supérieure à");
  // The page counts in minutes and the record in seconds: 15 becomes 900. Giving a delay also
  // turns the disconnection on, including for "Secrétariat", where it was off.
  fiche->AppliquerDelaiDeconnexion(15);
  EXPECT_THAT(Service->Appels,
              testing::ElementsAre("ModifierOptionsDeconnexionAutomatique " + std::to_string(Modification) + "|1|900",
                                   "ModifierOptionsDeconnexionAutomatique " + std::to_string(Secretariat) + "|1|900",
                                   "ModifierOptionsDeconnexionAutomatique " + std::to_string(VieScolaire) + "|1|900"));
  // The service has written the same settings to the three profiles, so a refresh from the base
  // finds a common state and a common delay, shown in minutes again.
  fiche->ActualiserProfils();
  EXPECT_EQ(fiche->CBDeconnexionAutomatique->State(), cbChecked);
  EXPECT_EQ(fiche->EditDelaiDeconnexion->Caption(), u"15");
  // The box's own click sends the state to each, with each one's delay.
  Service->Appels.clear();
  fiche->CBDeconnexionAutomatique->SetChecked(false);
  EXPECT_EQ(Service->Appels.size(), 3u);
  // The flag becomes 0 and the delay stays at the 900 written earlier: unticking the box does not
  // lose it.
  EXPECT_EQ(Service->Appels.front(),
            "ModifierOptionsDeconnexionAutomatique " + std::to_string(Modification) + "|0|900");
}

TEST_F(ProfilsUtilisateurs, ProfilesOfTwoKindsAreNotSelectedTogether) {
  std::unique_ptr<TFicheProfilsUtilisateurs> fiche = Fiche();
  Selectionner(*fiche, {Modification, Consultation});
  // The rows stay chosen in the list, but the page counts no profile as selected, so no change can
  // be applied to a mixture of kinds.
  EXPECT_TRUE(fiche->ProfilsSelectionnes().empty());
  EXPECT_FALSE(fiche->PanelDetailsAutorisations->Visible());
  EXPECT_EQ(fiche->PanelDroit->Caption(),
            u"Les profils d'utilisation n'étant pas du même type, ils ne peuvent pas être modifiés en multisélection");
  // A consultation profile alone lists its ten sections.
  Selectionner(*fiche, {Consultation});
  EXPECT_EQ(fiche->ListeCategorie->NombreLignes(), 10);
  // With one profile the title gives its name, where several would give their count.
  EXPECT_EQ(fiche->PanelTitreAutorisations->Caption(), u" Autorisations du profil \"Consultation\" - Type Consultant");
}

TEST_F(ProfilsUtilisateurs, AClientConsoleWithoutControllerCallsNothing) {
  std::unique_ptr<TFicheProfilsUtilisateurs> fiche = Fiche(GAI_Client);
  // Both profiles have the disconnection active, so the box is ticked and unticking it below is a
  // real change that would call the service if nothing stopped it.
  Selectionner(*fiche, {Modification, VieScolaire});
  fiche->AppliquerDelaiDeconnexion(15);
  fiche->CBDeconnexionAutomatique->SetChecked(false);
  fiche->ChangerGenreProfil(Modification, cColProfilCons);
  fiche->EditerNomProfil(0, u"Intendance");
  // The service is published and would record any call, so the empty list shows that the page
  // stopped all four requests itself: the delay, the box, the change of kind and the creation.
  EXPECT_TRUE(Service->Appels.empty());
  EXPECT_EQ(Messages().back(), "Modification impossible !|Le controleur est désactivé");
}

}  // namespace
}  // namespace orv
