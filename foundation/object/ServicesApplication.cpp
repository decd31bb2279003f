#include "foundation/object/ServicesApplication.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/object/Chaines_Objet.h"
#include "platform/rtl/InstanceGlobale.h"

namespace orv {

namespace {

constexpr int NbDeclenchements = 2;
constexpr int NbPriorites = 3;

using Liste = std::vector<Ref<IServiceKerbel>>;

// Class-level state; the lists exist from first use to the early finalisers.
using Listes = std::array<Liste, NbDeclenchements * NbPriorites>;
TInstanceGlobale<Listes> gListes;
bool gArretEnCours[NbDeclenchements] = {false, false};
bool gBouclePrincipaleEnCours = false;
// Bumped by every change of a list (addition, removal, stop, finalisation, creation): a flat copy
// made at the same generation has the lists' content.
uint64_t gGeneration = 0;

TypeDeclenchementServiceKerbel Normaliser(TypeDeclenchementServiceKerbel AD) {
  return AD == dsiBouclePrincApp && !gBouclePrincipaleEnCours ? dsiIdle : AD;
}

[[gnu::noinline]] void CreerListesAbsentes() {
  gListes.Obtenir([] {
    TClasseFinalisable::EnregistrerFinaliseur<TServicesApplication>(cfFinalisationPrecoce);
    return std::make_unique<Listes>();
  });
  ++gGeneration;
}

inline void CreerListes() {
  if (!gListes.Existante()) CreerListesAbsentes();
}

Liste* ListeDe(int ADeclenchement, int APriorite) {
  Listes* listes = gListes.Existante();
  return listes ? &(*listes)[ADeclenchement * NbPriorites + APriorite] : nullptr;
}

// Sortir in every case, Executer raising included.
struct Execution {
  IServiceKerbel& Service;
  ~Execution() { Service.Sortir(); }
};

// One service of a pass: run when active and not running already.
inline void ExecuterService(IServiceKerbel& AService, bool& AResultat) {
  if (!AService.GetActif() || !AService.Entrer()) return;
  Execution execution{AService};
  try {
    bool fait = AService.Executer();
    AResultat = AResultat && fait;
  } catch (const Exception&) {
    // A failing service does not stop the others.
  }
}

// The same for a service that keeps the common base's flag and guard (GardeCommune): its own
// Executer alone is called through the interface.
[[gnu::always_inline]] inline void ExecuterServiceCommun(TServiceKerbelNonReentrant& AService, bool& AResultat) {
  if (!AService.ActifCommun() || !AService.EntrerCommun()) return;
  struct Sortie {
    TServiceKerbelNonReentrant& Service;
    ~Sortie() { Service.SortirCommun(); }
  } sortie{AService};
  try {
    bool fait = AService.Executer();
    AResultat = AResultat && fait;
  } catch (const Exception&) {
    // A failing service does not stop the others.
  }
}

// A pass walks a snapshot of plain pointers, taken into a buffer kept from one pass to the next
// (the idle pass runs on every idle turn of the loop: no allocation, no count changes). The
// services a pass may still reach stay alive meanwhile: what leaves a list during a pass (removed,
// stopped, finalised) is released when the outermost pass ends. GUI thread only.
struct Passes {
  int Profondeur = 0;
  std::vector<std::unique_ptr<std::vector<IServiceKerbel*>>> Instantanes;  // one per nesting level
  Liste EnAttenteLiberation;
};

constinit Passes gPasses;

// The outermost pass of a trigger walks a flat copy of its three lists, made again only when a
// list changed since: the idle pass, with nothing registered or removed between two idle turns,
// then neither looks the lists up nor copies them. A nested pass (a modal wait inside a service)
// takes its own snapshots and leaves the flat copies alone, which the outer pass may be walking.
struct CopiePlate {
  uint64_t Generation = ~uint64_t{0};
  // The services of the priorities in order, each with its priority.
  struct Entree {
    IServiceKerbel* Service;
    TServiceKerbelNonReentrant* Commun;  // when the service keeps the common flag and guard
    int Priorite;
  };
  std::vector<Entree> Services;
};
constinit std::array<CopiePlate, NbDeclenchements> gCopiesPlates;

// Also creates the lists when there are none: a copy at the current generation implies they exist
// (their finalisation changes the generation).
[[gnu::noinline]] void Recopier(CopiePlate& ACopie, int ADeclenchement) {
  CreerListes();
  ACopie.Services.clear();
  for (int p = 0; p < NbPriorites; ++p)
    for (const auto& service : *ListeDe(ADeclenchement, p)) {
      auto* commun = dynamic_cast<TServiceKerbelNonReentrant*>(service.get());
      ACopie.Services.push_back({service.get(), commun && commun->GardeCommune() ? commun : nullptr, p});
    }
  ACopie.Generation = gGeneration;
}

[[gnu::always_inline]] inline void ExecuterEntree(const CopiePlate::Entree& AEntree, bool& AResultat) {
  if (AEntree.Commun)
    ExecuterServiceCommun(*AEntree.Commun, AResultat);
  else
    ExecuterService(*AEntree.Service, AResultat);
}

// Releases AService now, or at the end of the running pass.
void Liberer(Ref<IServiceKerbel> AService) {
  if (gPasses.Profondeur > 0) gPasses.EnAttenteLiberation.push_back(std::move(AService));
}

void Liberer(Liste& AListe) {
  if (gPasses.Profondeur == 0) return;
  for (auto& service : AListe) gPasses.EnAttenteLiberation.push_back(std::move(service));
  AListe.clear();
}

[[gnu::noinline]] void LibererEnAttente() {
  Liste liberes = std::move(gPasses.EnAttenteLiberation);  // released after the member is consistent
  gPasses.EnAttenteLiberation.clear();
}

// One level of passes; the outermost one releases what left the lists meanwhile.
struct Passe {
  // The depth is set back to what it was rather than decremented: the next pass then reads a value
  // known since this one began, not one that waits on the end of this one.
  const int Niveau = gPasses.Profondeur;
  const bool Externe = Niveau == 0;
  Passe() { gPasses.Profondeur = Niveau + 1; }
  ~Passe() {
    gPasses.Profondeur = Niveau;
    if (Externe && !gPasses.EnAttenteLiberation.empty()) LibererEnAttente();
  }
  Passe(const Passe&) = delete;
  Passe& operator=(const Passe&) = delete;
  // This level's snapshot buffer.
  static std::vector<IServiceKerbel*>& Instantane() {
    const auto niveau = static_cast<size_t>(gPasses.Profondeur - 1);
    while (gPasses.Instantanes.size() <= niveau)
      gPasses.Instantanes.push_back(std::make_unique<std::vector<IServiceKerbel*>>());
    return *gPasses.Instantanes[niveau];
  }
};

// The priorities from APremiere on, each from a snapshot of its list taken when it starts: services
// added or removed meanwhile do not change it.
[[gnu::noinline]] void InvoquerListes(int ADeclenchement, int APremiere, bool& AResultat) {
  for (int p = APremiere; p < NbPriorites; ++p) {
    Liste* l = ListeDe(ADeclenchement, p);
    if (!l) break;  // finalised by a service meanwhile
    std::vector<IServiceKerbel*>& instantane = Passe::Instantane();
    instantane.clear();
    for (const auto& service : *l) instantane.push_back(service.get());
    for (IServiceKerbel* service : instantane) ExecuterService(*service, AResultat);
  }
}

// A pass nested in another (a modal wait inside a service): snapshots of its own, the flat copies
// left to the outer pass, which may be walking them.
[[gnu::noinline]] bool InvoquerImbrique(int ADeclenchement) {
  CreerListes();
  bool resultat = true;
  InvoquerListes(ADeclenchement, 0, resultat);
  return resultat;
}

// The rest of an outermost pass once a service (AEntree's) changed a list: the rest of its priority
// from the flat copy, as its list held when it started, then the next priorities from their lists.
[[gnu::noinline]] bool TerminerPasse(const CopiePlate::Entree* AEntree, const CopiePlate::Entree* AFin,
                                     int ADeclenchement, bool AResultat) {
  const int priorite = AEntree->Priorite;
  for (++AEntree; AEntree != AFin && AEntree->Priorite == priorite; ++AEntree) ExecuterEntree(*AEntree, AResultat);
  InvoquerListes(ADeclenchement, priorite + 1, AResultat);
  return AResultat;
}

}  // namespace

bool TServicesApplication::Ajouter(const Ref<IServiceKerbel>& AServiceKerbel,
                                   TypeDeclenchementServiceKerbel ADeclenchement,
                                   TypePrioriteServiceKerbel APriorite, bool AActiverService) {
  if (gArretEnCours[ADeclenchement]) throw Exception(String(RS_ArretApplication));
  ADeclenchement = Normaliser(ADeclenchement);
  CreerListes();
  bool etaitEnregistre = Enlever(AServiceKerbel);
  ListeDe(ADeclenchement, APriorite)->push_back(AServiceKerbel);
  ++gGeneration;
  if (AActiverService) AServiceKerbel->SetActif(true);
  return !etaitEnregistre;
}

bool TServicesApplication::Enlever(const Ref<IServiceKerbel>& AServiceKerbel) {
  if (!gListes.Existante()) return false;
  bool trouve = false;
  // At most one occurrence per trigger.
  for (int d = 0; d < NbDeclenchements; ++d)
    for (int p = 0; p < NbPriorites; ++p) {
      Liste& l = *ListeDe(d, p);
      auto it = std::find(l.begin(), l.end(), AServiceKerbel);
      if (it != l.end()) {
        Ref<IServiceKerbel> retenu = std::move(*it);  // released once the list is consistent
        l.erase(it);
        ++gGeneration;
        Liberer(std::move(retenu));
        trouve = true;
        break;
      }
    }
  return trouve;
}

bool TServicesApplication::Invoquer(TypeDeclenchementServiceKerbel ADeclenchement) {
  ADeclenchement = Normaliser(ADeclenchement);
  Passe passe;
  if (!passe.Externe) return InvoquerImbrique(ADeclenchement);
  CopiePlate& copie = gCopiesPlates[ADeclenchement];
  if (copie.Generation != gGeneration) Recopier(copie, ADeclenchement);
  // Each priority's services as its list holds them when the priority starts: the flat copy while
  // no list changed.
  bool resultat = true;
  const uint64_t generation = copie.Generation;
  const auto fin = copie.Services.cend();
  for (auto entree = copie.Services.cbegin(); entree != fin; ++entree) {
    ExecuterEntree(*entree, resultat);
    if (generation != gGeneration) [[unlikely]]
      return TerminerPasse(&*entree, std::to_address(fin), ADeclenchement, resultat);
  }
  return resultat;
}

void TServicesApplication::Arreter(TypeDeclenchementServiceKerbel ADeclenchement) {
  gArretEnCours[ADeclenchement] = true;
  for (int p = 0; p < NbPriorites; ++p) {
    Liste* l = ListeDe(ADeclenchement, p);
    if (!l) return;
    for (const auto& service : Liste(*l)) service->SetActif(false);
    Liste liberes = std::move(*l);  // released after the list is emptied
    l->clear();
    ++gGeneration;
    Liberer(liberes);
  }
}

bool TServicesApplication::GetArretEnCours(TypeDeclenchementServiceKerbel ADeclenchement) {
  return gArretEnCours[ADeclenchement];
}

std::optional<uint64_t> TServicesApplication::ProchaineEcheance(TypeDeclenchementServiceKerbel ADeclenchement) {
  ADeclenchement = Normaliser(ADeclenchement);
  std::optional<uint64_t> resultat;
  for (int p = 0; p < NbPriorites; ++p) {
    Liste* l = ListeDe(ADeclenchement, p);
    if (!l) break;
    for (const auto& service : Liste(*l)) {
      if (!service->GetActif()) continue;
      Ref<IServiceKerbelEcheance> echeance = Interroger<IServiceKerbelEcheance>(service);
      if (!echeance) continue;
      const std::optional<uint64_t> due = echeance->ProchaineEcheanceMs();
      if (due && (!resultat || *due < *resultat)) resultat = due;
    }
  }
  return resultat;
}

void TServicesApplication::SetBouclePrincipaleEnCours(bool AEnCours) { gBouclePrincipaleEnCours = AEnCours; }

bool TServicesApplication::GetBouclePrincipaleEnCours() { return gBouclePrincipaleEnCours; }

void TServicesApplication::Finaliser() {
  std::unique_ptr<Listes> listes = gListes.Retirer();  // taken out first: a service released here may call Enlever
  ++gGeneration;
  if (listes)
    for (Liste& l : *listes) Liberer(l);
}

bool TConditionAttenteBouclePrincipale::EstAtteinte(bool, bool ATraitementAutorise) {
  return ATraitementAutorise && !TServicesApplication::Invoquer(dsiBouclePrincApp);
}

Ref<IConditionFinDAttente> ConditionAttenteBouclePrincipale() {
  return Creer<TConditionAttenteBouclePrincipale>(true);
}

}  // namespace orv
