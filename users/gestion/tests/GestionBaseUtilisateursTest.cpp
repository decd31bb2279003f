/*
 * Exercises the users-base manager in memory, through its transfer stream and on real files in a
 * temporary folder, then the import service and the service label that depend on its base. Helpers
 * build a manager whose base already exists, add rows to a table chosen by rank and turn the
 * tables into lines of text, so two bases compare as two lists. Rows point to each other by
 * number, looked up from an identifier, so a referenced row is added before the rows that name it.
 * Messages are captured through a process-wide extension, and a forked child holds the file lock
 * where a test needs a file in use.
 */
#include "users/gestion/GestionBaseUtilisateurs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "comm/channels/FichierReseau.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/AfficheurInformation.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Json.h"
#include "tests/support/CheminsEssai.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "users/evenements/ServicesUTI.h"
#include "users/gestion/ParametresServicesNTServeurDonnees.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"
#include "users/stockage/tests/essai/ServiceBaseEssai.h"

namespace orv {

namespace {

// Records the information messages shown while it lives.
class TAfficheurGestionBaseEssai : public TObjetInterfacable, public IAfficheurInformation {
  ORV_CLASSE(TAfficheurGestionBaseEssai, TObjetInterfacable, IAfficheurInformation)
public:
  // The list is held by reference and has to outlive the recorder.
  explicit TAfficheurGestionBaseEssai(std::vector<String>& AMessages)
      : TObjetInterfacable(true), FMessages(AMessages) {}
  // Only the text is kept; the answer is 1 whatever the other two arguments are.
  int32_t AfficherInformation(StringView ATexte, StringView, bool) override {
    FMessages.emplace_back(ATexte);
    return 1;
  }

private:
  std::vector<String>& FMessages;
};

// Registers the recorder for its own lifetime. The dictionary is shared by the whole process and
// the removal goes by interface only, so two of these should not be alive together.
struct TMessagesGestionBaseEssai {
  TMessagesGestionBaseEssai() {
    TSingletonDictionnaireExtensions::AjouterExtensions({IAfficheurInformation::IID},
                                                        Ref<IInterface>(Creer<TAfficheurGestionBaseEssai>(Messages)));
  }
  // The destructor's body runs before Messages is destroyed, so the recorder is withdrawn while
  // its list still exists.
  ~TMessagesGestionBaseEssai() { TSingletonDictionnaireExtensions::SupprimerExtension(IAfficheurInformation::IID); }
  std::vector<String> Messages;
};

// Counts the creation and release events, with the pair each carried.
struct TEcouteGestionBaseEssai {
  // The listener subscribes its own address and keeps a reference to the invokers, so it must
  // neither move nor outlive them.
  explicit TEcouteGestionBaseEssai(TGestionnaireInvocateursMultiples& AInvocateurs) : Invocateurs(AInvocateurs) {
    Invocateurs.GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>().Ajouter(
        PtrMethodeDe<&TEcouteGestionBaseEssai::SurCreation>(this), false);
    Invocateurs.GetInvocateurEvenement<TEvenementLiberationBaseUtilisateurs>().Ajouter(
        PtrMethodeDe<&TEcouteGestionBaseEssai::SurLiberation>(this), false);
  }
  ~TEcouteGestionBaseEssai() {
    // Each removal names the same method and object as the subscription, so the invokers keep no
    // pointer to a dead listener.
    Invocateurs.GetInvocateurEvenement<TEvenementCreationBaseUtilisateurs>().Retirer(
        PtrMethodeDe<&TEcouteGestionBaseEssai::SurCreation>(this));
    Invocateurs.GetInvocateurEvenement<TEvenementLiberationBaseUtilisateurs>().Retirer(
        PtrMethodeDe<&TEcouteGestionBaseEssai::SurLiberation>(this));
  }
  // The pair is copied as it stands. After a release its pointers serve only as addresses to
  // compare, since the objects they point to are gone.
  void SurCreation(const TypeCreationBaseUtilisateurs& APaire) { Creations.push_back(APaire); }
  void SurLiberation(const TypeLiberationBaseUtilisateurs& APaire) { Liberations.push_back(APaire); }

