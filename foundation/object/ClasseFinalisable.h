// Bases of the classes used only through class operations: static utility
// classes (TClasseNonInstanciable) and singletons whose class-level state must
// be released at a defined moment (TClasseFinalisable).
//
// A singleton holds its state in a TInstanceGlobale (platform/rtl), created
// on first use, whose factory registers the finaliser; the finaliser frees
// the state so that a later use creates it anew:
//
//   class TSingletonTruc : public TClasseFinalisable {
//   public:
//     static TTruc& Get() {
//       return FInstance.Obtenir([] {
//         EnregistrerFinaliseur<TSingletonTruc>(cfFinalisationPrecoce);
//         return std::make_unique<TTruc>();
//       });
//     }
//     static void Finaliser() { FInstance.Liberer(); }
//   private:
//     static inline TInstanceGlobale<TTruc> FInstance;
//   };
//
// Phases: the application's shutdown runs cfFinalisationPrecoce, a thread
// runs cfFinalisationThread as its last step, the process end runs
// cfFinalisationTardive. Each list runs newest first.
#pragma once

#include <cstdint>

namespace orv {

class TClasseNonInstanciable {
public:
  TClasseNonInstanciable() = delete;
};

enum TypeGenreClasseFinalisable : uint8_t {
  cfFinalisationPrecoce,
  cfFinalisationTardive,
  cfFinalisationThread,
};

// A class's finaliser, which stands for the class in the lists.
using TypeClasseFinalisable = void (*)();

class TClasseFinalisable : public TClasseNonInstanciable {
public:
  // Appends the class to the early list, the late list or the calling
  // thread's list. Each registration is one call when the phase runs.
  static void EnregistrerFinaliseur(TypeGenreClasseFinalisable AGenre, TypeClasseFinalisable AClasse);
  template <class C>
  static void EnregistrerFinaliseur(TypeGenreClasseFinalisable AGenre) {
    EnregistrerFinaliseur(AGenre, &C::Finaliser);
  }

  // Runs the lists of the phase (early: early list then this thread's list;
  // late: early, this thread's, late; thread: this thread's list), each entry
  // removed before it runs, newest first. Exceptions of finalisers are
  // dropped. A list whose finalisers register classes again more than
  // NombreMaxReenregistrements times is left with its remaining entries.
  static void FinaliserTout(TypeGenreClasseFinalisable AGenre);

  static constexpr int NombreMaxReenregistrements = 100;
};

}  // namespace orv
