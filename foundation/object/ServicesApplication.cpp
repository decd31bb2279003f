#include "foundation/object/ServicesApplication.h"

#include <algorithm>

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

TypeDeclenchementServiceKerbel Normaliser(TypeDeclenchementServiceKerbel AD) {
  return AD == dsiBouclePrincApp && !gBouclePrincipaleEnCours ? dsiIdle : AD;
}

void CreerListes() {
  gListes.Obtenir([] {
    TClasseFinalisable::EnregistrerFinaliseur<TServicesApplication>(cfFinalisationPrecoce);
    return std::make_unique<Listes>();
  });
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

// A pass walks a snapshot of plain pointers, taken into a buffer kept from one pass to the next
// (the idle pass runs on every idle turn of the loop: no allocation, no count changes). The
// services a pass may still reach stay alive meanwhile: what leaves a list during a pass (removed,
// stopped, finalised) is released when the outermost pass ends. GUI thread only.
struct Passes {
  int Profondeur = 0;
  std::vector<std::unique_ptr<std::vector<IServiceKerbel*>>> Instantanes;  // one per nesting level
  Liste EnAttenteLiberation;
};

Passes& LesPasses() {
  static Passes passes;
  return passes;
}

// Releases AService now, or at the end of the running pass.
void Liberer(Ref<IServiceKerbel> AService) {
  Passes& passes = LesPasses();
  if (passes.Profondeur > 0) passes.EnAttenteLiberation.push_back(std::move(AService));
}

void Liberer(Liste& AListe) {
  Passes& passes = LesPasses();
  if (passes.Profondeur == 0) return;
  for (auto& service : AListe) passes.EnAttenteLiberation.push_back(std::move(service));
  AListe.clear();
}

struct Passe {
  Passes& P;
  std::vector<IServiceKerbel*>& Instantane;
  explicit Passe(Passes& AP) : P(AP), Instantane(Entrer(AP)) {}
  ~Passe() {
    if (--P.Profondeur == 0 && !P.EnAttenteLiberation.empty()) {
      Liste liberes = std::move(P.EnAttenteLiberation);  // released after the member is consistent
      P.EnAttenteLiberation.clear();
    }
  }
  static std::vector<IServiceKerbel*>& Entrer(Passes& AP) {
    if (AP.Instantanes.size() <= static_cast<size_t>(AP.Profondeur))
      AP.Instantanes.push_back(std::make_unique<std::vector<IServiceKerbel*>>());
    return *AP.Instantanes[static_cast<size_t>(AP.Profondeur++)];
  }
};

}  // namespace

bool TServicesApplication::Ajouter(const Ref<IServiceKerbel>& AServiceKerbel,
                                   TypeDeclenchementServiceKerbel ADeclenchement,
                                   TypePrioriteServiceKerbel APriorite, bool AActiverService) {
  if (gArretEnCours[ADeclenchement]) throw Exception(String(RS_ArretApplication));
  ADeclenchement = Normaliser(ADeclenchement);
  CreerListes();
  bool etaitEnregistre = Enlever(AServiceKerbel);
  ListeDe(ADeclenchement, APriorite)->push_back(AServiceKerbel);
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
        Liberer(std::move(retenu));
        trouve = true;
        break;
      }
    }
  return trouve;
}

bool TServicesApplication::Invoquer(TypeDeclenchementServiceKerbel ADeclenchement) {
  ADeclenchement = Normaliser(ADeclenchement);
  CreerListes();
  bool resultat = true;
  Passe passe(LesPasses());
  for (int p = 0; p < NbPriorites; ++p) {
    Liste* l = ListeDe(ADeclenchement, p);
    if (!l) break;  // finalised by a service meanwhile
    // A snapshot: services added or removed meanwhile do not change this pass.
    std::vector<IServiceKerbel*>& instantane = passe.Instantane;
    instantane.clear();
    for (const auto& service : *l) instantane.push_back(service.get());
    for (IServiceKerbel* service : instantane) {
      if (!service->GetActif() || !service->Entrer()) continue;
      Execution execution{*service};
      try {
        bool fait = service->Executer();
        resultat = resultat && fait;
      } catch (const Exception&) {
        // A failing service does not stop the others.
      }
    }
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
  if (listes)
    for (Liste& l : *listes) Liberer(l);
}

bool TServiceKerbelNonReentrant::Entrer() {
  if (FExecutions != 0) return false;
  FExecutions = 1;
  return true;
}

bool TConditionAttenteBouclePrincipale::EstAtteinte(bool, bool ATraitementAutorise) {
  return ATraitementAutorise && !TServicesApplication::Invoquer(dsiBouclePrincApp);
}

Ref<IConditionFinDAttente> ConditionAttenteBouclePrincipale() {
  return Creer<TConditionAttenteBouclePrincipale>(true);
}

}  // namespace orv
