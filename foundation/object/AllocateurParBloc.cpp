#include "foundation/object/AllocateurParBloc.h"

#include <cassert>
#include <cstdlib>

namespace orv {

namespace {
constexpr int32_t ArrondirA8(int32_t ATaille) { return (ATaille + 7) & ~7; }
}  // namespace

TAllocateurParBloc::TAllocateurParBloc(int32_t ATailleElement, int32_t ANbElemsPremierBloc)
    : FTailleBloc(ArrondirA8(ATailleElement < 8 ? 8 : ATailleElement)),
      FNbElementsProchaineAlloc(ANbElemsPremierBloc < 1 ? 1 : ANbElemsPremierBloc) {}

TAllocateurParBloc::~TAllocateurParBloc() { TAllocateurParBloc::Clear(); }

void TAllocateurParBloc::ReserverSlotOwner() {
  assert(FDernierBloc == nullptr && FOffsetOwner == 0);
  FOffsetOwner = FTailleBloc;
  FTailleBloc = ArrondirA8(FTailleBloc + 8);
}

void TAllocateurParBloc::NouveauBloc() {
  const int32_t n = FNbElementsProchaineAlloc;
  const std::size_t octets = sizeof(TypeBlocMemoire) + static_cast<std::size_t>(FTailleBloc) * n;
  auto* bloc = static_cast<TypeBlocMemoire*>(std::malloc(octets));
  if (bloc == nullptr) throw std::bad_alloc();
  bloc->Adresse = reinterpret_cast<std::byte*>(bloc) + sizeof(TypeBlocMemoire);
  bloc->NbElems = n;
  bloc->BlocPrecedent = FDernierBloc;
  FDernierBloc = bloc;
  FAddrElementLibre = bloc->Adresse;
  FNbElemsAvantNouvelleAlloc = n;
  FNbElementsProchaineAlloc = n + n / 2 + 1;
  ORV_EMPOISONNER(bloc->Adresse, static_cast<std::size_t>(FTailleBloc) * n);
}

void TAllocateurParBloc::Clear() {
  TypePtrBlocMemoire bloc = FDernierBloc;
  while (bloc != nullptr) {
    TypePtrBlocMemoire precedent = bloc->BlocPrecedent;
    // The oldest block had the initial count: growth starts again from there.
    if (precedent == nullptr) FNbElementsProchaineAlloc = bloc->NbElems;
    ORV_DESEMPOISONNER(bloc->Adresse, static_cast<std::size_t>(FTailleBloc) * bloc->NbElems);
    std::free(bloc);
    bloc = precedent;
  }
  FDernierBloc = nullptr;
  FNbElemsAlloues = 0;
  FNbElemsAvantNouvelleAlloc = 0;
  FAddrRecyclage = nullptr;
  FAddrElementLibre = nullptr;
}

}  // namespace orv
