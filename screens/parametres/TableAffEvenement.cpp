/*
 * Loads journal pages into a flat table of events and category headers, then filters and sorts
 * them. The public loading calls go through ChargerPages, which asks for the page after FPageMax
 * until a page ends the reading, the caller's condition is met, the page limit is reached or the
 * user interrupts. Each page is read from its last event back to its first, and a key already in
 * the index stops it. The period, the chosen categories and the grouping decide what is visible,
 * so a change to them must be followed by Recalculer.
 */
#include "screens/parametres/TableAffEvenement.h"

#include <algorithm>
#include <cmath>

#include "foundation/serialisation/FormateurTexte.h"
#include "foundation/serialisation/SerialisationXml.h"
#include "foundation/text/TypesUtiles.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "screens/parametres/Chaines_JournalEvenements.h"

namespace orv {

namespace {

constexpr StringView kRacine = u"ROOT";
constexpr StringView kCheminEvenements = u"EVENTS/EVENT";
constexpr StringView kJournalSuivant = u"JOURNALSUIVANT[text()=\"true\"]";

// Drops the time of day so that periods compare whole days: 45200.75, which is 18:00, gives 45200.
TDateTime Jour(TDateTime ADate) { return std::floor(ADate); }

String TexteFils(const Ref<IDOMNode>& ANoeud, StringView AXPath) {
  const Ref<IDOMNode> fils = ANoeud->selectNode(AXPath);
  return fils ? fils->text() : String();
}

// The message: the serialised event's own text when the element holds one, else MESSAGE.
String MessageEvenement(const Ref<IDOMNode>& ANoeud) {
  try {
    const Ref<IInterface> objet = TFSSerialisationXml::DeserialiserDepuisXml(ANoeud);
    if (const Ref<IEvenementJournal> evenement = Interroger<IEvenementJournal>(objet)) return evenement->GetTexte();
  } catch (const std::exception&) {
    // An object that cannot be read back: the plain message stands.
  }
  return TexteFils(ANoeud, u"MESSAGE");
}

String SansRetoursLigne(String ATexte) {
  // Each CR LF pair becomes one space, so two pairs in a row give two spaces. The search resumes
  // just after the space put in.
  for (size_t i = ATexte.find(u"\r\n"); i != String::npos; i = ATexte.find(u"\r\n", i + 1)) ATexte.replace(i, 2, u" ");
  return ATexte;
}

// Closes the progress window whatever happens.
class TFenetreChargement {
public:
  // The window is optional: without a factory, or when it returns nothing, FProgression stays null
  // and Interrompue answers false.
  explicit TFenetreChargement(const Ref<IFabriqueProgression>& AFabrique) {
    if (!AFabrique) return;
    FProgression = AFabrique->CreerProgression(TKBPatienceOptions{KBPOAvecInterruption, KBPOInfinie},
                                               LoadResString(RS_Chargement));
    if (FProgression) FProgression->Afficher();
  }
  ~TFenetreChargement() {
    if (FProgression) FProgression->Masquer();
  }
  // A copy would hide the window when destroyed, while the loading still runs.
  TFenetreChargement(const TFenetreChargement&) = delete;
  TFenetreChargement& operator=(const TFenetreChargement&) = delete;
  bool Interrompue() const { return FProgression && FProgression->EstInterrompue(); }

private:
  Ref<IProgression> FProgression;
};

}  // namespace

TTableAffEvenement::TTableAffEvenement(Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories,
                                       std::vector<String> ADescripteurs, Ref<IFabriqueProgression> AFabrique,
                                       THorloge AMaintenant)
    : FSource(std::move(ASource)),
      FCategories(std::move(ACategories)),
      FDescripteurs(std::move(ADescripteurs)),
      FFabrique(std::move(AFabrique)) {
  // The groups are laid out by the order (header first, then its events), not as a tree: without
  // grouping the events stand alone while their hidden headers stay.
  DeclarerChamps(u"", u"FEstUnCumul", u"", u"FEstDeploye", u"FValeurTri", u"FVisible");
  // AjouterEvenement searches this index to recognise an event already loaded, and the next one to
  // find a category's header. The second must accept repeated keys, since all events of a category
  // share one.
  FIndexEvenements = DeclarerIndexChamps({u"FEstUnCumul", u"Date", u"Position"});
  FIndexCategories = DeclarerIndexChamps({u"Categorie", u"FEstUnCumul"});
  FJourCreation = Jour(AMaintenant ? AMaintenant() : Now());
}

String TTableAffEvenement::LibelleCategorie(StringView ACode) {
  static constexpr std::pair<StringView, StringView> kCategories[] = {
      {u"HIST", RS_Historique},
      {u"TRACE", RS_Trace},
      {u"RlBC", RS_Cmd_RemplBaseCourante},
      {u"ANTIVIRUS", RS_CategorieAntiVirus},
      {u"APPLICATION", RS_CategorieApplication},
      {u"ARCHIVAGE", RS_CategorieArchivage},
      {u"BASE", RS_CategorieBase},
      {u"EXPORT", RS_CategorieExport},
      {u"IMPORT", RS_CategorieImport},
      {u"SAUVEGARDE", RS_CategorieSauvegarde},
      {u"SECURITE", RS_CategorieSecurite},
      {u"SNAPSHOT", RS_CategorieSnapshot},
  };
  for (const auto& [code, libelle] : kCategories)
    if (code == ACode) return LoadResString(libelle);
  return {};
}

TypeNiveauEvenement TTableAffEvenement::NiveauDeStatut(StringView AStatut) {
  if (AStatut == u"0") return neInformation;
  if (AStatut == u"1") return neAvertissement;
  if (AStatut == u"2") return neErreur;
  return neAucun;
}

// At least one page is asked for, because AArret and the interruption are tested only after a page
// that announces another. The count allows 1000 requests: after the last one, ++pages gives 1000
// and the loop ends.
void TTableAffEvenement::ChargerPages(const std::function<bool()>& AArret) {
  TFenetreChargement fenetre(FFabrique);
  bool suite = false;
  int32_t pages = 0;
  do {
    suite = DemanderPage(FPageMax + 1);
  } while (suite && ++pages < kNombreMaxPagesJournal && !AArret() && !fenetre.Interrompue());
  // Until the user chooses, every category met is selected, so new ones show at once. After a
  // choice, a new category stays hidden until it is chosen.
  if (!FChoixUtilisateur) FCategoriesSelectionnees.insert(FCategoriesConnues.begin(), FCategoriesConnues.end());
  FToutCharge = !suite;
}

bool TTableAffEvenement::DemanderPage(int32_t APage) {
  // An extraction takes no page number. Were the same document returned twice, the second reading
  // would stop at its last event, already known.
  const Ref<IDOMDocument> document = FDescripteurs.empty() ? FSource->GetDocumentJournal(FCategories, APage)
                                                           : FSource->GetDocumentExtraction(FDescripteurs);
  if (!document) return false;
  const Ref<IDOMElement> racine = document->documentElement();
  if (!racine || racine->nodeName() != kRacine) return false;
  // A page cut short by a known event does not raise FPageMax, even if newer events were added
  // from it.
  if (!LireEvenements(racine, APage)) return false;
  FPageMax = std::max(FPageMax, APage);
  return racine->selectNode(kJournalSuivant) != nullptr;
}

bool TTableAffEvenement::LireEvenements(const Ref<IDOMElement>& ARacine, int32_t APage) {
  const TListeNoeudsDOM noeuds = ARacine->selectNodes(kCheminEvenements);
  if (noeuds.size() > static_cast<size_t>(kNombreMaxEvenementsPage))
    throw Exception(Format(LoadResString(RS_PageJournalTropLongue_DD), {APage, kNombreMaxEvenementsPage}));
  if (noeuds.empty()) return false;
  // Backwards, because later positions are newer. If positions 0 to 2 of a page of five are known,
  // 4 and 3 are added and 2 stops the reading.
  for (size_t i = noeuds.size(); i-- > 0;)
    if (!AjouterEvenement(noeuds[i], static_cast<int32_t>(i))) return false;
  return true;
}

bool TTableAffEvenement::AjouterEvenement(const Ref<IDOMNode>& ANoeud, int32_t APosition) {
  TypeAffEvenement evenement;
  TDateTime date = 0;
  if (EssayerLireDateIso8601(Trim(TexteFils(ANoeud, u"DATE")), date, false)) evenement.Date = date;
  evenement.Position = APosition;
  TypeAffEvenement cle;
  cle.Date = evenement.Date;
  cle.Position = APosition;
  // Tested before the rest of the node is read, so a known event costs neither a deserialisation
  // nor a row.
  if (FIndexEvenements->Chercher(cle) != 0) return false;
  evenement.Niveau = NiveauDeStatut(Trim(TexteFils(ANoeud, u"STATUT")));
  evenement.Msg = SansRetoursLigne(MessageEvenement(ANoeud));
  evenement.Categorie = LibelleCategorie(TexteFils(ANoeud, u"CATEGORIE[last()]"));

  TypeAffEvenement groupe;
  groupe.Categorie = evenement.Categorie;
  groupe.FEstUnCumul = true;
  // Headers are found by label, not by code: codes without a label all share the header whose
  // label is empty.
  uint32_t pere = FIndexCategories->Chercher(groupe);
  if (pere == 0) {
    groupe.FEstDeploye = true;
    pere = AjouterArticle(&groupe);
    FCategoriesConnues.insert(groupe.Categorie);
  }
  evenement.FNumeroPere = pere;
  if (AjouterArticle(&evenement) == 0) return false;
  const TDateTime jour = Jour(evenement.Date);
  // Zero means that no day is loaded yet, so the first event sets the value and later ones can
  // only lower it.
  FPremierJourCharge = FPremierJourCharge == 0 ? jour : std::min(FPremierJourCharge, jour);
  return true;
}

TIndexComparaison<TypeAffEvenement>* TTableAffEvenement::DeclarerIndexChamps(const std::vector<String>& AChamps) {
  return TIndexComparaison_::Installer<TIndexComparaison<TypeAffEvenement>>(
      this, TComparateurChamps::CreerDepuisChamps(AChamps, GetInfosChamps()),
      TProcModeIndex_(&TAuxDeclIndex::DeclIndexNonUnique), nullptr);
}

// Loading goes from the newest page to older ones, so the creation day serves as the upper bound.
// With days 100 to 110 loaded, the period 102 to 108 is covered, while 98 to 108 needs older
// pages.
bool TTableAffEvenement::PlageContientPeriode() const {
  return FPremierJourCharge != 0 && FPremierJourCharge <= FDebutPeriode && FJourCreation >= FFinPeriode;
}

void TTableAffEvenement::AfficherLesPremiersEvenements() {
  if (FPageMax < 2) {
    const int32_t avant = FPageMax;
    // A first call reads pages 0 and 1: after page 0, FPageMax is 0 and the condition does not
    // hold yet.
    ChargerPages([this] { return FPageMax > 0; });
    if (FPageMax > avant) {
      FDebutPeriode = FPremierJourCharge;
      FFinPeriode = FJourCreation;
    }
  }
  Recalculer();
}

void TTableAffEvenement::AfficherLesEvements(TDateTime ADebut, TDateTime AFin) {
  FDebutPeriode = Jour(ADebut);
  FFinPeriode = Jour(AFin);
  if (!PlageContientPeriode() && !FToutCharge) ChargerPages([this] { return PlageContientPeriode(); });
  // The start moves up to what could be loaded: asking for 90 to 110 when the oldest loaded day is
  // 95 shows 95 to 110.
  if (FPremierJourCharge > FDebutPeriode) FDebutPeriode = FPremierJourCharge;
  Recalculer();
}

void TTableAffEvenement::Raffraichir() {
  const int32_t avant = FPageMax;
  // Starts again from page 0, where new events arrive; the first known event ends the reading.
  FPageMax = -1;
  ChargerPages([] { return false; });
  if (avant < 0 && FPageMax >= 0) {
    FDebutPeriode = FPremierJourCharge;
    FFinPeriode = FJourCreation;
  } else if (avant >= 0) {
    // Restores the depth reached before. With pages 0 to 2 loaded, a refresh stopped within page 0
    // leaves -1, and the maximum gives back 2.
    FPageMax = std::max(avant, FPageMax);
  }
  Recalculer();
}

void TTableAffEvenement::ChoisirCategories(const std::vector<String>& ALibelles) {
  // An empty list hides every row, headers included.
  FCategoriesSelectionnees = {ALibelles.begin(), ALibelles.end()};
  FChoixUtilisateur = true;
  Recalculer();
}

void TTableAffEvenement::DefinirColonneTri(TypeColListeEvenements AColonne) {
  if (AColonne == colMessage) return;
  FColonneTri = AColonne;
  ActualiserIndex();
}

void TTableAffEvenement::SetGroupeParCategorie(bool AValeur) {
  FGroupeParCategorie = AValeur;
  // The grid draws the headers only while the table says it groups.
  SetArborescent(AValeur);
  Recalculer();
}

void TTableAffEvenement::Recalculer() {
  // The rule reads the period, the chosen categories and the grouping: every event is looked at again.
  InvaliderVisibilite();
  RecalculerVisibilite();
  ActualiserIndex();
}

// Events in a folded group are not counted, since ContenuVisible rejects them while grouping is
// on.
int32_t TTableAffEvenement::NombreEvenementsVisibles() {
  int32_t nombre = 0;
  for (const uint32_t numero : FIndexEvenements->Numeros()) {
    const TypeAffEvenement* evenement = Contenu(numero);
    if (evenement && !evenement->FEstUnCumul && ContenuVisible(*evenement)) ++nombre;
  }
  return nombre;
}

bool TTableAffEvenement::ContenuVisible(const TypeAffEvenement& AContenu) {
  if (FCategoriesSelectionnees.count(AContenu.Categorie) == 0) return false;
  // A header does not depend on the period: it shows even when none of its events falls within it.
  if (AContenu.FEstUnCumul) return FGroupeParCategorie;
  if (FGroupeParCategorie) {
    const TypeAffEvenement* groupe = Contenu(AContenu.FNumeroPere);
    if (groupe && !groupe->FEstDeploye) return false;
  }
  const TDateTime jour = Jour(AContenu.Date);
  // Both end days are included, whatever the time of the event.
  return jour >= FDebutPeriode && jour <= FFinPeriode;
}

int32_t TTableAffEvenement::ComparerContenus(const TypeAffEvenement& AA, const TypeAffEvenement& AB) {
  int32_t resultat = 0;
  // When grouping, the category comes before the sort column and ignores the sort direction, which
  // keeps each group in one block.
  if ((AA.FEstUnCumul && AB.FEstUnCumul) || FGroupeParCategorie) {
    if (ComparerTextes(AA.Categorie, AB.Categorie, resultat)) return resultat;
    // Each header before the events of its category.
    if (AA.FEstUnCumul != AB.FEstUnCumul) return AA.FEstUnCumul ? -1 : 1;
    if (AA.FEstUnCumul) return 0;
  }
  switch (FColonneTri) {
    case colDate: resultat = AA.Date < AB.Date ? 1 : AB.Date < AA.Date ? -1 : 0; break;
    // Follows the declaration order: information, warning, error, then events whose status is
    // unknown.
    case colNiveau: resultat = static_cast<int32_t>(AA.Niveau) - static_cast<int32_t>(AB.Niveau); break;
    case colCategorie: ComparerTextes(AA.Categorie, AB.Categorie, resultat); break;
    case colMessage: break;
  }
  if (resultat != 0) return SensTri(1) == 1 ? resultat : -resultat;
  // Newer first whatever the direction; in one page the later position is the newer.
  if (AA.Date != AB.Date) return AA.Date < AB.Date ? 1 : -1;
  // At equal dates, position 7 against 5 gives -2, so 7 comes first.
  return AB.Position - AA.Position;
}

void TTableAffEvenement::GetInfosCumulContenu(TypeInfoCumul& AInfos, uint32_t, const TypeAffEvenement& AContenu) {
  AInfos = TypeInfoCumul::CreateLevel(AContenu.FEstDeploye, 1, 2, dcLigne);
  AInfos.Texte = AContenu.Categorie;
  AInfos.Initialized = true;
}

}  // namespace orv
