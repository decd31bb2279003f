#include <gtest/gtest.h>

#include "system/crypto/Chiffreur.h"
#include "tests/support/AttendreException.h"
#include "users/schema/RequetesUtilisateur.h"
#include "users/schema/RequetesVisuUtilisateur.h"

namespace orv {

namespace {

// A reversible cipher (each byte XOR 0x5A), for the enciphered fields.
class TChiffreurUtilisateursUTI : public TChiffreur {
  ORV_CLASSE(TChiffreurUtilisateursUTI, TChiffreur)
public:
  TChiffreurUtilisateursUTI() : TChiffreur(false) {}
  TBytes Chiffrer(const void* AData, size_t ATaille) override {
    TBytes sortie(static_cast<const uint8_t*>(AData), static_cast<const uint8_t*>(AData) + ATaille);
    for (uint8_t& o : sortie) o ^= 0x5A;
    return sortie;
  }
  bool SaitDechiffrer() override { return true; }
  bool TryDechiffrer(const void* AData, size_t ATaille, TBytes& AClair) override {
    AClair = Chiffrer(AData, ATaille);
    return true;
  }
};

class TFournisseurUtilisateursUTI : public TObjetInterfacable, public IFournisseurChiffreurs {
  ORV_CLASSE(TFournisseurUtilisateursUTI, TObjetInterfacable, IFournisseurChiffreurs)
public:
  TFournisseurUtilisateursUTI() : TObjetInterfacable(false) {}
  Ref<IChiffreur> ChiffreurNormal(bool) override { return Ref<IChiffreur>(&FChiffreur); }
  Ref<IChiffreur> ChiffreurSensible(bool) override { return Ref<IChiffreur>(&FChiffreur); }
  TChiffreurUtilisateursUTI FChiffreur;
};

template <class X, class T>
uint32_t UtilisateursUTIAjouter(X& AXi, T AArticle) {
  AXi.SetIdentDeContenu(&AArticle, AXi.NouvelIdent());
  return AXi.AjouterArticle(&AArticle);
}

bool UtilisateursUTIReferencesValides(TXiClientServeur_& AXi, const void* AArticle) {
  for (const auto& reference : AXi.GetReferencementsDeclares()) {
    if (!reference->EstValide(AArticle, false)) return false;
  }
  return true;
}

class UtilisateursUTIEssai : public testing::Test {
protected:
  UtilisateursUTIEssai() {
    FUtilisateurs->SetFournisseurChiffreurs(Ref<IFournisseurChiffreurs>(&FFournisseur));
    FUtilisateurs->DeclarerReferencements();
    FAffectations->DeclarerReferencements();
    FVisu->SetFournisseurChiffreurs(Ref<IFournisseurChiffreurs>(&FFournisseur));
  }

  // A new user (the table's default record) with a name and a login.
  TypeUtilisateur Nouveau(StringView ANom, StringView APrenom, StringView ALogin,
                          TypeFonctionsUtilisateur AFonctions = {FU_UtilisateurBase, FU_AdminBasePotentiel}) {
    TypeUtilisateur utilisateur;
    FUtilisateurs->ArticleVide(&utilisateur);
    utilisateur.Nom = String(ANom);
    utilisateur.Prenom = String(APrenom);
    utilisateur.FonctionsUtilisateur = AFonctions;
    utilisateur.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
    return utilisateur;
  }
  uint32_t Utilisateur(StringView ANom, StringView APrenom, StringView ALogin,
                       TypeFonctionsUtilisateur AFonctions = {FU_UtilisateurBase, FU_AdminBasePotentiel}) {
    return UtilisateursUTIAjouter(*FUtilisateurs, Nouveau(ANom, APrenom, ALogin, AFonctions));
  }
  uint32_t Groupe(StringView ANom, TypeGenreAutorisation AAutorisations) {
    TypeGroupeUtilisateurs groupe;
    FGroupes->ArticleVide(&groupe);
    groupe.Nom = String(ANom);
    groupe.Autorisations = AAutorisations;
    return UtilisateursUTIAjouter(*FGroupes, groupe);
  }
  uint32_t Affecter(uint32_t AServeur, uint32_t AGroupe, uint32_t AUtilisateur) {
    return UtilisateursUTIAjouter(*FAffectations, TypeAffectationUtilisateur{.NumeroServeurDonnees = AServeur,
                                                                             .NumeroGroupeUtilisateurs = AGroupe,
                                                                             .NumeroUtilisateur = AUtilisateur});
  }

