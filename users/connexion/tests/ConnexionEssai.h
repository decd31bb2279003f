// One small users base for the tests of the connected user's rights: a super administrator, an
// administrator of data server S1 through a GA_Admin profile, a plain user holding a GA_Consult
// profile on S1, the reserved user, and a users-base manager that hands that base out (or none).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "users/evenements/ServicesUTI.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/ServiceBaseEssai.h"

namespace orv::test {

// Hands out the base it is given (nil: no base).
class TGestionBaseConnexionEssai : public TObjetInterfacable, public IGestionBaseUtilisateurs {
  ORV_CLASSE(TGestionBaseConnexionEssai, TObjetInterfacable, IGestionBaseUtilisateurs)
public:
  // The base is borrowed, not owned: it must live as long as anything may still ask this manager
  // for it.
  explicit TGestionBaseConnexionEssai(TBaseXiUTI* ABase) : TObjetInterfacable(true), FBase(ABase) {}
  Ref<IInformationApplication> GetInformationApplication() override { return nullptr; }
  // Returns the pointer as it was given, so a manager built on nil answers nil at each call, which
  // is how the tests without a base are set up.
  TBaseXiUTI* GetBaseXiUTI() override { return FBase; }
  bool GetAvecBaseDistante() override { return false; }
  bool GetOptionBase() override { return false; }
  TBaseXiUTI* FBase;
};

// The idents of the users; kIdentAbsentConnexion names nobody.
inline constexpr uint32_t kIdentSuperAdminConnexion = 101;
inline constexpr uint32_t kIdentAdminConnexion = 102;
inline constexpr uint32_t kIdentSimpleConnexion = 103;
inline constexpr uint32_t kIdentReserveConnexion = 104;
// Must stay different from the four idents above, since Numero is expected to find no row for it.
inline constexpr uint32_t kIdentAbsentConnexion = 999;

// Built whole by its constructor, so a test only declares one and gets the same rows each time.
// Two kinds of values must not be mixed: idents, chosen here, and row numbers, returned by
// AjouterArticle. The fields Serveur1 to Secondaire2 hold row numbers, and links between rows are
// made with them.
struct TBaseConnexionEssai {
  TBaseConnexionEssai()
      : Base(CreerPossede<TBaseXiUTI>(0, nullptr, nullptr, uint8_t{0}, uint8_t{0})),
        Gestion(::orv::Creer<TGestionBaseConnexionEssai>(Base.get())) {
    // Servers, profiles and users come before the assignments and secondary servers, which need
    // their numbers. The shared counter gives S1 the ident 1001, S2 1002 and the profiles 1003 to
    // 1006; users take their fixed idents and do not move it.
    Serveur1 = AjouterServeur(u"S1");
    Serveur2 = AjouterServeur(u"S2");
    GroupeAdmin = AjouterGroupe(u"Admin S1", GA_Admin, {});
    // Added after "Admin S1" but first by name when case is ignored. The expectations on the
    // reserved user in the rights tests depend on this, so renaming either profile changes them.
    GroupeAdmin2 = AjouterGroupe(u"Admin bis", GA_Admin, {});
    // No user is assigned to this profile: it serves as the one to assign or to modify.
    GroupeModif = AjouterGroupe(u"Modif", GA_Modif, {});
    // Positions 1 and 50: mask C keeps only 50.
    GroupeConsult = AjouterGroupe(u"Consult", GA_Consult, TBytes{0x02, 0, 0, 0, 0, 0, 0x04});
    // The super administrator and the reserved user get no assignment, so whatever they may do on
    // a server does not come from a stored profile.
    SuperAdmin = AjouterUtilisateur(kIdentSuperAdminConnexion, u"SUPER", {FU_UtilisateurBase, FU_SuperAdministrateur});
    // The only user with the hosting console authorisation, passed by the last argument.
    Admin = AjouterUtilisateur(kIdentAdminConnexion, u"ADMIN", {FU_UtilisateurBase, FU_AdminBasePotentiel}, true);
    Simple = AjouterUtilisateur(kIdentSimpleConnexion, u"SIMPLE", {FU_UtilisateurBase});
    Reserve = AjouterUtilisateur(kIdentReserveConnexion, u"SPR", {FU_UtilisateurBase, FU_SPRHistorique});
    // The table is told the row number of the reserved user, so the user must have been added
    // before.
    Utilisateurs()->SetUtilisateurReserve(Reserve);
    // Both assignments are on S1. S2 has none, which makes it the server where a right must be
    // refused to these two users.
    Affecter(Admin, Serveur1, GroupeAdmin);
    Affecter(Simple, Serveur1, GroupeConsult);
    Secondaire1 = AjouterSecondaire(u"SS1", Serveur1);
    Secondaire2 = AjouterSecondaire(u"SS2", Serveur2);
  }

