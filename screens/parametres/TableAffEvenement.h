// The rows of the event journal viewer: the events of a journal read page by page through its
// source (page 0 the current file, then the older ones), a group row per category, the period and
// the categories shown, the sort column. Loading stops at the first event already loaded, so a
// refresh reads only what was added. GUI thread only.
//
// A page is outside input: its events are counted before any is added (a page of more than
// kNombreMaxEvenementsPage is refused with an error and the table keeps what it holds), and one
// loading reads at most kNombreMaxPagesJournal pages, whatever the pages say of older ones.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "foundation/logging/AdminServeurJournalEvenement.h"
#include "foundation/serialisation/Progression.h"
#include "lists/tables/XiTableAffListe.h"
#include "platform/rtl/DateTime.h"

namespace orv {

ORV_ENUMERATION(TypeColListeEvenements, uint8_t, colDate, colNiveau, colCategorie, colMessage);
ORV_ENUMERATION(TypeNiveauEvenement, uint8_t, neInformation, neAvertissement, neErreur, neAucun);

struct TypeAffEvenement {
  bool FEstUnCumul = false;
  uint32_t FValeurTri = 0;
  bool FVisible = false;
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  TDateTime Date = 0;
  int32_t Position = 0;  // index of the event in its page
  TypeNiveauEvenement Niveau = neAucun;
  String Categorie;  // the category's label
  String Msg;        // line breaks as spaces
};
ORV_TYPES_DECLARES(TypeAffEvenement, (Date, TDateTime));
ORV_ENREGISTREMENT(TypeAffEvenement, FEstUnCumul, FValeurTri, FVisible, FNumeroPere, FEstDeploye, Date, Position,
                   Niveau, Categorie, Msg);

inline constexpr int32_t kNombreMaxEvenementsPage = 100000;
inline constexpr int32_t kNombreMaxPagesJournal = 1000;

class TTableAffEvenement : public TXiTableAffListe<TypeAffEvenement> {
  ORV_CLASSE(TTableAffEvenement, TXiTableAffListe<TypeAffEvenement>)
public:
  using THorloge = std::function<TDateTime()>;

  // ACategories: the codes asked of the source (empty: all); ADescripteurs: an extraction instead
  // of pages when not empty; AFabrique may be nil (no progress window, no interruption);
  // AMaintenant gives the creation day (the local time by default).
  TTableAffEvenement(Ref<ISourceJournalEvenements> ASource, TypeCategories ACategories,
                     std::vector<String> ADescripteurs, Ref<IFabriqueProgression> AFabrique,
                     THorloge AMaintenant = nullptr);

  void AfficherLesPremiersEvenements();
  // The period of the date fields: loads the older pages it lacks.
  void AfficherLesEvements(TDateTime ADebut, TDateTime AFin);
  // Loads the events added since the last loading.
  void Raffraichir();
  void ChoisirCategories(const std::vector<String>& ALibelles);
  void DefinirColonneTri(TypeColListeEvenements AColonne);
  void SetGroupeParCategorie(bool AValeur);
  std::vector<String> GetCategories() const { return {FCategoriesConnues.begin(), FCategoriesConnues.end()}; }
  std::vector<String> GetCategoriesSelectionnees() const {
    return {FCategoriesSelectionnees.begin(), FCategoriesSelectionnees.end()};
  }
  int32_t NombreEvenementsVisibles();

  TDateTime DebutPeriode() const { return FDebutPeriode; }
  TDateTime FinPeriode() const { return FFinPeriode; }
  TDateTime PremierJourCharge() const { return FPremierJourCharge; }
  bool ToutCharge() const { return FToutCharge; }
  int32_t PageMaxChargee() const { return FPageMax; }
  TypeColListeEvenements ColonneTri() const { return FColonneTri; }
  bool GroupeParCategorie() const { return FGroupeParCategorie; }
  // The category's label; empty for a code the console does not know.
  static String LibelleCategorie(StringView ACode);
  static TypeNiveauEvenement NiveauDeStatut(StringView AStatut);

  int32_t ComparerContenus(const TypeAffEvenement& AA, const TypeAffEvenement& AB) override;
  void GetInfosCumulContenu(TypeInfoCumul& AInfos, uint32_t ANumero, const TypeAffEvenement& AContenu) override;
  bool ContenuVisible(const TypeAffEvenement& AContenu) override;
  String NomClasseTable() const override { return u"TTableAffEvenement"; }

private:
  void ChargerPages(const std::function<bool()>& AArret);
  bool DemanderPage(int32_t APage);
  // False when reading stopped before the first node of the page.
  bool LireEvenements(const Ref<IDOMElement>& ARacine, int32_t APage);
  bool AjouterEvenement(const Ref<IDOMNode>& ANoeud, int32_t APosition);
  void Recalculer();
  TIndexComparaison<TypeAffEvenement>* DeclarerIndexChamps(const std::vector<String>& AChamps);
  bool PlageContientPeriode() const;

  Ref<ISourceJournalEvenements> FSource;
  TypeCategories FCategories;
  std::vector<String> FDescripteurs;
  Ref<IFabriqueProgression> FFabrique;
  TIndexComparaison<TypeAffEvenement>* FIndexEvenements = nullptr;  // non-group rows by date and position
  TIndexComparaison<TypeAffEvenement>* FIndexCategories = nullptr;  // by label, group rows first
  TDateTime FDebutPeriode = 0;
  TDateTime FFinPeriode = 0;
  TDateTime FPremierJourCharge = 0;
  TDateTime FJourCreation = 0;
  std::set<String> FCategoriesConnues;
  std::set<String> FCategoriesSelectionnees;
  bool FChoixUtilisateur = false;
  TypeColListeEvenements FColonneTri = colDate;
  bool FGroupeParCategorie = false;
  int32_t FPageMax = -1;
  bool FToutCharge = false;
};

}  // namespace orv
