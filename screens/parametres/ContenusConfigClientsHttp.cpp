/*
 * Fills and edits the three lists of the HTTP client configuration: proxies, direct-access servers
 * and automatic configuration addresses. TContenuSelecTextesConfig holds the common path: Remplir
 * reads the rows from the service, EditerCellule and Supprimer send changes back as texts, and the
 * derived classes supply the calls for their own list. Adding, renaming and deleting reach the
 * service as they happen, whereas the choice of rows is written by Valider. The testers run a test
 * on the one selected row and show its results. Remplir must run before anything that works by row
 * number, since it loads FLignes.
 */
#include "screens/parametres/ContenusConfigClientsHttp.h"

#include <algorithm>

#include "foundation/properties/AfficheurInformation.h"
#include "foundation/serialisation/Progression.h"
#include "foundation/translation/DictionnaireTraductions.h"
#include "lists/selection/KBSelec.h"
#include "lists/selection/ListeSelec.h"
#include "lists/selection/SaisieCellule.h"
#include "platform/rtl/Casse.h"
#include "platform/rtl/Format.h"
#include "screens/parametres/Chaines_ConfigClientsHttp.h"
#include "screens/parametres/ResultatsConfigClientsHttp.h"
#include "system/http/UrlDecomposee.h"
#include "ui/inputs/KBChampsSaisie.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

constexpr int32_t kLongueurSaisie = 200;

bool ContientSansCasse(const std::vector<String>& ATextes, StringView ATexte) {
  return std::any_of(ATextes.begin(), ATextes.end(),
                     [&](const String& AElement) { return EgalSansCasse(AElement, ATexte); });
}

const TypeOptionsSelec kOptionsFenetre{cSelecModale, cSelecResterSurPerteFocus, cSelecResizeable};

// Runs AFenetre over AContenu, the window freed whatever happens.
void Executer(TKBSelec& AFenetre, TContenuSelec& AContenu, TypeOptionsListeSelec AOptions) {
  try {
    // Column 0 is the one that EditerCellule accepts; it has to be declared editable before the
    // window runs.
    AFenetre.Liste().SetColonnesEditables({0}, {0});
    AFenetre.Executer(&AContenu, kOptionsFenetre, AOptions);
  } catch (...) {
    // The window is freed on this path too, and before the exception leaves, while the content and
    // the tester it refers to still exist in the caller.
    Liberer(&AFenetre);
    throw;
  }
  Liberer(&AFenetre);
}

// The single selected row of the window's list, -1 unless exactly one.
int32_t LigneUnique(TKBSelec& ASelec) {
  const TypeLignesSelec lignes = ASelec.Liste().GetLignesSelectionnees();
  return lignes.size() == 1 ? lignes.front() : -1;
}

}  // namespace

// ATexte is both the starting text and the result. The key that ended the entry is received in a
// local and dropped, as callers need only know whether the entry was validated.
bool SaisirTexteSelec(TListeSelec& AListe, String& ATexte) {
  TypeToucheDeValidation touche = tvAucune;
  return SaisirTexteCellule(AListe.Grille(), kLongueurSaisie, true, false, ToucheValidationEntreeTabulation, touche,
                            ATexte);
}

// The parsed address serves as a check alone: the text is kept as typed, not rewritten in a normal
// form.
bool VerifierUrlSaisie(StringView ATexte) {
  TypeUrlDecomposee url;
  if (url.TrySetUrlComplete(ATexte)) return true;
  AfficherInformation(Format(LoadResString(RS_UrlInvalide_S), {String(ATexte)}));
  return false;
}

// --- The shared rule

TContenuSelecTextesConfig::TContenuSelecTextesConfig(Ref<IConfigClientsHttp> AConfig)
    : TContenuSelec(false), FConfig(std::move(AConfig)), FSaisie(SaisirTexteSelec) {}

// A row out of range gives an empty text instead of failing. In the proxies list row 0 is empty as
// well, so an empty result does not tell the two cases apart.
String TContenuSelecTextesConfig::TexteLigne(int32_t ALigne) const {
  return ALigne >= 0 && ALigne < static_cast<int32_t>(FLignes.size()) ? FLignes[static_cast<size_t>(ALigne)] : String();
}

// An empty text is searched for like any other. In the proxies list it finds row 0, the direct
// access, and so returns 0 rather than -1.
int32_t TContenuSelecTextesConfig::LigneDeTexte(StringView ATexte) const {
  for (size_t i = 0; i < FLignes.size(); ++i)
    if (EgalSansCasse(FLignes[i], ATexte)) return static_cast<int32_t>(i);
  return -1;
}

