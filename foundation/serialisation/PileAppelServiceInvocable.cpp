// The frame arithmetic of the invocable services: the frame of one call
// (TypePileAppel), the storage of the parameter containers, and how a
// method's parameters lie in the frame of the original platform's calling
// convention (passing modes, offsets, TaillePile, MasqueSse). The
// descriptions themselves (reading, writing, comparing) are in
// InfoServiceInvocable.cpp.
#include "foundation/serialisation/InfoServiceInvocable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/rtl/Exceptions.h"

namespace orv {

namespace {

// CalculerPile compares a parameter's modes with whole sets, so a combination that matches none of
// the incoming ones is not switched between value and reference.
const TypeModesParametre kEntrant{mpEntrant};
const TypeModesParametre kEntrantRegles32{mpEntrant, mpRegles32En64};
const TypeModesParametre kEntrantParReference{mpEntrant, mpParReference};
const TypeModesParametre kEntrantParReferenceRegles32{mpEntrant, mpParReference, mpRegles32En64};
const TypeModesParametre kSortantParReference{mpSortant, mpParReference};
const TypeModesParametre kSortant{mpSortant};

// A size of the frame layout, refused beyond the 32 bits the descriptions carry.
int32_t Taille32(int64_t ATaille) {
  if (ATaille < 0 || ATaille > INT32_MAX) throw ERangeError(String(SRangeError));
  return static_cast<int32_t>(ATaille);
}

}  // namespace

// ---- TypePileAppel

TypePileAppel::TypePileAppel(int32_t ATaillePile)
    : FEmplacements((static_cast<size_t>(std::max(ATaillePile, 0)) + 24) / 8, nullptr) {}

size_t TypePileAppel::Emplacement(int32_t AOffset) const {
  // A slot is 8 bytes, so offset 32 is slot 4. A frame built for a TaillePile of 32 has (32 + 24)
  // / 8 = 7 slots and accepts offsets 0 to 48; negative, unaligned or later ones throw.
  if (AOffset < 0 || AOffset % 8 != 0 || static_cast<size_t>(AOffset / 8) >= FEmplacements.size())
    throw EInvalidOperation(String(SRangeError));
  return static_cast<size_t>(AOffset / 8);
}

// ---- TConteneurParametre

class TConteneurParametre::TBlocValeurs {
public:
  TBlocValeurs(const TypeFormeMemoire& AForme, int64_t ANombre, int32_t ATailleMinimale)
      : FNombre(ANombre),
        FPas(AForme.Taille),
        FAlignement(static_cast<std::align_val_t>(std::max<int32_t>(AForme.Alignement, 1))),
        FOperations(AForme.Operations) {
    const size_t taille =
        std::max<size_t>({static_cast<size_t>(FPas) * static_cast<size_t>(FNombre),
                          static_cast<size_t>(std::max(ATailleMinimale, 0)), 1});
    FMemoire = static_cast<uint8_t*>(::operator new(taille, FAlignement));
    // Cleared before Construire runs; a type without operations keeps these zeros as its initial
    // value.
    std::memset(FMemoire, 0, taille);
    if (FOperations)
      for (int64_t i = 0; i < FNombre; ++i) FOperations->Construire(FMemoire + i * FPas);
  }
  ~TBlocValeurs() {
    if (FOperations)
      for (int64_t i = 0; i < FNombre; ++i) FOperations->Detruire(FMemoire + i * FPas);
    ::operator delete(FMemoire, FAlignement);
  }
  TBlocValeurs(const TBlocValeurs&) = delete;
  TBlocValeurs& operator=(const TBlocValeurs&) = delete;

