// The HTTP configuration screens over a real sessions object kept in a temporary folder: the choice
// lists of proxies, direct-access servers and configuration addresses (their rows, locked entries,
// entries typed in place and validation), the test results and proposals, the configuration window
// driven by clicks, the credentials prompt handed to the GUI thread, and the internet access check.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <optional>
#include <thread>

#include "foundation/object/AttenteBloquante.h"
#include "foundation/object/ServicesApplication.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "platform/loop/BouclePrincipale.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Thread.h"
#include "platform/win/CleRegistre.h"
#include "screens/parametres/Chaines_ConfigClientsHttp.h"
#include "screens/parametres/ContenusConfigClientsHttp.h"
#include "screens/parametres/FicheConfigClientsHttp.h"
#include "screens/parametres/ResultatsConfigClientsHttp.h"
#include "screens/parametres/SessionsClientsHttpAppGraphique.h"
#include "screens/tests/EcransEssai.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/windows/OutilsSysteme.h"
#include "tests/support/DossierTemporaire.h"
#include "tests/support/ProgrammeExterne.h"
#include "ui/controls/KBRadioCheck.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/DialogueTestAccesInternet.h"
#include "ui/inputs/KBComCtrls.h"

namespace orv {
namespace {

// Supplies the sessions with a factory for their parameter storage. Nothing is opened here: each
// call of the returned function creates a new persistence object for the file it is given, so
// tests using different folders do not share settings through it.
TOuvertureParametresConfigClientsHttp Ouverture() {
  return [](const String& AFichier) {
    return Ref<IPersistanceParametresApplicatifPartages>(
        TPersistanceParametresApplicatif::Create(AFichier, nullptr, u"1"));
  };
}

// Sessions whose tests and searches answer from the test, counting the searches.
class SessionsEssai : public TSessionsClientsHttpAppGraphique {
public:
  // Leaving out ADemande gives an empty function as the credentials prompt, which suits tests that
  // never reach it. The folder decides where the settings live, so two objects given separate
  // folders start independently.
  SessionsEssai(StringView ADossier, TypeDemandeLoginProxy ADemande = {})
      : TSessionsClientsHttpAppGraphique(true, ADossier, u"Essai/1.0", Ouverture(), std::move(ADemande)) {}

  // Consumed by position: the first call of TesterConfig takes element 0, the second element 1. A
  // test that replaces this table also has to put Tests back to 0, or the next call starts reading
  // past the rows it meant to use.
  std::vector<TypeTabResultatsTestsConfigClientsHttp> Resultats;  // one per test, in order
  TypeTabPropositionsModifConfigClientsHttp Propositions;
  int Tests = 0;
  int Recherches = 0;

  // The index is the value of Tests before the increment, so Tests is also the number of calls
  // made. Calls beyond the script still count and return an empty table: with one scripted result,
  // the second call gives no results at all.
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(const Ref<IAttente>&) override {
    const size_t i = static_cast<size_t>(Tests++);
    return i < Resultats.size() ? Resultats[i] : TypeTabResultatsTestsConfigClientsHttp{};
  }
  // Returns the same proposals at each call and leaves them empty by default, which is how the
  // tests obtain a search that finds nothing.
  TypeTabPropositionsModifConfigClientsHttp RechercherAutresConfigs(const Ref<IAttente>&) override {
    ++Recherches;
    return Propositions;
  }
  using TSessionsClientsHttpAppGraphique::DemanderInfoAuthProxy;
};

// The members depend on their declaration order, which is the order C++ initialises them in: the
// folder exists first, the registry value is written next, and only then are the sessions created
// over both. Moving FSessions above either one would build it on something not yet ready.
class ConfigClientsHttp : public test::EcransEssai {
protected:
  test::DossierTemporaire FDossier;
  // The machine's built-in test address, in the test's registry hive.
  bool FReglages = [] {
    // Runs as a member initialiser, so the address is already in the registry when FSessions is
    // constructed. The result is false if either the creation of the key or the writing of the
    // value fails, and the value is not attempted without the key.
    TCleRegistre cle;
    return cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE) == 0 &&
           cle.EcrireValeur(kReglageUrlTestIntegree, TValeurRegistre::Chaine(u"https://fixe.test/")) == 0;
  }();
  // The concrete type is kept so that tests can script results and read counters; FConfig below is
  // the same object seen through its interface. A change made through one is therefore visible
  // through the other.
  Ref<SessionsEssai> FSessions = Creer<SessionsEssai>(FDossier.Sous("config"));
  Ref<IConfigClientsHttp> FConfig{FSessions};
  // A list to hand the contents, in a window that is never shown.
  TKBSelec& FFenetre = TKBSelec::Create(u"Essai", nullptr);

  // The window is freed in the destructor's body, that is before the members are destroyed, so the
  // configuration and the folder still exist while it goes away.
  ~ConfigClientsHttp() override { Liberer(&FFenetre); }
  TListeSelec& Liste() { return FFenetre.Liste(); }
  // The messages shown since the last call.
  std::vector<String> NouveauxMessages() {
    // TextesMessages gives the whole history, so the messages already returned are cut from the
    // front. With two read and three in the history, only the third is returned and FMessagesLus
    // becomes 3. Calling it and ignoring the result is how a test discards earlier messages.
    std::vector<String> textes = TextesMessages();
    textes.erase(textes.begin(), textes.begin() + static_cast<std::ptrdiff_t>(FMessagesLus));
    FMessagesLus += textes.size();
    return textes;
  }
  size_t FMessagesLus = 0;