// FLignes must be loaded first: LignesChoisies looks up the current choice in it, and row numbers
// from an earlier filling may no longer match.
bool TContenuSelecTextesConfig::Remplir(TListeSelec&, TypeLignesSelec& ASelectionnees, TypeLignesSelec& ADecochees,
                                        int32_t& ANombreLignes, bool) {
  FLignes = LireLignes();
  ASelectionnees = LignesChoisies();
  ADecochees.clear();
  ANombreLignes = static_cast<int32_t>(FLignes.size());
  return ResultatRemplir(TypeRemplissage::Rempli);
}

String TContenuSelecTextesConfig::GetTexteCellule(TListeSelec&, int32_t AColonne, int32_t ALigne) {
  return AColonne == 0 ? TexteLigne(ALigne) : String();
}

// Rows below 0 stand for no stored text, so they are not reported as locked and EstModifiable is
// not asked about them.
bool TContenuSelecTextesConfig::EstLectureSeule(TListeSelec& AListe, int32_t, int32_t ALigne) {
  return ALigne >= 0 && !EstModifiable(AListe, ALigne);
}

bool TContenuSelecTextesConfig::EditerCellule(TListeSelec& AListe, TypeModeEditionSelec AMode, int32_t AColonne,
                                              int32_t& ALigne) {
  if (AColonne != 0) return false;
  const bool nouveau = AMode == cEditSelecNouveau;
  // ALigne is checked only for an existing row, since a new entry has none yet.
  if (!nouveau && (ALigne < 0 || ALigne >= static_cast<int32_t>(FLignes.size()) || !PeutEditer(AListe, ALigne)))
    return false;
  const String ancien = nouveau ? String() : TexteLigne(ALigne);
  String saisi = ancien;
  if (!FSaisie(AListe, saisi)) return false;
  // Trimming comes before the tests, so an entry made of spaces counts as empty and changes
  // nothing, and TexteAccepte sees the text exactly as it will be stored.
  saisi = String(Trim(saisi));
  if (saisi.empty() || !TexteAccepte(saisi)) return false;
  if (nouveau)
    Ajouter(saisi);
  else
    Renommer(ancien, saisi);
  // Runs once the service has the text, so that the proxies and addresses lists make it their
  // current entry. FLignes still holds the old rows here; the next Remplir reads the new text and
  // selects it.
  ApresSaisie(saisi);
  return true;
}

// AMessage is cleared first, so a refusal leaves no text from an earlier call. The range is tested
// before EstModifiable, which would otherwise be asked about an empty text.
bool TContenuSelecTextesConfig::PeutSupprimer(TListeSelec& AListe, const TypeLignesSelec& ALignes, String& AMessage) {
  AMessage.clear();
  if (ALignes.size() != 1 || ALignes.front() < 0 || ALignes.front() >= static_cast<int32_t>(FLignes.size()) ||
      !EstModifiable(AListe, ALignes.front()))
    return false;
  AMessage = TexteLigne(ALignes.front());
  return true;
}

// Row numbers are turned into texts before the call because the service deletes by text, and all
// of them go in one call.
void TContenuSelecTextesConfig::Supprimer(TListeSelec&, const TypeLignesSelec& ALignes) {
  std::vector<String> textes;
  for (const int32_t ligne : ALignes) textes.push_back(TexteLigne(ligne));
  SupprimerTextes(textes);
}

// --- Known proxies

TContenuSelecProxy::TContenuSelecProxy(Ref<IConfigClientsHttp> AConfig, Ref<IAttente> AAttente, bool AHttps)
    : TContenuSelecTextesConfig(std::move(AConfig)), FAttente(std::move(AAttente)), FHttps(AHttps) {
  // AConfig has already been moved into the base class, so the service must be reached through
  // FConfig here.
  FProxyCourant = FHttps ? FConfig->GetProxyHttpsKerbel() : FConfig->GetProxyHttpKerbel();
}

std::vector<String> TContenuSelecProxy::LireLignes() {
  // The empty first entry shifts the known proxies by one: with two known proxies the list has
  // rows 0 to 2, and the first proxy is at row 1.
  std::vector<String> lignes{String()};
  for (String& proxy : FConfig->GetTabProxiesConnus()) lignes.push_back(std::move(proxy));
  return lignes;
}

TypeLignesSelec TContenuSelecProxy::LignesChoisies() {
  // An empty current proxy selects row 0. A current proxy that is not among the known ones selects
  // nothing.
  const int32_t ligne = LigneDeTexte(FProxyCourant);
  return ligne >= 0 ? TypeLignesSelec{ligne} : TypeLignesSelec{};
}

