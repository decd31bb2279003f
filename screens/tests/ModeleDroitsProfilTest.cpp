// The rights of the selected usage profiles over a recording rights accessor: the state of a row
// over two profiles, what a change writes to each (with the links between rights), the access
// right that always stays, and the locks.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "screens/utilisateurs/ModeleDroitsProfil.h"

namespace orv {
namespace {

// The profiles' records in memory; the writes recorded.
class TDroitsProfilsEssai : public TObjetInterfacable, public IGestionDroitsFonctionnelsAdmin {
  ORV_CLASSE(TDroitsProfilsEssai, TObjetInterfacable, IGestionDroitsFonctionnelsAdmin)
public:
  TDroitsProfilsEssai() : TObjetInterfacable(true) {}
  void DroitsGroupe(TypeAutorisationsFonctionnellesAdmin& AAutorisations, uint32_t ANumeroGroupe) override {
    AAutorisations = Profils[ANumeroGroupe];
  }
  bool ModifierDroitsGroupe(uint32_t ANumeroGroupe,
                            const TypeAutorisationsFonctionnellesAdmin& AAutorisations) override {
    Ecritures.push_back(ANumeroGroupe);
    Profils[ANumeroGroupe] = AAutorisations;
    return true;
  }
  void DroitsUtilisateurServeur(TypeAutorisationsFonctionnellesAdmin&, uint32_t, uint32_t) override {}
  bool DroitSupplementaire1() override { return false; }
  bool DroitSupplementaire2() override { return false; }
  bool DroitSupplementaire3() override { return false; }
  bool DroitSupplementaire4() override { return false; }

  std::set<int> Positions(uint32_t AProfil) {
    std::set<int> positions;
    for (size_t i = 0; i < cNombreAutorisationsFonctionnellesAdmin; ++i)
      if (Profils[AProfil][i]) positions.insert(static_cast<int>(i));
    return positions;
  }

  std::map<uint32_t, TypeAutorisationsFonctionnellesAdmin> Profils;
  std::vector<uint32_t> Ecritures;
};

class ModeleDroitsProfil : public testing::Test {
protected:
  // Profiles 1 and 2 (and 3, which no longer exists) shown in ASection.
  TModeleDroitsProfil Modele(StringView ASection) {
    return TModeleDroitsProfil(Ref<IGestionDroitsFonctionnelsAdmin>(Droits.get()),
                               [](uint32_t AProfil) { return AProfil != 3; }, *EnumerationDroitsProfil(ASection),
                               {1, 3, 2});
  }
  void Donner(uint32_t AProfil, std::initializer_list<int> APositions) {
    for (const int position : APositions) Droits->Profils[AProfil][static_cast<size_t>(position)] = true;
  }