  // The rows of AContenu as the list would fill them, with the selected rows.
  std::pair<std::vector<String>, TypeLignesSelec> Remplir(TContenuSelec& AContenu) {
    // The contents report their number of rows through nombre, and the texts are then read back
    // from column 0 for rows 0 to nombre - 1. The unchecked rows are received but not returned.
    // Filling again is also how tests see the selection after an edit.
    TypeLignesSelec selection, decochees;
    int32_t nombre = 0;
    AContenu.Remplir(Liste(), selection, decochees, nombre, false);
    std::vector<String> textes;
    for (int32_t l = 0; l < nombre; ++l) textes.push_back(AContenu.GetTexteCellule(Liste(), 0, l));
    return {textes, selection};
  }
};

// Row 0 stands for no proxy and the known proxies follow in the order they were added, so p1:3128
// is row 1 and p2:8080 is row 2. The row numbers in the cases rely on this.
TEST_F(ConfigClientsHttp, TheKnownProxiesOpenOnTheCurrentOneAndOkSetsTheChosenRow) {
  FConfig->AjouterProxyConnu(u"p1:3128");
  FConfig->AjouterProxyConnu(u"p2:8080");
  struct Cas {
    const char* Nom;
    const char16_t* Courant;
    bool Https;
    int32_t Selectionnee;  // -1: none
    int32_t Choisie;
    const char16_t* Attendu;
  } cas[] = {
      {"no proxy: the empty row, OK empties", u"", false, 0, 0, u""},
      {"a known HTTP proxy, case ignored", u"P2:8080", false, 2, 1, u"p1:3128"},
      {"the HTTPS proxy", u"p1:3128", true, 1, 2, u"p2:8080"},
      {"the HTTPS proxy emptied", u"p2:8080", true, 2, 0, u""},
  };
  // All the cases work on the same configuration. Each one sets its own current proxy before
  // filling, so what the previous case validated does not decide the row expected here.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    if (c.Https)
      FConfig->SetProxyHttpsKerbel(c.Courant);
    else
      FConfig->SetProxyHttpKerbel(c.Courant);
    TContenuSelecProxy contenu(FConfig, nullptr, c.Https);
    const auto [textes, selection] = Remplir(contenu);
    EXPECT_EQ(textes, (std::vector<String>{u"(pas de serveur proxy)", u"p1:3128", u"p2:8080"}));
    // For the current value P2:8080 the selection has to be row 2 although the known entry is
    // written in lower case.
    EXPECT_EQ(selection, c.Selectionnee < 0 ? TypeLignesSelec{} : TypeLignesSelec{c.Selectionnee});
    // Validation writes to the HTTP or the HTTPS setting according to the flag given to the
    // constructor, hence the matching getter below. Choosing row 0 must store an empty string, not
    // the label shown in that row.
    contenu.Valider(Liste(), {c.Choisie}, {});
    EXPECT_EQ(c.Https ? FConfig->GetProxyHttpsKerbel() : FConfig->GetProxyHttpKerbel(), c.Attendu);
  }
}

TEST_F(ConfigClientsHttp, EntriesTypedInPlaceAreTrimmedCheckedAndLockedRowsRefused) {
  FConfig->AjouterProxyConnu(u"p1:3128");
  FConfig->AjouterUrlConfigProxiesConnue(u"http://wpad/proxy.pac");
  std::vector<String> saisies;
  // Stands in for typing in the cell: each call takes the next text from the queue, and an empty
  // queue answers false, as an entry given up. What remains in the queue tells whether the
  // contents asked for anything.
  const auto saisie = [&](TListeSelec&, String& ATexte) {
    if (saisies.empty()) return false;
    ATexte = saisies.front();
    saisies.erase(saisies.begin());
    return true;
  };
  {
    TContenuSelecProxy contenu(FConfig, nullptr, false);
    contenu.SetSaisie(saisie);
    Remplir(contenu);
    int32_t ligne = 0;
    // This text must stay unused: row 0 is locked, so the edit has to be refused before the entry
    // function is called. The size check below would find 0 if the question had been asked first.
    saisies = {u"x:1"};
    EXPECT_TRUE(contenu.EstLectureSeule(Liste(), 0, 0));
    EXPECT_FALSE(contenu.EditerCellule(Liste(), cEditSelecCellule, 0, ligne)) << "the empty row is locked";
    EXPECT_EQ(saisies.size(), 1u) << "nothing was asked";
    saisies = {u"   "};
    // No existing row is concerned when adding, so the row number starts at -1.
    ligne = -1;
    EXPECT_FALSE(contenu.EditerCellule(Liste(), cEditSelecNouveau, 0, ligne)) << "blanks add nothing";
    // The surrounding spaces must be gone from the stored proxy, as the comparison with p3:9000 is
    // exact. The original p1:3128 stays in front of it.
    saisies = {u"  p3:9000 "};
    EXPECT_TRUE(contenu.EditerCellule(Liste(), cEditSelecNouveau, 0, ligne));
    EXPECT_EQ(FConfig->GetTabProxiesConnus(), (std::vector<String>{u"p1:3128", u"p3:9000"}));
    // After the addition the rows are the empty one, p1:3128 and p3:9000, numbered 0, 1 and 2. The
    // current proxy was never set to the new one, so the selection comes from the edit itself.
    EXPECT_EQ(Remplir(contenu).second, TypeLignesSelec{2}) << "the new proxy is the selected row";
    String libelle;
    EXPECT_FALSE(contenu.PeutSupprimer(Liste(), {1, 2}, libelle)) << "two rows at once";
    EXPECT_FALSE(contenu.PeutSupprimer(Liste(), {0}, libelle));
    // Only a single unlocked row can be deleted, and the label returned is the text of that row.
    // ASSERT is used because the deletion that follows makes no sense without this agreement.
    ASSERT_TRUE(contenu.PeutSupprimer(Liste(), {1}, libelle));
    EXPECT_EQ(libelle, u"p1:3128");
    contenu.Supprimer(Liste(), {1});
    EXPECT_EQ(FConfig->GetTabProxiesConnus(), (std::vector<String>{u"p3:9000"}));
  }
  {
    TContenuSelecUrlConfig contenu(FConfig, nullptr);
    contenu.SetSaisie(saisie);
    Remplir(contenu);
    // Unlike the proxy list, this one has no empty row at the top: row 0 is the known address
    // itself and can be edited.
    int32_t ligne = 0;
    // Empties the backlog so that the next call returns the refusal message alone.
    NouveauxMessages();
    saisies = {u"pas une adresse"};
    EXPECT_FALSE(contenu.EditerCellule(Liste(), cEditSelecCellule, 0, ligne));
    EXPECT_EQ(NouveauxMessages(), (std::vector<String>{u"\"pas une adresse\" n'est pas une adresse bien formée."}));
    EXPECT_EQ(FConfig->GetTabUrlConfigProxiesConnues(), (std::vector<String>{u"http://wpad/proxy.pac"}))
        << "the old address kept";
    saisies = {u"http://pac.local/p.pac"};
    // Editing an existing cell replaces the address instead of adding one, so the known list still
    // holds a single entry afterwards.
    EXPECT_TRUE(contenu.EditerCellule(Liste(), cEditSelecCellule, 0, ligne));
    EXPECT_EQ(FConfig->GetTabUrlConfigProxiesConnues(), (std::vector<String>{u"http://pac.local/p.pac"}));
    EXPECT_EQ(Remplir(contenu).second, TypeLignesSelec{0}) << "the renamed address is the selected row";
    // Renaming changes the list of known addresses; the address in use is checked only after
    // validating the row.
    contenu.Valider(Liste(), {0}, {});
    EXPECT_EQ(FConfig->GetUrlConfigProxies(), u"http://pac.local/p.pac");
  }
}