  TGestionnaireInvocateursMultiples& Invocateurs;
  std::vector<TypeBaseUtilisateurs> Creations;
  std::vector<TypeBaseUtilisateurs> Liberations;
};

// A manager with an empty base, ready to use. Options 1 and 3 differ when the file is locked
// elsewhere: with 1 the opening is refused, with 3 it falls back to read-only, as OuvertureFichier
// checks.
Ref<TGestionBaseUtilisateurs> GestionBaseEssai(StringView AFichier = {},
                                               TGestionnaireInvocateursMultiples* AInv = nullptr,
                                               uint8_t AOptionsOuverture = 1) {
  Ref<IDossierSpecial> dossier;
  Ref<TGestionBaseUtilisateurs> gestion = Creer<TGestionBaseUtilisateurs>(
      Creer<test::TInformationApplicationUTIEssai>(true, PKB_OV),
      Ref<IInstanciateurBase>(Creer<test::TInstanciateurBaseUTIEssai>()), AInv, nullptr, dossier, u"", uint8_t{0});
  // The constructor gets no folder and no file, so the name set here is used as a full path; an
  // empty one gives a manager without a file.
  gestion->SetNomFichier(AFichier);
  // The stored base exists only after this call, so its opening options are set afterwards. A
  // listener on AInv must already be subscribed to hear this creation.
  gestion->CreerBase();
  gestion->GetNetBaseUTI()->SetOptionsOuvertureFichier(AOptionsOuverture);
  return gestion;
}

// Adds a row to the table at rank ARang of Tables(). The ranks used here are 2 families, 3
// profiles, 9 data servers, 10 secondary servers, 14 users and 15 assignments. T has to be the row
// type of that table, as only the row's address is handed over.
template <class T>
void AjouterGestionBaseEssai(TBaseXiUTI& ABase, int32_t ARang, T AArticle) {
  TXiClientServeur_* table = ABase.Tables()[static_cast<size_t>(ARang)];
  // The last identifier is raised but never lowered, so rows may be added in any order: adding 5
  // and then 3 leaves it at 5.
  if (AArticle.Ident > table->GetDernierIdent()) table->SetDernierIdent(AArticle.Ident);
  table->AjouterArticle(&AArticle);
}

// A base ready to be written: its version, secret manager and name.
void PreparerEcritureGestionBaseEssai(TNetBaseUTI& ANetBase) {
  // Needed for a base built from nothing in memory. The round-trip test writes a base it has just
  // read without calling this.
  ANetBase.SetVersionFichier(TypeVersion{13}, false);
  ANetBase.SetGestionSecret(Creer<test::TGestionSecretEssai>(true, TBytes(1024, 0xAB)));
  ANetBase.SetNom(u"{0F3C2A10-0000-4000-8000-000000000088}");
}

// Every row of the tables the transfer stream is checked on, as text.
std::vector<std::string> TablesGestionBaseEssai(TBaseXiUTI& ABase) {
  // The order of the blocks is fixed (users, assignments, families, data servers, secondary
  // servers), and FluxBaseEtEtats picks lines by index on the strength of it.
  std::vector<std::string> lignes;
  // Turns a row number into the identifier of that row, so the text does not depend on how each
  // base numbers its rows.
  auto ident = [&](int32_t ARang, uint32_t ANumero) {
    return std::to_string(ABase.Tables()[ARang]->IdentDeNumero(ANumero));
  };
  auto* utilisateurs = ABase.Tables()[14];
  for (uint32_t numero : utilisateurs->GetNumeros()) {
    TypeUtilisateur u;
    utilisateurs->LireArticle(numero, &u);
    lignes.push_back("U " + std::to_string(u.Ident) + " " + UTF8Encode(u.Prenom + u" " + u.Nom));
  }
  auto* affectations = ABase.Tables()[15];
  for (uint32_t numero : affectations->GetNumeros()) {
    TypeAffectationUtilisateur a;
    affectations->LireArticle(numero, &a);
    lignes.push_back("A " + ident(14, a.NumeroUtilisateur) + " " + ident(9, a.NumeroServeurDonnees) + " " +
                     ident(3, a.NumeroGroupeUtilisateurs));
  }
  auto* familles = ABase.Tables()[2];
  for (uint32_t numero : familles->GetNumeros()) {
    TypeFamilleBU f;
    familles->LireArticle(numero, &f);
    lignes.push_back("F " + std::to_string(f.Ident) + " " + UTF8Encode(f.Nom));
  }
  auto* serveurs = ABase.Tables()[9];
  for (uint32_t numero : serveurs->GetNumeros()) {
    TypeServeurDonnees s;
    serveurs->LireArticle(numero, &s);
    lignes.push_back("S " + UTF8Encode(s.GUID + u" " + s.NomSysteme) + " " + std::to_string(int(s.Etat)) + " " +
                     UTF8Encode(s.UtilisePar.ToString()));
  }
  auto* secondaires = ABase.Tables()[10];
  for (uint32_t numero : secondaires->GetNumeros()) {
    TypeServeurSecondaire s;
    secondaires->LireArticle(numero, &s);
    lignes.push_back("SS " + UTF8Encode(s.GUID) + " " + ident(9, s.NumeroServeurDonnees) + " " +
                     std::to_string(int(s.Etat)));
  }
  return lignes;
}

// AUtilisateurs users, each assigned to one of two data servers (both in service, for two hosts)
// with one profile, three families and a running secondary server of the second data server; the
// transfer stream of that base.
TBytes FluxGestionBaseEssai(int32_t AUtilisateurs = 1000) {
  // No file is given, so the stream is made from the tables in memory.
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai();
  TBaseXiUTI& base = *gestion->GetBaseXiUTI();
  for (uint32_t i = 1; i <= 2; ++i) {
    TypeServeurDonnees serveur;
    serveur.Ident = i;
    // The digit completes a last group of twelve, which holds as long as i stays below 10.
    serveur.GUID = u"{7A1D0C52-0000-4000-8000-00000000000" + IntToStr(int32_t(i)) + u"}";
    serveur.NomSysteme = u"Planning " + IntToStr(int32_t(i));
    AjouterGestionBaseEssai(base, 9, serveur);
  }
  TypeServeurSecondaire secondaire;
  secondaire.Ident = 1;
  secondaire.GUID = u"{3B0E6F17-0000-4000-8000-000000000001}";
  // The secondary server is tied to data server 2, whose row the loop above has already added; the
  // number comes from that row.
  secondaire.NumeroServeurDonnees = base.Tables()[9]->NumeroDIdent(2);
  AjouterGestionBaseEssai(base, 10, secondaire);
  TypeGroupeUtilisateurs groupe;
  groupe.Ident = 1;
  groupe.Nom = u"Administrateurs";
  AjouterGestionBaseEssai(base, 3, groupe);
  for (int32_t i = 1; i <= 3; ++i) {
    TypeFamilleBU famille;
    famille.Ident = uint32_t(i);
    // The format pads to twelve digits: 1 gives 000000000001, a full last group.
    famille.GUID = Guid::Parse(Format(u"{6D2C8A30-0000-4000-8000-%.12d}", {i}));
    famille.Nom = u"Établissement " + IntToStr(i);
    AjouterGestionBaseEssai(base, 2, famille);
  }
  // The login print below is the low byte, then the next byte of i: user 300 gets 44 and 1. Two
  // users would share one only from 65 536 users on.
  for (int32_t i = 1; i <= AUtilisateurs; ++i) {
    TypeUtilisateur utilisateur;
    utilisateur.Ident = uint32_t(i);
    utilisateur.Nom = u"Nom" + IntToStr(i);
    utilisateur.Prenom = u"Prénom" + IntToStr(i);
    // Unique in the base, as logins are.
    utilisateur.SecretAuthentification.EmpreinteEmpreinteLogin = {uint8_t(i), uint8_t(i >> 8)};
    AjouterGestionBaseEssai(base, 14, utilisateur);
    TypeAffectationUtilisateur affectation;
    affectation.Ident = uint32_t(i);
    // The user's row has just been added, so its number can be looked up for the assignment.
    affectation.NumeroUtilisateur = base.Tables()[14]->NumeroDIdent(uint32_t(i));
    // Odd users go to data server 2 and even ones to server 1: user 1 gives 1 + 1 = 2, user 2
    // gives 1 + 0 = 1.
    affectation.NumeroServeurDonnees = base.Tables()[9]->NumeroDIdent(uint32_t(1 + i % 2));
    affectation.NumeroGroupeUtilisateurs = base.Tables()[3]->NumeroDIdent(1);
    AjouterGestionBaseEssai(base, 15, affectation);
  }
  // The cast relies on rank 9 being the data-servers table.
  auto* serveurs = static_cast<TXiServeurDonnees*>(base.Tables()[9]);
  for (uint32_t numero : serveurs->GetNumeros()) {
    TypeServeurDonnees serveur;
    // The whole row is read first, so that writing it back changes only the state and the host.
    serveurs->LireServeurDonnees(numero, serveur);
    serveur.Etat = ES_EnService;
    // The host's last digit is the server's identifier, so a state given to the wrong server would
    // show up in the text.
    serveur.UtilisePar = Guid::Parse(u"{5C3B9E41-0000-4000-8000-00000000000" + IntToStr(int32_t(serveur.Ident)) + u"}");
    serveurs->ModifierArticle(numero, &serveur);
  }
  auto* secondaires = base.Tables()[10];
  // The local row still holds the GUID and the server number it was added with, so only the state
  // changes.
  secondaire.Etat = ES_Lance;
  secondaires->ModifierArticle(secondaires->NumeroDIdent(1), &secondaire);
  // Version, secret manager and name must be in place before the base is written.
  PreparerEcritureGestionBaseEssai(*gestion->GetNetBaseUTI());
  TBytesStream flux;
  gestion->EcrireBaseEtEtats(flux);
  return flux.Bytes();
}

// Reads a stream into the manager and reports the outcome as text: "lu" when nothing was thrown,
// otherwise the error's message.
String MessageLectureGestionBaseEssai(TGestionBaseUtilisateurs& AGestion, const TBytes& AFlux) {
  TBytesStream flux(AFlux);
  try {
    AGestion.LireBaseEtEtats(flux);
  } catch (const EResultat& e) {
    // The texts of the result are joined with a bar into one string, in which a test can search
    // for the one it expects.
    return ConcatenerResultats(e.Resultat(), false, u"|");
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"lu";
}

}  // namespace

// The console's manager: no file, so opening answers 0 and touches nothing; each creation and each
// release is told once, the release also when there is no base left.
TEST(GestionBaseUtilisateurs, SansFichierEtEvenements) {
  test::DossierTemporaire dossier;
  // Declared before the listener and the manager, hence destroyed after both: the listener can
  // still unsubscribe, and the manager can still tell its last release.
  auto invocateurs = CreerPossede<TGestionnaireInvocateursMultiples>(false, geiAbandonner);
  TEcouteGestionBaseEssai ecoute(*invocateurs);
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai({}, invocateurs.get());
  // All three flags are set to show that none of them matters without a file name.
  EXPECT_EQ(gestion->OuvrirFichier(true, true, true), 0);
  EXPECT_TRUE(std::filesystem::is_empty(dossier.Chemin()));
  ASSERT_EQ(ecoute.Creations.size(), 1u);
  EXPECT_EQ(ecoute.Creations[0].BaseXiUTI, gestion->GetBaseXiUTI());
  EXPECT_EQ(ecoute.Creations[0].NetBaseUTI, gestion->GetNetBaseUTI());
  EXPECT_FALSE(gestion->GetAvecBaseDistante());

  std::unique_ptr<TBaseXiUTI> distanteXi;
  std::unique_ptr<TNetBaseUTI> distante;
  // The remote pair belongs to the caller and leaves the manager's own pair in place. It is not
  // announced, so the creation count stays at 1, but GetAvecBaseDistante answers true from here
  // on.
  gestion->CreerBaseDistante(distanteXi, distante);
  EXPECT_EQ(distante->GetGenreDistant(), 1);
  EXPECT_NE(gestion->GetNetBaseUTI(), distante.get());
  EXPECT_TRUE(gestion->GetAvecBaseDistante());
  EXPECT_EQ(ecoute.Creations.size(), 1u);
  distante.reset();
  distanteXi.reset();

  // Kept now because the getter answers null after the release; it is then only compared, not
  // followed.
  TNetBaseUTI* netBase = gestion->GetNetBaseUTI();
  gestion->LibererBase();
  // The second call finds nothing to free, yet it is announced too, with a pair of null pointers.
  gestion->LibererBase();
  ASSERT_EQ(ecoute.Liberations.size(), 2u);
  EXPECT_EQ(ecoute.Liberations[0].NetBaseUTI, netBase);
  EXPECT_EQ(ecoute.Liberations[1].NetBaseUTI, nullptr);
  EXPECT_EQ(ecoute.Liberations[1].BaseXiUTI, nullptr);
  EXPECT_EQ(gestion->GetBaseXiUTI(), nullptr);
  EXPECT_EQ(gestion->GetFormateurFichier(), nullptr);
}

// The transfer stream of a base of 1 000 users reads into the same users, assignments, families
// and server states, and written again from there it reads the same once more; what follows the
// states is not read.
TEST(GestionBaseUtilisateurs, FluxBaseEtEtats) {
  const TBytes flux = FluxGestionBaseEssai();
  Ref<TGestionBaseUtilisateurs> lue = GestionBaseEssai();
  TBytes avecSuite = flux;
  // Four bytes that belong to nothing: a reader that tried to use what follows the states would
  // fail on them or misread them.
  avecSuite.insert(avecSuite.end(), {0xDE, 0xAD, 0xBE, 0xEF});
  ASSERT_EQ(MessageLectureGestionBaseEssai(*lue, avecSuite), u"lu");
  const std::vector<std::string> tables = TablesGestionBaseEssai(*lue->GetBaseXiUTI());
  // The sum gives the offsets used below: users from 0, assignments from 1000, families from 2000,
  // data servers from 2003, the secondary server at 2005. It is asserted so that these indexes
  // exist.
  ASSERT_EQ(tables.size(), 1000u + 1000u + 3u + 2u + 1u);
  EXPECT_EQ(tables[0], "U 1 Prénom1 Nom1");
  // User 1 has an odd number, so it is assigned to data server 2, with profile 1.
  EXPECT_EQ(tables[1000], "A 1 2 1");
  EXPECT_EQ(tables[2000], "F 1 Établissement 1");
  // The 2 after the name is ES_EnService as a number, followed by the host given to server 1.
  EXPECT_EQ(tables[2003],
            "S {7A1D0C52-0000-4000-8000-000000000001} Planning 1 2 {5C3B9E41-0000-4000-8000-000000000001}");
  // The secondary server belongs to data server 2, and its state 1 is ES_Lance.
  EXPECT_EQ(tables[2005], "SS {3B0E6F17-0000-4000-8000-000000000001} 2 1");

  TBytesStream reecrit;
  // This base gets no preparation: what writing needs was set by reading the first stream.
  lue->EcrireBaseEtEtats(reecrit);
  Ref<TGestionBaseUtilisateurs> relue = GestionBaseEssai();
  ASSERT_EQ(MessageLectureGestionBaseEssai(*relue, reecrit.Bytes()), u"lu");
  EXPECT_EQ(TablesGestionBaseEssai(*relue->GetBaseXiUTI()), tables);
}

// The transfer stream of the independent generator (the one the fake controller answers a
// download with) reads into its manifest's base: its counts, the chosen users' names, the account's
// login (obfuscated by the generator), the data servers' states.
TEST(GestionBaseUtilisateurs, FluxDuGenerateur) {
  if (!test::CommandeDisponible("/usr/bin/python3")) GTEST_SKIP() << "python3 indisponible";
  test::DossierTemporaire dossier;
  // The generator writes two files, the stream and a JSON manifest of what it put in it; exit code
  // 0 is required before either is read.
  ASSERT_EQ(
      test::Executer({"/usr/bin/python3", test::CheminDonneesEssai("/stockage/tests/fixtures/generer_stockage_uti.py"),
                      "flux", (dossier / "utilisateurs_100.bin").string(), (dossier / "manifeste.json").string()}),
      0);
  const std::string contenu = dossier.Lire("utilisateurs_100.bin");
  const std::unique_ptr<TJSONValue> manifeste = ParserJSON(dossier.Lire("manifeste.json"));
  ASSERT_TRUE(manifeste);
  Ref<TGestionBaseUtilisateurs> lue = GestionBaseEssai();
  ASSERT_EQ(MessageLectureGestionBaseEssai(*lue, TBytes(contenu.begin(), contenu.end())), u"lu");
  TBaseXiUTI& base = *lue->GetBaseXiUTI();
  EXPECT_EQ(NombreArticles(base.Tables()[14]), manifeste->at("utilisateurs").get<int>());
  EXPECT_EQ(NombreArticles(base.Tables()[3]), manifeste->at("profils").get<int>());
  EXPECT_EQ(NombreArticles(base.Tables()[15]), manifeste->at("affectations").get<int>());
  auto* utilisateurs = base.GetTable<TXiUtilisateur>();
  for (const TJSONValue& choisi : manifeste->at("choisis")) {
    TypeUtilisateur u;
    // Asserted, not just expected, because the comparison below reads the row this call fills.
    ASSERT_TRUE(utilisateurs->LireArticle(utilisateurs->NumeroDIdent(choisi.at("ident").get<uint32_t>()), &u));
    EXPECT_EQ(UTF8Encode(u.Civilite + u"|" + u.Nom + u"|" + u.Prenom), choisi.at("civilite").get<std::string>() + "|" +
                                                                           choisi.at("nom").get<std::string>() + "|" +
                                                                           choisi.at("prenom").get<std::string>());
  }
  // The account is checked apart from the chosen users: its login must come back in clear and its
  // functions must include the super administrator's.
  const TJSONValue& compte = manifeste->at("compte");
  const uint32_t numeroCompte = utilisateurs->NumeroDIdent(compte.at("ident").get<uint32_t>());
  EXPECT_EQ(UTF8Encode(utilisateurs->LoginUtilisateur(numeroCompte).ValeurEnClair()),
            compte.at("login").get<std::string>());
  TypeUtilisateur superAdmin;
  ASSERT_TRUE(utilisateurs->LireArticle(numeroCompte, &superAdmin));
  EXPECT_TRUE(superAdmin.FonctionsUtilisateur.Contient(FU_SuperAdministrateur));
  auto* serveurs = base.GetTable<TXiServeurDonnees>();
  for (const TJSONValue& attendu : manifeste->at("serveurs")) {
    TypeServeurDonnees serveur;
    ASSERT_TRUE(serveurs->LireArticle(serveurs->NumeroDIdent(attendu.at("ident").get<uint32_t>()), &serveur));
    EXPECT_EQ(UTF8Encode(serveur.NomSysteme), attendu.at("nom").get<std::string>());
    // The manifest gives the state as a number, hence the conversion.
    EXPECT_EQ(int(serveur.Etat), attendu.at("etat").get<int>());
    EXPECT_EQ(UTF8Encode(serveur.UtilisePar.ToString()), attendu.at("utilise_par").get<std::string>());
  }
}

// Damaged streams fail with the reading errors: a state part with one data server fewer, a block
// larger than the stream (refused before anything is allocated for it), a base of another product,
// a base too old.
TEST(GestionBaseUtilisateurs, FluxRefuses) {
  // Three users are enough, since the damage is done to the size at the start and to the states at
  // the end.
  const TBytes flux = FluxGestionBaseEssai(3);
  // The states: marker, count 2, two records of 24 bytes, then the secondary servers' part (one).
  const size_t etats = flux.size() - (4 + 4 + 24) - (4 + 4 + 2 * 24);
  // The two state parts take 56 and 32 bytes, so the states start 88 bytes before the end. The
  // copy stops after their 4-byte marker, then gets a count of 1 and the first 24-byte record. The
  // base itself still has two data servers, so the counts disagree.
  TBytes unServeurDeMoins(flux.begin(), flux.begin() + static_cast<ptrdiff_t>(etats) + 4);
  unServeurDeMoins.insert(unServeurDeMoins.end(), {1, 0, 0, 0});
  unServeurDeMoins.insert(unServeurDeMoins.end(), flux.begin() + static_cast<ptrdiff_t>(etats) + 8,
                          flux.begin() + static_cast<ptrdiff_t>(etats) + 8 + 24);
  TBytes tropGrand = flux;
  // The block's size comes first, low byte first: these four bytes make 0xFFFFFFF0, nearly 4 GiB.
  tropGrand[0] = 0xF0, tropGrand[1] = 0xFF, tropGrand[2] = 0xFF, tropGrand[3] = 0xFF;

  // The base as a block; AVersion replaces the version in its header (a one-number version at
  // byte 20, after its count).
  auto bloc = [](TypeProduitKerbel AProduit, uint8_t AVersion) {
    // Builds a base of the wanted product, patches its version and puts its size in front, as the
    // transfer stream does; no states follow.
    test::TEnvironnementNetBaseUTIEssai ecrivain(AProduit);
    ecrivain.Preparer();
    TBytes image = ecrivain.Image();
    // Confirms the header layout before the patch: a count of 1 at byte 16 and version 13 at byte
    // 20. Should the layout change, the test fails here and not only through a byte patched in the
    // wrong place.
    EXPECT_EQ(image[16], 1);
    EXPECT_EQ(image[20], 13);
    image[20] = AVersion;
    // The size goes low byte first: an image of 300 bytes would start with 44, 1, 0, 0.
    TBytes octets{uint8_t(image.size()), uint8_t(image.size() >> 8), uint8_t(image.size() >> 16),
                  uint8_t(image.size() >> 24)};
    octets.insert(octets.end(), image.begin(), image.end());
    return octets;
  };
  // The wrong-product case keeps version 13 and the old-version case keeps the right product, so
  // each has a single reason to be refused.
  const struct {
    const char* Cas;
    TBytes Flux;
    StringView Attendu;
  } cas[] = {
      {"un serveur de moins", unServeurDeMoins, u"décalage entre nombre d'articles"},
      {"bloc trop grand", tropGrand, u"Problème taille lue et écrite"},
      {"autre produit", bloc(static_cast<TypeProduitKerbel>(5), 13), u"Fichier profils avec mauvais nom de produit"},
      {"version 5", bloc(PKB_OV, 5), u"La version de la base utilisateurs est trop ancienne."},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // A new manager for each case, so that a failed reading leaves nothing behind for the next
    // one.
    Ref<TGestionBaseUtilisateurs> lue = GestionBaseEssai();
    const String message = MessageLectureGestionBaseEssai(*lue, c.Flux);
    // The expected text is searched for inside the message, which may hold more than that.
    EXPECT_NE(message.find(c.Attendu), String::npos) << UTF8Encode(message);
  }
}

namespace {

// A users-base file of one family named ANom at AChemin.
void EcrireFichierGestionBaseEssai(const String& AChemin, StringView ANom) {
  // The manager is local, so its base is freed on return and the tests can then open the file with
  // another manager.
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(AChemin);
  // Code 4 says the file was missing and has been created, so the path must not exist yet. A
  // failed assertion leaves only this helper; the calling test goes on.
  ASSERT_EQ(gestion->OuvrirFichier(false, false, false), 4);
  TypeFamilleBU famille;
  famille.Ident = 1;
  famille.GUID = Guid::Parse(u"{6D2C8A30-0000-4000-8000-000000000001}");
  famille.Nom = String(ANom);
  AjouterGestionBaseEssai(*gestion->GetBaseXiUTI(), 2, famille);
  ASSERT_TRUE(gestion->Enregistrer());
}

// The name of the first family, or an empty string when the table has none.
String NomFamilleGestionBaseEssai(TGestionBaseUtilisateurs& AGestion) {
  auto* familles = AGestion.GetBaseXiUTI()->Tables()[2];
  const std::vector<uint32_t> numeros = familles->GetNumeros();
  if (numeros.empty()) return {};
  TypeFamilleBU famille;
  familles->LireArticle(numeros[0], &famille);
  return famille.Nom;
}

// Reads in binary mode, so the comparison is made byte for byte.
std::string ContenuGestionBaseEssai(const std::filesystem::path& AChemin) {
  std::ifstream fichier(AChemin, std::ios::binary);
  return {std::istreambuf_iterator<char>(fichier), {}};
}

// A second process that holds the file's exclusive lock until it is killed.
struct TVerrouGestionBaseEssai {
  // The child takes the lock, then sends one byte through the pipe. The constructor waits for that
  // byte, so when Pret is true the lock is already held.
  explicit TVerrouGestionBaseEssai(const String& AChemin) {
    int tube[2];
    // Without a pipe there is no child: Pid stays at -1 and Pret at false, which the tests assert
    // on.
    if (pipe(tube) != 0) return;
    Pid = fork();
    if (Pid == 0) {
      close(tube[0]);
      try {
        TFichierReseau fichier(AChemin, GOF_LectureEcritureExclusive, false, false, false);
        const char pret = 'v';
        if (write(tube[1], &pret, 1) != 1) _exit(2);
        // Sleeps until a signal comes, keeping the file object and its lock alive.
        pause();
      } catch (...) {
      }
      // Reached when the file could not be locked. _exit skips the destructors of objects copied
      // by the fork, such as the parent's temporary folder, and keeps the child out of the rest of
      // the tests.
      _exit(1);
    }
    // The parent's copy of the writing end has to be closed before reading. Otherwise a child that
    // died without writing would leave read waiting for ever instead of meeting the end of the
    // pipe.
    close(tube[1]);
    char pret = 0;
    // At the end of the pipe read answers 0, so Pret stays false when the child failed.
    Pret = read(tube[0], &pret, 1) == 1 && pret == 'v';
    close(tube[0]);
  }
  ~TVerrouGestionBaseEssai() {
    // Covers both a failed pipe and a failed fork; kill with -1 would signal every process it may
    // reach.
    if (Pid <= 0) return;
    kill(Pid, SIGKILL);
    // Waits for the child to be gone, and its lock with it, before the test carries on or its
    // folder is removed.
    waitpid(Pid, nullptr, 0);
  }
  pid_t Pid = -1;
  bool Pret = false;
};

}  // namespace

// Opening the users-base file: created when missing, read when valid, read-only when another
// process holds it and the options allow it, refused with the lock's text otherwise.
TEST(GestionBaseUtilisateurs, OuvertureFichier) {
  // Codes met in these tests: 0 no file name, 1 opened, 2 unreadable file replaced, 3 refused, 4
  // created, 5 not writable.
  test::DossierTemporaire dossier;
  TMessagesGestionBaseEssai messages;
  const String chemin = dossier.Sous("base.profils");
  {
    // The inner block frees this manager, so the next one opens a file that nobody holds.
    Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(chemin);
    EXPECT_EQ(gestion->OuvrirFichier(true, false, false), 4);
    EXPECT_NE(gestion->GetFormateurFichier(), nullptr);
  }
  {
    Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(chemin);
    EXPECT_EQ(gestion->OuvrirFichier(true, false, false), 1);
    EXPECT_EQ(gestion->GetNetBaseUTI()->GetModeOuverture(), GOF_LectureEcriture);
    // The transfer stream of a base that has its file carries the file itself.
    TBytesStream flux;
    // The stream is written straight after the opening, without the preparation a base built in
    // memory needs, and a manager without a file can read it.
    gestion->EcrireBaseEtEtats(flux);
    Ref<TGestionBaseUtilisateurs> console = GestionBaseEssai();
    EXPECT_EQ(MessageLectureGestionBaseEssai(*console, flux.Bytes()), u"lu");
  }
  // Taken only now: the openings above need the file for reading and writing.
  TVerrouGestionBaseEssai verrou(chemin);
  ASSERT_TRUE(verrou.Pret);
  {
    Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(chemin, nullptr, 3);
    // The code is the same 1 as for a normal opening; only the opening mode tells that the base is
    // read-only, and no message is shown.
    EXPECT_EQ(gestion->OuvrirFichier(false, false, false), 1);
    EXPECT_EQ(gestion->GetNetBaseUTI()->GetModeOuverture(), GOF_LectureSeule);
    EXPECT_TRUE(messages.Messages.empty());
  }
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(chemin, nullptr, 1);
  // The same lock with option 1 gives code 3 and one message, which names the file without its
  // folder.
  EXPECT_EQ(gestion->OuvrirFichier(false, false, false), 3);
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_EQ(messages.Messages[0], u"Le fichier base.profils est en cours d'utilisation.");
}

// A base opened read-only is not saved: the answer is true and the file stays as it was.
TEST(GestionBaseUtilisateurs, EnregistrerEnLectureSeule) {
  test::DossierTemporaire dossier;
  const String chemin = dossier.Sous("base.profils");
  EcrireFichierGestionBaseEssai(chemin, u"Dupont");
  const std::string avant = ContenuGestionBaseEssai(dossier / "base.profils");
  // The date is kept as well as the bytes, since a rewrite with identical content would leave the
  // bytes equal.
  const auto date = std::filesystem::last_write_time(dossier / "base.profils");
  // With the lock held elsewhere, option 3 makes the opening below read-only.
  TVerrouGestionBaseEssai verrou(chemin);
  ASSERT_TRUE(verrou.Pret);
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(chemin, nullptr, 3);
  ASSERT_EQ(gestion->OuvrirFichier(false, false, false), 1);
  // The base is changed in memory so that a save that did take place would alter the file.
  AjouterGestionBaseEssai(
      *gestion->GetBaseXiUTI(), 2,
      TypeFamilleBU{.Ident = 2, .GUID = Guid::Parse(u"{6D2C8A30-0000-4000-8000-000000000002}"), .Nom = u"Autre"});
  EXPECT_TRUE(gestion->Enregistrer());
  EXPECT_EQ(ContenuGestionBaseEssai(dossier / "base.profils"), avant);
  EXPECT_EQ(std::filesystem::last_write_time(dossier / "base.profils"), date);
}

// An unreadable file is kept as a dated copy beside it, then replaced by a new base; when that copy
// cannot be made, nothing is replaced.
TEST(GestionBaseUtilisateurs, FichierIllisible) {
  for (bool copiePossible : {true, false}) {
    SCOPED_TRACE(copiePossible);
    test::DossierTemporaire dossier;
    TMessagesGestionBaseEssai messages;
    const String chemin = dossier.Sous("base.profils");
    const std::string illisible = "ceci n'est pas une base";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the manager opens the file.
    std::ofstream(dossier / "base.profils", std::ios::binary) << illisible;
    // A folder with the copy's name stops the copy from being written. One second is 1/86400 of a
    // day, so the loop takes 120 successive names of the form yyyymmddhhnnss.
    if (!copiePossible) {
      // Every name the copy may take in the next two minutes is a folder already (a loaded machine
      // may take seconds to reach the copy).
      for (int32_t s = 0; s < 120; ++s)
        std::filesystem::create_directory(
            dossier / UTF8Encode(FormatDateTime(u"yyyymmddhhnnss", Now() + s / 86400.0) + u".xprofils"));
    }
    Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(chemin);
    const uint8_t code = gestion->OuvrirFichier(false, false, false);
    std::vector<std::filesystem::path> copies;
    // The regular-file test leaves out the folders created above, which have the same extension.
    for (const auto& e : std::filesystem::directory_iterator(dossier.Chemin()))
      if (e.path().extension() == ".xprofils" && e.is_regular_file()) copies.push_back(e.path());
    if (copiePossible) {
      EXPECT_EQ(code, 2);
      ASSERT_EQ(copies.size(), 1u);
      const std::string nom = copies[0].stem().string();
      // Year on four digits, then month, day, hour, minute and second on two: 4 + 5 x 2 = 14.
      EXPECT_EQ(nom.size(), 14u);
      EXPECT_EQ(nom.find_first_not_of("0123456789"), std::string::npos);
      EXPECT_EQ(ContenuGestionBaseEssai(copies[0]), illisible);
      EXPECT_NE(ContenuGestionBaseEssai(dossier / "base.profils"), illisible);
      // Only the reading failure is told here; when the copy fails, a second message says that the
      // file was kept.
      EXPECT_EQ(messages.Messages.size(), 1u);
    } else {
      // Code 3 here means that the unreadable file is still in place, not that a lock was refused.
      EXPECT_EQ(code, 3);
      EXPECT_TRUE(copies.empty());
      EXPECT_EQ(ContenuGestionBaseEssai(dossier / "base.profils"), illisible);
      ASSERT_EQ(messages.Messages.size(), 2u);
      EXPECT_NE(messages.Messages[1].find(u"conservé"), String::npos);
    }
    // Asserted before index 0 is used, since the count above is only expected in the first branch.
    ASSERT_FALSE(messages.Messages.empty());
    // rfind from position 0 answers 0 only when the message starts with this text; the cause in
    // brackets is left free.
    EXPECT_EQ(messages.Messages[0].rfind(u"Lecture de la base utilisateurs base.profils impossible (", 0), 0u)
        << UTF8Encode(messages.Messages[0]);
  }
}

// A missing file in a folder its user cannot write: code 5. A helper process that is not root
// tries it (root writes in any folder).
TEST(GestionBaseUtilisateurs, DossierEnLectureSeule) {
  test::DossierTemporaire dossier;
  const String chemin = dossier.Sous("base.profils");
  // Nobody may write in the folder. The others keep read and search rights, because the helper may
  // run as a user who does not own it.
  std::filesystem::permissions(dossier.Chemin(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                   std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
  // A child process is used because giving up root cannot be undone in the test's own process.
  const pid_t pid = fork();
  if (pid == 0) {
    // The group is changed first: once the user is no longer root, setgid would be refused. Code
    // 101 tells the parent that the change failed; a process that is not root skips it.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(101);
    TMessagesGestionBaseEssai messages;
    Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(chemin);
    const uint8_t code = gestion->OuvrirFichier(false, false, false);
    // The messages live only in the child's memory, so the text is checked here and the result
    // goes out through the exit code.
    const bool texte =
        messages.Messages.size() == 1 &&
        messages.Messages[0] == u"Vous ne possédez pas les droits permettant d'écrire le fichier base.profils";
    // The opening's own code comes out when the text is right, otherwise 100, which the parent's
    // comparison with 5 rejects.
    _exit(texte ? code : 100);
  }
  int statut = 0;
  waitpid(pid, &statut, 0);
  // The rights are given back before the assertions, so the folder can be removed even if one of
  // them ends the test.
  std::filesystem::permissions(dossier.Chemin(), std::filesystem::perms::owner_all);
  // A child ended by a signal has no exit code to read.
  ASSERT_TRUE(WIFEXITED(statut));
  if (WEXITSTATUS(statut) == 101) GTEST_SKIP() << "no user to run the helper process as";
  EXPECT_EQ(WEXITSTATUS(statut), 5);
  EXPECT_FALSE(std::filesystem::exists(dossier / "base.profils"));
}

// The three texts of a refused lock; read-only is read from the file's mode (through a link), so
// it holds for root too.
TEST(GestionBaseUtilisateurs, TextesVerrouillage) {
  test::DossierTemporaire dossier;
  std::ofstream(dossier / "lecture.profils") << "x";
  // The mode is reduced after the content is written; with no write bit left for anyone, the file
  // counts as read-only.
  std::filesystem::permissions(dossier / "lecture.profils", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read |
                                                                std::filesystem::perms::others_read);
  // The link leads to the read-only file, and the message is still expected to name the link.
  std::filesystem::create_symlink(dossier / "lecture.profils", dossier / "lien.profils");
  std::ofstream(dossier / "pris.profils") << "x";
  const struct {
    const char* Fichier;
    StringView Attendu;
  } cas[] = {
      {"lecture.profils", u"Le fichier lecture.profils est en lecture seule."},
      {"lien.profils", u"Le fichier lien.profils est en lecture seule."},
      {"pris.profils", u"Le fichier pris.profils est en cours d'utilisation."},
      {"absent.profils", u"Vous ne possédez pas les droits permettant d'écrire le fichier absent.profils"},
  };
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai();
  // The manager has no file; its stored base only lends the file object whose path each case
  // changes.
  IFichierNetBase& fichier = *gestion->GetNetBaseUTI()->Fichier();
  Ref<IGestionResultatVerrouillageFichier> gestionnaire(Creer<TGestionnaireResultatVerrouillageFichierUTI>());
  for (const auto& c : cas) {
    fichier.SetChemin(dossier.Sous(c.Fichier), false);
    // A lock that succeeded must pass without an exception, whatever the state of the file.
    EXPECT_NO_THROW(gestionnaire->TraiterResultatVerrouillage(fichier, true));
    try {
      // The failure is announced by hand and no lock is taken: pris.profils counts as in use
      // because it exists and has its write bits.
      gestionnaire->TraiterResultatVerrouillage(fichier, false);
      // Reached only if nothing was thrown.
      ADD_FAILURE() << c.Fichier;
    } catch (const EExceptionVerrouillageFichier& e) {
      EXPECT_EQ(e.Resultat()->GetMessage(), c.Attendu);
    }
  }
}

// Replacing the manager's file by another: its base is copied over the manager's file and read
// back; an unreadable one raises its reading message.
TEST(GestionBaseUtilisateurs, RemplacerFichier) {
  test::DossierTemporaire dossier;
  TMessagesGestionBaseEssai messages;
  const String chemin = dossier.Sous("base.profils");
  EcrireFichierGestionBaseEssai(chemin, u"Ancien");
  EcrireFichierGestionBaseEssai(dossier.Sous("autre.profils"), u"Nouveau");
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai(chemin);
  ASSERT_EQ(gestion->OuvrirFichier(false, false, false), 1);
  EXPECT_TRUE(gestion->RemplacerFichier(dossier.Sous("autre.profils")));
  // The replacement is visible in the manager's own base, which has been read again from the file.
  EXPECT_EQ(NomFamilleGestionBaseEssai(*gestion), u"Nouveau");
  // Option 3 accepts a read-only opening, as the first manager still has the file.
  Ref<TGestionBaseUtilisateurs> relue = GestionBaseEssai(chemin, nullptr, 3);
  ASSERT_EQ(relue->OuvrirFichier(false, false, false), 1);
  EXPECT_EQ(NomFamilleGestionBaseEssai(*relue), u"Nouveau");
  // Lets go of the file before the next replacement is tried.
  relue = nullptr;

  std::ofstream(dossier / "illisible.profils") << "rien";
  try {
    gestion->RemplacerFichier(dossier.Sous("illisible.profils"));
    ADD_FAILURE();
  } catch (const Exception& e) {
    // The message names the file that could not be read, not the manager's own.
    EXPECT_EQ(e.Message().rfind(u"Lecture de la base utilisateurs illisible.profils impossible (", 0), 0u)
        << UTF8Encode(e.Message());
  }
  // The failed replacement leaves the base in memory as it was.
  EXPECT_EQ(NomFamilleGestionBaseEssai(*gestion), u"Nouveau");
}

namespace {

// The base's import service: records what it was given, answers the result it is told to.
class TServiceImportEssai : public TObjetInterfacable, public IServiceImportBaseUtilisateurs {
  ORV_CLASSE(TServiceImportEssai, TObjetInterfacable, IServiceImportBaseUtilisateurs)
public:
  TServiceImportEssai() : TObjetInterfacable(true) {}
  Ref<IResultat> FusionnerDonnees(const TBytes& ADonnees, TypeGenresClientMetier AGenres,
                                  TypeOptionsFusionBaseUtilisateurs AOptions) override {
    // The arguments are kept for the test to compare; the last call replaces those of the one
    // before.
    Donnees = ADonnees;
    Genres = AGenres;
    Options = AOptions;
    return Reponse;
  }
  TBytes Donnees;
  TypeGenresClientMetier Genres;
  TypeOptionsFusionBaseUtilisateurs Options;
  // Nil until a test sets it, and a nil result counts as a success for ImporterFichier.
  Ref<IResultat> Reponse;
};

}  // namespace

// The file's bytes reach the base's import service with both business-client kinds and the merge
// options; the answer is false only for an error result.
TEST(GestionBaseUtilisateurs, ImporterFichier) {
  test::DossierTemporaire dossier;
  std::ofstream(dossier / "import.profils", std::ios::binary) << "octets";
  // Importing needs the base but not a file of the manager's own.
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai({});
  test::TServiceBaseEssai<IServiceImportBaseUtilisateurs, TServiceImportEssai> service(*gestion->GetBaseXiUTI(),
                                                                                       Creer<TServiceImportEssai>());
  const TypeOptionsFusionBaseUtilisateurs options{OR_Creer, OR_MettreAJour, OR_UtilisateurOrphelin};

  // The content is not a valid base, which shows that the manager passes the bytes on without
  // reading them.
  EXPECT_TRUE(gestion->ImporterFichier(dossier.Sous("import.profils"), false));
  EXPECT_EQ(service.Service->Donnees, (TBytes{'o', 'c', 't', 'e', 't', 's'}));
  EXPECT_EQ(service.Service->Genres, (TypeGenresClientMetier{GCM_Tabrix, GCM_VIESCOLAIRE}));
  EXPECT_EQ(service.Service->Options, options);

  // An error result turns the answer into false without an exception.
  service.Service->Reponse = Ref<IResultat>(Ref<IErreur>(Creer<TErreur>(true, u"refusé")));
  EXPECT_FALSE(gestion->ImporterFichier(dossier.Sous("import.profils"), true));
  // Passing true adds the security-policies option to the same three merge options.
  EXPECT_EQ(service.Service->Options, options + TypeOptionsFusionBaseUtilisateurs{OR_PolitiquesSecurite});

  // A missing file is not answered with false: the opening error reaches the caller.
  EXPECT_THROW(gestion->ImporterFichier(dossier.Sous("absent.profils"), false), EFOpenError);
}

// A data server's service is named after its system name when the users base knows its GUID, even
// when a label was given; otherwise the label, else the GUID.
TEST(GestionBaseUtilisateurs, LibelleServiceServeurDonnees) {
  Ref<TGestionBaseUtilisateurs> gestion = GestionBaseEssai();
  TypeServeurDonnees serveur;
  serveur.Ident = 1;
  serveur.GUID = u"{11111111-2222-4333-8444-555555555555}";
  serveur.NomSysteme = u"Planning du lycée";
  AjouterGestionBaseEssai(*gestion->GetBaseXiUTI(), 9, serveur);
  // The first two cases show that the system name wins with or without a label; the next two use
  // an unknown GUID, giving the label and then the GUID; the last has no manager, so the GUID
  // stands although the base knows it.
  const struct {
    bool AvecGestion;
    StringView Guid;
    StringView Libelle;
    StringView Attendu;
  } cas[] = {
      {true, serveur.GUID, u"Mon libellé", u"Planning du lycée"},
      {true, serveur.GUID, u"", u"Planning du lycée"},
      {true, u"{99999999-2222-4333-8444-555555555555}", u"Mon libellé", u"Mon libellé"},
      {true, u"{99999999-2222-4333-8444-555555555555}", u"", u"{99999999-2222-4333-8444-555555555555}"},
      {false, serveur.GUID, u"", serveur.GUID},
  };
  for (const auto& c : cas) {
    // Only the GUID, the manager and the label count for the displayed name, so the other
    // arguments are nil, empty or constants.
    Ref<TParametresServicesNTServeurDonnees> parametres = Creer<TParametresServicesNTServeurDonnees>(
        nullptr, nullptr, String(c.Guid), RS_PrefixeIdentifiantServeurDonnees, String(RS_PrefixeTitreServeurDonnees),
        u"", u"", std::vector<String>{}, TypeLoginOffusque::Create(u""), TypeMotDePasseOffusque::Create(u""),
        c.AvecGestion ? Ref<IGestionBaseUtilisateurs>(gestion.get()) : nullptr, String(c.Libelle));
    EXPECT_EQ(parametres->NomServeurAffiche(), c.Attendu) << UTF8Encode(c.Libelle);
  }
}

}  // namespace orv
