// The bodies of a remote call carrying a dynamic array of 100 000 records of
// 8 fields, against direct binary-formatter writes of the same fields (the
// anchor): the request written by the calling side from the caller's array,
// the response written by the serving side from the implementation's output.
// A second pair reads both bodies back as well, on their receiving sides.
// "ratio_direct" is our time over the anchor's.
#include <benchmark/benchmark.h>

#include "bench/Fumee.h"
#include "bench/foundation/Ancre.h"
#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Format.h"

namespace orv {

struct TypeEnregistrementBanc {
  String Nom;
  String Ville;
  int32_t Numero;
  int64_t Identifiant;
  double Montant;
  Guid Cle;
  bool Actif;
  uint16_t Categorie;
};
// EcrireDirect and LireDirect name these eight fields by hand, so a field added here must be added
// to both or the two sides no longer carry the same data.
ORV_ENREGISTREMENT(TypeEnregistrementBanc, Nom, Ville, Numero, Identifiant, Montant, Cle, Actif, Categorie);

// Nous addresses the parameters by position: 0 is AEntree, carried by the request, and 1 is
// ASortie, carried by the response. Reordering them here breaks it.
ORV_INTERFACE_INVOCABLE(IServiceBanc, IInterface, "{6A2F0C81-D53B-4E97-8B14-F07C25E9A3D6}",
  (void, Transferer, (const, std::vector<TypeEnregistrementBanc>, AEntree),
   (out, std::vector<TypeEnregistrementBanc>, ASortie)));

namespace {

const int kEnregistrements = bench::TailleBanc<int>(100'000);

// The records are built once, on the first call, and every later call returns the same vector.
// Callers may therefore keep its address.
const std::vector<TypeEnregistrementBanc>& Enregistrements() {
  static const std::vector<TypeEnregistrementBanc> enregistrements = [] {
    std::vector<TypeEnregistrementBanc> e;
    e.reserve(kEnregistrements);
    // The values vary with i: record 7 gets Lyon (7 % 3 is 1), identifier 7000021, amount 1.75,
    // true and category 0. The identifier is widened before multiplying because record 99,999
    // reaches 99,999,299,997, beyond 32 bits.
    for (int i = 0; i < kEnregistrements; ++i)
      e.push_back({u"Élève n° " + IntToStr(i), i % 3 ? String(u"Lyon") : String(u"Saint-Étienne"), i,
                   int64_t{i} * 1000003, i * 0.25, Guid{static_cast<uint32_t>(i), 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}},
                   (i & 1) != 0, static_cast<uint16_t>(i % 7)});
    return e;
  }();
  return enregistrements;
}

// The member order matters: the formatter is given the address of the stream and f refers to the
// formatter, so each must be initialised after the one it uses. Destruction runs in reverse,
// releasing the formatter before its stream.
struct Flux {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter> formateur = CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &flux, false);
  IBinaryFormatter& f = *formateur;
};

void EcrireDirect(IBinaryFormatter& AF, const std::vector<TypeEnregistrementBanc>& AEnregistrements) {
  // The count goes first because the fields carry no marker here; LireDirect needs it to know how
  // many records follow, and must then read the fields in exactly this order.
  AF.WriteCardinal(static_cast<uint32_t>(AEnregistrements.size()));
  for (const TypeEnregistrementBanc& e : AEnregistrements) {
    AF.WriteString(e.Nom);
    AF.WriteString(e.Ville);
    AF.WriteLongInt(e.Numero);
    AF.WriteInt64(e.Identifiant);
    AF.WriteDouble(e.Montant);
    AF.WriteGUID(e.Cle);
    AF.WriteBoolean(e.Actif);
    AF.WriteWord(e.Categorie);
  }
}

void LireDirect(IBinaryFormatter& AF, std::vector<TypeEnregistrementBanc>& AEnregistrements) {
  // The vector is sized before the loop, so its length alone decides how many records are read,
  // and elements are filled in place.
  AEnregistrements.resize(AF.ReadCardinal());
  for (TypeEnregistrementBanc& e : AEnregistrements) {
    e.Nom = AF.ReadString();
    e.Ville = AF.ReadString();
    e.Numero = AF.ReadLongInt();
    e.Identifiant = AF.ReadInt64();
    e.Montant = AF.ReadDouble();
    e.Cle = AF.ReadGUID();
    e.Actif = AF.ReadBoolean();
    e.Categorie = AF.ReadWord();
  }
}

TInfoMethodeServiceInvocable& Methode() {
  // The static reference keeps the interface description held for the rest of the program, since
  // callers receive a bare reference to a method reached through it.
  static const Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceBanc>();
  return *info->GetMethode(IServiceBanc::Invocable::Transferer);
}

// Our side: the two bodies, and with ALire their readings; returns the
// seconds spent and the size of what was read back.
double Nous(bool ALire, size_t& ALus) {
  TInfoMethodeServiceInvocable& methode = Methode();
  std::vector<TypeEnregistrementBanc> sortie;
  TypePileAppel pile(methode.TaillePile);
  // The call stack receives the addresses of the caller's two arrays. The cast only drops const to
  // fit the parameter type; this array is shared by every run and must stay unchanged.
  methode.Parametres(0)->FixerAdresseValeur(pile, const_cast<std::vector<TypeEnregistrementBanc>*>(&Enregistrements()));
  methode.Parametres(1)->FixerAdresseValeur(pile, &sortie);
  TAppelServiceInvocable appelant(methode, false);
  TAppelServiceInvocable appele(methode, true);
  // The implementation's output, ready in the serving side's container.
  methode.Parametres(1)->CopierValeur(&Enregistrements(), appele.Conteneur(1)->AdresseValeur(), false);
  // New streams for each run make both bodies start at position 0, and creating them stays outside
  // the timing.
  Flux requete;
  Flux reponse;
  const double secondes = bench::Chronometrer([&] {
    appelant.EcrireRequete(pile, requete.f, TFSTout::Classe());
    if (ALire) {
      // Writing leaves the position at the end, so the stream is rewound before the other side
      // reads the body.
      requete.flux.SetPosition(0);
      appele.LireRequete(requete.f, TFSTout::Classe());
    }
    appele.EcrireReponse(reponse.f, TFSTout::Classe());
    if (ALire) {
      reponse.flux.SetPosition(0);
      appelant.LireReponse(pile, reponse.f, TFSTout::Classe());
    }
  });
  // A round trip counts the records of both directions, 200,000 for 100,000 sent each way. The
  // request's are found in the serving side's container, the response's in the caller's own array.
  ALus = sortie.size() + static_cast<std::vector<TypeEnregistrementBanc>*>(appele.Conteneur(0)->AdresseValeur())->size();
  return secondes;
}

double Direct(bool ALire, size_t& ALus) {
  // The receiving vectors start empty on each run, so the timed part includes their allocation
  // when reading.
  std::vector<TypeEnregistrementBanc> entree;
  std::vector<TypeEnregistrementBanc> sortie;
  Flux requete;
  Flux reponse;
  const double secondes = bench::Chronometrer([&] {
    EcrireDirect(requete.f, Enregistrements());
    if (ALire) {
      requete.flux.SetPosition(0);
      LireDirect(requete.f, entree);
    }
    EcrireDirect(reponse.f, Enregistrements());
    if (ALire) {
      reponse.flux.SetPosition(0);
      LireDirect(reponse.f, sortie);
    }
  });
  ALus = entree.size() + sortie.size();
  return secondes;
}

template <bool Lire>
void Corps(benchmark::State& AState) {
  size_t nous = 0;
  size_t direct = 0;
  // One untimed pass of each side checks that they read back equal record counts before anything
  // is compared; the contents themselves are not examined. It also builds the shared records,
  // which Direct would otherwise first request inside its timed part.
  Nous(Lire, nous);
  Direct(Lire, direct);
  if (nous != direct) {
    AState.SkipWithError("contenus différents");
    return;
  }
  bench::MesurerContreAncres(AState,
                             [] {
                               // The count is ignored here, and may start unset because Nous and
                               // Direct both assign it.
                               size_t n;
                               return Nous(Lire, n);
                             },
                             {{"direct", [] {
                                 size_t n;
                                 return Direct(Lire, n);
                               }}});
}

// Target: ratio 2.5 or less.
BENCHMARK(Corps<false>)->Name("BM_Appel_100k_Enregistrements_Ecriture")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Corps<true>)->Name("BM_Appel_100k_Enregistrements_AllerRetour")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orv