// Here the list allows several checked rows, and the setting must become those rows' texts. The
// server set beforehand is not among the validated rows, so it has to disappear from the result.
TEST_F(ConfigClientsHttp, CheckingTwoDirectAccessServersSetsExactlyThose) {
  for (const char16_t* e : {u"intranet", u"*.lycee.fr", u"192.168.*"}) FConfig->AjouterExceptionProxiesConnue(e);
  // Written in capitals while the known entry is in lower case: a single checked row shows that
  // the two are matched as one server.
  FConfig->SetTabExceptionsProxiesKerbel({u"INTRANET"});
  TContenuSelecException contenu(FConfig);
  const auto rempli = Remplir(contenu);
  const std::vector<String>& textes = rempli.first;
  const TypeLignesSelec& cochees = rempli.second;
  ASSERT_EQ(cochees.size(), 1u);
  EXPECT_TRUE(EgalSansCasse(textes[static_cast<size_t>(cochees.front())], u"intranet"));
  // Finds a row by its text, because the test does not assume the order of the list. A text that
  // is absent gives the number of rows, an index just past the end, which the ASSERT_LT below
  // detects for reseau.
  const auto ligne = [&](StringView ATexte) {
    return static_cast<int32_t>(std::find(textes.begin(), textes.end(), ATexte) - textes.begin());
  };
  const int32_t lycee = ligne(u"*.lycee.fr"), reseau = ligne(u"192.168.*");
  ASSERT_LT(reseau, static_cast<int32_t>(textes.size()));
  // The rows are handed over in descending order on purpose and the result is expected in
  // ascending order. If the two servers were rows 1 and 2, the call would receive 2 then 1 and the
  // setting would hold the text of row 1 first.
  contenu.Valider(Liste(), {std::max(lycee, reseau), std::min(lycee, reseau)}, {});
  EXPECT_EQ(FConfig->GetTabExceptionsProxiesKerbel(),
            (std::vector<String>{textes[static_cast<size_t>(std::min(lycee, reseau))],
                                 textes[static_cast<size_t>(std::max(lycee, reseau))]}));
}

TEST(ConfigClientsHttpPropositions, TheHtmlOfEachKindWithEveryValueEscaped) {
  // Only the HTTPS proxy is filled in, so the expected HTML also covers the texts shown for an
  // empty HTTP proxy and an empty list of servers. The next proposal copies this one and adds the
  // values that need escaping.
  TypePropositionModifConfigClientsHttp kerbel;
  kerbel.GenreConfigProxy = gcpConfigKerbel;
  kerbel.ProxyHttpsKerbel = u"p:8080";
  TypePropositionModifConfigClientsHttp piege = kerbel;
  piege.ProxyHttpKerbel = u"<b>x</b>";
  piege.TabExceptionsProxiesKerbel = {u"a&b", u"c"};
  TypePropositionModifConfigClientsHttp url;
  url.GenreConfigProxy = gcpUrlConfig;
  // Holds both an ampersand and quotation marks: the expected text has &amp; for the first and
  // &quot; for the others, while the rest of the address is unchanged.
  url.UrlConfigProxies = u"http://h/p.pac?a=1&b=\"2\"";
  TypePropositionModifConfigClientsHttp wpad;
  wpad.GenreConfigProxy = gcpWpad;
  const String debutKerbel =
      u"<b>Utiliser des paramètres personnalisés</b><br/><table><tr><td>Pour les connexions HTTP :</td><td>";
  const struct {
    // A reference is enough even for the first case, whose proposal is a temporary: bound by brace
    // initialisation, it lives as long as the array.
    const TypePropositionModifConfigClientsHttp& Proposition;
    String Html;
  } cas[] = {
      {TypePropositionModifConfigClientsHttp{}, u"<b>Utiliser les paramètres de proxy par défaut du système</b>"},
      {kerbel, debutKerbel + u"(pas de serveur proxy)</td></tr><tr><td>Pour les connexions HTTPS :</td><td>p:8080"
                             u"</td></tr><tr><td>Serveurs en accès direct :</td><td>(aucun serveur)</td></tr></table>"},
      {piege, debutKerbel + u"&lt;b&gt;x&lt;/b&gt;</td></tr><tr><td>Pour les connexions HTTPS :</td><td>p:8080"
                            u"</td></tr><tr><td>Serveurs en accès direct :</td><td>a&amp;b, c</td></tr></table>"},
      {url,
       u"<b>Utiliser une adresse de configuration automatique (peut être lent)</b><br/>"
       u"http://h/p.pac?a=1&amp;b=&quot;2&quot;"},
      {wpad, u"<b>Détecter automatiquement les paramètres (Protocole WPAD, peut être très lent)</b>"},
  };
  for (const auto& c : cas) EXPECT_EQ(HtmlProposition(c.Proposition), c.Html);
}