  TXiUtilisateur* Utilisateurs() const { return Base->GetTable<TXiUtilisateur>(); }
  TXiGroupeUtilisateurs* Groupes() const { return Base->GetTable<TXiGroupeUtilisateurs>(); }
  TXiServeurDonnees* Serveurs() const { return Base->GetTable<TXiServeurDonnees>(); }

  // InitialiserArticle runs before the fields are set, so that the values given here are the ones
  // that stay. The GUID is derived from the name: "S1" gives "GS1". The result is the number of
  // the row, not its ident.
  uint32_t AjouterServeur(StringView ANom) {
    TypeServeurDonnees serveur;
    Serveurs()->InitialiserArticle(serveur);
    serveur.Ident = ++Ident;
    serveur.NomSysteme = String(ANom);
    serveur.GUID = u"G" + String(ANom);
    return Serveurs()->AjouterArticle(&serveur);
  }
  // In ADroits, position p is bit p % 8 of byte p / 8: 0x02 in byte 0 is position 1, and 0x04 in
  // byte 6 is 6 * 8 + 2 = 50. The bytes are taken by value and moved into the row.
  uint32_t AjouterGroupe(StringView ANom, TypeGenreAutorisation AAutorisation, TBytes ADroits) {
    TypeGroupeUtilisateurs groupe;
    Groupes()->InitialiserArticle(groupe);
    groupe.Ident = ++Ident;
    groupe.Nom = String(ANom);
    groupe.Autorisations = AAutorisation;
    groupe.Droits = std::move(ADroits);
    return Groupes()->AjouterArticle(&groupe);
  }
  // Unlike the other rows, a user has its ident chosen by the caller, so that tests can name it by
  // a constant before the base exists.
  uint32_t AjouterUtilisateur(uint32_t AIdent, StringView ANom, TypeFonctionsUtilisateur AFonctions,
                              bool AHebergement = false) {
    TypeUtilisateur utilisateur;
    Utilisateurs()->InitialiserArticle(utilisateur);
    utilisateur.Ident = AIdent;
    utilisateur.Nom = String(ANom);
    utilisateur.FonctionsUtilisateur = AFonctions;
    utilisateur.AutorisationAccesConsoleHebergement = AHebergement;
    // One byte taken from the ident, so that each user has a different value: 101 gives 0x65.
    // Idents that differ by a multiple of 256 would share it.
    utilisateur.SecretAuthentification.EmpreinteEmpreinteLogin = {static_cast<uint8_t>(AIdent)};
    return Utilisateurs()->AjouterArticle(&utilisateur);
  }
  // Takes three row numbers, not idents. It returns nothing, as no test here refers to an
  // assignment afterwards.
  void Affecter(uint32_t AUtilisateur, uint32_t AServeur, uint32_t AGroupe) {
    TypeAffectationUtilisateur affectation;
    affectation.Ident = ++Ident;
    affectation.NumeroUtilisateur = AUtilisateur;
    affectation.NumeroServeurDonnees = AServeur;
    affectation.NumeroGroupeUtilisateurs = AGroupe;
    Base->GetTable<TXiAffectationUtilisateur>()->AjouterArticle(&affectation);
  }
  // AServeur is the number of the data server it depends on: SS1 is thus tied to S1 and SS2 to S2,
  // and the rights on a secondary server are expected to follow those on its data server.
  uint32_t AjouterSecondaire(StringView ANom, uint32_t AServeur) {
    auto* table = Base->GetTable<TXiServeurSecondaire>();
    TypeServeurSecondaire serveur;
    table->InitialiserArticle(serveur);
    serveur.Ident = ++Ident;
    serveur.GUID = u"G" + String(ANom);
    serveur.NomPublie = String(ANom);
    serveur.NumeroServeurDonnees = AServeur;
    return table->AjouterArticle(&serveur);
  }
  // The number of a user ident of the base (0 for the absent one).
  uint32_t Numero(uint32_t AIdent) const { return Utilisateurs()->NumeroDIdent(AIdent); }

