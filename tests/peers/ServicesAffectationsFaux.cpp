/*
 * Answers the calls on the users' assignments and on the assignment models, and applies them to
 * the peer's users base when there is one. Both service classes inherit privately from one helper,
 * which prints the line, raises the refusals and finds or writes an assignment. Each has its own
 * copy of the refused names, but both point to the same base. A method reports its call before it
 * touches the base, reads the tables directly and makes its changes through the base object.
 * Applying a model is a free function outside the services, which prints no line.
 */
#include "tests/peers/ServicesAffectationsFaux.h"

#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "tests/peers/BaseUtilisateursFaux.h"
#include "users/schema/ServiceServeurDonnees.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_ModeleAffectationUtilisateur.h"
#include "users/schema/TableUTI_ModeleServeurDonnees.h"

namespace orv {
namespace {

constexpr StringView kModeleExistant = u"Un modèle de ce nom existe déjà.";
constexpr StringView kRefus = u"refusé par le serveur";

// {12, 14} gives "12,14"; an empty array gives an empty text.
std::string ListeNumeros(std::span<const uint32_t> ANumeros) {
  std::string texte;
  for (const uint32_t numero : ANumeros) texte += (texte.empty() ? "" : ",") + std::to_string(numero);
  return texte;
}

// What both services share: the line of each call, the refusals and the peer's base.
class TAppelsAffectationsFaux {
public:
  TAppelsAffectationsFaux(std::set<std::string> ARefuses, TBaseUtilisateursFaux* ABase)
      : FRefuses(std::move(ARefuses)), FBase(ABase) {}

protected:
  // Must come first in each method: the exception raised here is what keeps a refused call from
  // changing the base. The line is already printed and flushed by then, so refused calls show in
  // the output as well.
  void Appel(const std::string& AMethode, const std::string& AArguments) {
    std::printf("aff %s %s\n", AMethode.c_str(), AArguments.c_str());
    std::fflush(stdout);
    // Names are compared whole and without the "aff" prefix: "Supprimer" refuses the deletion of a
    // model but not "SupprimerTableau".
    if (FRefuses.contains(AMethode)) throw EOperationImpossibleCS(String(kRefus));
  }
  // Dereferences FBase without a test, so a caller must have checked that it is not null.
  TXiAffectationUtilisateur& Affectations() const { return *FBase->Base().GetTable<TXiAffectationUtilisateur>(); }
  // The user's assignment in the planning moved to AProfil, or made.
  void Affecter(uint32_t APlanning, uint32_t AUtilisateur, uint32_t AProfil) {
    // Looking for an assignment first is what keeps a user to one profile in a planning; 0 means
    // there is none. If user 12 has profile 5 in planning 3 and is put into profile 7, the same
    // record keeps its number and only its profile changes.
    const uint32_t existante = Affectations().NumeroAffectation(APlanning, AUtilisateur);
    TypeAffectationUtilisateur affectation;
    // The whole record is read before one field is changed, so that the other fields are written
    // back as they were.
    if (existante != 0 && Affectations().LireArticle(existante, &affectation)) {
      affectation.NumeroGroupeUtilisateurs = AProfil;
      FBase->Modifier(Affectations(), existante, &affectation);
      return;
    }
    // Starts again from a blank record, whatever the attempt to read above left in it. This path
    // also serves a number that was found but whose record could not be read.
    affectation = TypeAffectationUtilisateur{};
    affectation.NumeroServeurDonnees = APlanning;
    affectation.NumeroUtilisateur = AUtilisateur;
    affectation.NumeroGroupeUtilisateurs = AProfil;
    FBase->Creer(Affectations(), &affectation);
  }

  std::set<std::string> FRefuses;
  TBaseUtilisateursFaux* FBase;  // not owned; may be nil
};

class TServiceAffectationUtilisateurFaux : public TServiceInvocable,
                                           public IServiceAffectationUtilisateur,
                                           private TAppelsAffectationsFaux {
  ORV_CLASSE(TServiceAffectationUtilisateurFaux, TServiceInvocable, IServiceAffectationUtilisateur)
public:
  TServiceAffectationUtilisateurFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses,
                                     TBaseUtilisateursFaux* ABase)
      : TServiceInvocable(true, AListe), TAppelsAffectationsFaux(std::move(ARefuses), ABase) {}

