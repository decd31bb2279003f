/*
 * Moves the arguments of one remote call between a call frame and the two message bodies, on both
 * sides. The constructor makes a container per parameter and couples them; four loops then pick
 * parameters by mode and write or read them. The caller's one-way arguments are used where they
 * lie, in-out ones pass through a copy, and on the called side the containers themselves back the
 * frame. These loops write no parameter index, so both ends must walk the parameters in the same
 * order.
 */
#include "foundation/serialisation/AppelServiceInvocable.h"

#include "foundation/serialisation/Chaines_Serialisation.h"
#include "platform/rtl/Format.h"

namespace orv {

TInfoMethodeServiceInvocable& MethodeAppelee(IInfoServiceInvocable& AInfo, int32_t AIndice) {
  // With GetNombreMethodes() at 5, positions 3 and 4 pass while 2 and 5 are refused.
  if (AIndice < 3 || AIndice >= AInfo.GetNombreMethodes())
    throw Exception(Format(RS_PositionMethodeInvalide_DS, {AIndice, AInfo.GetNomService()}));
  return *AInfo.GetMethode(AIndice);
}

namespace {

// The frame's size, from this program's own description only.
int32_t TaillePileLocale(const TInfoMethodeServiceInvocable& AMethode) {
  // Called from the initialiser of FPile, so a refusal comes before a single container exists.
  if (AMethode.LueDUnPair()) throw EInvalidOperation(Format(RS_AppelSurDescriptionRecue_S, {AMethode.Nom}));
  return AMethode.TaillePile;
}

}  // namespace

// The description is held by reference and used again on release, so it must outlive the call
// object.
TAppelServiceInvocable::TAppelServiceInvocable(TInfoMethodeServiceInvocable& AMethode, bool ACoteAppele)
    : FMethode(AMethode), FCoteAppele(ACoteAppele), FPile(TaillePileLocale(AMethode)) {
  const int32_t nombre = AMethode.NombreParametres();
  // With the room reserved, push_back cannot fail on allocation and lose a container just created.
  FConteneurs.reserve(static_cast<size_t>(nombre));
  try {
    for (int32_t i = 0; i < nombre; ++i) FConteneurs.push_back(AMethode.Parametres(i)->CreerConteneur());
    // Couplings link containers to one another, so the whole list has to exist first.
    for (const auto& couplage : AMethode.InfoCouplages) couplage.CouplerConteneurs(FConteneurs);
    // Only the called side fills its own frame: its slots point at the containers' values, so the
    // implementation works directly on them. The calling side uses the frame passed to each
    // method.
    if (ACoteAppele)
      for (int32_t i = 0; i < nombre; ++i)
        AMethode.Parametres(i)->FixerAdresseValeur(FPile, FConteneurs[static_cast<size_t>(i)]->AdresseValeur());
  } catch (...) {
    // The destructor does not run for an object whose constructor threw. Liberer goes by the
    // list's size, so a partly filled list is released correctly.
    Liberer();
    throw;
  }
}

TAppelServiceInvocable::~TAppelServiceInvocable() { Liberer(); }

void TAppelServiceInvocable::Liberer() {
  // The test comes before the decrement: size 3 visits 2, 1, 0, and an empty list visits nothing,
  // without the unsigned index wrapping in use.
  for (size_t i = FConteneurs.size(); i-- > 0;)
    FMethode.Parametres(static_cast<int32_t>(i))->LibererConteneur(FConteneurs[i], FCoteAppele);
  FConteneurs.clear();
}

namespace {

// Points the containers of the in-only parameters at the caller's arguments
// for the time of the writing, so that they are written without a copy.
class TConteneursSurArguments {
public:
  TConteneursSurArguments(TInfoMethodeServiceInvocable& AMethode, const std::vector<TConteneurParametre*>& AConteneurs)
      : FMethode(AMethode), FConteneurs(AConteneurs) {}
  // Returns each moved container to its own storage, also when a write or read throws, so none
  // still points at the caller's arguments when Liberer runs.
  ~TConteneursSurArguments() {
    for (int32_t i : FPositionnes)
      FMethode.Parametres(i)->Serialisateur()->PositionnerConteneur(*Conteneur(i), Conteneur(i)->AdresseStockage());
  }
  void Positionner(int32_t AIndice, void* AAdresse) {
    // Noted before the move, so a container is put back even if positioning it fails halfway.
    FPositionnes.push_back(AIndice);
    FMethode.Parametres(AIndice)->Serialisateur()->PositionnerConteneur(*Conteneur(AIndice), AAdresse);
  }

private:
  TConteneurParametre* Conteneur(int32_t AIndice) const { return FConteneurs[static_cast<size_t>(AIndice)]; }