  // Declared before Gestion, which is built on its pointer: the order of the members is also the
  // order of construction, and the reverse one on destruction.
  std::unique_ptr<TBaseXiUTI> Base;
  Ref<TGestionBaseConnexionEssai> Gestion;
  // Last ident given; it is incremented before use, so the first row gets 1001.
  uint32_t Ident = 1000;
  uint32_t Serveur1 = 0, Serveur2 = 0;
  uint32_t GroupeAdmin = 0, GroupeAdmin2 = 0, GroupeModif = 0, GroupeConsult = 0;
  uint32_t SuperAdmin = 0, Admin = 0, Simple = 0, Reserve = 0;
  uint32_t Secondaire1 = 0, Secondaire2 = 0;
};

// The profiles service of the base: records the calls ("Creer <authorisation>|<name>|<connection
// per business-client kind>" with the rights in DroitsCrees, "ModifierDroits <number>" with the rights
// in Droits); raises when asked.
class TServiceGroupesConnexionEssai : public TObjetInterfacable, public IServiceGroupeUtilisateurs {
  ORV_CLASSE(TServiceGroupesConnexionEssai, TObjetInterfacable, IServiceGroupeUtilisateurs)
public:
  TServiceGroupesConnexionEssai() : TObjetInterfacable(true) {}
  void Creer(TypeGenreAutorisation AAutorisation, const String& ANom,
             const TypeConnexionAutoriseeGenreClientMetier& AConnexion, const TBytes& ADroits,
             uint32_t& ANumeroCree) override {
    // The kind of authorisation and the two connection values are written as numbers, so an
    // expected string holds the enumeration's numeric value and not its name.
    Noter("Creer " + std::to_string(AAutorisation) + "|" + UTF8Encode(ANom) + "|" +
          std::to_string(AConnexion[GCM_Tabrix]) + std::to_string(AConnexion[GCM_VIESCOLAIRE]));
    // Reached only if Noter did not raise: a refused creation appears in Appels but leaves nothing
    // in DroitsCrees.
    DroitsCrees.push_back(ADroits);
    ANumeroCree = 0;
  }
  void CreerAvecOrigineCreation(TypeGenreAutorisation, TypeOrigineCreationGroupeUtilisateur, const String&,
                                const TypeConnexionAutoriseeGenreClientMetier&, const TBytes&, uint32_t&) override {
    Noter("CreerAvecOrigineCreation");
  }
  void ModifierDroits(uint32_t ANumero, const TBytes& ADroits) override {
    // Stored before the call is noted, the reverse of Creer, so that a test can still read the
    // rights that were sent when the service refuses them.
    Droits = ADroits;
    Noter("ModifierDroits " + std::to_string(ANumero));
  }
  void Supprimer(uint32_t) override { Noter("Supprimer"); }
  Ref<IResultat> DupliquerTableau(std::span<const uint32_t>, std::vector<uint32_t>&,
                                  TypeOptionOperationTableau) override {
    Noter("DupliquerTableau");
    return nullptr;
  }
  void ModifierAutorisation(uint32_t, TypeGenreAutorisation) override { Noter("ModifierAutorisation"); }
  void ModifierNom(uint32_t, const String&) override { Noter("ModifierNom"); }
  void ModifierOptionsDeconnexionAutomatique(uint32_t, bool, uint32_t) override {
    Noter("ModifierOptionsDeconnexionAutomatique");
  }
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t>, TypeOptionOperationTableau) override {
    Noter("SupprimerTableau");
    return nullptr;
  }

  std::vector<std::string> Appels;
  std::vector<TBytes> DroitsCrees;
  TBytes Droits;
  // May be changed at any moment; it is read at each call.
  bool Refuser = false;

private:
  // Records first and raises next, so a refused call can still be counted in Appels.
  void Noter(std::string AAppel) {
    Appels.push_back(std::move(AAppel));
    if (Refuser) throw EInvalidOperation(u"refusé par le serveur");
  }
};

// The profiles service published to a base while it lives.
using TServicesConnexionEssai = TServiceBaseEssai<IServiceGroupeUtilisateurs, TServiceGroupesConnexionEssai>;

}  // namespace orv::test