TEST_F(ConfigClientsHttp, ResultsShowEachAddressWithItsResultAndLockTheFixedOnes) {
  FConfig->AjouterUrlTest(u"https://perso.test/");
  FConfig->AjouterUrlTest(u"https://ajoutee.test/");
  const std::vector<String> adresses = FConfig->GetTabUrlTestPlusBuiltIn();
  ASSERT_GE(adresses.size(), 3u);
  // The built-in address written by the fixture comes first in the combined list. The two
  // assertions that follow make sure of it, as the lock checks are meaningless on any other
  // address.
  const String fixe = adresses.front();
  ASSERT_EQ(fixe, u"https://fixe.test/");
  ASSERT_FALSE(FConfig->UrlTestModifiable(fixe));
  // Results are given for two of the three addresses, and the second one in capitals. The list
  // must still show each configured address in its own spelling, join the result regardless of
  // case, and leave the cells empty for the address without a result.
  TContenuSelecResultat contenu(FConfig, {{fixe, etcSucces, u"Code HTTP 200 (OK)", u"p:3128", u""},
                                          {u"HTTPS://PERSO.TEST/", etcAuthProxyNecessaire, u"", u"", u"trace é"}});
  const auto rempli = Remplir(contenu);
  const std::vector<String>& textes = rempli.first;
  EXPECT_TRUE(rempli.second.empty());
  const auto ligneDe = [&](StringView AUrl) {
    return static_cast<int32_t>(std::find(textes.begin(), textes.end(), AUrl) - textes.begin());
  };
  const int32_t lFixe = ligneDe(fixe), lPerso = ligneDe(u"https://perso.test/"),
                lAjoutee = ligneDe(u"https://ajoutee.test/");
  // Reads the four columns of a row: address, state, detail and proxy used.
  const auto cellules = [&](int32_t ALigne) {
    std::vector<String> c;
    for (int32_t col = 0; col < 4; ++col) c.push_back(contenu.GetTexteCellule(Liste(), col, ALigne));
    return c;
  };
  EXPECT_EQ(cellules(lFixe), (std::vector<String>{fixe, u"Succès", u"Code HTTP 200 (OK)", u"p:3128"}));
  EXPECT_EQ(cellules(lPerso), (std::vector<String>{u"https://perso.test/", u"Authentification nécessaire", u"", u""}));
  EXPECT_EQ(cellules(lAjoutee), (std::vector<String>{u"https://ajoutee.test/", u"", u"", u""}));
  EXPECT_EQ(NomImageEtatTest(etcAuthProxyNecessaire), u"VerrouJaune");

  TShiftState touches;
  // The keyboard state is read through a reference to touches, so changing that variable between
  // two calls is enough to simulate other keys.
  Liste().FModificateurs = [&] { return touches; };
  String libelle;
  EXPECT_TRUE(contenu.EstLectureSeule(Liste(), 0, lFixe));
  EXPECT_FALSE(contenu.PeutSupprimer(Liste(), {lFixe}, libelle));
  EXPECT_FALSE(contenu.EstLectureSeule(Liste(), 0, lPerso));
  // The fixed address unlocks for exactly Shift and Ctrl. With Alt added the row must stay locked,
  // so a test for the mere presence of the two keys would fail here.
  touches = {ssShift, ssCtrl, ssAlt};
  EXPECT_TRUE(contenu.EstLectureSeule(Liste(), 0, lFixe)) << "Shift and Ctrl only";
  touches = {ssShift, ssCtrl};
  EXPECT_FALSE(contenu.EstLectureSeule(Liste(), 0, lFixe));

  // Shift and Ctrl on a row with a trace: the trace goes to the file, UTF-8 with its mark.
  const String chemin = FDossier.Sous("TracesAutoProxy.log");
  String ouvert;
  // Both the path of the trace file and the way it is opened are replaced, which keeps the file in
  // the temporary folder and starts no external program.
  contenu.FCheminTraces = [&] { return chemin; };
  contenu.FOuvrirFichier = [&](const String& AChemin) { ouvert = AChemin; };
  int32_t ligne = lPerso;
  // The keys are still Shift and Ctrl from above. The answer is false because no cell was edited,
  // even though the trace has been written and opened.
  EXPECT_FALSE(contenu.EditerCellule(Liste(), cEditSelecLigne, 0, ligne));
  EXPECT_EQ(ouvert, chemin);
  // Read in binary so that the bytes are compared as stored. The expected content is the
  // three-byte UTF-8 mark, then the text with é as C3 A9.
  std::ifstream f(FDossier / "TracesAutoProxy.log", std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(octets, "\xEF\xBB\xBFtrace \xC3\xA9");
  // The trace file must be readable and writable by its owner alone, whatever rights the folder
  // itself has.
  EXPECT_EQ(std::filesystem::status(FDossier / "TracesAutoProxy.log").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

// --- The configuration window

class FicheConfigClientsHttpEssai : public ConfigClientsHttp {
protected:
  // Creates the window without showing it. The caller has to release it with Liberer before the
  // test ends. An empty AAdministrateur passes no choice about the rights, while true or false
  // imposes one.
  TFicheConfigClientsHttp& Fiche(bool AChercher = false, std::optional<bool> AAdministrateur = std::nullopt) {
    return Creer<TFicheConfigClientsHttp>(ComposantApplication(), Ref<ISessionsClientsHttp>(FSessions), nullptr,
                                          AChercher, AAdministrateur);
  }
};

TEST_F(FicheConfigClientsHttpEssai, TheCopyToTheSystemShowsTheShieldOnlyToAConsoleThatIsNoAdministrator) {
  for (const bool administrateur : {false, true}) {
    SCOPED_TRACE(administrateur);
    TFicheConfigClientsHttp& fiche = Fiche(false, administrateur);
    EXPECT_EQ(fiche.btnCopierConfigKerbelVersConfigSysteme->ElevationRequired(), !administrateur);
    Liberer(&fiche);
  }
}

// The same window is kept for the four modes, so each pass also checks that what the previous mode
// enabled is disabled again.
TEST_F(FicheConfigClientsHttpEssai, WhatEachModeEnablesAndTheValuesShown) {
  FConfig->SetProxyHttpsKerbel(u"p:8080");
  FConfig->SetTabExceptionsProxiesKerbel({u"a", u"b"});
  TFicheConfigClientsHttp& fiche = Fiche();
  const struct {
    TypeGenreConfigProxyClientsHttp Genre;
    bool BoutonsPerso, BoutonUrl;
  } cas[] = {{gcpConfigSysteme, false, false},
             {gcpConfigKerbel, true, false},
             {gcpUrlConfig, false, true},
             {gcpWpad, false, false}};
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.Genre));
    FConfig->SetGenreConfigProxy(c.Genre);
    // Refreshes the window directly after the mode changes, so the checks do not depend on events
    // being processed first.
    fiche.AfficherConfig();
    EXPECT_EQ(fiche.rbConfigSysteme->Checked(), c.Genre == gcpConfigSysteme);
    EXPECT_EQ(fiche.rbConfigKerbel->Checked(), c.Genre == gcpConfigKerbel);
    EXPECT_EQ(fiche.rbUrlConfigProxies->Checked(), c.Genre == gcpUrlConfig);
    EXPECT_EQ(fiche.rbWpad->Checked(), c.Genre == gcpWpad);
    for (TKBButton* b : {fiche.btnProxyHttpKerbel, fiche.btnProxyHttpsKerbel, fiche.btnTabExceptionsProxiesKerbel})
      EXPECT_EQ(b->Enabled(), c.BoutonsPerso);
    EXPECT_EQ(fiche.btnUrlConfigProxies->Enabled(), c.BoutonUrl);
    EXPECT_EQ(fiche.edProxyHttpKerbel->Color(), c.BoutonsPerso ? clWindow : TFicheConfigClientsHttp::kCouleurInactive);
    EXPECT_EQ(fiche.edUrlConfigProxies->Color(), c.BoutonUrl ? clWindow : TFicheConfigClientsHttp::kCouleurInactive);
    EXPECT_TRUE(fiche.btnCopierConfigKerbelVersConfigSysteme->Enabled());
  }
  // An empty proxy leaves the field's text empty and shows the label as a hint only, so the label
  // cannot be mistaken for a value.
  EXPECT_EQ(fiche.edProxyHttpKerbel->Text(), u"");
  EXPECT_EQ(fiche.edProxyHttpKerbel->TexteAide(), u"(pas de serveur proxy)");
  EXPECT_EQ(fiche.edProxyHttpsKerbel->Text(), u"p:8080");
  EXPECT_EQ(fiche.edTabExceptionsProxiesKerbel->Text(), u"a, b");
  EXPECT_EQ(fiche.edProxyHttpSysteme->Color(), TFicheConfigClientsHttp::kCouleurInactive);
  Liberer(&fiche);
}

