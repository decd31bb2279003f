// Annex data made of several parts: a server that expects, beside each request, the data of
// several managers (the caller's languages, its session, ...) hands its clients one composite
// manager, which writes and reads its members in order; the transactions the members read back
// are bracketed together around the served call.
//
// A composite travels to the clients: its serialised form is the member count (Cardinal) then
// each member as an interfaced object (its meta-information name, then its content). What comes
// from a peer is read safely: the count is checked against the bytes that remain before anything
// is sized by it, and a member is created only when its name is that of a class declared as an
// annex-data manager (DeclarerClasseGestionDonneesAnnexes), so that no object of another kind is
// ever built from the name.
#pragma once

#include <type_traits>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/ObjetSerialisable.h"
#include "foundation/translation/I_DonneesAnnexes.h"

namespace orv {

// Declares the class C, an annex-data manager, so that a composite manager read from a peer may
// hold one (and so that it can be read by name at all). Calling it again changes nothing.
void DeclarerClasseGestionDonneesAnnexes(const ClassInfo* AClasse);
template <class C>
void DeclarerClasseGestionDonneesAnnexes() {
  static_assert(std::is_base_of_v<IGestionDonneesAnnexes, C>, "an annex-data manager implements IGestionDonneesAnnexes");
  DeclarerClasseSerialisable<C>();
  DeclarerClasseGestionDonneesAnnexes(ClassInfoDe<C>());
}
// AClasse, or an ancestor, was declared an annex-data manager.
bool EstClasseGestionDonneesAnnexes(const ClassInfo* AClasse);

// Composites nested deeper than this in what a peer sends fail as a read error.
inline constexpr int kProfondeurMaximaleDonneesAnnexes = 16;

// Built auto-free.
class TGestionDonneesAnnexesComposee : public TObjetSerialisable, public IGestionDonneesAnnexes {
  ORV_CLASSE(TGestionDonneesAnnexesComposee, TObjetSerialisable, IGestionDonneesAnnexes)
public:
  explicit TGestionDonneesAnnexesComposee(bool AAutoLiberation) : TObjetSerialisable(AAutoLiberation) {}
  // Nil members are dropped.
  TGestionDonneesAnnexesComposee(bool AAutoLiberation, std::vector<Ref<IGestionDonneesAnnexes>> AMembres);

  const std::vector<Ref<IGestionDonneesAnnexes>>& Membres() const { return FMembres; }

  // Each member in order, into the same formatter with the same authorisations.
  void EcrireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;
  // Each member in order; the transactions that are not nil: none gives nil, one gives it,
  // several give a TTransactionBackendServicesComposee over them in the same order.
  Ref<ITransactionBackendServices> LireDonneesAnnexes(IFormatter& AFormateur, int32_t AAutorisations) override;

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Replaces the members. A nil member is read as nothing.
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  std::vector<Ref<IGestionDonneesAnnexes>> FMembres;
};

// Built auto-free.
class TTransactionBackendServicesComposee : public TObjetInterfacable, public ITransactionBackendServices {
  ORV_CLASSE(TTransactionBackendServicesComposee, TObjetInterfacable, ITransactionBackendServices)
public:
  TTransactionBackendServicesComposee(bool AAutoLiberation, std::vector<Ref<ITransactionBackendServices>> AMembres);

  const std::vector<Ref<ITransactionBackendServices>>& Membres() const { return FMembres; }

  // Starts the members in order; when one fails, those already started get Terminer(false),
  // the last started first, and the failure goes on.
  void Debuter(IJournalInvocationsServices* AJournal) override;
  // The members from the last to the first.
  void Terminer(bool ASucces) override;

private:
  std::vector<Ref<ITransactionBackendServices>> FMembres;
};

}  // namespace orv
