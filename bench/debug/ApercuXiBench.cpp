// The table overview's copy of a 100 000-article table of 20 fields, then one grouping and one
// filter, against reading the same field values into a vector of variants through the record's
// descriptors (target: at most 10 times the anchor, and under 2 s).
#include <variant>
#include <vector>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "database/tables/Xi.h"
#include "debug/tables/TableXiData.h"
#include "platform/rtl/Format.h"

namespace orv {

// Twenty fields cover strings, signed and unsigned integers of 32 and 64 bits, doubles and a bool,
// so that both sides of the comparison handle a mix of value kinds and not one cheap case.
struct TypeBancApercu {
  String Nom;
  String Prenom;
  String Ville;
  String Classe;
  String Courriel;
  int32_t Age;
  int32_t Groupe;
  int32_t Salle;
  int32_t Rang;
  int32_t Couleur;
  uint32_t Options;
  uint32_t Identifiant;
  int64_t Compteur;
  uint64_t Empreinte;
  double Moyenne;
  double Debut;
  double Fin;
  double Duree;
  double Coefficient;
  bool Actif;
};
// Couleur is stored as a plain int32_t and the three others as plain doubles, so their declared
// types have to be stated here; the C++ member types alone do not tell them.
ORV_TYPES_DECLARES(TypeBancApercu, (Couleur, TColor), (Debut, TDateTime), (Fin, TDateTime), (Duree, TypeDuree));
ORV_ENREGISTREMENT(TypeBancApercu, Nom, Prenom, Ville, Classe, Courriel, Age, Groupe, Salle, Rang, Couleur, Options,
                   Identifiant, Compteur, Empreinte, Moyenne, Debut, Fin, Duree, Coefficient, Actif);

namespace {

class TXiBancApercu : public TXi<TypeBancApercu> {
  ORV_CLASSE(TXiBancApercu, TXi<TypeBancApercu>)
};

// Every value derives from the row number, so each run gets the same data. The moduli set how
// often a value repeats: Ville has 50 distinct values, hence 2 000 articles per town at full size,
// while Courriel differs on every row.
void RemplirBanc(TXiBancApercu& AXi, int32_t ANombre) {
  for (int32_t i = 0; i < ANombre; ++i) {
    TypeBancApercu a{};
    a.Nom = u"Nom" + IntToStr(i % 1000);
    a.Prenom = u"Prénom" + IntToStr(i % 300);
    a.Ville = u"Ville" + IntToStr(i % 50);
    a.Classe = u"C" + IntToStr(i % 40);
    a.Courriel = u"eleve" + IntToStr(i) + u"@ecole.fr";
    // Ages run from 10 to 19, so a threshold of 14 splits them in half: 15 to 19 pass, 10 to 14 do
    // not.
    a.Age = 10 + i % 10;
    a.Groupe = i % 7;
    a.Salle = i % 120;
    a.Rang = i;
    a.Couleur = i * 37;
    a.Options = static_cast<uint32_t>(i) * 3u;
    a.Identifiant = static_cast<uint32_t>(i) + 1000u;
    // The widening comes before the product: row 99 999 gives 9 999 900 000, which does not fit in
    // 32 bits.
    a.Compteur = int64_t{i} * 100000;
    a.Empreinte = uint64_t{static_cast<uint32_t>(i)} * 2654435761u;
    a.Moyenne = (i % 200) / 10.0;
    a.Debut = 46000 + i % 365;
    // Fin uses the same remainder as Debut, so it is always half a unit later: row 400 gives 46035
    // and 46035.5.
    a.Fin = 46000.5 + i % 365;
    a.Duree = (i % 96) / 96.0;
    a.Coefficient = 1 + (i % 4) * 0.5;
    a.Actif = i % 2 == 0;
    AXi.AjouterArticle(a);
  }
}

void BM_ApercuTableXi(benchmark::State& AState) {
  TXiBancApercu source;
  // The source is filled once, outside both chronometers, and both sides then read the same table.
  RemplirBanc(source, bench::TailleBanc<int32_t>(100000));
  const TInfosChamps& infos = source.GetInfosChamps();
  bench::MesurerContreAncres(AState,
                             [&] {
                               return bench::Chronometrer([&] {
                                 // The overview is local to the timed lambda, so building and
                                 // destroying it count in the measure.
                                 TAffichageTableXi xi;
                                 xi.ChargerTable(&source);
                                 xi.BasculerGroupBy(infos.GetInfoChamp(u"Ville"), 3);
                                 for (const uint32_t numero : xi.GetNumeros()) {
                                   // Parent rows are skipped, so only the other rows are tested
                                   // and marked.
                                   const TypeLigneTable* ligne = xi.Contenu(numero);
                                   if (!ligne->FEstUnPere && ligne->Champs[6].IntValue > 14)
                                     xi.MarquerFiltre(numero, true);
                                 }
                                 xi.ActualiserIndex();
                                 xi.RecalculerVisibilite();
                                 xi.ActualiserIndex();
                                 benchmark::DoNotOptimize(xi.NombreArticlesIndex());
                               });
                             },
                             {{"variants", [&] {
                                 return bench::Chronometrer([&] {
                                   std::vector<TValue::TContenu> valeurs;
                                   const std::vector<TInfoChamp*> champs = infos.GetListeChamps();
                                   // One extra slot per article holds its number: 21 values each,
                                   // or 2 100 000 at full size. Reserving them keeps reallocations
                                   // out of the anchor's time.
                                   valeurs.reserve(static_cast<size_t>(source.NombreArticles()) * (champs.size() + 1));
                                   for (const uint32_t numero : source.Numeros()) {
                                     const void* contenu = source.ContenuSansControle(numero);
                                     valeurs.emplace_back(int64_t{numero});
                                     for (const TInfoChamp* champ : champs)
                                       valeurs.push_back(champ->GetValue(contenu).Contenu());
                                   }
                                   benchmark::DoNotOptimize(valeurs.data());
                                 });
                               }}});
}
BENCHMARK(BM_ApercuTableXi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(bench::IterationsBanc(3));

}  // namespace
}  // namespace orv