TEST_F(FicheConfigClientsHttpEssai, InWpadModeAsDrawnAndAClickOnARadioButtonChangesTheMode) {
  FConfig->SetGenreConfigProxy(gcpWpad);
  FConfig->SetProxyHttpKerbel(u"proxy.lycee.fr:3128");
  TFicheConfigClientsHttp& fiche = Fiche();
  // The window is placed at a fixed position and its events are processed before the capture, so
  // that the image compared with the reference is that of a window already drawn.
  fiche.SetLeft(0);
  fiche.SetTop(0);
  fiche.Show();
  TraiterEvenements();
  EXPECT_TRUE(fiche.lstProxiesAvecInfoAuth->Contenu()->GetNombreLignes(*fiche.lstProxiesAvecInfoAuth) == 0);
  EXPECT_TRUE(ComparerAvecReference(*CaptureControle(fiche), "config-proxy"));

  // The click goes through the control like a user's. The mode must change in the configuration
  // and come back to the window, which enables the proxy button.
  SimulerClic(*fiche.rbConfigKerbel, TPoint{6, 8});
  TraiterEvenements();
  EXPECT_EQ(FConfig->GetGenreConfigProxy(), gcpConfigKerbel);
  EXPECT_TRUE(fiche.btnProxyHttpKerbel->Enabled()) << "the window follows the configuration's change";
  EXPECT_EQ(fiche.edProxyHttpKerbel->Color(), clWindow);
  Liberer(&fiche);
}