  Ref<TDroitsProfilsEssai> Droits = Creer<TDroitsProfilsEssai>();
};

TEST_F(ModeleDroitsProfil, ARightHeldByOneProfileIsMixedAndATickGrantsItToBoth) {
  Donner(1, {55, 56});
  Donner(2, {56});
  TModeleDroitsProfil modele = Modele(u"TypeUA_GTr");
  EXPECT_EQ(modele.Etat(LigneDroitProfil(TUAGT_Acces_Planning)), cEtatMixte);
  EXPECT_EQ(modele.Etat(LigneDroitProfil(TUAGT_Acces_EtatsRecap)), cEtatCoche);
  EXPECT_EQ(modele.Etat(LigneDroitProfil(TUAGT_Acces_Notation)), cEtatDecoche);
  EXPECT_EQ(modele.Appliquer(LigneDroitProfil(TUAGT_Acces_Planning), true), 0);
  EXPECT_EQ(Droits->Ecritures, (std::vector<uint32_t>{1, 2})) << "the profile gone is skipped";
  EXPECT_EQ(Droits->Positions(2), (std::set<int>{55, 56}));
  // The last access right of the profiles stays: clearing the two others leaves one.
  modele.Appliquer(LigneDroitProfil(TUAGT_Acces_Planning), false);
  modele.Appliquer(LigneDroitProfil(TUAGT_Acces_EtatsRecap), false);
  EXPECT_EQ(Droits->Positions(1), (std::set<int>{56}));
  EXPECT_EQ(Droits->Positions(2), (std::set<int>{56}));
}

TEST_F(ModeleDroitsProfil, RightsAndSubRightsFollowEachOther) {
  // Clearing the exclusive mode clears its sub-rights, ticked in one profile, mixed in the other.
  Donner(1, {0, 36, 37});
  Donner(2, {0, 36});
  TModeleDroitsProfil admin = Modele(u"TypeUA_Modif_Adm");
  EXPECT_EQ(admin.Etat(LigneDroitProfil(TUAMAdm_UE_SD_RC)), cEtatMixte);
  admin.Appliquer(LigneDroitProfil(TUAMAdm_UE), false);
  EXPECT_EQ(Droits->Positions(1), std::set<int>{});
  EXPECT_EQ(Droits->Positions(2), std::set<int>{});

  // A sub-right ticked under a mixed right: the right is given to the profile that lacked it.
  Donner(1, {59});
  TModeleDroitsProfil salles = Modele(u"TypeUA_Modif_Sal");
  salles.Appliquer(LigneDroitProfil(TUAMSal_Sal_Deman_SD_Occup), true);
  EXPECT_EQ(Droits->Positions(1), (std::set<int>{59, 60}));
  EXPECT_EQ(Droits->Positions(2), (std::set<int>{59, 60}));

  // Two positions written, one shown; a link that sets another position.
  TModeleDroitsProfil horaires = Modele(u"TypeUA_Modif_Hor");
  horaires.Appliquer(LigneDroitProfil(TUAMHor_CH_Ens), true);
  EXPECT_TRUE(Droits->Positions(2).contains(65) && Droits->Positions(2).contains(66));
  EXPECT_EQ(horaires.Etat(LigneDroitProfil(TUAMHor_CH_Ens)), cEtatCoche);
  Modele(u"TypeUA_Modif_Etu").Appliquer(LigneDroitProfil(TUAMEtu_Fin_Editer), true);
  EXPECT_TRUE(Droits->Positions(1).contains(103) && Droits->Positions(1).contains(104));
}

TEST_F(ModeleDroitsProfil, TheTeachersRowsOfAConsultationProfileNeedTheTeachersConsultation) {
  Donner(1, {4});
  TModeleDroitsProfil horaires = Modele(u"TypeUA_Consult_Hor");
  const TypeContexteDroitsProfil contexte{true, GA_Consult, false, false, false};
  EXPECT_EQ(horaires.Cliquabilite(LigneDroitProfil(TUACHor_CH_Ens), contexte), TypeCliquabiliteDroit::Imposee);
  // Written only where position 4 is granted.
  horaires.Appliquer(LigneDroitProfil(TUACHor_CH_Ens), true);
  EXPECT_EQ(Droits->Positions(1), (std::set<int>{4, 65}));
  EXPECT_EQ(Droits->Positions(2), std::set<int>{});
  Donner(2, {4});
  EXPECT_EQ(horaires.Cliquabilite(LigneDroitProfil(TUACHor_CH_Ens), contexte), TypeCliquabiliteDroit::Libre);
  // Clearing the consultation of the teachers clears their rows.
  Modele(u"TypeUA_Consult_Ens").Appliquer(LigneDroitProfil(TUACRes_Ens_Consult), false);
  EXPECT_EQ(Droits->Positions(1), std::set<int>{});
}

TEST_F(ModeleDroitsProfil, LocksFollowTheProfileTheUserAndTheProduct) {
  TModeleDroitsProfil admin = Modele(u"TypeUA_Admin_Adm");
  TypeContexteDroitsProfil contexte{true, GA_Admin, false, false, false};
  for (const TypeLigneDroitProfil& ligne : EnumerationDroitsProfil(u"TypeUA_Admin_Adm")->Lignes)
    EXPECT_EQ(admin.Cliquabilite(ligne, contexte), TypeCliquabiliteDroit::Imposee) << UTF8Encode(ligne.Nom);
  contexte.SuperAdministrateur = true;
  EXPECT_EQ(admin.Cliquabilite(LigneDroitProfil(TUAAAdm_Mdp), contexte), TypeCliquabiliteDroit::Libre);
  EXPECT_EQ(admin.Cliquabilite(LigneDroitProfil(TUAAAdm_SW), contexte), TypeCliquabiliteDroit::Imposee);

  TModeleDroitsProfil modif = Modele(u"TypeUA_Modif_Adm");
  TypeContexteDroitsProfil modification{true, GA_Modif, false, true, false};
  EXPECT_EQ(modif.Cliquabilite(LigneDroitProfil(TUAMAdm_SW), modification), TypeCliquabiliteDroit::Imposee);
  modification.PremierAffecte = false;
  EXPECT_EQ(modif.Cliquabilite(LigneDroitProfil(TUAMAdm_SW), modification), TypeCliquabiliteDroit::Libre);
  modification.Monoposte = true;
  EXPECT_EQ(modif.Cliquabilite(LigneDroitProfil(TUAMAdm_ConsultAutreBase), modification),
            TypeCliquabiliteDroit::NonSelectionnable);
  // No profile: everything cleared, free, and a tick writes nothing.
  TModeleDroitsProfil vide(Ref<IGestionDroitsFonctionnelsAdmin>(Droits.get()), nullptr,
                           *EnumerationDroitsProfil(u"TypeUA_GTr"), {});
  EXPECT_EQ(vide.Etat(LigneDroitProfil(TUAGT_Acces_Planning)), cEtatDecoche);
  EXPECT_EQ(vide.Cliquabilite(LigneDroitProfil(TUAGT_Acces_Planning), TypeContexteDroitsProfil{}),
            TypeCliquabiliteDroit::Libre);
  vide.Appliquer(LigneDroitProfil(TUAGT_Acces_Planning), true);
  EXPECT_TRUE(Droits->Ecritures.empty());
}

}  // namespace
}  // namespace orv
