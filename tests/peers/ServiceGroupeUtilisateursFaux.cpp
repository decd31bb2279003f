/*
 * Applies the console's changes on authorisation profiles to a users base, with the refusals a
 * console has to handle. Each public method logs its call, reads the profile afresh, checks the
 * rules and then writes through FBase, so a refused change leaves no trace in the base. Creation
 * and duplication share CreerGroupe, and both deletions share SupprimerGroupe, which keeps their
 * checks identical. Two rules hold throughout: names stay unique, and the last GA_Admin profile
 * can be neither converted nor deleted.
 */
#include "tests/peers/ServiceGroupeUtilisateursFaux.h"

#include <cstdio>
#include <string>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "tests/peers/BaseUtilisateursFaux.h"
#include "users/evenements/ServicesUTI.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"

namespace orv {
namespace {

// Texts carried by the exceptions, in the order name, last administrator, assigned users, missing
// profile.
constexpr StringView kNomPris = u"Ce profil d'autorisation existe déjà";
constexpr StringView kDernierAdministration = u"Il est obligatoire d'avoir au moins un profil \"Administration\".";
constexpr StringView kDernierAdministrationSuppression =
    u"Il est impossible de supprimer le dernier profil d'utilisation \"Administration\".";
constexpr StringView kUtilisateursAffectes =
    u"Vous devez enlever les utilisateurs du profil avant de le transformer en \"Administration\"";
constexpr StringView kProfilInconnu = u"Ce profil d'utilisation n'existe plus.";

std::string TexteGroupe(const String& AValeur) { return UTF8Encode(AValeur); }

// Joins with commas: 4, 9 and 5 give "4,9,5", and an empty span gives an empty text.
std::string Numeros(std::span<const uint32_t> ANumeros) {
  std::string texte;
  for (const uint32_t numero : ANumeros) texte += (texte.empty() ? "" : ",") + std::to_string(numero);
  return texte;
}

class TServiceGroupeUtilisateursFaux : public TServiceInvocable, public IServiceGroupeUtilisateurs {
  ORV_CLASSE(TServiceGroupeUtilisateursFaux, TServiceInvocable, IServiceGroupeUtilisateurs)
public:
  TServiceGroupeUtilisateursFaux(TListeProxiesServicesInvocables& AListe, TBaseUtilisateursFaux& ABase)
      : TServiceInvocable(true, AListe), FBase(ABase) {}