TEST_F(FicheConfigClientsHttpEssai, AChangeMadeOnAnotherThreadIsRedrawnOnTheGuiThread) {
  TFicheConfigClientsHttp& fiche = Fiche();
  ASSERT_FALSE(fiche.rbWpad->Checked());
  std::thread autre([&] { FConfig->SetGenreConfigProxy(gcpWpad); });
  // The change is finished before any event is processed, so a redraw seen afterwards can only
  // come from the main thread's loop below.
  autre.join();
  // Allows up to 50 rounds and stops as soon as the button is checked; the expectation after the
  // loop reports a redraw that never came.
  for (int i = 0; i < 50 && !fiche.rbWpad->Checked(); ++i) TraiterEvenements();
  EXPECT_TRUE(fiche.rbWpad->Checked());
  Liberer(&fiche);
  // Gone: the configuration no longer calls it.
  FConfig->SetGenreConfigProxy(gcpConfigSysteme);
  // Processes whatever the last change may have queued. A call still aimed at the freed window
  // would show up here.
  TraiterEvenements();
}

TEST_F(FicheConfigClientsHttpEssai, TheSearchAtOpeningRunsOnceUnlessTheWindowClosedFirst) {
  const struct {
    const char* Nom;
    // Takes the pointer by reference so that a case can free the window and set the pointer to
    // null, which keeps the end of the loop from freeing it a second time.
    std::function<void(TFicheConfigClientsHttp*&)> AvantTraitement;
    int Recherches;
  } cas[] = {
      {"left open", [](TFicheConfigClientsHttp*&) {}, 1},
      {"closed", [](TFicheConfigClientsHttp*& AFiche) { AFiche->SetModalResult(mrCancel); }, 0},
      {"freed",
       [](TFicheConfigClientsHttp*& AFiche) {
         Liberer(AFiche);
         AFiche = nullptr;
       },
       0},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    FSessions->Recherches = 0;
    NouveauxMessages();
    TFicheConfigClientsHttp* fiche = &Fiche(true);
    fiche->Show();
    c.AvantTraitement(fiche);
    // Several rounds rather than one, so that a search started late or started twice would be
    // counted before the comparison.
    for (int i = 0; i < 5; ++i) TraiterEvenements();
    EXPECT_EQ(FSessions->Recherches, c.Recherches);
    EXPECT_TRUE(NouveauxMessages().empty()) << "nothing found at opening is not said";
    if (fiche != nullptr) Liberer(fiche);
  }
}

TEST_F(FicheConfigClientsHttpEssai, TheTestButtonShowsTheResultsThenSearchesWhenAsked) {
  const TypeTabResultatsTestsConfigClientsHttp echec{{u"https://a.test/", etcErreurComm, u"", u"", u""}};
  const TypeTabResultatsTestsConfigClientsHttp succes{{u"https://a.test/", etcSucces, u"", u"", u""}};
  TFicheConfigClientsHttp& fiche = Fiche();
  // Fixes the modifier keys as none, so that the real keyboard state cannot turn the click into a
  // direct search.
  fiche.FModificateurs = [] { return TShiftState{}; };
  // Every address answers: no search button, nothing follows.
  FSessions->Resultats = {succes};
  // Starts at true, the opposite of what is expected: if the results window never opened, the
  // check below would fail.
  bool boutonVisible = true;
  // The handler must be installed before the click, since the click does not return until the
  // modal window is closed.
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& selec = dynamic_cast<TKBSelec&>(AFiche);
    boutonVisible = selec.BoutonCustom->Visible();
    selec.Fermer(mrCancel);
  });
  fiche.btnTesterClick();
  EXPECT_FALSE(boutonVisible);
  EXPECT_EQ(FSessions->Recherches, 0);
  // A failure: the button searches, and nothing found is said.
  FSessions->Tests = 0;
  FSessions->Resultats = {echec};
  String titre;
  test::QuandModale([&](TCustomForm& AFiche) {
    auto& selec = dynamic_cast<TKBSelec&>(AFiche);
    titre = selec.Caption();
    // Clicking this button takes the place of closing the window: the handler does nothing else,
    // and the search counted below must follow from it.
    SimulerClic(*selec.BoutonCustom, TPoint{5, 5});
  });
  fiche.btnTesterClick();
  EXPECT_EQ(titre, u"Test de la configuration courante");
  EXPECT_EQ(FSessions->Recherches, 1);
  EXPECT_EQ(NouveauxMessages(), (std::vector<String>{u"Aucune meilleure configuration n'a été trouvée."}));
  // Shift and Ctrl: no test, the search at once.
  FSessions->Tests = 0;
  fiche.FModificateurs = [] { return TShiftState{ssShift, ssCtrl}; };
  fiche.btnTesterClick();
  EXPECT_EQ(FSessions->Tests, 0);
  // The counter was not reset, so 2 is the search of the previous step plus this one.
  EXPECT_EQ(FSessions->Recherches, 2);
  Liberer(&fiche);
}