  Ref<IResultat> SupprimerTableau(std::span<const uint32_t> ANumeros, TypeOptionOperationTableau) override {
    Appel("SupprimerTableau", ListeNumeros(ANumeros));
    if (FBase != nullptr) {
      // Only the numbers still in the table are passed on: {4, 9, 12} with 9 already gone deletes
      // {4, 12}. If none is left, the base is not called.
      std::vector<uint32_t> existantes;
      for (const uint32_t numero : ANumeros)
        if (Affectations().ArticleExiste(numero)) existantes.push_back(numero);
      if (!existantes.empty()) FBase->Supprimer(Affectations(), existantes);
    }
    // The answer is the same whether or not some numbers were skipped, so the caller is not told
    // of them.
    return nullptr;
  }
  void AffecterUtilisateurAuGroupe(uint32_t APlanning, uint32_t AUtilisateur, uint32_t AProfil,
                                   uint32_t& ANumeroCree) override {
    Appel("AffecterUtilisateurAuGroupe",
          std::to_string(APlanning) + " " + std::to_string(AUtilisateur) + " " + std::to_string(AProfil));
    // Set before the test on the base, so that without one the caller reads 0 and not an old
    // value.
    ANumeroCree = 0;
    if (FBase == nullptr) return;
    Affecter(APlanning, AUtilisateur, AProfil);
    // Affecter returns nothing, so the number is looked up again. For a user who was only moved,
    // it is the number of the existing assignment.
    ANumeroCree = Affectations().NumeroAffectation(APlanning, AUtilisateur);
  }
  void AffecterTableauUtilisateursAuGroupe(uint32_t APlanning, std::span<const uint32_t> AUtilisateurs,
                                           uint32_t AProfil) override {
    // The list sits between two spaces even when empty: planning 3, no user and profile 5 print "3
    // 5".
    Appel("AffecterTableauUtilisateursAuGroupe",
          std::to_string(APlanning) + " " + ListeNumeros(AUtilisateurs) + " " + std::to_string(AProfil));
    if (FBase != nullptr)
      for (const uint32_t utilisateur : AUtilisateurs) Affecter(APlanning, utilisateur, AProfil);
  }
  void RetirerTableauUtilisateursDuGroupe(uint32_t APlanning, std::span<const uint32_t> AUtilisateurs,
                                          uint32_t AProfil) override {
    Appel("RetirerTableauUtilisateursDuGroupe",
          std::to_string(APlanning) + " " + ListeNumeros(AUtilisateurs) + " " + std::to_string(AProfil));
    if (FBase == nullptr) return;
    // Only users whose current profile is AProfil are taken out. With profile 5 asked for, user 12
    // in profile 5 loses the assignment, while user 14, since moved to profile 7, keeps it. The
    // numbers are gathered first and deleted in one call.
    std::vector<uint32_t> retirees;
    for (const uint32_t utilisateur : AUtilisateurs) {
      const uint32_t numero = Affectations().NumeroAffectation(APlanning, utilisateur);
      if (numero != 0 && Affectations().GroupeDeUtilisateur(utilisateur, APlanning) == AProfil)
        retirees.push_back(numero);
    }
    if (!retirees.empty()) FBase->Supprimer(Affectations(), retirees);
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceAffectationUtilisateur>(), kTypeClientTous, false));
  }
};

class TServiceModeleServeurDonneesFaux : public TServiceInvocable,
                                         public IServiceModeleServeurDonnees,
                                         private TAppelsAffectationsFaux {
  ORV_CLASSE(TServiceModeleServeurDonneesFaux, TServiceInvocable, IServiceModeleServeurDonnees)
public:
  TServiceModeleServeurDonneesFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses,
                                   std::set<uint32_t> AModelesRefuses, TBaseUtilisateursFaux* ABase)
      : TServiceInvocable(true, AListe),
        TAppelsAffectationsFaux(std::move(ARefuses), ABase),
        FModelesRefuses(std::move(AModelesRefuses)) {}

  // The name is checked before anything is written, so a duplicate leaves the base as it was. The
  // model's record is then created ahead of its lines, because each line carries the model's
  // number.
  void CreerDepuisServeurDonneesEtNom(uint32_t APlanning, const String& ANom, uint32_t& ANumeroCree) override {
    Appel("CreerDepuisServeurDonneesEtNom", std::to_string(APlanning) + " " + UTF8Encode(ANom));
    ANumeroCree = 0;
    if (FBase == nullptr) return;
    TXiModeleServeurDonnees& modeles = *FBase->Base().GetTable<TXiModeleServeurDonnees>();
    for (const uint32_t numero : modeles.GetNumeros()) {
      TypeModeleServeurDonnees modele;
      if (modeles.LireArticle(numero, &modele) && modele.NomModeleServeurDonnees == ANom)
        throw EOperationImpossibleCS(String(kModeleExistant));
    }
    TypeModeleServeurDonnees modele;
    modele.NomModeleServeurDonnees = ANom;
    ANumeroCree = FBase->Creer(modeles, &modele);
    TXiModeleAffectationUtilisateur& contenu = *FBase->Base().GetTable<TXiModeleAffectationUtilisateur>();
    // Copies the profile and the user of each assignment of the planning, but not the planning
    // itself, which is what lets the model be applied to another one. A planning without
    // assignments gives a model with no lines.
    for (const uint32_t numero : Affectations().GetNumeros()) {
      TypeAffectationUtilisateur affectation;
      if (!Affectations().LireArticle(numero, &affectation) || affectation.NumeroServeurDonnees != APlanning) continue;
      TypeModeleAffectationUtilisateur ligne;
      ligne.NumeroModeleServeurDonnees = ANumeroCree;
      ligne.NumeroGroupeUtilisateurs = affectation.NumeroGroupeUtilisateurs;
      ligne.NumeroUtilisateur = affectation.NumeroUtilisateur;
      FBase->Creer(contenu, &ligne);
    }
  }
  // Can be refused in two ways: by the method's name, for any model, or by the number of this one
  // model. Both tests come before the base is touched.
  void Supprimer(uint32_t AModele) override {
    Appel("Supprimer", std::to_string(AModele));
    if (FModelesRefuses.contains(AModele)) throw EOperationImpossibleCS(String(kRefus));
    if (FBase == nullptr) return;
    TXiModeleAffectationUtilisateur& contenu = *FBase->Base().GetTable<TXiModeleAffectationUtilisateur>();
    // The lines go before the model they refer to, so that none is left pointing to a deleted
    // model. A model with no lines skips this step.
    const TNumerosArticles lignes = contenu.AffectationsDuModele(AModele);
    if (!lignes.empty()) FBase->Supprimer(contenu, std::vector<uint32_t>(lignes.begin(), lignes.end()));
    FBase->Supprimer(*FBase->Base().GetTable<TXiModeleServeurDonnees>(), {AModele});
  }

