// The changes of a user answered by nothing, for the test services of the users base that only
// create or delete users: they derive from this instead of IServiceUtilisateur and list
// IServiceUtilisateur in their class declaration.
#pragma once

#include <cstdint>
#include <span>

#include "users/schema/ServiceUtilisateur.h"

namespace orv::test {

// Holds no state and touches no base: each override drops its arguments, so a call leaves no trace
// and a test that reads the user back finds it as it was. The signatures must follow
// IServiceUtilisateur exactly, since a parameter changed there makes the matching override fail to
// compile here. A derived class that needs one change to take effect can override that method
// again, except SupprimerTableau, which is final.
class IServiceUtilisateurSansChangement : public IServiceUtilisateur {
public:
  // The changes to a single user return void, so a caller gets no sign that the value was dropped:
  // ModifierNom(7, nom) returns at once, whether or not a user 7 exists.
  void ModifierCivilite(uint32_t, const String&) override {}
  void ModifierNom(uint32_t, const String&) override {}
  void ModifierPrenom(uint32_t, const String&) override {}
  void ModifierLogin(uint32_t, const TypeLoginOffusque&) override {}
  void AffecterMotDePasseInitial(uint32_t, const TypeMotDePasseOffusque&, uint32_t) override {}
  void ModifierIdentifiantLDAP(uint32_t, const String&) override {}
  void ModifierIdentifiantCAS(uint32_t, const String&) override {}
  void ModifierIdentifiantADFS(uint32_t, const String&) override {}
  void ModifierIdentifiantSAML(uint32_t, const String&) override {}
  // The span is not read, so an empty array, a repeated number and an unknown one all end the same
  // way.
  void EffacerIdentifiantCASTableau(std::span<const uint32_t>) override {}
  void EffacerIdentifiantADFSTableau(std::span<const uint32_t>) override {}
  void EffacerIdentifiantSAMLTableau(std::span<const uint32_t>) override {}
  void ModifierEmail(uint32_t, const TypeChaineChiffreeSensible&) override {}
  void ModifierIndicatifTelephoneFixe(uint32_t, const String&) override {}
  void ModifierNumeroTelephoneFixe(uint32_t, const String&) override {}
  void ModifierIndicatifTelephonePortable(uint32_t, const String&) override {}
  void ModifierNumeroTelephonePortable(uint32_t, const String&) override {}
  void AffecterMotDePassePersonnalise(uint32_t, const TypeMotDePasseOffusque&, uint32_t) override {}
  // Both values of the flag are ignored, so a user can be neither disabled nor enabled again
  // through this class.
  void GererDesactivation(uint32_t, bool) override {}
  void ModifierFonctions(uint32_t, TypeFonctionsUtilisateur) override {}
  void ModifierAdresse1(uint32_t, const TypeChaineChiffree&) override {}
  void ModifierAdresse2(uint32_t, const TypeChaineChiffree&) override {}
  void ModifierAdresse3(uint32_t, const TypeChaineChiffree&) override {}
  void ModifierAdresse4(uint32_t, const TypeChaineChiffree&) override {}
  Ref<IResultat> ModifierTableauCodePostal(std::span<const uint32_t>, const TypeChaineChiffree&,
                                           TypeOptionOperationTableau) override {
    // The braces build a default Ref and no IResultat is created, so a test cannot learn from it
    // which users were handled.
    return {};
  }
  Ref<IResultat> ModifierTableauVille(std::span<const uint32_t>, uint32_t, TypeOptionOperationTableau) override {
    return {};
  }
  Ref<IResultat> ModifierTableauRegion(std::span<const uint32_t>, uint32_t, TypeOptionOperationTableau) override {
    return {};
  }
  Ref<IResultat> ModifierTableauPays(std::span<const uint32_t>, uint32_t, TypeOptionOperationTableau) override {
    return {};
  }
  // No password is generated, so a test must not wait for one in the returned Ref.
  Ref<IResultat> GenererAutomatiquementMotDePasseTableau(std::span<const uint32_t>, uint32_t) override { return {}; }
  Ref<IResultat> AffecterMotDePasseInitialTableau(std::span<const uint32_t>, const TypeMotDePasseOffusque&,
                                                  uint32_t) override {
    return {};
  }
  Ref<IResultat> ModifierTableauAdminPotentiel(std::span<const uint32_t>, bool) override { return {}; }
  Ref<IResultat> ModifierTableauSuperAdministrateur(std::span<const uint32_t>, bool) override { return {}; }
  Ref<IResultat> ForcerChangementMotPasseTableau(std::span<const uint32_t>, uint32_t) override { return {}; }
  // Final here: a class that also serves the data servers' service (whose deletion of an array has
  // the same parameters) overrides that one alone.
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t>) final { return {}; }
};

}  // namespace orv::test
