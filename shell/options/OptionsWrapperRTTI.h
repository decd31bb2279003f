// The wrapper of a described option record (ORV_OPTIONS): its options are those of the record's
// description, bound by their types, and its name is the set's. Bound either to a live record of
// the process, or to a record of its own (the options of an administered server, which must never
// touch the console's): that one starts zeroed, the set's defaults being only in FDefaut, until the
// server's values are read into it.
#pragma once

#include <memory>

#include "shell/options/OptionsWrapper.h"

namespace orv {

// Empties every described option of a record of that description (false, 0, empty).
void MettreAZeroOptions(const TDescriptionOptions& ADescription, void* AEnregistrement);

template <class T>
class TOptionsWrapperRTTI : public TOptionsWrapper {
  ORV_CLASSE_NOMMEE(TOptionsWrapperRTTI, u"TOptionsWrapperRTTI", TOptionsWrapper)
public:
  void Lier(bool ALire) override {
    char* options = reinterpret_cast<char*>(FOptions);
    const char* defaut = reinterpret_cast<const char*>(&FDefaut);
    for (const TInfoOption& option : Description().Options)
      LierOptionDecrite(option, options + option.Decalage, defaut + option.Decalage, ALire);
  }

  static const TDescriptionOptions& Description() { return DescriptionOptions<T>(); }

  T* FOptions;  // the live record
  T FDefaut;    // the defaults, a copy

protected:
  // Bound to the process's record AOptions.
  TOptionsWrapperRTTI(T& AOptions, const T& ADefaut) : FOptions(&AOptions), FDefaut(ADefaut) { Nommer(); }
  // Bound to a record of its own, zeroed.
  explicit TOptionsWrapperRTTI(const T& ADefaut) : FOptions(nullptr), FDefaut(ADefaut), FPropre(std::make_unique<T>()) {
    MettreAZeroOptions(Description(), FPropre.get());
    FOptions = FPropre.get();
    Nommer();
  }

private:
  void Nommer() { FNom = String(Description().Nom.FDescription); }

  std::unique_ptr<T> FPropre;
};

}  // namespace orv
