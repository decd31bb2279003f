// The users list's display table against plain sorts and set operations, side by side in each
// iteration, with comparisons through ICU in the French locale.
// "tri_utilisateurs_rubrique": 50 000 users under one to three of 30 groups (about 80 000 rows)
// sorted on a group column ([25, -1]) with the direction changed each time; ours sets the sort
// columns and re-ranks the articles (the sort keys made once, when the column was first computed),
// the anchor std::sort of the same user rows over the same precomputed keys then the pass that puts
// each row under its group ("ratio_sort", target 2, and under 150 ms).
// "numeros_selection": 20 000 rows selected, 5 000 checked of their own, 2 000 unchecked; ours
// NumerosSelection, the anchor std::set_union and std::set_difference over sorted vectors of
// article numbers, then the mapping to user numbers ("ratio_ensembles", target 3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/foundation/Ancre.h"
#include "foundation/text/ComparaisonLocale.h"
#include "foundation/text/GestionIcu.h"
#include "lists/affichages/TableAffOV_Utilisateurs.h"
#include "lists/selection/ContenuSelecAff.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Locales.h"
#include "platform/vcl/Forms.h"

namespace orv {
namespace {

constexpr uint32_t kUtilisateursBanc = 50000;
constexpr uint32_t kRubriquesBanc = 30;
constexpr uint32_t kRubriqueColonneBanc = 7;  // the group the column shows
constexpr int32_t kColonneBanc = 25;
const char16_t* const kClassesBanc[] = {u"Seconde", u"Première",  u"Terminale", u"Élève",     u"École",
                                        u"Étude",   u"Cinquième", u"Quatrième", u"Troisième", u"Sixième"};

// Comparisons through ICU in French while it lives.
struct IcuBanc {
  IcuBanc() {
    DefinirLocaleParDefaut("fr_FR");
    Gestion = Creer<TGestionIcu>(true, true);
  }
  Ref<TGestionIcu> Gestion;
};

// The users, their group rows and their rows (article numbers of the user rows in Lignes).
struct TableBanc {
  explicit TableBanc(std::unique_ptr<TTableAffUtilisateur> ATable) : Possedee(std::move(ATable)), T(*Possedee) {
    std::mt19937 alea(251);
    uint32_t rubriques[kRubriquesBanc + 1] = {};
    for (uint32_t r = 1; r <= kRubriquesBanc; ++r) {
      TypeAffUtilisateur l;
      l.FNiveauAff = NA_Rubrique;
      l.NumeroRubrique = r;
      l.FDeployee = true;
      l.StrCumul = u"Groupe " + IntToStr(static_cast<int32_t>(r));
      rubriques[r] = T.Table().AjouterArticle(l);
    }
    T.ColonnesRubriques().Ajouter(kColonneBanc, kRubriqueColonneBanc);
    for (uint32_t u = 1; u <= kUtilisateursBanc; ++u) {
      TypeAffUtilisateur l;
      l.FNiveauAff = NA_Utilisateur;
      l.NumeroUtilisateur = u;
      l.LoginUtilisateur = Format(u"%s.%d", {String(kClassesBanc[alea() % 10]), static_cast<int32_t>(alea() % 20000)});
      l.Rubriques.Ajouter(kRubriqueColonneBanc,
                          Format(u"%s %d", {String(kClassesBanc[alea() % 10]), static_cast<int32_t>(alea() % 12)}));
      const uint32_t tirage = alea() % 10;
      const uint32_t nombre = tirage < 5 ? 1 : tirage < 9 ? 2 : 3;
      const uint32_t premiere = 1 + alea() % kRubriquesBanc;
      for (uint32_t i = 0; i < nombre; ++i) {
        l.NumeroRubrique = 1 + (premiere + i * 7) % kRubriquesBanc;
        l.FChampParente = rubriques[l.NumeroRubrique];
        Lignes.push_back(T.Table().AjouterArticle(l));
      }
    }
    T.Table().Interfaceur()->SetSurActualisationDonnees([](int32_t) {});
  }
  std::unique_ptr<TTableAffUtilisateur> Possedee;  // until a content takes it
  TTableAffUtilisateur& T;
  std::vector<uint32_t> Lignes;
};

void BM_TriUtilisateursRubrique(benchmark::State& AState) {
  IcuBanc icu;
  TableBanc b(std::make_unique<TTableAffUtilisateur>());
  TXiTableAffListeSelec<TypeAffUtilisateur>& xi = b.T.Table();
  xi.Interfaceur()->SetEtatTri(0x0101);
  b.T.SetColonnesTri({kColonneBanc, -1}, false);  // the keys are made here, once
  xi.ActualiserIndex();
  // The anchor's rows: the two keys and the group, made with the same collator.
  struct LigneAncre {
    std::string CleTexte, CleLogin;
    uint32_t Numero, Parent;
  };
  std::vector<LigneAncre> lignes;
  for (const uint32_t n : b.Lignes) {
    const TypeAffUtilisateur& c = *xi.Contenu(n);
    lignes.push_back({CleTriSansCasse(c.Rubriques.ValeurOuVide(kRubriqueColonneBanc)),
                      CleTriSansCasse(c.LoginUtilisateur), n, c.FChampParente});
  }
  bool decroissant = false;
  auto notre = [&] {
    decroissant = !decroissant;
    xi.Interfaceur()->SetEtatTri(decroissant ? 0x01FF : 0x0101);
    return bench::ChronometrerCpu([&] {
      b.T.SetColonnesTri({kColonneBanc, -1}, false);
      xi.ActualiserIndex();
    });
  };
  auto ancre = [&] {
    const int32_t sens = decroissant ? 1 : -1;  // the direction ours will sort in
    return bench::ChronometrerCpu([&] {
      std::sort(lignes.begin(), lignes.end(), [sens](const LigneAncre& AA, const LigneAncre& AB) {
        int32_t c = AA.CleTexte.compare(AB.CleTexte);
        if (c == 0) c = AA.CleLogin.compare(AB.CleLogin);
        return sens * c < 0;
      });
      std::vector<std::vector<uint32_t>> parGroupe(kRubriquesBanc + 1);
      for (const LigneAncre& l : lignes) parGroupe[l.Parent].push_back(l.Numero);
      std::vector<uint32_t> ordre;
      ordre.reserve(lignes.size() + kRubriquesBanc);
      for (uint32_t g = 1; g <= kRubriquesBanc; ++g) {
        ordre.push_back(g);
        ordre.insert(ordre.end(), parGroupe[g].begin(), parGroupe[g].end());
      }
      benchmark::DoNotOptimize(ordre.data());
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"sort", ancre}});
}
BENCHMARK(BM_TriUtilisateursRubrique)
    ->Name("tri_utilisateurs_rubrique")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A content that checks articles of their own, as a fill would have found them.
class TContenuBanc : public TContenuSelecAff<TypeAffUtilisateur> {
public:
  using TContenuSelecAff::TContenuSelecAff;
  void CocherDeLuiMeme(const std::vector<uint32_t>& AArticles) {
    FArticlesCochesParDefaut = TypeEnsemble<uint32_t>(std::span<const uint32_t>(AArticles));
  }
};

void BM_NumerosSelection(benchmark::State& AState) {
  TableBanc b(std::make_unique<TTableAffUtilisateur>());
  TTableAffUtilisateur& table = b.T;
  TContenuBanc contenu(false, std::move(b.Possedee));
  auto forme = std::make_unique<TForm>(nullptr);
  auto* liste = new TListeSelec(forme.get());
  std::mt19937 alea(7);
  std::vector<uint32_t> lignes = b.Lignes;
  std::shuffle(lignes.begin(), lignes.end(), alea);
  std::vector<uint32_t> choisis(lignes.begin(), lignes.begin() + 20000);
  std::vector<uint32_t> propres(lignes.begin() + 18000, lignes.begin() + 25000);
  // With check boxes, the articles checked of their own outside those chosen are unchecked by force:
  // the 2 000 shared stay checked, the 5 000 others are unchecked.
  liste->SetOptions(TypeOptionsListeSelec{cSelecAvecCheck});
  contenu.CocherDeLuiMeme(propres);
  contenu.SelectionnerArticles(*liste, choisis);
  const auto elements = contenu.ArticlesDecoches().Elements();
  std::vector<uint32_t> decoches(elements.begin(), elements.end());
  for (auto* v : {&choisis, &propres}) std::sort(v->begin(), v->end());
  // The anchor's mapping from article to user.
  std::vector<uint32_t> utilisateurs(table.Table().Etendue() + 1, 0);
  const uint32_t base = table.Table().GetNumeroBase();
  for (const uint32_t n : table.Table().Numeros()) utilisateurs[n - base] = table.Table().Contenu(n)->NumeroUtilisateur;
  std::vector<uint32_t> attendus;
  auto notre = [&] {
    std::vector<uint32_t> numeros;
    const double t = bench::ChronometrerCpu([&] { numeros = contenu.NumerosSelection(); });
    if (numeros != attendus) AState.SkipWithError("NumerosSelection differs from the anchor");
    return t;
  };
  auto ancre = [&] {
    return bench::ChronometrerCpu([&] {
      std::vector<uint32_t> reunion, reste;
      std::set_union(choisis.begin(), choisis.end(), propres.begin(), propres.end(), std::back_inserter(reunion));
      std::set_difference(reunion.begin(), reunion.end(), decoches.begin(), decoches.end(), std::back_inserter(reste));
      for (uint32_t& n : reste) n = utilisateurs[n - base];
      std::sort(reste.begin(), reste.end());
      reste.erase(std::unique(reste.begin(), reste.end()), reste.end());
      attendus = std::move(reste);
    });
  };
  bench::MesurerContreAncres(AState, notre, {{"ensembles", ancre}});
}
BENCHMARK(BM_NumerosSelection)->Name("numeros_selection")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
