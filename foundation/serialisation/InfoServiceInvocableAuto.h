// Service descriptions built from interface declarations: the description a
// server publishes for its services and the one the console uses for the
// services it calls, the notifications it receives and its broadcasters.
// Each parameter gets the serialiser its type calls for (SerialisateurDuType,
// also used alone by the database tables for the records they transfer),
// records and arrays getting composite serialisers built part by part.
//
//   Ref<IInfoServiceInvocable> info = InfoServiceInvocable<IServiceCatalogue>();
#pragma once

#include <functional>
#include <span>

#include "foundation/serialisation/InterfaceInvocable.h"

namespace orv {

// Built auto-free: Creer<TInfoServiceInvocableAuto>(declaration, option bits)
// (0 as a rule; 0x8100 for the proxy-management service).
class TInfoServiceInvocableAuto : public TInfoServiceInvocable {
  ORV_CLASSE(TInfoServiceInvocableAuto, TInfoServiceInvocable)
public:
  // Positions 0 to 2: "QueryInterface", "_AddRef", "_Release", without
  // parameters nor layout; then the parent's methods, then the interface's,
  // each with the result first ("Result") and laid out by CalculerPile.
  TInfoServiceInvocableAuto(const TDeclarationInterfaceInvocable& ADeclaration, uint32_t AAutorisationsSpeciales);
};

template <Interface I>
Ref<IInfoServiceInvocable> InfoServiceInvocable(uint32_t AAutorisationsSpeciales = 0) {
  return Creer<TInfoServiceInvocableAuto>(I::Invocable::Declaration(), AAutorisationsSpeciales);
}

// How this program describes one of its services when the bare description of the declaration is
// not enough: a parameter that this side serves instead of sending its value (a callback object)
// is known only to such a description. Called with the service's option bits; returns a fresh
// description each time, built from the same declaration.
using TypeFabriqueDescriptionLocale = std::function<Ref<IInfoServiceInvocable>(uint32_t AAutorisationsSpeciales)>;
// Declares it for the service AGuid; declaring again replaces, an empty one goes back to the bare
// description.
void DeclarerDescriptionLocale(const Guid& AGuid, TypeFabriqueDescriptionLocale AFabrique);
// This program's own description of the service of ADeclaration, the one a peer's description is
// compared with and calls go through: the declared one, else InfoServiceInvocable's.
Ref<IInfoServiceInvocable> DescriptionLocale(const TDeclarationInterfaceInvocable& ADeclaration,
                                             uint32_t AAutorisationsSpeciales);

// The serialiser of a type, with the memory form of its C++ values; nil when
// the kind has none. A type of ATypesInterdits anywhere inside fails with
// RS_TypeInterdit. Record layouts are checked against the C++ record
// (RS_TailleEnregistrementIncorrecte / RS_DecalageChampIncorrect).
Ref<ISerialisateurParametre> SerialisateurDuType(PTypeInfo ATypeInfo, std::span<const PTypeInfo> ATypesInterdits = {});
// An open-array serialiser over the element type.
Ref<ISerialisateurParametre> SerialisateurTableauOuvert(PTypeInfo ATypeElement);
// Fills one parameter description: name, serialiser, declared modes.
void DecrireParametre(TInfoParametreServiceInvocable& AParametre, StringView ANom, TParamFlags AFlags, PTypeInfo AType);

}  // namespace orv