String TContenuSelecProxy::GetTexteCellule(TListeSelec& AListe, int32_t AColonne, int32_t ALigne) {
  // The caption is for display only: the row's text in FLignes stays empty, and that is what
  // Valider and the tester read.
  if (AColonne == 0 && ALigne == 0) return LoadResString(RS_PasDeProxy);
  return TContenuSelecTextesConfig::GetTexteCellule(AListe, AColonne, ALigne);
}

bool TContenuSelecProxy::EstModifiable(TListeSelec&, int32_t ALigne) {
  // Row 0 is locked without asking the service, as it is not a known proxy and can be neither
  // renamed nor deleted.
  return ALigne > 0 && FConfig->ProxyConnuModifiable(TexteLigne(ALigne));
}

bool TContenuSelecProxy::Valider(TListeSelec&, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec&) {
  // With no selection the configured proxy is left as it is. Choosing direct access is a different
  // case: row 0 is selected and an empty text is written.
  if (ASelectionnees.empty()) return true;
  const String proxy = TexteLigne(ASelectionnees.front());
  if (FHttps)
    FConfig->SetProxyHttpsKerbel(proxy);
  else
    FConfig->SetProxyHttpKerbel(proxy);
  return true;
}

// --- Direct-access servers

TContenuSelecException::TContenuSelecException(Ref<IConfigClientsHttp> AConfig)
    : TContenuSelecTextesConfig(std::move(AConfig)), FExceptionsCourantes(FConfig->GetTabExceptionsProxiesKerbel()) {}

TypeLignesSelec TContenuSelecException::LignesChoisies() {
  TypeLignesSelec lignes;
  // Several rows may be returned here, since this list is checked rather than chosen from. A
  // custom exception missing from the known servers has no row to check.
  for (size_t i = 0; i < FLignes.size(); ++i)
    if (ContientSansCasse(FExceptionsCourantes, FLignes[i])) lignes.push_back(static_cast<int32_t>(i));
  return lignes;
}

bool TContenuSelecException::EstModifiable(TListeSelec&, int32_t ALigne) {
  return FConfig->ExceptionProxiesConnueModifiable(TexteLigne(ALigne));
}

bool TContenuSelecException::Valider(TListeSelec&, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec&) {
  // Sorted on a copy, as the argument is const, so that the exceptions follow the order of the
  // list: rows {4, 1} are written as 1 then 4. An empty selection is meaningful here and passes an
  // empty list to the service.
  TypeLignesSelec lignes = ASelectionnees;
  std::sort(lignes.begin(), lignes.end());
  std::vector<String> exceptions;
  for (const int32_t ligne : lignes)
    if (ligne >= 0 && ligne < static_cast<int32_t>(FLignes.size())) exceptions.push_back(TexteLigne(ligne));
  FConfig->SetTabExceptionsProxiesKerbel(exceptions);
  // Kept in step with the service, so that a later filling checks the rows just validated.
  FExceptionsCourantes = exceptions;
  return true;
}

// --- Automatic configuration addresses

TContenuSelecUrlConfig::TContenuSelecUrlConfig(Ref<IConfigClientsHttp> AConfig, Ref<IAttente> AAttente)
    : TContenuSelecTextesConfig(std::move(AConfig)),
      FAttente(std::move(AAttente)),
      FUrlCourante(FConfig->GetUrlConfigProxies()) {}

TypeLignesSelec TContenuSelecUrlConfig::LignesChoisies() {
  const int32_t ligne = LigneDeTexte(FUrlCourante);
  return ligne >= 0 ? TypeLignesSelec{ligne} : TypeLignesSelec{};
}

bool TContenuSelecUrlConfig::Valider(TListeSelec&, const TypeLignesSelec& ASelectionnees, const TypeLignesSelec&) {
  // No selection leaves the configured address unchanged; it does not clear it.
  if (!ASelectionnees.empty()) FConfig->SetUrlConfigProxies(TexteLigne(ASelectionnees.front()));
  return true;
}

// --- Testers

TTesteurProxy::TTesteurProxy(Ref<IConfigClientsHttp> AConfigHttp, Ref<IAttente> AAttente, TKBSelec& ASelec,
                             TContenuSelecProxy& AContenuSelec)
    : FConfigHttp(std::move(AConfigHttp)),
      FAttente(std::move(AAttente)),
      FSelec(ASelec),
      FContenuSelec(AContenuSelec) {}

