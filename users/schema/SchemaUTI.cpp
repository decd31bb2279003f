#include "users/schema/SchemaUTI.h"

#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_CibleNotificationApplicative.h"
#include "users/schema/TableUTI_CompteExpediteur.h"
#include "users/schema/TableUTI_ContexteNotificationApplicative.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_InformationsExpediteur.h"
#include "users/schema/TableUTI_ModeleAffectationUtilisateur.h"
#include "users/schema/TableUTI_NotificationApplicative.h"
#include "users/schema/TableUTI_PaysBU.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/schema/TableUTI_RegionBU.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/schema/TableUTI_SourceConnexionConnue.h"
#include "users/schema/TableUTI_UtilisateurServeurDonnees.h"
#include "users/schema/TableUTI_VilleBU.h"

namespace orv {

namespace {

template <class T>
T* SchemaUTITable(const TTablesSchemaUTI& ATables, int32_t ANumero) {
  return dynamic_cast<T*>(ATables[static_cast<std::size_t>(ANumero)]);
}

std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueFamilleBU(const TTablesSchemaUTI&) {
  return CreerPossede<TXiFamilleBU>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriquePaysBU(const TTablesSchemaUTI&) {
  return CreerPossede<TXiPaysBU>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueRegionBU(const TTablesSchemaUTI&) {
  return CreerPossede<TXiRegionBU>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueSousFamilleBU(const TTablesSchemaUTI& ATables) {
  return CreerPossede<TXiSousFamilleBU>(SchemaUTITable<TXiFamilleBU>(ATables, 2));
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueVilleBU(const TTablesSchemaUTI&) {
  return CreerPossede<TXiVilleBU>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueRelationFamilleBU(const TTablesSchemaUTI& ATables) {
  return CreerPossede<TXiRelationFamilleBU>(SchemaUTITable<TXiFamilleBU>(ATables, 2), ATables[3],
                                            SchemaUTITable<TXiSousFamilleBU>(ATables, 11), ATables[14]);
}
// Whether the rows named are built: a table is made only once the tables it references exist.
bool SchemaUTITablesPresentes(const TTablesSchemaUTI& ATables, std::initializer_list<int32_t> ANumeros) {
  for (int32_t numero : ANumeros) {
    if (ATables[static_cast<std::size_t>(numero)] == nullptr) return false;
  }
  return true;
}

std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueCompteExpediteur(const TTablesSchemaUTI&) {
  return CreerPossede<TXiCompteExpediteur>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueNotificationApplicative(const TTablesSchemaUTI&) {
  return CreerPossede<TXiNotificationApplicative>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriquePolitiqueSecurite(const TTablesSchemaUTI&) {
  return CreerPossede<TXiPolitiqueSecurite>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueCibleNotificationApplicative(const TTablesSchemaUTI& ATables) {
  if (!SchemaUTITablesPresentes(ATables, {5, 14})) return nullptr;
  return CreerPossede<TXiCibleNotificationApplicative>(ATables[5], ATables[14]);
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueContexteNotificationApplicative(const TTablesSchemaUTI& ATables) {
  if (!SchemaUTITablesPresentes(ATables, {5})) return nullptr;
  return CreerPossede<TXiContexteNotificationApplicative>(ATables[5], ATables[14]);
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueIdSourceIdentifiant(const TTablesSchemaUTI& ATables) {
  if (!SchemaUTITablesPresentes(ATables, {14})) return nullptr;
  return CreerPossede<TXiIdSourceIdentifiant>(ATables[14]);
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueInformationsExpediteur(const TTablesSchemaUTI& ATables) {
  if (!SchemaUTITablesPresentes(ATables, {1, 9})) return nullptr;
  return CreerPossede<TXiInformationsExpediteur>(ATables[1], ATables[9], ATables[14], ATables[12]);
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueSourceConnexionConnue(const TTablesSchemaUTI& ATables) {
  if (!SchemaUTITablesPresentes(ATables, {14})) return nullptr;
  return CreerPossede<TXiSourceConnexionConnue>(ATables[14]);
}

std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueGroupeUtilisateurs(const TTablesSchemaUTI&) {
  return CreerPossede<TXiGroupeUtilisateurs>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueModeleServeurDonnees(const TTablesSchemaUTI&) {
  return CreerPossede<TXiModeleServeurDonnees>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueServeurDonnees(const TTablesSchemaUTI&) {
  return CreerPossede<TXiServeurDonnees>();
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueServeurSecondaire(const TTablesSchemaUTI& ATables) {
  return CreerPossede<TXiServeurSecondaire>(SchemaUTITable<TXiServeurDonnees>(ATables, 9));
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueUtilisateurServeurDonnees(const TTablesSchemaUTI& ATables) {
  return CreerPossede<TXiUtilisateurServeurDonnees>(SchemaUTITable<TXiServeurDonnees>(ATables, 9));
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueUtilisateur(const TTablesSchemaUTI& ATables) {
  return CreerPossede<TXiUtilisateur>(SchemaUTITable<TXiPaysBU>(ATables, 6), SchemaUTITable<TXiRegionBU>(ATables, 8),
                                      SchemaUTITable<TXiVilleBU>(ATables, 13));
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueAffectationUtilisateur(const TTablesSchemaUTI& ATables) {
  return CreerPossede<TXiAffectationUtilisateur>(SchemaUTITable<TXiGroupeUtilisateurs>(ATables, 3),
                                                 SchemaUTITable<TXiServeurDonnees>(ATables, 9),
                                                 SchemaUTITable<TXiUtilisateur>(ATables, 14));
}
std::unique_ptr<TXiClientServeur_> SchemaUTIFabriqueModeleAffectationUtilisateur(const TTablesSchemaUTI& ATables) {
  return CreerPossede<TXiModeleAffectationUtilisateur>(SchemaUTITable<TXiGroupeUtilisateurs>(ATables, 3),
                                                       SchemaUTITable<TXiModeleServeurDonnees>(ATables, 4),
                                                       SchemaUTITable<TXiUtilisateur>(ATables, 14));
}

constexpr StringView cSchemaUTIChamps1_0[] = {u"Adresse"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex1[] = {
    {modeUnique, cSchemaUTIChamps1_0},
};
constexpr StringView cSchemaUTIChamps2_0[] = {u"GUID"};
constexpr StringView cSchemaUTIChamps2_1[] = {u"Nom"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex2[] = {
    {modeUnique, cSchemaUTIChamps2_0},
    {modeUnique, cSchemaUTIChamps2_1},
};
constexpr StringView cSchemaUTIChamps3_0[] = {u"Nom"};
constexpr StringView cSchemaUTIChamps3_1[] = {u"Autorisations", u"Nom"};
constexpr StringView cSchemaUTIChamps3_2[] = {u"OrigineCreation"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex3[] = {
    {modeUnique, cSchemaUTIChamps3_0},
    {modeNonUnique, cSchemaUTIChamps3_1},
    {modeNonIndexe, cSchemaUTIChamps3_2},
};
constexpr StringView cSchemaUTIChamps4_0[] = {u"NomModeleServeurDonnees"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex4[] = {
    {modeUnique, cSchemaUTIChamps4_0},
};
constexpr StringView cSchemaUTIChamps5_0[] = {u"GenreNotifApp", u"Titre"};
constexpr StringView cSchemaUTIChamps5_1[] = {u"DateCreation"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex5[] = {
    {modeNonUnique, cSchemaUTIChamps5_0},
    {modeNonUnique, cSchemaUTIChamps5_1},
};
constexpr StringView cSchemaUTIChamps6_0[] = {u"Nom"};
constexpr StringView cSchemaUTIChamps6_1[] = {u"Nationalite"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex6[] = {
    {modeUnique, cSchemaUTIChamps6_0},
    {modeUnique, cSchemaUTIChamps6_1},
};
constexpr StringView cSchemaUTIChamps7_0[] = {u"GenreIndividuAuthentifiable"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex7[] = {
    {modeUnique, cSchemaUTIChamps7_0},
};
constexpr StringView cSchemaUTIChamps8_0[] = {u"Nom"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex8[] = {
    {modeUnique, cSchemaUTIChamps8_0},
};
constexpr StringView cSchemaUTIChamps9_0[] = {u"GUID"};
constexpr StringView cSchemaUTIChamps9_1[] = {u"NomSysteme"};
constexpr StringView cSchemaUTIChamps9_2[] = {u"NomPublie"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex9[] = {
    {modeUnique, cSchemaUTIChamps9_0},
    {modeUnique, cSchemaUTIChamps9_1},
    {modeNonIndexe, cSchemaUTIChamps9_2},
};
constexpr StringView cSchemaUTIChamps10_0[] = {u"GUID"};
constexpr StringView cSchemaUTIChamps10_1[] = {u"NumeroServeurDonnees", u"Genre", u"NomPublie"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex10[] = {
    {modeUnique, cSchemaUTIChamps10_0},
    {modeUnique, cSchemaUTIChamps10_1},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences10[] = {
    {u"NumeroServeurDonnees", 9, {}, {}, false},
};
constexpr StringView cSchemaUTIChamps11_0[] = {u"NumeroFamille", u"Nom"};
constexpr StringView cSchemaUTIChamps11_1[] = {u"GUID"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex11[] = {
    {modeUnique, cSchemaUTIChamps11_0},
    {modeUnique, cSchemaUTIChamps11_1},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences11[] = {
    {u"NumeroFamille", 2, {}, {}, false},
};
constexpr StringView cSchemaUTIChamps12_0[] = {u"Identifiant"};
constexpr StringView cSchemaUTIChamps12_1[] = {u"NumeroServeurDonnees"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex12[] = {
    {modeUnique, cSchemaUTIChamps12_0},
    {modeNonUnique, cSchemaUTIChamps12_1},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences12[] = {
    {u"NumeroServeurDonnees", 9, {}, {}, false},
};
constexpr StringView cSchemaUTIChamps13_0[] = {u"Nom"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex13[] = {
    {modeUnique, cSchemaUTIChamps13_0},
};
constexpr StringView cSchemaUTIChamps14_0[] = {u"SecretAuthentification.EmpreinteEmpreinteLogin"};
constexpr StringView cSchemaUTIChamps14_1[] = {u"Nom", u"Prenom"};
constexpr StringView cSchemaUTIChamps14_2[] = {u"NumeroPays"};
constexpr StringView cSchemaUTIChamps14_3[] = {u"NumeroRegion"};
constexpr StringView cSchemaUTIChamps14_4[] = {u"NumeroVille"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex14[] = {
    {modeUnique, cSchemaUTIChamps14_0},    {modeUnique, cSchemaUTIChamps14_1},    {modeNonUnique, cSchemaUTIChamps14_2},
    {modeNonUnique, cSchemaUTIChamps14_3}, {modeNonUnique, cSchemaUTIChamps14_4},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences14[] = {
    {u"NumeroPays", 6, {}, {}, true},
    {u"NumeroRegion", 8, {}, {}, true},
    {u"NumeroVille", 13, {}, {}, true},
};
constexpr StringView cSchemaUTIChamps15_0[] = {u"NumeroServeurDonnees", u"NumeroUtilisateur"};
constexpr StringView cSchemaUTIChamps15_1[] = {u"NumeroGroupeUtilisateurs"};
constexpr StringView cSchemaUTIChamps15_2[] = {u"NumeroUtilisateur"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex15[] = {
    {modeUnique, cSchemaUTIChamps15_0},
    {modeNonUnique, cSchemaUTIChamps15_1},
    {modeNonUnique, cSchemaUTIChamps15_2},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences15[] = {
    {u"NumeroGroupeUtilisateurs", 3, {}, {}, false},
    {u"NumeroServeurDonnees", 9, {}, {}, false},
    {u"NumeroUtilisateur", 14, {}, {}, false},
};
constexpr StringView cSchemaUTIChamps16_0[] = {u"NumeroNotificationApplicative", u"NumeroUtilisateur"};
constexpr StringView cSchemaUTIChamps16_1[] = {u"NumeroUtilisateur"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex16[] = {
    {modeUnique, cSchemaUTIChamps16_0},
    {modeNonUnique, cSchemaUTIChamps16_1},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences16[] = {
    {u"NumeroNotificationApplicative", 5, {}, {}, false},
    {u"NumeroUtilisateur", 14, {}, {}, false},
};
constexpr StringView cSchemaUTIChamps17_0[] = {u"NumeroNotificationApplicative"};
constexpr StringView cSchemaUTIChamps17_1[] = {u"GenreContexte", u"NumeroContexte"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex17[] = {
    {modeNonUnique, cSchemaUTIChamps17_0},
    {modeNonUnique, cSchemaUTIChamps17_1},
};
constexpr StringView cSchemaUTIGenres17_1[] = {u"GContexteNotif_Utilisateur"};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences17[] = {
    {u"NumeroNotificationApplicative", 5, {}, {}, false},
    {u"NumeroContexte", 0, u"GenreContexte", cSchemaUTIGenres17_1, false},
};
constexpr StringView cSchemaUTIChamps18_0[] = {u"SourceIdentifiant", u"Identifiant"};
constexpr StringView cSchemaUTIChamps18_1[] = {u"NumeroUtilisateur", u"SourceIdentifiant"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex18[] = {
    {modeUnique, cSchemaUTIChamps18_0},
    {modeUnique, cSchemaUTIChamps18_1},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences18[] = {
    {u"NumeroUtilisateur", 14, {}, {}, false},
};
constexpr StringView cSchemaUTIChamps19_0[] = {u"NumeroCompteExpediteur", u"NumeroUtilisateur", u"GenreUtilisateur",
                                               u"NumeroServeurDonnees"};
constexpr StringView cSchemaUTIChamps19_1[] = {u"NumeroCompteExpediteur", u"NumeroUtilisateur", u"GenreUtilisateur"};
constexpr StringView cSchemaUTIChamps19_2[] = {u"NumeroUtilisateur", u"GenreUtilisateur"};
constexpr StringView cSchemaUTIChamps19_3[] = {u"NumeroServeurDonnees"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex19[] = {
    {modeUnique, cSchemaUTIChamps19_0},
    {modeNonUnique, cSchemaUTIChamps19_1},
    {modeNonUnique, cSchemaUTIChamps19_2},
    {modeNonUnique, cSchemaUTIChamps19_3},
};
constexpr StringView cSchemaUTIGenres19_2[] = {u"GU_BaseUti", u"GU_ServeurDonnees"};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences19[] = {
    {u"NumeroCompteExpediteur", 1, {}, {}, false},
    {u"NumeroServeurDonnees", 9, {}, {}, false},
    {u"NumeroUtilisateur", 0, u"GenreUtilisateur", cSchemaUTIGenres19_2, true},
};
constexpr StringView cSchemaUTIChamps20_0[] = {u"NumeroModeleServeurDonnees", u"NumeroUtilisateur"};
constexpr StringView cSchemaUTIChamps20_1[] = {u"NumeroGroupeUtilisateurs"};
constexpr StringView cSchemaUTIChamps20_2[] = {u"NumeroUtilisateur"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex20[] = {
    {modeUnique, cSchemaUTIChamps20_0},
    {modeNonUnique, cSchemaUTIChamps20_1},
    {modeNonUnique, cSchemaUTIChamps20_2},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences20[] = {
    {u"NumeroGroupeUtilisateurs", 3, {}, {}, false},
    {u"NumeroModeleServeurDonnees", 4, {}, {}, false},
    {u"NumeroUtilisateur", 14, {}, {}, false},
};
constexpr StringView cSchemaUTIChamps21_0[] = {u"GenreElement", u"NumeroElement", u"NumeroFamille",
                                               u"NumeroSousFamille"};
constexpr StringView cSchemaUTIChamps21_1[] = {u"NumeroFamille", u"GenreElement"};
constexpr StringView cSchemaUTIChamps21_2[] = {u"NumeroSousFamille"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex21[] = {
    {modeUnique, cSchemaUTIChamps21_0},
    {modeNonUnique, cSchemaUTIChamps21_1},
    {modeNonUnique, cSchemaUTIChamps21_2},
};
constexpr StringView cSchemaUTIGenres21_2[] = {u"GFBU_Utilisateur", u"GFBU_GroupeUtilisateurs"};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences21[] = {
    {u"NumeroFamille", 2, {}, {}, false},
    {u"NumeroSousFamille", 11, {}, {}, false},
    {u"NumeroElement", 0, u"GenreElement", cSchemaUTIGenres21_2, false},
};
constexpr StringView cSchemaUTIChamps22_0[] = {u"NumeroUtilisateur", u"Genre", u"IdentifiantSysteme"};
constexpr StringView cSchemaUTIChamps22_1[] = {u"NumeroUtilisateur", u"Genre", u"LibelleSysteme", u"LibelleSaisi"};
constexpr TypeIndexSchemaUTI cSchemaUTIIndex22[] = {
    {modeUnique, cSchemaUTIChamps22_0},
    {modeUnique, cSchemaUTIChamps22_1},
};
constexpr TypeReferenceSchemaUTI cSchemaUTIReferences22[] = {
    {u"NumeroUtilisateur", 14, {}, {}, false},
};

constexpr TypeTableSchemaUTI cSchemaUTITables[] = {
    {1, u"TXiCompteExpediteur", u"TypeCompteExpediteur", cSchemaUTIIndex1, {}, &SchemaUTIFabriqueCompteExpediteur},
    {2, u"TXiFamilleBU", u"TypeFamilleBU", cSchemaUTIIndex2, {}, &SchemaUTIFabriqueFamilleBU},
    {3,
     u"TXiGroupeUtilisateurs",
     u"TypeGroupeUtilisateurs",
     cSchemaUTIIndex3,
     {},
     &SchemaUTIFabriqueGroupeUtilisateurs},
    {4,
     u"TXiModeleServeurDonnees",
     u"TypeModeleServeurDonnees",
     cSchemaUTIIndex4,
     {},
     &SchemaUTIFabriqueModeleServeurDonnees},
    {5,
     u"TXiNotificationApplicative",
     u"TypeNotificationApplicativeCP",
     cSchemaUTIIndex5,
     {},
     &SchemaUTIFabriqueNotificationApplicative},
    {6, u"TXiPaysBU", u"TypePaysBU", cSchemaUTIIndex6, {}, &SchemaUTIFabriquePaysBU},
    {7, u"TXiPolitiqueSecurite", u"TypePolitiqueSecurite", cSchemaUTIIndex7, {}, &SchemaUTIFabriquePolitiqueSecurite},
    {8, u"TXiRegionBU", u"TypeRegionBU", cSchemaUTIIndex8, {}, &SchemaUTIFabriqueRegionBU},
    {9, u"TXiServeurDonnees", u"TypeServeurDonnees", cSchemaUTIIndex9, {}, &SchemaUTIFabriqueServeurDonnees},
    {10, u"TXiServeurSecondaire", u"TypeServeurSecondaire", cSchemaUTIIndex10, cSchemaUTIReferences10,
     &SchemaUTIFabriqueServeurSecondaire},
    {11, u"TXiSousFamilleBU", u"TypeSousFamilleBU", cSchemaUTIIndex11, cSchemaUTIReferences11,
     &SchemaUTIFabriqueSousFamilleBU},
    {12, u"TXiUtilisateurServeurDonnees", u"TypeUtilisateurServeurDonnees", cSchemaUTIIndex12, cSchemaUTIReferences12,
     &SchemaUTIFabriqueUtilisateurServeurDonnees},
    {13, u"TXiVilleBU", u"TypeVilleBU", cSchemaUTIIndex13, {}, &SchemaUTIFabriqueVilleBU},
    {14, u"TXiUtilisateur", u"TypeUtilisateur", cSchemaUTIIndex14, cSchemaUTIReferences14,
     &SchemaUTIFabriqueUtilisateur},
    {15, u"TXiAffectationUtilisateur", u"TypeAffectationUtilisateur", cSchemaUTIIndex15, cSchemaUTIReferences15,
     &SchemaUTIFabriqueAffectationUtilisateur},
    {16, u"TXiCibleNotificationApplicative", u"TypeCibleNotificationApplicative", cSchemaUTIIndex16,
     cSchemaUTIReferences16, &SchemaUTIFabriqueCibleNotificationApplicative},
    {17, u"TXiContexteNotificationApplicative", u"TypeContexteNotificationApplicative", cSchemaUTIIndex17,
     cSchemaUTIReferences17, &SchemaUTIFabriqueContexteNotificationApplicative},
    {18, u"TXiIdSourceIdentifiant", u"TypeIdSourceIdentifiant", cSchemaUTIIndex18, cSchemaUTIReferences18,
     &SchemaUTIFabriqueIdSourceIdentifiant},
    {19, u"TXiInformationsExpediteur", u"TypeInformationsExpediteur", cSchemaUTIIndex19, cSchemaUTIReferences19,
     &SchemaUTIFabriqueInformationsExpediteur},
    {20, u"TXiModeleAffectationUtilisateur", u"TypeModeleAffectationUtilisateur", cSchemaUTIIndex20,
     cSchemaUTIReferences20, &SchemaUTIFabriqueModeleAffectationUtilisateur},
    {21, u"TXiRelationFamilleBU", u"TypeRelationFamilleBU", cSchemaUTIIndex21, cSchemaUTIReferences21,
     &SchemaUTIFabriqueRelationFamilleBU},
    {22, u"TXiSourceConnexionConnue", u"TypeSourceConnexionConnue", cSchemaUTIIndex22, cSchemaUTIReferences22,
     &SchemaUTIFabriqueSourceConnexionConnue},
};

constexpr TypeAssociationSchemaUTI cSchemaUTIAssociations[] = {
    {u"TypeGenreFamilleBU", u"GFBU_Utilisateur", 14},
    {u"TypeGenreFamilleBU", u"GFBU_GroupeUtilisateurs", 3},
    {u"TypeGenreUtilisateur", u"GU_BaseUti", 14},
    {u"TypeGenreUtilisateur", u"GU_ServeurDonnees", 12},
    {u"TypeGenreContexteNotifApp", u"GContexteNotif_Utilisateur", 14},
};

constexpr int32_t cSchemaUTIRequetesUtilisateur[] = {14, 3, 15, 9};
constexpr int32_t cSchemaUTIRequetesVisuFamilleBU[] = {2, 11, 21};
constexpr int32_t cSchemaUTIRequetesVisuServeurDonnees[] = {9};
constexpr int32_t cSchemaUTIRequetesVisuServeurSecondaire[] = {9, 10};
constexpr int32_t cSchemaUTIRequetesVisuUtilisateur[] = {14, 13, 8, 6, 18};
constexpr TypeRequetesSchemaUTI cSchemaUTIRequetes[] = {
    {u"TRequetesUtilisateur", cSchemaUTIRequetesUtilisateur},
    {u"TRequetesVisuFamilleBU", cSchemaUTIRequetesVisuFamilleBU},
    {u"TRequetesVisuServeurDonnees", cSchemaUTIRequetesVisuServeurDonnees},
    {u"TRequetesVisuServeurSecondaire", cSchemaUTIRequetesVisuServeurSecondaire},
    {u"TRequetesVisuUtilisateur", cSchemaUTIRequetesVisuUtilisateur},
};

static_assert(std::size(cSchemaUTITables) == cNombreTablesSchemaUTI);

}  // namespace

std::span<const TypeTableSchemaUTI> TablesSchemaUTI() { return cSchemaUTITables; }
std::span<const TypeAssociationSchemaUTI> AssociationsSchemaUTI() { return cSchemaUTIAssociations; }
std::span<const TypeRequetesSchemaUTI> RequetesSchemaUTI() { return cSchemaUTIRequetes; }

}  // namespace orv
