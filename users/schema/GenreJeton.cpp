#include "users/schema/GenreJeton.h"

#include "platform/rtl/Debogueur.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

uint8_t GenreJetonOctet(TypeGenreJeton AGenre, int32_t ANombre) {
  if (ANombre >= 0 && ANombre <= 255) return static_cast<uint8_t>(ANombre);
  const uint8_t sature = ANombre < 0 ? 0 : 255;
  OutputDebugString(Format(u"Nombre de jetons hors limites (%s : %d), écrit %d",
                           {GetEnumName(TypeInfo<TypeGenreJeton>(), AGenre), ANombre, int32_t{sature}}));
  return sature;
}

void GenreJetonEcrire(IFormatter& AFormateur, const TypeNbJetons& ANbJetons, int32_t ANombre) {
  for (int32_t i = 0; i < ANombre; ++i) {
    const auto genre = static_cast<TypeGenreJeton>(i);
    AFormateur.WriteByte(GenreJetonOctet(genre, ANbJetons[genre]));
  }
}

void GenreJetonLire(IFormatter& AFormateur, TypeNbJetons& ANbJetons, int32_t ANombre) {
  for (int32_t i = 0; i < ANombre; ++i) ANbJetons[static_cast<TypeGenreJeton>(i)] = AFormateur.ReadByte();
}

}  // namespace

void EcrireNbJetons(IFormatter& AFormateur, const TypeNbJetons& ANbJetons) {
  GenreJetonEcrire(AFormateur, ANbJetons, static_cast<int32_t>(TypeNbJetons::Nombre));
}

void LireNbJetons(IFormatter& AFormateur, TypeNbJetons& ANbJetons) {
  GenreJetonLire(AFormateur, ANbJetons, static_cast<int32_t>(TypeNbJetons::Nombre));
}

void EcrireNbJetons7(IFormatter& AFormateur, const TypeNbJetons& ANbJetons) {
  GenreJetonEcrire(AFormateur, ANbJetons, 7);
}

void LireNbJetons7(IFormatter& AFormateur, TypeNbJetons& ANbJetons) { GenreJetonLire(AFormateur, ANbJetons, 7); }

}  // namespace orv