  // The rights are logged by their size in bytes, not their content. The origin is fixed to
  // OCGU_Utilisateur; CreerAvecOrigineCreation is the way to give another. ANumeroCree is left
  // untouched when the name is refused.
  void Creer(TypeGenreAutorisation AAutorisation, const String& ANom,
             const TypeConnexionAutoriseeGenreClientMetier& AConnexion, const TBytes& ADroits,
             uint32_t& ANumeroCree) override {
    Noter("Creer " + std::to_string(AAutorisation) + "|" + TexteGroupe(ANom) + "|" +
          std::to_string(AConnexion[GCM_Tabrix]) + std::to_string(AConnexion[GCM_VIESCOLAIRE]) + "|" +
          std::to_string(ADroits.size()));
    ANumeroCree = CreerGroupe(AAutorisation, OCGU_Utilisateur, ANom, AConnexion, ADroits);
  }
  void CreerAvecOrigineCreation(TypeGenreAutorisation AAutorisation, TypeOrigineCreationGroupeUtilisateur AOrigine,
                                const String& ANom, const TypeConnexionAutoriseeGenreClientMetier& AConnexion,
                                const TBytes& ADroits, uint32_t& ANumeroCree) override {
    Noter("CreerAvecOrigineCreation " + std::to_string(AAutorisation) + "|" + TexteGroupe(ANom));
    ANumeroCree = CreerGroupe(AAutorisation, AOrigine, ANom, AConnexion, ADroits);
  }
  // Copies are made one at a time, each written before the next name is chosen, so a number given
  // twice gets two distinct copies. An unknown number throws midway: the copies already made stay
  // in the base.
  Ref<IResultat> DupliquerTableau(std::span<const uint32_t> ANumeros, std::vector<uint32_t>& ANumerosCrees,
                                  TypeOptionOperationTableau) override {
    Noter("DupliquerTableau " + Numeros(ANumeros));
    ANumerosCrees.clear();
    for (const uint32_t numero : ANumeros) {
      const TypeGroupeUtilisateurs groupe = Lire(numero);
      String nom = u"Copie de " + groupe.Nom;
      // Tries names until one is free: for "Profs", first "Copie de Profs", then "Copie 2 de
      // Profs", "Copie 3 de Profs" and so on. CreerGroupe would refuse a name already taken.
      for (int i = 2; Groupes().NumeroGroupeDeNom(nom) != 0; ++i)
        nom = u"Copie " + String(UTF8ToString(std::to_string(i))) + u" de " + groupe.Nom;
      ANumerosCrees.push_back(
          CreerGroupe(groupe.Autorisations, OCGU_Utilisateur, nom, groupe.ConnexionAutorisee, groupe.Droits));
    }
    return nullptr;
  }
  void ModifierAutorisation(uint32_t ANumero, TypeGenreAutorisation AAutorisation) override {
    Noter("ModifierAutorisation " + std::to_string(ANumero) + "|" + std::to_string(AAutorisation));
    TypeGroupeUtilisateurs groupe = Lire(ANumero);
    // Asking for the current authorisation ends here, before the checks, so the last administrator
    // profile may be "changed" to GA_Admin without an error and nothing is written.
    if (groupe.Autorisations == AAutorisation) return;
    // Reached only when the authorisation really changes, so a count of 1 means that this very
    // profile is the last administrator.
    if (groupe.Autorisations == GA_Admin && Groupes().NumerosGroupesDAutorisation(GA_Admin).size() == 1)
      throw EOperationImpossibleCS(String(kDernierAdministration));
    // Becoming an administrator profile is refused while any user is still assigned to it.
    if (AAutorisation == GA_Admin &&
        !FBase.Base().GetTable<TXiAffectationUtilisateur>()->GroupeSansAffectation(ANumero))
      throw EOperationImpossibleCS(String(kUtilisateursAffectes));
    groupe.Autorisations = AAutorisation;
    FBase.Modifier(Groupes(), ANumero, &groupe);
  }
  void ModifierNom(uint32_t ANumero, const String& ANom) override {
    Noter("ModifierNom " + std::to_string(ANumero) + "|" + TexteGroupe(ANom));
    TypeGroupeUtilisateurs groupe = Lire(ANumero);
    const uint32_t existant = Groupes().NumeroGroupeDeNom(ANom);
    // The profile's own number is accepted, so giving it the name it already has is not taken for
    // a duplicate.
    if (existant != 0 && existant != ANumero) throw EOperationImpossibleCS(String(kNomPris));
    groupe.Nom = ANom;
    FBase.Modifier(Groupes(), ANumero, &groupe);
  }
  // The whole profile is read, one field replaced and the record written back, which keeps the
  // other fields as they were.
  void ModifierDroits(uint32_t ANumero, const TBytes& ADroits) override {
    Noter("ModifierDroits " + std::to_string(ANumero) + "|" + std::to_string(ADroits.size()));
    TypeGroupeUtilisateurs groupe = Lire(ANumero);
    groupe.Droits = ADroits;
    FBase.Modifier(Groupes(), ANumero, &groupe);
  }
  void ModifierOptionsDeconnexionAutomatique(uint32_t ANumero, bool AActive, uint32_t ADelai) override {
    Noter("ModifierOptionsDeconnexionAutomatique " + std::to_string(ANumero) + "|" + std::to_string(AActive) + "|" +
          std::to_string(ADelai));
    TypeGroupeUtilisateurs groupe = Lire(ANumero);
    groupe.DeconnexionAuto = AActive;
    groupe.DelaiDeconnexion = ADelai;
    FBase.Modifier(Groupes(), ANumero, &groupe);
  }
  void Supprimer(uint32_t ANumero) override {
    Noter("Supprimer " + std::to_string(ANumero));
    SupprimerGroupe(ANumero);
  }
  // With numbers 4, 9 and 5 where 9 is unknown, OOT_ContinuerSiErreur removes 4 and 5 and drops
  // the error; any other option removes 4, throws on 9 and never reaches 5. Deletions already made
  // are not undone.
  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau AOption) override {
    Noter("SupprimerTableau " + Numeros(ANumeros));
    for (const uint32_t numero : ANumeros) {
      try {
        SupprimerGroupe(numero);
      } catch (const Exception&) {
        if (AOption != OOT_ContinuerSiErreur) throw;
      }
    }
    return nullptr;
  }

protected:
  void DeclarerProxies() override {
    // The namespace is needed because the member Creer hides the function template of the same
    // name inside this class.
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(true, InfoServiceInvocable<IServiceGroupeUtilisateurs>(),
                                                              kTypeClientTous, false));
  }

private:
  static void Noter(const std::string& ALigne) {
    std::printf("grp %s\n", ALigne.c_str());
    std::fflush(stdout);
  }
  TXiGroupeUtilisateurs& Groupes() const { return *FBase.Base().GetTable<TXiGroupeUtilisateurs>(); }
  // Returns a copy, so callers can alter it freely; nothing changes in the base until
  // FBase.Modifier is called. An unknown number throws, which gives the methods that go through
  // here the same answer for a profile that is gone.
  TypeGroupeUtilisateurs Lire(uint32_t ANumero) const {
    TypeGroupeUtilisateurs groupe;
    if (!Groupes().LireGroupe(ANumero, groupe)) throw EOperationImpossibleCS(String(kProfilInconnu));
    return groupe;
  }
  uint32_t CreerGroupe(TypeGenreAutorisation AAutorisation, TypeOrigineCreationGroupeUtilisateur AOrigine,
                       const String& ANom, const TypeConnexionAutoriseeGenreClientMetier& AConnexion,
                       const TBytes& ADroits) {
    if (Groupes().NumeroGroupeDeNom(ANom) != 0) throw EOperationImpossibleCS(String(kNomPris));
    TypeGroupeUtilisateurs groupe;
    // Runs before the assignments so that the fields not listed below get their initial values
    // without overwriting those that are.
    Groupes().InitialiserArticle(groupe);
    groupe.Nom = ANom;
    groupe.Autorisations = AAutorisation;
    groupe.OrigineCreation = AOrigine;
    groupe.ConnexionAutorisee = AConnexion;
    groupe.Droits = ADroits;
    return FBase.Creer(Groupes(), &groupe);
  }
  // The count is taken at each deletion, so with two administrator profiles in one
  // SupprimerTableau the first goes and the second is refused.
  void SupprimerGroupe(uint32_t ANumero) {
    const TypeGroupeUtilisateurs groupe = Lire(ANumero);
    if (groupe.Autorisations == GA_Admin && Groupes().NumerosGroupesDAutorisation(GA_Admin).size() == 1)
      throw EOperationImpossibleCS(String(kDernierAdministrationSuppression));
    // The profile's assignments go with it.
    TXiAffectationUtilisateur& affectations = *FBase.Base().GetTable<TXiAffectationUtilisateur>();
    const TNumerosArticles assignes = affectations.AffectationsDuGroupe(ANumero);
    // Removed before the profile itself, so no assignment is left pointing to a missing profile;
    // the call is skipped when there are none.
    if (!assignes.empty()) FBase.Supprimer(affectations, assignes);
    FBase.Supprimer(Groupes(), {ANumero});
  }

  // Shared with the caller and not owned: it must outlive the service, and changes made here are
  // visible to whoever else uses the same base.
  TBaseUtilisateursFaux& FBase;
};

}  // namespace

void PublierServiceGroupeUtilisateursFaux(TListeProxiesServicesInvocables& AListe, TBaseUtilisateursFaux& ABase) {
  Creer<TServiceGroupeUtilisateursFaux>(AListe, ABase);
}

}  // namespace orv
