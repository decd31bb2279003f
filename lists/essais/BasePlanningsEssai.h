// A small users base of plannings for the tests of the plannings list, with the connected user's
// session: plannings on this workstation ("poste.lycee.fr"), on none and on other workstations
// (one whose name differs only in case), a super administrator, a bases administrator who
// administers two plannings, a plain user and the reserved user, and the manager that hands the
// base out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/object/ObjetInterfacable.h"
#include "platform/rtl/Guid.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/TableUTI_AffectationUtilisateur.h"
#include "users/schema/TableUTI_GroupeUtilisateurs.h"
#include "users/schema/TableUTI_ServeurDonnees.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/sessions/SessionUtilisateur.h"
#include "users/stockage/InstanciateursBaseUTI.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/GestionNetBaseNeutreEssai.h"

namespace orv::test {

// Nord and Alpha carry this exact name and Casse the same one with capitals, so a comparison that
// respects case finds two plannings and one that ignores it finds three.
inline constexpr StringView kPosteEssaiPlannings = u"poste.lycee.fr";

// The session the base reads as its current one (nil: no one is connected).
class TSessionCourantePlanningsEssai : public TObjetInterfacable, public IAccesseurLectureSessionCourante {
  ORV_CLASSE(TSessionCourantePlanningsEssai, TObjetInterfacable, IAccesseurLectureSessionCourante)
public:
  TSessionCourantePlanningsEssai() : TObjetInterfacable(true) {}
  Ref<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  // Read again at each GetSessionCourante call, so assigning it changes the connected user without
  // rebuilding the base.
  Ref<ISessionUtilisateur> Session;
};

class TGestionBasePlanningsEssai : public TGestionNetBaseNeutreEssai {
public:
  // Keeps a bare pointer without owning the base, which must therefore live as long as anyone
  // calls GetBaseXiUTI.
  explicit TGestionBasePlanningsEssai(TBaseXiUTI* ABase) : FBase(ABase) {}
  TBaseXiUTI* GetBaseXiUTI() override { return FBase; }
  TBaseXiUTI* FBase;
};

struct TBasePlanningsEssai {
  // The members are built in declaration order, which matters here: Base receives Session, then
  // Gestion receives Base's pointer. The body then fills the tables, groups and users first,
  // because the assignments need the numbers those additions return.
  TBasePlanningsEssai()
      : Session(::orv::Creer<TSessionCourantePlanningsEssai>()),
        Base(CreerPossede<TBaseXiUTI>(0, Ref<IAccesseurLectureSessionCourante>(Session.get()), nullptr, uint8_t{0},
                                      uint8_t{0})),
        Gestion(::orv::Creer<TGestionBasePlanningsEssai>(Base.get())) {
    GroupeAdmin = AjouterGroupe(u"Administrateurs", GA_Admin);
    GroupeConsult = AjouterGroupe(u"Consultation", GA_Consult);
    Reserve = AjouterUtilisateur(u"SPR", u"spr", {FU_UtilisateurBase});
    // Has to follow the addition, since the reserved user is designated by the number
    // AjouterUtilisateur returned.
    Utilisateurs()->SetUtilisateurReserve(Reserve);
    // The surname SIMPLE belongs to Claire; the field Simple below holds a different user, so
    // tests should go by the fields and not by the names.
    Claire = AjouterUtilisateur(u"SIMPLE", u"claire", {FU_UtilisateurBase, FU_AdminBasePotentiel});
    Super = AjouterUtilisateur(u"DUPONT", u"jean.dupont", {FU_UtilisateurBase, FU_SuperAdministrateur});
    Admin = AjouterUtilisateur(u"MARTIN", u"paul.martin", {FU_UtilisateurBase, FU_AdminBasePotentiel});
    Simple = AjouterUtilisateur(u"LEGER", u"anne.leger", {FU_UtilisateurBase});
    // The insertion order is not alphabetical, and the names mix capitals, small letters and
    // accents, so a sorted list can be told from an unsorted one.
    Nord = AjouterPlanning(u"Lycée Nord", kPosteEssaiPlannings, ES_Arrete, u"/srv/bases/Nord.orv");
    College = AjouterPlanning(u"collège", u"", ES_Arrete, u"C:\\Bases\\College.orv");
    Annexe = AjouterPlanning(u"Annexe", u"autre.lycee.fr", ES_EnService, u"/srv/Annexe.orv");
    Casse = AjouterPlanning(u"Brevet", u"POSTE.lycee.fr", ES_Arrete, u"/srv/Brevet.orv");
    Alpha = AjouterPlanning(u"alpha", kPosteEssaiPlannings, ES_Lance, u"/srv/Alpha.orv");
    // Admin gets the administrators' group on Nord and Annexe, Claire on Nord alone, and Simple
    // only the consultation group on Nord. Super and Reserve have no assignment, and no one is
    // assigned to College, Casse or Alpha.
    Affecter(Admin, Nord, GroupeAdmin);
    Affecter(Claire, Nord, GroupeAdmin);
    Affecter(Admin, Annexe, GroupeAdmin);
    Affecter(Simple, Nord, GroupeConsult);
  }

