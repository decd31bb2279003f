/*
 * Checks the functional rights in their two forms, a set of positions stored as bytes and a record
 * of Booleans, and the ways from one to the other. The expected pairs are written out in a table,
 * and small helpers turn sets and records into ascending lists of numbers, so that a failure shows
 * which right differs. From there the tests go on to the masks and defaults of each kind of
 * profile, then to reading and modifying the rights of a profile in a small users base. The last
 * ones go through the labelled items of the profile screens, which read and write the same
 * Booleans.
 */
#include "users/connexion/DroitsFonctionnels.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "users/connexion/UAadminModifEnseignants.h"
#include "users/connexion/UAadminModifEtudiants.h"
#include "users/connexion/tests/ConnexionEssai.h"

namespace orv {
namespace {

// Boolean:position, as the profile screens' record mirrors the stored set.
constexpr std::pair<int, int> cTableDroitsFonctionnels[] = {
    {0, 1},     {1, 3},     {2, 4},     {3, 5},     {4, 100},   {5, 102},   {6, 101},   {7, 50},    {8, 51},
    {9, 52},    {10, 53},   {11, 6},    {12, 7},    {13, 8},    {14, 9},    {15, 10},   {16, 11},   {17, 192},
    {18, 182},  {19, 181},  {20, 12},   {21, 13},   {22, 14},   {23, 15},   {24, 16},   {25, 17},   {26, 18},
    {27, 19},   {28, 20},   {29, 190},  {30, 21},   {31, 22},   {32, 23},   {33, 24},   {34, 25},   {35, 26},
    {36, 27},   {37, 33},   {38, 28},   {39, 103},  {40, 55},   {41, 30},   {42, 31},   {43, 32},   {44, 56},
    {45, 57},   {46, 58},   {47, 59},   {48, 34},   {49, 35},   {50, 42},   {51, 67},   {52, 60},   {53, 68},
    {54, 61},   {55, 62},   {56, 63},   {57, 64},   {58, 65},   {59, 36},   {60, 37},   {61, 38},   {62, 39},
    {63, 40},   {64, 191},  {65, 66},   {66, 41},   {67, 69},   {68, 43},   {69, 44},   {70, 45},   {71, 46},
    {72, 153},  {73, 47},   {74, 70},   {75, 48},   {76, 49},   {77, 71},   {78, 72},   {79, 85},   {80, 151},
    {81, 73},   {82, 152},  {83, 74},   {84, 154},  {85, 155},  {86, 156},  {87, 157},  {88, 158},  {89, 159},
    {90, 160},  {91, 161},  {92, 75},   {93, 76},   {94, 77},   {95, 78},   {96, 79},   {97, 162},  {98, 163},
    {99, 164},  {100, 80},  {101, 165}, {102, 166}, {103, 81},  {104, 167}, {105, 168}, {106, 169}, {107, 170},
    {108, 82},  {109, 171}, {110, 172}, {111, 220}, {112, 173}, {113, 174}, {114, 175}, {115, 104}, {116, 83},
    {117, 176}, {118, 179}, {119, 177}, {120, 178}, {121, 84},  {124, 184}, {125, 185}, {126, 186}, {127, 187},
    {128, 188}, {129, 189}, {130, 86},  {131, 87},  {132, 193}, {133, 194}, {134, 195}};

using TPlagesEssai = std::initializer_list<std::pair<int, int>>;

// Both ends of a range are included: {{50, 52}, {60, 60}} gives 50, 51, 52, 60. Ranges must be
// written in ascending order and without overlap, because the result is compared as it stands with
// the ascending list of PositionsDe.
std::vector<int> PositionsEssai(TPlagesEssai APlages) {
  std::vector<int> positions;
  for (const auto& [premier, dernier] : APlages)
    for (int p = premier; p <= dernier; ++p) positions.push_back(p);
  return positions;
}

std::vector<int> PositionsDe(const TypeDroitsFonctionnels& ADroits) {
  std::vector<int> positions;
  // The counter is an int: a uint8_t would go from 255 back to 0 and the loop would not end.
  for (int p = 0; p < 256; ++p)
    if (ADroits.Contient(static_cast<uint8_t>(p))) positions.push_back(p);
  return positions;
}

// Indexes of the true Booleans in ascending order, the form in which the tests state what they
// expect. An empty list means that no right is given.
std::vector<int> VraisDe(const TypeAutorisationsFonctionnellesAdmin& AAutorisations) {
  std::vector<int> vrais;
  for (size_t i = 0; i < cNombreAutorisationsFonctionnellesAdmin; ++i)
    if (AAutorisations[i]) vrais.push_back(static_cast<int>(i));
  return vrais;
}

// The Booleans that mirror a list of positions.
std::vector<int> BooleensDePositions(const std::vector<int>& APositions) {
  // A position that has no pair in the table is dropped: 50 and 54 give only Boolean 7, since 54
  // is mirrored by none. This lets a whole mask be converted although some of its positions have
  // no Boolean.
  std::vector<int> vrais;
  for (const auto& [booleen, position] : cTableDroitsFonctionnels)
    if (std::find(APositions.begin(), APositions.end(), position) != APositions.end()) vrais.push_back(booleen);
  // Sorted to match the order of VraisDe, whatever the order of the table's lines.
  std::sort(vrais.begin(), vrais.end());
  return vrais;
}

}  // namespace

TEST(DroitsFonctionnels, ChaqueBooleenSeulDonneSaPositionEtRetour) {
  for (const auto& [booleen, position] : cTableDroitsFonctionnels) {
    SCOPED_TRACE(testing::Message() << booleen << ":" << position);
    TypeAutorisationsFonctionnellesAdmin autorisations;
    // One Boolean at a time, so that a pair swapped with another one is seen; with all of them
    // set, two swapped positions would give the same set.
    autorisations[static_cast<size_t>(booleen)] = true;
    const TypeDroitsFonctionnels droits = DroitsFonctionnelsDAutorisations(autorisations);
    EXPECT_EQ(PositionsDe(droits), std::vector<int>{position});
    // The way back is compared on the whole record, which also shows that the position switches on
    // no second Boolean.
    EXPECT_EQ(AutorisationsDeDroitsFonctionnels(droits), autorisations);
  }
  // 122 and 123 mirror nothing: set, they add nothing; read, they stay false.
  TypeAutorisationsFonctionnellesAdmin seuls;
  // Each pair of the table has been tried above; these two indexes are the gap between 121 and
  // 124.
  seuls[122] = seuls[123] = true;
  EXPECT_TRUE(DroitsFonctionnelsDAutorisations(seuls).EstVide());
  TypeDroitsFonctionnels tout;
  // Includes all 256 positions, even those without a Boolean, so that anything able to become true
  // does.
  for (int p = 0; p < 256; ++p) tout.Inclure(static_cast<uint8_t>(p));
  const TypeAutorisationsFonctionnellesAdmin lus = AutorisationsDeDroitsFonctionnels(tout);
  EXPECT_FALSE(lus[122]);
  EXPECT_FALSE(lus[123]);
  // All the others must be true. A Boolean added to the record without a position of its own would
  // stay false and make this count fall short.
  EXPECT_EQ(VraisDe(lus).size(), cNombreAutorisationsFonctionnellesAdmin - 2);
}

// Position p is bit p % 8 of byte p / 8. Positions 1 and 3 give 0x02 + 0x08 = 0x0A in byte 0, and
// 255 gives bit 7 of byte 31, hence 0x80. Writing always yields 32 bytes here, while reading must
// accept other lengths.
TEST(DroitsFonctionnels, OctetsStockes) {
  TypeDroitsFonctionnels droits;
  for (uint8_t p : {1, 3, 255}) droits.Inclure(p);
  TBytes attendu(32, 0);
  attendu[0] = 0x0A;
  attendu[31] = 0x80;
  EXPECT_EQ(OctetsDeDroitsFonctionnels(droits), attendu);
  EXPECT_EQ(DroitsFonctionnelsDeOctets(attendu), droits);

  struct Cas {
    const char* Nom;
    TBytes Octets;
    std::vector<int> Positions;
  };
  TBytes long33(33, 0);
  // Byte 32 would hold positions 256 to 263, which the set cannot represent. The bit in byte 1,
  // position 8, shows that the part within the limit is still read.
  long33[32] = 0xFF;
  long33[1] = 0x01;
  // Missing bytes count as no right: in the short case, 0x01 gives position 0, 0x80 in byte 1
  // gives 8 + 7 = 15, and nothing is set after that.
  const Cas cas[] = {
      {"vide", {}, {}},
      {"court", {0x01, 0x80}, {0, 15}},
      {"au-delà de 32 octets ignoré", long33, {8}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(PositionsDe(DroitsFonctionnelsDeOctets(c.Octets)), c.Positions);
  }
}

TEST(DroitsFonctionnels, MasquesEtDroitsParDefaut) {
  // Plages refers to its elements without owning them. They live as long as the array below
  // because it is initialised in place; copying a range list out of it to keep for later would
  // leave it dangling.
  struct Cas {
    const char* Nom;
    TypeDroitsFonctionnels Droits;
    TPlagesEssai Plages;
  };
  // Three relations hold between these rows and should survive a change. Each default lies within
  // the mask of the same kind; the restricted modification kind has the same mask and default as
  // consultation; position 220 is in the administration mask but not in its default. Positions 100
  // to 104 belong only to the masks and defaults of those two restricted kinds.
  const Cas cas[] = {
      {"masque A", MasqueDroitsFonctionnels(GA_Admin), {{1, 87}, {150, 195}, {220, 220}}},
      {"masque M", MasqueDroitsFonctionnels(GA_Modif), {{1, 87}, {150, 195}}},
      {"masque C restreint",
       MasqueDroitsFonctionnels(GA_ModifRestreinte),
       {{50, 58}, {60, 87}, {100, 104}, {185, 185}}},
      {"masque C", MasqueDroitsFonctionnels(GA_Consult), {{50, 58}, {60, 87}, {100, 104}, {185, 185}}},
      {"défaut GA_Admin", DroitsFonctionnelsParDefaut(GA_Admin), {{1, 87}, {150, 195}}},
      {"défaut GA_Modif",
       DroitsFonctionnelsParDefaut(GA_Modif),
       {{1, 33},
        {38, 40},
        {42, 65},
        {67, 71},
        {73, 73},
        {75, 87},
        {150, 153},
        {155, 161},
        {164, 172},
        {175, 178},
        {180, 180},
        {183, 183},
        {190, 192},
        {194, 194}}},
      {"défaut GA_Consult",
       DroitsFonctionnelsParDefaut(GA_Consult),
       {{50, 55}, {62, 65}, {67, 71}, {75, 87}, {100, 104}, {185, 185}}},
      {"défaut GA_ModifRestreinte",
       DroitsFonctionnelsParDefaut(GA_ModifRestreinte),
       {{50, 55}, {62, 65}, {67, 71}, {75, 87}, {100, 104}, {185, 185}}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The comparison is exact, so a position granted in excess fails as surely as a missing one.
    EXPECT_EQ(PositionsDe(c.Droits), PositionsEssai(c.Plages));
  }
}

// Three rules decide what a user gets on a server. The reserved user gets the full administration
// mask without any assignment; a user without an assignment on that server gets the full
// modification mask; an assigned user gets what the profile stores, limited by the mask of its
// kind.
TEST(DroitsFonctionnels, DroitsGroupeEtUtilisateurServeur) {
  test::TBaseConnexionEssai base;
  const Ref<IGestionDroitsFonctionnelsAdmin> gestion = Creer<TGestionDroitsFonctionnelsAdmin>(true, base.Gestion);
  // The masks are stated as positions and converted, because the method under test answers in
  // Booleans.
  const std::vector<int> masqueA = BooleensDePositions(PositionsEssai({{1, 87}, {150, 195}, {220, 220}}));
  const std::vector<int> masqueM = BooleensDePositions(PositionsEssai({{1, 87}, {150, 195}}));
  // The GA_Consult profile stores positions 1 and 50; mask C keeps 50 (Boolean 7).
  const std::vector<int> consult = {7};
  struct Cas {
    const char* Nom;
    uint32_t Utilisateur;
    uint32_t Serveur;
    // A reference to one of the lists above, which must therefore outlive the array of cases.
    const std::vector<int>& Attendu;
  };
  // The same user, Simple, appears twice: on S1 the stored profile applies, on S2 the user counts
  // as not assigned. Number 0 stands for a user that does not exist and is treated like one
  // without an assignment.
  const Cas cas[] = {
      {"réservé sans affectation", base.Reserve, base.Serveur2, masqueA},
      {"non affecté", base.SuperAdmin, base.Serveur1, masqueM},
      {"absent", 0, base.Serveur1, masqueM},
      {"affecté par un profil GA_Consult", base.Simple, base.Serveur1, consult},
      {"affecté ailleurs", base.Simple, base.Serveur2, masqueM},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new record for each case, so that no Boolean left by the previous one can hide a missing
    // write.
    TypeAutorisationsFonctionnellesAdmin autorisations;
    gestion->DroitsUtilisateurServeur(autorisations, c.Utilisateur, c.Serveur);
    EXPECT_EQ(VraisDe(autorisations), c.Attendu);
  }

  // One record is used for both profiles on purpose: Boolean 7, set by the first read, must be
  // gone after the second, so a read replaces the record and does not add to it.
  TypeAutorisationsFonctionnellesAdmin autorisations;
  gestion->DroitsGroupe(autorisations, base.GroupeConsult);
  EXPECT_EQ(VraisDe(autorisations), consult);
  // The GA_Admin profile stores nothing.
  gestion->DroitsGroupe(autorisations, base.GroupeAdmin);
  EXPECT_TRUE(VraisDe(autorisations).empty());
  // No profile has the number 4242. Reading an absent profile raises, whereas an absent user above
  // gets an answer.
  EXPECT_THROW(gestion->DroitsGroupe(autorisations, 4242), EExceptionArticleInexistant);
  EXPECT_TRUE(gestion->DroitSupplementaire1() && gestion->DroitSupplementaire2() && gestion->DroitSupplementaire3() &&
              gestion->DroitSupplementaire4());
}

// Modifying goes through the profiles service and not directly to the table. The method reports
// the outcome by its result: a refusal raised by the service must come out as false.
TEST(DroitsFonctionnels, ModifierDroitsGroupeParLeService) {
  for (bool refuser : {false, true}) {
    SCOPED_TRACE(refuser);
    test::TBaseConnexionEssai base;
    // Declared after the base it is published to, so that it is withdrawn before the base is
    // destroyed.
    test::TServicesConnexionEssai services(*base.Base);
    services.Service->Refuser = refuser;

    TypeAutorisationsFonctionnellesAdmin autorisations;
    // Boolean 0 is position 1 and Boolean 1 is position 3, which makes 0x0A in the first byte;
    // Boolean 122 has no position and must not reach the service.
    autorisations[0] = autorisations[1] = autorisations[122] = true;
    const Ref<IGestionDroitsFonctionnelsAdmin> gestion = Creer<TGestionDroitsFonctionnelsAdmin>(true, base.Gestion);
    EXPECT_EQ(gestion->ModifierDroitsGroupe(base.GroupeModif, autorisations), !refuser);
    TBytes attendu(32, 0);
    attendu[0] = 0x0A;
    // Exactly one call, in both rounds: a refused modification is not tried again.
    EXPECT_EQ(services.Service->Appels, std::vector<std::string>{"ModifierDroits " + std::to_string(base.GroupeModif)});
    // Holds after a refusal too, because the test service keeps the bytes before it raises.
    EXPECT_EQ(services.Service->Droits, attendu);
  }
  // Without a base or a service: false, nothing raised.
  const Ref<IGestionDroitsFonctionnelsAdmin> sansBase =
      Creer<TGestionDroitsFonctionnelsAdmin>(true, Ref<IGestionBaseUtilisateurs>());
  EXPECT_FALSE(sansBase->ModifierDroitsGroupe(1, {}));
  // This base is complete but has no service published to it, which is a different case from
  // having no base.
  test::TBaseConnexionEssai base;
  EXPECT_FALSE(Creer<TGestionDroitsFonctionnelsAdmin>(true, base.Gestion)->ModifierDroitsGroupe(1, {}));
}

// The items are addressed by two enumerations. Where both have an item, most rows ask the label
// through the administration one and the authorisation through the other, so that a wrong
// correspondence between them shows as a label and a number that do not belong together.
TEST(DroitsFonctionnels, LibellesDesEcransDeProfils) {
  struct Cas {
    String Libelle;
    // Index of the Boolean in the record, or -1 for a heading, which has a label but no right.
    int32_t Autorisation;
    String Attendu;
    int32_t AutorisationAttendue;
  };
  // Password resets exist only in the modification enumeration, so these rows use it for both
  // calls. The numbers do not follow the order of the items: deleting teachers is 15 and modifying
  // them 16, although modification is listed first.
  const Cas cas[] = {
      {TUAadminModifEnseignants::Libelle(TUAMEns__Ens_Enseignant),
       TUAadminModifEnseignants::Autorisation(TUAMEns__Ens_Enseignant), u"Enseignants", -1},
      {TUAadminModifEnseignants::Libelle(TUAAEns_Ens_Creer), TUAadminModifEnseignants::Autorisation(TUAMEns_Ens_Creer),
       u"Créer des enseignants", 14},
      {TUAadminModifEnseignants::Libelle(TUAAEns_Ens_Modif), TUAadminModifEnseignants::Autorisation(TUAMEns_Ens_Modif),
       u"Modifier des enseignants", 16},
      {TUAadminModifEnseignants::Libelle(TUAAEns_Ens_Suppr), TUAadminModifEnseignants::Autorisation(TUAMEns_Ens_Suppr),
       u"Supprimer des enseignants", 15},
      {TUAadminModifEnseignants::Libelle(TUAMEns_Ens_Raz_mdp),
       TUAadminModifEnseignants::Autorisation(TUAMEns_Ens_Raz_mdp), u"Réinitialiser les mots de passe des enseignants",
       17},
      {TUAadminModifEnseignants::Libelle(TUAAEns_Ens_ApportDepassable),
       TUAadminModifEnseignants::Autorisation(TUAMEns_Ens_ApportDepassable),
       u"Autoriser le dépassement de l'apport d'un professeur", 18},
      {TUAadminModifEnseignants::Libelle(TUAAEns__Ens_Personnel),
       TUAadminModifEnseignants::Autorisation(TUAMEns__Ens_Personnel), u"Personnels", -1},
      {TUAadminModifEnseignants::Libelle(TUAAEns_Ens_VoirGererPersonnel),
       TUAadminModifEnseignants::Autorisation(TUAMEns_Ens_VoirGererPersonnel), u"Afficher l'onglet Personnels", 19},
      {TUAadminModifEtudiants::Libelle(TUAAEtu__Etu), TUAadminModifEtudiants::Autorisation(TUAMEtu__Etu), u"Étudiants",
       -1},
      {TUAadminModifEtudiants::Libelle(TUAAEtu_Etu_Creer), TUAadminModifEtudiants::Autorisation(TUAMEtu_Etu_Creer),
       u"Créer des étudiants", 26},
      {TUAadminModifEtudiants::Libelle(TUAAEtu_Etu_Modif), TUAadminModifEtudiants::Autorisation(TUAMEtu_Etu_Modif),
       u"Modifier des étudiants", 28},
      {TUAadminModifEtudiants::Libelle(TUAAEtu_Etu_Suppr), TUAadminModifEtudiants::Autorisation(TUAMEtu_Etu_Suppr),
       u"Supprimer des étudiants", 27},
      {TUAadminModifEtudiants::Libelle(TUAMEtu_Etu_Raz_mdp), TUAadminModifEtudiants::Autorisation(TUAMEtu_Etu_Raz_mdp),
       u"Réinitialiser les mots de passe des étudiants", 29},
      {TUAadminModifEtudiants::Libelle(TUAAEtu__Org), TUAadminModifEtudiants::Autorisation(TUAMEtu__Org),
       u"Organismes et financements", -1},
      {TUAadminModifEtudiants::Libelle(TUAAEtu_Fin_Consulter),
       TUAadminModifEtudiants::Autorisation(TUAMEtu_Fin_Consulter), u"Consulter les organismes et les financements",
       103},
      {TUAadminModifEtudiants::Libelle(TUAAEtu_Fin_Editer), TUAadminModifEtudiants::Autorisation(TUAMEtu_Fin_Editer),
       u"Saisir les organismes et financements", 104},
      {TUAadminModifEtudiants::Libelle(TUAAEtu__Par), TUAadminModifEtudiants::Autorisation(TUAMEtu__Par), u"Parents",
       -1},
      {TUAadminModifEtudiants::Libelle(TUAAEtu_Par_Creer), TUAadminModifEtudiants::Autorisation(TUAMEtu_Par_Creer),
       u"Créer des parents", 61},
      {TUAadminModifEtudiants::Libelle(TUAAEtu_Par_Modif), TUAadminModifEtudiants::Autorisation(TUAMEtu_Par_Modif),
       u"Modifier des parents", 63},
      {TUAadminModifEtudiants::Libelle(TUAAEtu_Par_Suppr), TUAadminModifEtudiants::Autorisation(TUAMEtu_Par_Suppr),
       u"Supprimer des parents", 62},
      {TUAadminModifEtudiants::Libelle(TUAMEtu_Par_Raz_mdp), TUAadminModifEtudiants::Autorisation(TUAMEtu_Par_Raz_mdp),
       u"Réinitialiser les mots de passe des parents", 64},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(UTF8Encode(c.Attendu));
    EXPECT_EQ(c.Libelle, c.Attendu);
    EXPECT_EQ(c.Autorisation, c.AutorisationAttendue);
  }
}

// A single record goes through the whole test, so each expected list also contains what earlier
// steps left in it. Writes and reads switch between the two enumerations to show that both reach
// the same Boolean.
TEST(DroitsFonctionnels, LectureEtEcritureParLesItems) {
  TypeAutorisationsFonctionnellesAdmin autorisations;
  TUAadminModifEtudiants::Ecrire(autorisations, TUAAEtu_Fin_Editer, true);
  // One write sets two Booleans: 104 for the entry and 103 for the consultation that it implies.
  EXPECT_EQ(VraisDe(autorisations), (std::vector<int>{103, 104}));
  // Clearing the entry leaves the consultation.
  TUAadminModifEtudiants::Ecrire(autorisations, TUAMEtu_Fin_Editer, false);
  // The link works in one direction only, so 103 stays after 104 is cleared.
  EXPECT_EQ(VraisDe(autorisations), (std::vector<int>{103}));
  EXPECT_TRUE(TUAadminModifEtudiants::Lire(autorisations, TUAAEtu_Fin_Consulter));
  // A heading ignores writes and reads false.
  TUAadminModifEnseignants::Ecrire(autorisations, TUAAEns__Ens_Personnel, true);
  EXPECT_FALSE(TUAadminModifEnseignants::Lire(autorisations, TUAMEns__Ens_Personnel));
  TUAadminModifEnseignants::Ecrire(autorisations, TUAAEns_Ens_VoirGererPersonnel, true);
  EXPECT_TRUE(TUAadminModifEnseignants::Lire(autorisations, TUAMEns_Ens_VoirGererPersonnel));
  // Boolean 19 comes from the last write and 103 from the start; the write on the heading left no
  // trace.
  EXPECT_EQ(VraisDe(autorisations), (std::vector<int>{19, 103}));
}

}  // namespace orv