  void* Adresse() const { return FMemoire; }

private:
  uint8_t* FMemoire;
  int64_t FNombre;
  int32_t FPas;
  std::align_val_t FAlignement;
  const TOperationsValeur* FOperations;
};

TConteneurParametre::TConteneurParametre(String ANom, void* AAdresseValeur)
    : FNom(std::move(ANom)), FAdresseValeur(AAdresseValeur) {}

TConteneurParametre::TConteneurParametre(String ANom, const TypeFormeMemoire& AForme, int32_t ATailleMinimale)
    : FNom(std::move(ANom)), FStockage(std::make_unique<TBlocValeurs>(AForme, 1, ATailleMinimale)) {
  FAdresseValeur = FStockage->Adresse();
}

TConteneurParametre::~TConteneurParametre() = default;

void* TConteneurParametre::AdresseStockage() const { return FStockage ? FStockage->Adresse() : FAdresseValeur; }

// A second call destroys the previous extra block with its values, so an address returned earlier
// must no longer be used.
void* TConteneurParametre::AllouerStockageSupplementaire(const TypeFormeMemoire& AForme, int64_t ANombre) {
  FStockageSupplementaire = std::make_unique<TBlocValeurs>(AForme, ANombre, 0);
  return FStockageSupplementaire->Adresse();
}

// ---- Passing of one parameter

bool TInfoParametreServiceInvocable::EstFlottant() const {
  // By reference, the frame holds an address and not the floating value, so such a parameter sets
  // no bit in MasqueSse.
  return !Modes.Contient(mpParReference) && FSerialisateur->EstFlottant();
}

bool TInfoParametreServiceInvocable::PassableParValeur32() const {
  const int32_t taille = Taille();
  return taille >= 1 && taille <= 4;
}

bool TInfoParametreServiceInvocable::PassableParValeur64() const {
  const int32_t taille = Taille();
  return taille == 1 || taille == 2 || taille == 4 || taille == 8;
}

// ---- Frame of a method

bool TInfoMethodeServiceInvocable::ResultatDansRegistre() const {
  return AvecValeurRetour && NombreParametres() > 0 && Parametres(0)->RetourneDansRegistre();
}

// Each run starts again from ModesAPriori, never from the Modes of an earlier run, so a value once
// switched to reference is judged afresh.
void TInfoMethodeServiceInvocable::CalculerPile() {
  const int32_t nombre = NombreParametres();
  for (int32_t i = 0; i < nombre; ++i) {
    TInfoParametreServiceInvocable& p = *Parametres(i);
    TypeModesParametre modes = p.ModesAPriori;
    const int32_t taille = p.Taille();
    if (modes == kEntrant) {
      // Sizes 3, 5, 6 and 7 go by reference, while 8 and above keep the declared mode. Under the
      // 32-bit rules of the next branch, size 3 stays by value.
      if (taille < 8 && !p.PassableParValeur64()) modes = kEntrantParReference;
    } else if (modes == kEntrantRegles32) {
      if (taille < 8 && !p.PassableParValeur32()) modes = kEntrantParReference;
    } else if (modes == kEntrantParReference) {
      if (p.PassableParValeur64()) modes = kEntrant;
    } else if (modes == kEntrantParReferenceRegles32) {
      if (p.PassableParValeur32()) modes = kEntrant;
    }
    // The flag has served to choose the size rule; with it removed, an outgoing parameter by
    // reference can match kSortantParReference below.
    modes.Exclure(mpRegles32En64);
    p.Modes = modes;
  }

  OffsetInterface = 24;
  // In 64 bits, each step checked: the sizes of a peer's description reach
  // the 32-bit limit.
  int64_t s = 8;
  // s starts at 8 to count the interface's slot at offset 24, so the first parameter placed lands
  // at 8 + 24 = 32. Two parameters by reference get offsets 32 and 40 and leave s at 24.
  auto placer = [&s](TInfoParametreServiceInvocable& AP) {
    AP.Offset = Taille32(s + 24);
    s += AP.Modes.Contient(mpParReference) ? 8 : AP.TailleDansPile();
  };
  int32_t premier = 0;
  if (AvecValeurRetour && nombre > 0) {
    TInfoParametreServiceInvocable& resultat = *Parametres(0);
    if (resultat.RetourneDansRegistre()) {
      // A result in a register takes no room in the frame: s stays at 8 and the next parameter
      // gets offset 32. Any other result is placed first and pushes the rest back.
      resultat.Offset = 0;
      if (resultat.Modes == kSortantParReference) resultat.Modes = kSortant;
    } else {
      placer(resultat);
    }
    premier = 1;
  }
  for (int32_t i = premier; i < nombre; ++i) placer(*Parametres(i));
  // Rounded up to a multiple of 16, with a floor of 32: s = 40 gives 55 / 16 * 16 = 48, and s = 24
  // gives 32.
  TaillePile = Taille32(s < 32 ? 32 : (s + 15) / 16 * 16);

  MasqueSse = 0;
  unsigned bit = 2;
  // The walk starts at bit 2, so bit 1 stays clear. A one-slot integer followed by a floating
  // parameter gives the mask 4. A result in a register takes no position and is skipped.
  for (int32_t i = ResultatDansRegistre() ? 1 : 0; i < nombre && bit <= 8; ++i) {
    TInfoParametreServiceInvocable& p = *Parametres(i);
    if (p.EstFlottant()) MasqueSse = static_cast<uint8_t>(MasqueSse | bit);
    bit = (bit << static_cast<uint8_t>(p.NombreEmplacements())) & 0xFFu;
    // A wide parameter can shift the bit out of the byte; zero would still satisfy bit <= 8, so
    // the loop has to be left here.
    if (bit == 0) break;
  }
}

}  // namespace orv