  TXiUtilisateur* Utilisateurs() const { return Base->GetTable<TXiUtilisateur>(); }
  TXiServeurDonnees* Plannings() const { return Base->GetTable<TXiServeurDonnees>(); }

  // The user of that number connected (0: a session whose user is not in the base).
  void Connecter(uint32_t AUtilisateur) {
    TypeUtilisateur utilisateur;
    // AUtilisateur is the number AjouterUtilisateur returned, while the session wants the record's
    // Ident, hence the reading. The fallback 999 matches no record, as the first Ident given out
    // is 1001.
    const uint32_t ident = Utilisateurs()->LireUtilisateur(AUtilisateur, utilisateur) ? utilisateur.Ident : 999;
    // Each call replaces the whole session with one that has new GUIDs. The TQuiUTI is released
    // from its own pointer into a unique_ptr<TQui>, which the session then takes over.
    Session->Session = Ref<ISessionUtilisateur>(::orv::Creer<TSessionUtilisateur>(
        true, gsClientExecutable, CreateGUID(), CreateGUID(), std::vector<Ref<IInterface>>{}, Guid{},
        std::unique_ptr<TQui>(CreerPossede<TQuiUTI>(Ref<IGestionBaseUtilisateurs>(Gestion.get()), ident).release()),
        TypeProfilSession{}, std::vector<Ref<IRemplisseurSessionUtilisateur>>{}, 0));
  }

  uint32_t AjouterPlanning(StringView ANom, StringView APoste, TypeEtatServeur AEtat, StringView AFichier) {
    TypeServeurDonnees planning;
    Plannings()->InitialiserArticle(planning);
    // Set after InitialiserArticle, as are the other fields, so that the initialisation cannot
    // overwrite them.
    planning.Ident = ++Ident;
    planning.NomSysteme = String(ANom);
    planning.NomPublie = u"pub-" + String(ANom);
    // The fixed part ends with eight digits and Ident adds four, making the twelve of a GUID's
    // last group: 1008 gives 000000001008. This holds while Ident stays between 1000 and 9999.
    planning.GUID = u"{6F1C2A00-0000-4000-8000-00000000" + IntToStrEssai(Ident) + u"}";
    planning.FichierBase = String(AFichier);
    planning.ParametresPublication.NomMachineLocal = String(APoste);
    planning.Etat = AEtat;
    return Plannings()->AjouterArticle(&planning);
  }
  uint32_t AjouterGroupe(StringView ANom, TypeGenreAutorisation AAutorisation) {
    auto* table = Base->GetTable<TXiGroupeUtilisateurs>();
    TypeGroupeUtilisateurs groupe;
    table->InitialiserArticle(groupe);
    groupe.Ident = ++Ident;
    groupe.Nom = String(ANom);
    groupe.Autorisations = AAutorisation;
    return table->AjouterArticle(&groupe);
  }
  uint32_t AjouterUtilisateur(StringView ANom, StringView ALogin, TypeFonctionsUtilisateur AFonctions) {
    TypeUtilisateur utilisateur;
    Utilisateurs()->InitialiserArticle(utilisateur);
    utilisateur.Ident = ++Ident;
    utilisateur.Nom = String(ANom);
    utilisateur.FonctionsUtilisateur = AFonctions;
    utilisateur.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
    return Utilisateurs()->AjouterArticle(&utilisateur);
  }
  // The three numbers are those the Ajouter methods returned, not Idents. They share one type, so
  // the compiler does not notice two arguments swapped.
  void Affecter(uint32_t AUtilisateur, uint32_t APlanning, uint32_t AGroupe) {
    TypeAffectationUtilisateur affectation;
    affectation.Ident = ++Ident;
    affectation.NumeroUtilisateur = AUtilisateur;
    affectation.NumeroServeurDonnees = APlanning;
    affectation.NumeroGroupeUtilisateurs = AGroupe;
    Base->GetTable<TXiAffectationUtilisateur>()->AjouterArticle(&affectation);
  }

  static String IntToStrEssai(uint32_t AValeur) {
    String texte;
    // Decimal digits are ASCII, so widening each char gives the right UTF-16 character.
    for (const char c : std::to_string(AValeur)) texte += static_cast<char16_t>(c);
    return texte;
  }

  // Destroyed in reverse order: Gestion's reference goes before the base it points to, and the
  // base before the session accessor it was given.
  Ref<TSessionCourantePlanningsEssai> Session;
  std::unique_ptr<TBaseXiUTI> Base;
  Ref<TGestionBasePlanningsEssai> Gestion;
  // One counter for all the tables: the groups get 1001 and 1002, the users follow from 1003, so
  // no two records share an Ident.
  uint32_t Ident = 1000;
  // These hold the numbers AjouterArticle returned, which the tables are read by, and not the
  // Ident values.
  uint32_t GroupeAdmin = 0, GroupeConsult = 0;
  uint32_t Reserve = 0, Claire = 0, Super = 0, Admin = 0, Simple = 0;
  uint32_t Nord = 0, College = 0, Annexe = 0, Casse = 0, Alpha = 0;
};

}  // namespace orv::test
