/*
 * Holds one layout object in two ways: FPersistance is the counted reference that keeps it alive,
 * FImpl a typed pointer to the same object for the calls made here. Writing serialises the
 * object's property tree directly, while reading builds a second tree and swaps it in whole.
 * GetColonnes is the way in from a registry, which it asks by class and list key.
 */
#include "foundation/properties/PUSerialisationColonnes.h"

#include "foundation/object/Chaines_Objet.h"
#include "foundation/properties/SauvegardeurTLV.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

Ref<TImplPersistanceColonnes> NouvelleDisposition() { return Creer<TImplPersistanceColonnes>(); }

}  // namespace

TPUSerialisationColonnes::TPUSerialisationColonnes(String ANom)
    : TPersonnalisationUtilisateur(0, 0, NP_Memoire, std::move(ANom)) {
  // The local reference keeps the object alive until FPersistance takes its own. FImpl counts
  // nothing, so it stays valid only as long as FPersistance holds this object.
  const Ref<TImplPersistanceColonnes> impl = NouvelleDisposition();
  FImpl = impl.get();
  FPersistance = Ref<IPersistanceColonnes>(impl.get());
}

TPUSerialisationColonnes::~TPUSerialisationColonnes() = default;

void TPUSerialisationColonnes::Initialiser() { FImpl->GetProprietes().Vider(); }

void TPUSerialisationColonnes::EcrireFlux(const Ref<IFournisseurFluxPU>& AFournisseur) {
  TSauvegardeurTLV::EcrireTLV(&FImpl->GetProprietes(), AFournisseur->Flux());
}

bool TPUSerialisationColonnes::LireFlux(const Ref<IFournisseurFluxPU>& AFournisseur) {
  // Read aside first: a damaged stream leaves the layout as it was, never half read.
  auto lu = CreerPossede<TProprietes>();
  TSauvegardeurTLV::LireTLV(*lu, AFournisseur->Flux());
  FImpl->RemplacerProprietes(std::move(lu));
  // Failure travels as an exception from the reader, so true is the only result.
  return true;
}

bool TPUSerialisationColonnes::ObtenirInterface(const Guid& AIid, void** AObj) {
  if (AIid == IPersistanceColonnes::IID) {
    // The reference is counted before the bare pointer goes out, so the caller owns one and must
    // release it.
    FPersistance->_AddRef();
    *AObj = static_cast<IPersistanceColonnes*>(FPersistance.get());
    return true;
  }
  return Inherited::ObtenirInterface(AIid, AObj);
}

std::unique_ptr<TPersonnalisationUtilisateur> TInstanciateurPUSerialisationColonnes::InstancierPU(const String& ANom) {
  return CreerPossede<TPUSerialisationColonnes>(ANom);
}

TPUSerialisationColonnes& GetColonnes(TPersonnalisationsUtilisateur_& APersonnalisations, StringView ACleListe) {
  const ClassInfo* classe = TPUSerialisationColonnes::StaticClassType();
  const String nom[] = {String(ACleListe)};
  // Nil only for a registry that never declared the layouts: a programming error, said as the
  // registry says a missing customisation.
  TPersonnalisationUtilisateur* colonnes = APersonnalisations.GetPUMultiple(classe, nom, false, true);
  if (!colonnes) throw Exception(Format(RS_ObjetIntrouvable_SS, {classe->ClassName(), nom[0]}));
  // The cast is unchecked and relies on the registry returning an object of the class it was asked
  // for.
  return static_cast<TPUSerialisationColonnes&>(*colonnes);
}

}  // namespace orv