bool TTesteurProxy::Tester() {
  const int32_t ligne = LigneUnique(FSelec);
  if (ligne < 0) return false;
  const String proxy = FContenuSelec.ProxyDeLigne(ligne);
  TypeTabResultatsTestsConfigClientsHttp resultats;
  {
    // The inner block limits the life of the progress window: its reference is released before the
    // results are shown, and also if the test throws. The results are declared outside in order to
    // outlive it.
    const Ref<IProgression> progression = CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"");
    resultats = FConfigHttp->TesterProxy(proxy, FAttente);
  }
  // An empty proxy is the first row, so the title speaks of direct access instead of quoting an
  // empty name.
  const String titre =
      proxy.empty() ? LoadResString(RS_TestAccesDirect) : Format(LoadResString(RS_TestProxy_S), {proxy});
  TContenuSelecResultat::AfficherResultats(FConfigHttp, titre, resultats, 0);
  return false;
}

TTesteurUrlConfig::TTesteurUrlConfig(Ref<IConfigClientsHttp> AConfigHttp, Ref<IAttente> AAttente, TKBSelec& ASelec,
                                     TContenuSelecUrlConfig& AContenuSelec)
    : FConfigHttp(std::move(AConfigHttp)),
      FAttente(std::move(AAttente)),
      FSelec(ASelec),
      FContenuSelec(AContenuSelec) {}

// Follows the same steps as TTesteurProxy::Tester, but without the empty case in the title, and it
// asks for the proxy column in the results.
bool TTesteurUrlConfig::Tester() {
  const int32_t ligne = LigneUnique(FSelec);
  if (ligne < 0) return false;
  const String url = FContenuSelec.UrlDeLigne(ligne);
  TypeTabResultatsTestsConfigClientsHttp resultats;
  {
    const Ref<IProgression> progression = CreerProgression(TKBPatienceOptions{KBPOInfinie}, u"");
    resultats = FConfigHttp->TesterUrlConfigProxies(url, FAttente);
  }
  TContenuSelecResultat::AfficherResultats(FConfigHttp, Format(LoadResString(RS_TestUrlConfig_S), {url}), resultats,
                                           kResultatsAvecColonneProxy);
  return false;
}

// --- The windows

void ChoisirProxyConnu(const Ref<IConfigClientsHttp>& AConfig, const Ref<IAttente>& AAttente, bool AHttps) {
  TContenuSelecProxy contenu(AConfig, AAttente, AHttps);
  TKBSelec& fenetre = TKBSelec::Create(LoadResString(RS_ProxiesConnus), nullptr);
  TTesteurProxy testeur(AConfig, AAttente, fenetre, contenu);
  // The button captures the tester by reference. This holds because Executer runs the window and
  // frees it before this function returns, while the tester and the content are still alive.
  fenetre.SetBoutonCustom(LoadResString(RS_BoutonTester), [&testeur](const TRect&) {
    testeur.Tester();
    return cActionNeutre;
  });
  Executer(fenetre, contenu,
           {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome,
            cSelecSansBoutonRecherche});
}

void ChoisirExceptionsProxies(const Ref<IConfigClientsHttp>& AConfig) {
  // The content takes no IAttente and the window gets no test button, as there is no test for an
  // exception. The check boxes of cSelecAvecCheck supply the rows that Valider receives.
  TContenuSelecException contenu(AConfig);
  TKBSelec& fenetre = TKBSelec::Create(LoadResString(RS_Exceptions), nullptr);
  Executer(fenetre, contenu,
           {cSelecAvecCheck, cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecSupprPoubelle,
            cSelecToujoursValidable, cSelecSansBoutonRecherche});
}

void ChoisirUrlConfigProxies(const Ref<IConfigClientsHttp>& AConfig, const Ref<IAttente>& AAttente) {
  TContenuSelecUrlConfig contenu(AConfig, AAttente);
  TKBSelec& fenetre = TKBSelec::Create(LoadResString(RS_UrlConfigConnues), nullptr);
  TTesteurUrlConfig testeur(AConfig, AAttente, fenetre, contenu);
  fenetre.SetBoutonCustom(LoadResString(RS_BoutonTester), [&testeur](const TRect&) {
    testeur.Tester();
    return cActionNeutre;
  });
  // The columns are laid out before Executer, which then makes column 0 editable and opens the
  // window.
  fenetre.Liste().SetColonnes({0}, {300}, {}, {});
  Executer(fenetre, contenu,
           {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecSupprPoubelle, cSelecSupprAvecInfoFantome,
            cSelecSansBoutonRecherche});
}

}  // namespace orv