  TInfoMethodeServiceInvocable& FMethode;
  const std::vector<TConteneurParametre*>& FConteneurs;
  std::vector<int32_t> FPositionnes;
};

}  // namespace

void TAppelServiceInvocable::EcrireRequete(TypePileAppel& APile, IFormatter& AFormateur,
                                           TypeClasseFormatSerialisation AFormat) {
  const int32_t nombre = FMethode.NombreParametres();
  TConteneursSurArguments surArguments(FMethode, FConteneurs);
  // Every value is in its container before the first is written: a
  // serialiser may consult the containers coupled to its own.
  for (int32_t i = 0; i < nombre; ++i) {
    TInfoParametreServiceInvocable& parametre = *FMethode.Parametres(i);
    if (!parametre.Modes.Contient(mpEntrant)) continue;
    // An in-out value is copied because LireReponse later reads into the container in place,
    // starting from what was sent.
    if (parametre.Modes.Contient(mpSortant))
      parametre.CopierValeur(parametre.AdresseValeur(APile), Conteneur(i)->AdresseValeur(), false);
    else
      surArguments.Positionner(i, parametre.AdresseValeur(APile));
  }
  for (int32_t i = 0; i < nombre; ++i) {
    TInfoParametreServiceInvocable& parametre = *FMethode.Parametres(i);
    if (parametre.Modes.Contient(mpEntrant)) parametre.EcrireValeur(*Conteneur(i), AFormateur, AFormat, false);
  }
}

void TAppelServiceInvocable::LireReponse(TypePileAppel& APile, IFormatter& AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  TConteneursSurArguments surArguments(FMethode, FConteneurs);
  for (int32_t i = FMethode.NombreParametres(); i-- > 0;) {
    TInfoParametreServiceInvocable& parametre = *FMethode.Parametres(i);
    if (!parametre.Modes.Contient(mpSortant)) continue;
    if (parametre.Modes.Contient(mpEntrant)) {
      // Reads over the value that EcrireRequete left in the container, so the same object must
      // serve both halves of the call.
      parametre.LireValeur(*Conteneur(i), AFormateur, AFormat, parametre.EstEntreeSortie());
      parametre.CopierValeur(Conteneur(i)->AdresseValeur(), parametre.AdresseValeur(APile), false);
    } else {
      // An output only: read where the caller receives it.
      surArguments.Positionner(i, parametre.AdresseValeur(APile));
      parametre.LireValeur(*Conteneur(i), AFormateur, AFormat, false);
    }
  }
}

void TAppelServiceInvocable::LireRequete(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  for (int32_t i = 0; i < FMethode.NombreParametres(); ++i) {
    TInfoParametreServiceInvocable& parametre = *FMethode.Parametres(i);
    if (parametre.Modes.Contient(mpEntrant)) parametre.LireValeur(*Conteneur(i), AFormateur, AFormat, false);
  }
}

// Must mirror LireReponse in order and, for in-out parameters, in the EstEntreeSortie() flag.
void TAppelServiceInvocable::EcrireReponse(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  for (int32_t i = FMethode.NombreParametres(); i-- > 0;) {
    TInfoParametreServiceInvocable& parametre = *FMethode.Parametres(i);
    if (parametre.Modes.Contient(mpSortant))
      parametre.EcrireValeur(*Conteneur(i), AFormateur, AFormat, parametre.EstEntreeSortie());
  }
}

}  // namespace orv