// Against a real proxy asking Basic authentication (tinyproxy) in front of a local HTTP server: the
// window's test asks the credentials on the GUI thread and succeeds with them; refused, the proxy's
// demand is the result.
TEST_F(ConfigClientsHttp, TheTestButtonAgainstARealProxyAsksItsCredentialsOnTheGuiThread) {
  const bool ci = std::getenv("CI") != nullptr && std::string(std::getenv("CI")) == "true";
  // The two programs are optional on a developer's machine, where the test is skipped, but their
  // absence is a failure when the CI variable is true.
  if (!test::CommandeDisponible("tinyproxy") || !test::CommandeDisponible("python3")) {
    if (ci) FAIL() << "tinyproxy or python3 missing under CI";
    GTEST_SKIP() << "tinyproxy or python3 missing";
  }
  std::filesystem::create_directories(FDossier / "www");
  std::filesystem::permissions(FDossier.Chemin(), std::filesystem::perms::all);
  const int portOrigine = test::PortTcpLibre();
  test::ProcessusExterne origine({"python3", "-m", "http.server", std::to_string(portOrigine), "--bind", "127.0.0.1",
                                  "--directory", (FDossier / "www").string()});
  ASSERT_TRUE(test::AttendrePortTcp(portOrigine, &origine));
  const int portProxy = test::PortTcpLibre();
  {
    // The block closes the stream, and so completes the file, before the proxy is started and
    // reads it.
    std::ofstream conf(FDossier / "tinyproxy.conf");
    conf << "Port " << portProxy << "\nListen 127.0.0.1\nTimeout 30\nAllow 127.0.0.1\nMaxClients 20\n"
         << "LogLevel Critical\nBasicAuth u p\n";
  }
  test::ProcessusExterne proxy({"tinyproxy", "-d", "-c", (FDossier / "tinyproxy.conf").string()});
  ASSERT_TRUE(test::AttendrePortTcp(portProxy, &proxy));
  const String origineUrl = String(u"http://127.0.0.1:") + UTF8ToString(std::to_string(portOrigine)) + u"/";
  {
    // Replaces the address written by the fixture with the local server's, before the sessions
    // below are created, so that the tests go through the proxy to a server on this machine.
    TCleRegistre cle;
    ASSERT_EQ(cle.Creer(HKEY_LOCAL_MACHINE, kCleReglagesSysteme, KEY_WRITE), 0);
    ASSERT_EQ(cle.EcrireValeur(kReglageUrlTestIntegree, TValeurRegistre::Chaine(origineUrl)), 0);
  }
  struct Cas {
    const char* Nom;
    bool Valide;
    TypeEtatTestConfigClientsHttp Attendu;
  } cas[] = {{"refused", false, etcAuthProxyNecessaire}, {"given", true, etcSucces}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<uint32_t> threads;
    // Each case has its own folder, so nothing saved by the refused case can help or hinder the
    // next one.
    std::filesystem::create_directories(FDossier / (std::string("proxy-") + c.Nom));
    auto sessions = Creer<TSessionsClientsHttpAppGraphique>(
        true, FDossier.Sous(std::string("proxy-") + c.Nom), u"Essai/1.0", Ouverture(),
        [&](StringView, StringView, String& ALogin, String& AMotDePasse) {
          threads.push_back(GetCurrentThreadId());
          // The credentials are filled in even when the prompt is refused. Only the returned value
          // may decide, so a caller that used them regardless would succeed in the refused case
          // and be caught.
          ALogin = u"u";
          AMotDePasse = u"p";
          return c.Valide;
        });
    sessions->SupprimerTabUrlTest(sessions->GetTabUrlTestPlusBuiltIn());
    sessions->SetGenreConfigProxy(gcpConfigKerbel);
    sessions->SetProxyHttpKerbel(String(u"127.0.0.1:") + UTF8ToString(std::to_string(portProxy)));
    auto& fiche = Creer<TFicheConfigClientsHttp>(ComposantApplication(), Ref<ISessionsClientsHttp>(sessions),
                                                 Ref<IAttente>(Creer<TAttenteBloquante>(true).get()), false);
    fiche.FModificateurs = [] { return TShiftState{}; };
    // Stays empty if the window never opens or its first row has no result, which the test tells
    // apart from a wrong state.
    std::optional<TypeEtatTestConfigClientsHttp> etat;
    test::QuandModale([&](TCustomForm& AFiche) {
      auto& selec = dynamic_cast<TKBSelec&>(AFiche);
      auto* contenu = dynamic_cast<TContenuSelecResultat*>(selec.Liste().Contenu());
      if (contenu != nullptr && contenu->ResultatDeLigne(0) != nullptr) etat = contenu->ResultatDeLigne(0)->Etat;
      selec.Fermer(mrCancel);
    });
    fiche.Show();
    SimulerClic(*fiche.btnTester, TPoint{10, 10});
    TraiterEvenements();
    Liberer(&fiche);
    // Checked before the loop, which would pass without verifying anything if no prompt had been
    // made.
    ASSERT_FALSE(threads.empty()) << "the credentials were asked";
    for (const uint32_t t : threads) EXPECT_EQ(t, MainThreadID());
    ASSERT_TRUE(etat.has_value());
    EXPECT_EQ(*etat, c.Attendu);
  }
}

// --- The graphical sessions