protected:
  void DeclarerProxies() override {
    RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(
        true, InfoServiceInvocable<IServiceModeleServeurDonnees>(), kTypeClientTous, false));
  }

private:
  // Tested by the deletion alone, after its line is printed.
  std::set<uint32_t> FModelesRefuses;
};

}  // namespace

void PublierServicesAffectationsFaux(TListeProxiesServicesInvocables& AListe, std::set<std::string> ARefuses,
                                     std::set<uint32_t> AModelesRefuses, TBaseUtilisateursFaux* ABase) {
  // The refused names are copied here and moved on the next line. In the opposite order this
  // service would receive a set already moved from.
  Creer<TServiceAffectationUtilisateurFaux>(AListe, ARefuses, ABase);
  Creer<TServiceModeleServeurDonneesFaux>(AListe, std::move(ARefuses), std::move(AModelesRefuses), ABase);
}

// Replaces rather than merges: if planning 3 has users 12 and 14 and the model holds only user 12
// in profile 7, user 14 ends with no assignment there. A model without lines empties the planning.
void AppliquerModeleFaux(TBaseUtilisateursFaux* ABase, uint32_t APlanning, uint32_t AModele) {
  if (ABase == nullptr) return;
  TXiAffectationUtilisateur& affectations = *ABase->Base().GetTable<TXiAffectationUtilisateur>();
  TXiModeleAffectationUtilisateur& contenu = *ABase->Base().GetTable<TXiModeleAffectationUtilisateur>();
  // Checked before the old assignments are deleted, so that a missing model leaves the planning as
  // it was.
  if (!ABase->Base().GetTable<TXiModeleServeurDonnees>()->ArticleExiste(AModele))
    throw EOperationImpossibleCS(u"Ce modèle n'existe plus.");
  // The numbers are collected first, so that the table is not changed while it is being walked.
  std::vector<uint32_t> anciennes;
  for (const uint32_t numero : affectations.GetNumeros()) {
    TypeAffectationUtilisateur affectation;
    if (affectations.LireArticle(numero, &affectation) && affectation.NumeroServeurDonnees == APlanning)
      anciennes.push_back(numero);
  }
  // Done before the creations below, which do not look for an existing assignment: a user in both
  // the planning and the model would otherwise have two.
  if (!anciennes.empty()) ABase->Supprimer(affectations, anciennes);
  for (const uint32_t numero : contenu.AffectationsDuModele(AModele)) {
    TypeModeleAffectationUtilisateur ligne;
    if (!contenu.LireArticle(numero, &ligne)) continue;
    TypeAffectationUtilisateur affectation;
    // The planning comes from the argument; the line supplies only the user and the profile.
    affectation.NumeroServeurDonnees = APlanning;
    affectation.NumeroUtilisateur = ligne.NumeroUtilisateur;
    affectation.NumeroGroupeUtilisateurs = ligne.NumeroGroupeUtilisateurs;
    ABase->Creer(affectations, &affectation);
  }
}

}  // namespace orv