  TFournisseurUtilisateursUTI FFournisseur;  // outlives the tables
  std::unique_ptr<TXiPaysBU> FPays = CreerPossede<TXiPaysBU>();
  std::unique_ptr<TXiRegionBU> FRegions = CreerPossede<TXiRegionBU>();
  std::unique_ptr<TXiVilleBU> FVilles = CreerPossede<TXiVilleBU>();
  std::unique_ptr<TXiUtilisateur> FUtilisateurs =
      CreerPossede<TXiUtilisateur>(FPays.get(), FRegions.get(), FVilles.get());
  std::unique_ptr<TXiGroupeUtilisateurs> FGroupes = CreerPossede<TXiGroupeUtilisateurs>();
  std::unique_ptr<TXiServeurDonnees> FServeurs = CreerPossede<TXiServeurDonnees>();
  std::unique_ptr<TXiAffectationUtilisateur> FAffectations =
      CreerPossede<TXiAffectationUtilisateur>(FGroupes.get(), FServeurs.get(), FUtilisateurs.get());
  std::unique_ptr<TRequetesVisuUtilisateur> FVisu = std::make_unique<TRequetesVisuUtilisateur>(
      FUtilisateurs.get(), FVilles.get(), FRegions.get(), FPays.get(), nullptr);
  std::unique_ptr<TRequetesUtilisateur> FRequetes =
      std::make_unique<TRequetesUtilisateur>(FUtilisateurs.get(), FGroupes.get(), FAffectations.get(), FServeurs.get());
};

}  // namespace

TEST_F(UtilisateursUTIEssai, NouvelUtilisateur) {
  TypeUtilisateur utilisateur;
  FUtilisateurs->ArticleVide(&utilisateur);
  EXPECT_TRUE(
      (utilisateur.FonctionsUtilisateur == TypeFonctionsUtilisateur{FU_UtilisateurBase, FU_AdminBasePotentiel}));
  EXPECT_TRUE(utilisateur.Synchronise);
  EXPECT_TRUE(utilisateur.SecretAuthentification.EstUnMotDePasseInitial());
  EXPECT_EQ(utilisateur.GestionDoubleAuthentification.Mode, MGDA_PasEncoreChoisi);
  EXPECT_EQ(utilisateur.NumeroVille, 0u);
  // The set is one byte, bit n for value n.
  EXPECT_EQ(*reinterpret_cast<const uint8_t*>(&utilisateur.FonctionsUtilisateur), 0x05);
}

TEST_F(UtilisateursUTIEssai, RefusDesIndexEtDesReferences) {
  ASSERT_NE(Utilisateur(u"Dupont", u"Jean", u"Jean.Dupont"), 0u);
  EXPECT_EQ(Utilisateur(u"Dupont", u"Jean", u"jdupont"), 0u) << "same surname and first name";
  EXPECT_EQ(Utilisateur(u"Durand", u"Paul", u"JEAN.DUPONT"), 0u) << "same login in another case";
  EXPECT_NE(Utilisateur(u"Dupont", u"Jeanne", u"jeanne"), 0u);

  const uint32_t ville = UtilisateursUTIAjouter(*FVilles, TypeVilleBU{.Nom = u"Lyon"});
  struct Cas {
    uint32_t Ville;
    bool Valide;
  };
  for (const Cas& c : {Cas{0, true}, Cas{ville, true}, Cas{ville + 7, false}}) {
    TypeUtilisateur utilisateur = Nouveau(u"Martin", u"Léa", u"lmartin");
    utilisateur.NumeroVille = c.Ville;
    EXPECT_EQ(UtilisateursUTIReferencesValides(*FUtilisateurs, &utilisateur), c.Valide) << c.Ville;
  }
}

TEST_F(UtilisateursUTIEssai, Lectures) {
  const uint32_t sansNom = Utilisateur(u"", u"Jean", u"Jean.Dupont");
  TypeUtilisateur martin = Nouveau(u"Martin", u"Léa", u"lmartin");
  martin.Civilite = u"Mme";
  martin.Email = FUtilisateurs->ChiffrerChaineSensible(u"lea.martin@exemple.fr");
  TXiUtilisateur::AffecterConnexionInterdite(martin, true);
  const uint32_t numeroMartin = UtilisateursUTIAjouter(*FUtilisateurs, martin);
  const uint32_t absent = numeroMartin + 10;

  struct Cas {
    uint32_t Numero;
    int32_t Layout;
    StringView Attendu;
  };
  for (const Cas& c : {Cas{sansNom, 2, u"Jean.Dupont"}, Cas{absent, 2, u""}, Cas{numeroMartin, 2, u"Martin Léa"},
                       Cas{numeroMartin, 4, u"Mme Martin Léa"}, Cas{numeroMartin, 0, u"Martin"}}) {
    EXPECT_EQ(FUtilisateurs->GetLibelleUtilisateur(c.Numero, c.Layout), c.Attendu) << c.Numero << " " << c.Layout;
  }
  EXPECT_EQ(FVisu->LibelleUtilisateur(sansNom, 2), u"Jean");
  EXPECT_EQ(FVisu->LibelleUtilisateur(numeroMartin, 4), u"Mme Martin Léa");

  EXPECT_EQ(FUtilisateurs->EmailUtilisateur(numeroMartin), u"lea.martin@exemple.fr");
  EXPECT_EQ(FUtilisateurs->EmailUtilisateur(absent), u"");
  EXPECT_TRUE(FUtilisateurs->ConnexionInterdite(numeroMartin));
  EXPECT_FALSE(FUtilisateurs->ConnexionInterdite(sansNom));
  EXPECT_FALSE(FUtilisateurs->ConnexionInterdite(absent));
  EXPECT_TRUE(FUtilisateurs->LoginUtilisateur(absent).ValeurEnClair().empty());
  EXPECT_EQ(FUtilisateurs->LoginUtilisateur(numeroMartin).ValeurEnClair(), u"lmartin");
  EXPECT_TRUE(FUtilisateurs->FonctionsDeUtilisateur(absent).EstVide());

  EXPECT_EQ(FUtilisateurs->NumeroUtilisateurDEmpreinteLogin(
                CalculerEmpreinteEmpreinteLogin(TypeLoginOffusque::Create(u"Jean.Dupont"))),
            sansNom);
  EXPECT_EQ(FUtilisateurs->NumeroUtilisateurDEmpreinteLogin(
                CalculerEmpreinteEmpreinteLogin(TypeLoginOffusque::Create(u"Paul.Durand"))),
            0u);

  TypeUtilisateur clef{};
  clef.Nom = u"Martin";
  clef.Prenom = u"Léa";
  EXPECT_EQ(FUtilisateurs->ChercherEtLireArticle(FUtilisateurs->FIndexNomPrenom, clef), numeroMartin);
  EXPECT_EQ(clef.Civilite, u"Mme");
}

TEST_F(UtilisateursUTIEssai, PremierUtilisateurDeFonction) {
  Utilisateur(u"Dupont", u"Jean", u"jdupont");
  EXPECT_EQ(FUtilisateurs->PremierUtilisateurDeFonction(FU_SPRHistorique), 0u);
  const uint32_t spr = Utilisateur(u"SPR", u"", u"SPR", {FU_SPRHistorique, FU_SuperAdministrateur});
  Utilisateur(u"Autre", u"", u"autre", {FU_SPRHistorique});
  EXPECT_EQ(FUtilisateurs->PremierUtilisateurDeFonction(FU_SPRHistorique), spr);
  EXPECT_EQ(FUtilisateurs->PremierUtilisateurDeFonction(static_cast<TypeFonctionUtilisateur>(8)), 0u);
  EXPECT_TRUE(FUtilisateurs->EstSuperAdministrateurNumero(spr));
  EXPECT_FALSE(FUtilisateurs->EstAdminBasePotentiel(spr));
}

TEST_F(UtilisateursUTIEssai, ReserveEtProtegesSuiventLesTransactions) {
  const uint32_t spr = Utilisateur(u"SPR", u"", u"SPR", {FU_SPRHistorique});
  const uint32_t autre = Utilisateur(u"Dupont", u"Jean", u"jdupont");
  FUtilisateurs->SetUtilisateurReserve(spr);
  FUtilisateurs->ProtegerUtilisateur(spr);
  EXPECT_FALSE(FUtilisateurs->ModificationAutorisee(spr));
  EXPECT_FALSE(FUtilisateurs->SuppressionAutorisee(spr));
  EXPECT_TRUE(FUtilisateurs->SuppressionAutorisee(autre));

  FUtilisateurs->InitTrans();
  Utilisateur(u"Durand", u"Paul", u"pdurand");  // the level is materialised before this change
  FUtilisateurs->SetUtilisateurReserve(autre);
  FUtilisateurs->ProtegerUtilisateur(autre);
  FUtilisateurs->Rollback();
  EXPECT_TRUE(FUtilisateurs->EstUtilisateurReserve(spr));
  EXPECT_TRUE(FUtilisateurs->EstUtilisateurProtege(spr));
  EXPECT_FALSE(FUtilisateurs->EstUtilisateurProtege(autre));

  FUtilisateurs->Vider();
  EXPECT_TRUE(FUtilisateurs->EstUtilisateurReserve(0));
  EXPECT_FALSE(FUtilisateurs->EstUtilisateurProtege(spr));
}

TEST_F(UtilisateursUTIEssai, AdresseEtLieux) {
  const uint32_t ville = UtilisateursUTIAjouter(*FVilles, TypeVilleBU{.Nom = u"Lyon"});
  const uint32_t pays = UtilisateursUTIAjouter(*FPays, TypePaysBU{.Nom = u"France", .Nationalite = u"française"});
  TypeUtilisateur utilisateur = Nouveau(u"Martin", u"Léa", u"lmartin");
  utilisateur.Civilite = u"Mme";
  utilisateur.Adresse1 = FUtilisateurs->ChiffrerChaine(u"12 rue des Lilas");
  utilisateur.CodePostal = FUtilisateurs->ChiffrerChaine(u"69001");
  utilisateur.NumeroVille = ville;
  utilisateur.NumeroPays = pays;
  const uint32_t numero = UtilisateursUTIAjouter(*FUtilisateurs, utilisateur);
  const std::string clair = UTF8Encode(u"12 rue des Lilas");
  EXPECT_NE(utilisateur.Adresse1.FValeurChiffree, TBytes(clair.begin(), clair.end()));
  EXPECT_EQ(FVisu->LigneAdresse1(numero), u"12 rue des Lilas");
  EXPECT_EQ(FVisu->LigneAdresse2(numero), u"");
  EXPECT_EQ(FVisu->CodePostalUtilisateur(numero), u"69001");
  EXPECT_EQ(FVisu->CiviliteUtilisateur(numero), u"Mme");
  EXPECT_EQ(FVisu->NomVille(numero), u"Lyon");
  EXPECT_EQ(FVisu->NomPays(numero), u"France");
  EXPECT_EQ(FVisu->NomRegion(numero), u"");
  EXPECT_EQ(FVisu->NomVille(numero + 1), u"");
}

TEST_F(UtilisateursUTIEssai, UtilisateursAffectables) {
  const uint32_t admin = Groupe(u"Administration", GA_Admin);
  const uint32_t modif = Groupe(u"Modification", GA_Modif);
  const uint32_t serveur = UtilisateursUTIAjouter(*FServeurs, TypeServeurDonnees{.GUID = u"G1", .NomSysteme = u"S1"});
  const uint32_t spr = Utilisateur(u"SPR", u"", u"SPR", {FU_SPRHistorique, FU_AdminBasePotentiel});
  FUtilisateurs->SetUtilisateurReserve(spr);
  const uint32_t superPotentiel =
      Utilisateur(u"Super", u"A", u"supera", {FU_SuperAdministrateur, FU_AdminBasePotentiel});
  const uint32_t superSeul = Utilisateur(u"Super", u"B", u"superb", {FU_SuperAdministrateur});
  const uint32_t simple = Utilisateur(u"Dupont", u"Jean", u"jdupont", {FU_UtilisateurBase});
  const uint32_t potentiel = Utilisateur(u"Durand", u"Paul", u"pdurand");
  const uint32_t dejaModif = Utilisateur(u"Martin", u"Léa", u"lmartin");
  ASSERT_NE(Affecter(serveur, modif, dejaModif), 0u);

  struct Cas {
    uint32_t Groupe;
    TNumerosArticles Attendus;
  };
  for (const Cas& c : {Cas{admin, {superPotentiel, potentiel}}, Cas{modif, {simple, potentiel, dejaModif}}}) {
    EXPECT_EQ(FRequetes->UtilisateursAffectables(serveur, c.Groupe), c.Attendus) << c.Groupe;
  }
  (void)superSeul;
}

}  // namespace orv