TEST_F(ConfigClientsHttp, TheCredentialsAskedFromAnotherThreadAreAskedOnTheGuiThread) {
  struct Cas {
    const char* Nom;
    bool Valide;
  } cas[] = {{"validated", true}, {"cancelled", false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Recorded by the prompt and compared with the main thread's identifier. It starts at 0, so a
    // prompt that was never called does not match.
    uint32_t threadDemande = 0;
    String explication;
    auto sessions = Creer<SessionsEssai>(FDossier.Sous(c.Nom),
                                         [&](StringView, StringView AExplication, String& ALogin, String& AMotDePasse) {
                                           threadDemande = GetCurrentThreadId();
                                           explication = String(AExplication);
                                           // The spaces around the login must be removed on the
                                           // way: the identifier read at the end is exactly u.
                                           ALogin = u" u ";
                                           AMotDePasse = u"p";
                                           return c.Valide;
                                         });
    TypeInfoAuthHttp info;
    // Atomic because the main thread polls it while the other one sets it. The plain ok needs no
    // such care, being read only after the join.
    std::atomic<bool> fini{false};
    bool ok = true;
    std::thread autre([&] {
      ok = sessions->DemanderInfoAuthProxy(u"proxy.test:3128", info);
      fini = true;
    });
    while (!fini) TraiterEvenements();
    // Joined only once the loop has seen the end. Waiting here from the start would block both
    // threads: the other one needs the main thread to process events to get its answer.
    autre.join();
    EXPECT_EQ(threadDemande, MainThreadID());
    EXPECT_EQ(explication, u"Veuillez vous authentifier auprès du serveur proxy proxy.test:3128");
    EXPECT_EQ(ok, c.Valide);
    if (c.Valide) {
      EXPECT_EQ(info.Identifiant.ValeurEnClair(), u"u");
      EXPECT_EQ(info.MotDePasse.ValeurEnClair(), u"p");
    }
  }
}

TEST_F(ConfigClientsHttp, TheIdleCheckRunsOnlyWhileTheWindowIsShown) {
  int fiches = 0;
  // Replaces the display of the window by a failure, so that the service's removal is tested on
  // the path where an exception leaves AfficherConfiguration.
  FSessions->FAfficherFiche = [&](TComponent*, const Ref<IAttente>&, bool) {
    ++fiches;
    throw Exception(u"fenêtre en échec");
  };
  EXPECT_THROW(FSessions->AfficherConfiguration(nullptr, nullptr, false), Exception);
  EXPECT_EQ(fiches, 1);
  // The service went with the exception: registering a new one reports it was not there.
  const Ref<IServiceKerbel> service(
      Creer<TServiceVerificationChangementConfig>(true, Ref<IConfigClientsHttp>(FSessions)).get());
  EXPECT_TRUE(TServicesApplication::Ajouter(service, dsiIdle, psiIndifferent, true));
  // The registration was made only to question the list of services. It is withdrawn so that the
  // service, which refers to this test's sessions, does not outlive it.
  TServicesApplication::Enlever(service);
}

TEST_F(ConfigClientsHttp, TheInternetCheckNeedsAnHttpsAnswerAndOffersTheConfiguration) {
  // A server error still counts as access, since a server did answer over HTTPS. The success over
  // plain HTTP below does not suffice by itself.
  const TypeResultatTestConfigClientsHttp https500{u"https://a.test/", etcErreurServeur, u"Code HTTP 500", u"", u""};
  const TypeResultatTestConfigClientsHttp httpOk{u"http://b.test/", etcSucces, u"", u"", u""};
  const TypeResultatTestConfigClientsHttp httpsEchec{u"https://a.test/", etcErreurComm, u"", u"", u""};
  const struct {
    const char* Nom;
    // One element per run of the tests: the first is seen before the advice box, the second after
    // the configuration window opened by its link. In the third case plain HTTP alone fails the
    // first run, then the HTTPS answer of the second gives true.
    std::vector<TypeTabResultatsTestsConfigClientsHttp> Resultats;
    bool Lien;
    bool Attendu;
    int Boites, Fiches;
  } cas[] = {
      {"HTTPS answered 500", {{https500, httpOk}}, false, true, 0, 0},
      {"plain HTTP only, box closed", {{httpOk, httpsEchec}}, false, false, 1, 0},
      {"link, then every address answers", {{httpOk}, {https500, httpOk}}, true, true, 1, 1},
      {"link, then still a failure", {{httpOk}, {httpOk, httpsEchec}}, true, false, 1, 1},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    FSessions->Tests = 0;
    FSessions->Resultats = c.Resultats;
    int fiches = 0, boites = 0, succes = 0;
    String html;
    // Counts the openings without showing anything, and checks that the link opens the
    // configuration with the search requested.
    FSessions->FAfficherFiche = [&](TComponent*, const Ref<IAttente>&, bool AChercher) {
      ++fiches;
      EXPECT_TRUE(AChercher);
    };
    const bool resultat = VerifierAccesInternet(
        Ref<ISessionsClientsHttp>(FSessions), nullptr, 0, [&] { ++succes; },
        [&](const String& AHtml) {
          ++boites;
          html = AHtml;
          return c.Lien;
        });
    EXPECT_EQ(resultat, c.Attendu);
    EXPECT_EQ(boites, c.Boites);
    EXPECT_EQ(fiches, c.Fiches);
    // The success callback runs once when access is confirmed, including after the configuration
    // was opened, and not at all otherwise.
    EXPECT_EQ(succes, c.Attendu ? 1 : 0);
    if (boites != 0) EXPECT_NE(html.find(u"ne parvient pas à accéder à internet."), String::npos);
  }
  // Option bit 0 confirms a success.
  FSessions->Tests = 0;
  FSessions->Resultats = {{https500}};
  NouveauxMessages();
  // No box function is given, as a success does not need one. The confirmation arrives instead as
  // a single ordinary message.
  EXPECT_TRUE(VerifierAccesInternet(Ref<ISessionsClientsHttp>(FSessions), nullptr, kVerifierAccesAvecConfirmation, {}));
  const std::vector<String> messages = NouveauxMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages.front().find(u"parvient à accéder à internet."), String::npos);
}

TEST_F(ConfigClientsHttp, TheAdviceBoxClosesOnItsLinkAndSaysSo) {
  // The box is modal, so the handler that closes it is set before it is shown. Closing it with
  // mrCancel must make the function return false.
  test::QuandModale([](TCustomForm& AFiche) {
    auto& boite = dynamic_cast<TKBInformationProblemeInternet&>(AFiche);
    boite.SetModalResult(mrCancel);
  });
  EXPECT_FALSE(AfficherProblemeAccesInternet(TexteProblemeAccesInternet(u"Orvalis", u"orvalis-console")));
}

}  // namespace
}  // namespace orv
