#include "foundation/object/ClasseFinalisable.h"

#include <mutex>
#include <vector>

#include "platform/rtl/InstanceGlobale.h"

namespace orv {

namespace {

// The early and late lists are shared by every thread; the lock only guards
// the vector itself and is never held while a finaliser runs.
struct ListePartagee {
  std::mutex verrou;
  std::vector<TypeClasseFinalisable> classes;
};

// Never released: a finaliser may register again until the very end.
TInstanceGlobale<ListePartagee> GListePrecoce;
TInstanceGlobale<ListePartagee> GListeTardive;

ListePartagee& ListePrecoce() { return GListePrecoce.Obtenir(); }
ListePartagee& ListeTardive() { return GListeTardive.Obtenir(); }

std::vector<TypeClasseFinalisable>& ListeThread() {
  thread_local std::vector<TypeClasseFinalisable> liste;
  return liste;
}

// Access to a list the same way whether it is shared or the thread's own.
struct AccesListe {
  std::mutex* verrou;
  std::vector<TypeClasseFinalisable>* classes;

  size_t Taille() const {
    if (!verrou) return classes->size();
    std::lock_guard garde(*verrou);
    return classes->size();
  }
  // Removes and returns the last entry; nil when the list is empty.
  TypeClasseFinalisable Retirer() {
    std::unique_lock<std::mutex> garde;
    if (verrou) garde = std::unique_lock(*verrou);
    if (classes->empty()) return nullptr;
    TypeClasseFinalisable classe = classes->back();
    classes->pop_back();
    return classe;
  }
};

AccesListe Acces(ListePartagee& AListe) { return {&AListe.verrou, &AListe.classes}; }
AccesListe AccesThread() { return {nullptr, &ListeThread()}; }

void ExecuterListe(AccesListe AListe) {
  int reenregistrements = 0;
  for (;;) {
    const size_t n = AListe.Taille();
    TypeClasseFinalisable classe = AListe.Retirer();
    if (!classe) return;
    try {
      classe();
    } catch (...) {
      // A finaliser never stops the phase.
    }
    if (AListe.Taille() > n - 1 && ++reenregistrements > TClasseFinalisable::NombreMaxReenregistrements) return;
  }
}

}  // namespace

void TClasseFinalisable::EnregistrerFinaliseur(TypeGenreClasseFinalisable AGenre,
                                               TypeClasseFinalisable AClasse) {
  switch (AGenre) {
    case cfFinalisationPrecoce:
    case cfFinalisationTardive: {
      ListePartagee& liste = AGenre == cfFinalisationPrecoce ? ListePrecoce() : ListeTardive();
      std::lock_guard garde(liste.verrou);
      liste.classes.push_back(AClasse);
      break;
    }
    case cfFinalisationThread:
      ListeThread().push_back(AClasse);
      break;
  }
}

void TClasseFinalisable::FinaliserTout(TypeGenreClasseFinalisable AGenre) {
  if (AGenre != cfFinalisationThread) ExecuterListe(Acces(ListePrecoce()));
  ExecuterListe(AccesThread());
  if (AGenre == cfFinalisationTardive) ExecuterListe(Acces(ListeTardive()));
}

}  // namespace orv
