/*
 * Answers the users-base services from one object, registered once for each interface in the
 * caller's list. Appel prints a call and may refuse it by throwing; the creations, changes and
 * deletions then go to the peer's copy of the base through FBase, or, when FBase is null, to the
 * inherited numbering or to nothing. Changes to an existing record read it whole, alter the copy
 * and write it back, so the untouched fields survive. ResultatTableau reports the refused users in
 * a result that names a minimal users table.
 */
#include "tests/peers/ServicesUtilisateursFaux.h"

#include <cstdio>
#include <string>
#include <utility>

#include "comm/services/ProxyGeneriqueServiceInvocable.h"
#include "comm/services/ServiceInvocable.h"
#include "database/tables/ExceptionsClientServeur.h"
#include "foundation/results/ResultatOperationTableau.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "platform/rtl/Exceptions.h"
#include "tests/peers/BaseUtilisateursFaux.h"
#include "tests/peers/ServicesUtilisateursEnregistres.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_SousFamilleBU.h"

namespace orv {
namespace {

constexpr size_t kLongueurMaxArguments = 4096;
// The users table as a result names it: by the console's data set, each user number standing for
// the user's Ident (this peer holds no base; the console's copy translates the Idents back).
class TTableUtilisateursFaux : public TObjetInterfacable, public IXiClientServeur, public IPersistanceXi {
  ORV_CLASSE(TTableUtilisateursFaux, TObjetInterfacable, IXiClientServeur, IPersistanceXi)
public:
  TTableUtilisateursFaux() : TObjetInterfacable(true) {}
  // The table is its own modification delegate, so a caller that asks for one gets a usable
  // reference whose writes do nothing.
  Ref<IPersistanceXi> GetDelegueModifications() override { return Ref<IPersistanceXi>(this); }
  void SetDelegueModifications(Ref<IPersistanceXi>) override {}
  // Zero stands for no record; another number is taken as existing, since there is no base to look
  // it up in.
  bool ArticleExiste(uint32_t ANumero) override { return ANumero != 0; }
  // Number and Ident are one value in both directions: user 12 gives Ident 12 and Ident 12 gives
  // user 12. The OuErreur forms therefore raise nothing.
  uint32_t IdentDeNumero(uint32_t ANumero) override { return ANumero; }
  uint32_t IdentDeNumeroOuErreur(uint32_t ANumero) override { return ANumero; }
  uint32_t NumeroDIdent(uint32_t AIdent) override { return AIdent; }
  uint32_t NumeroDIdentOuErreur(uint32_t AIdent) override { return AIdent; }
  // Writes are inert here; a creation answers 0, the number ArticleExiste reports as absent.
  uint32_t Creer(void*) override { return 0; }
  void Modifier(uint32_t, const void*) override {}
  void Supprimer(const std::vector<uint32_t>&) override {}
  String GetNom() override { return u"Utilisateur"; }
};

class TServicesUtilisateursFaux : public TServiceInvocable, public TServicesUtilisateursEnregistres {
  ORV_CLASSE(TServicesUtilisateursFaux, TServiceInvocable, IServiceUtilisateur, IServiceFamilleBU,
             IServiceSousFamilleBU, IServiceRelationFamilleBU, IServiceIdSourceIdentifiant)
public:
  // APrefixe must not be null, since it initialises a std::string; pass an empty string to turn
  // the printing off. The two sets are moved in, while ABase is only borrowed.
  TServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                            std::set<std::string> ARefuses, TBaseUtilisateursFaux* ABase,
                            std::set<uint32_t> AUtilisateursRefuses)
      : TServiceInvocable(true, AListe),
        FPrefixe(APrefixe),
        FRefuses(std::move(ARefuses)),
        FBase(ABase),
        FUtilisateursRefuses(std::move(AUtilisateursRefuses)) {}

protected:
  // Registers one generic proxy for each interface, each built from that interface's own
  // description. An interface added to the class also needs its entry in this list.
  void DeclarerProxies() override {
    for (const Ref<IInfoServiceInvocable>& info :
         {InfoServiceInvocable<IServiceUtilisateur>(), InfoServiceInvocable<IServiceFamilleBU>(),
          InfoServiceInvocable<IServiceSousFamilleBU>(), InfoServiceInvocable<IServiceRelationFamilleBU>(),
          InfoServiceInvocable<IServiceIdSourceIdentifiant>()})
      RecenserProxy(orv::Creer<TProxyGeneriqueServiceInvocable>(true, info, kTypeClientTous, false));
  }
  // The call is printed before the refusal is thrown, so a test also sees the refused calls.
  // AArguments is a function so that the text is built only when a prefix asks for the line.
  void Appel(const std::string& AMethode, const std::function<std::string()>& AArguments) override {
    if (!FPrefixe.empty()) {
      // The line is cut past a bound: a test reads these lines only when it looks at the calls, and
      // a value of a megabyte would fill the pipe and stop this peer before its answer.
      std::string arguments = AArguments();
      // The right-hand side is computed before the assignment, so the size shown is the full one:
      // 5000 bytes print as the first 4096 followed by "...(5000)". Exactly 4096 bytes pass uncut.
      if (arguments.size() > kLongueurMaxArguments)
        arguments = arguments.substr(0, kLongueurMaxArguments) + "...(" + std::to_string(arguments.size()) + ")";
      std::printf("%s %s %s\n", FPrefixe.c_str(), AMethode.c_str(), arguments.c_str());
      // Standard output to a pipe is buffered in blocks, so without the flush a reader could wait
      // for a line already written.
      std::fflush(stdout);
    }
    // The name must match exactly, case included, and the test runs even when printing is off.
    if (FRefuses.contains(AMethode)) throw EInvalidOperation(u"refusé par le serveur");
  }
  // A password as its length only; the address travels enciphered with the base's cipher, which
  // this peer does not hold.
  std::string TexteMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) override {
    return std::to_string(AMotDePasse.ValeurEnClair().size());
  }
  std::string TexteEmail(const TypeChaineChiffreeSensible& AEmail) override {
    // This is the size of the enciphered value, not of the address itself.
    return std::to_string(AEmail.FValeurChiffree.size());
  }

  // With a base, the changes are applied to it (and so sent to the consoles); without, only numbered.
  uint32_t CreerUtilisateur(const String& ACivilite, const String& ANom, const String& APrenom,
                            const TypeLoginOffusque& ALogin, TypeFonctionsUtilisateur AFonctions) override {
    // Without a base the inherited method answers, and the duplicate check below does not run.
    if (!FBase) return TServicesUtilisateursEnregistres::CreerUtilisateur(ACivilite, ANom, APrenom, ALogin, AFonctions);
    TXiUtilisateur& utilisateurs = *Base().GetTable<TXiUtilisateur>();
    // Scans every numbered record; both names must be equal, so two users may share a family name
    // if their first names differ. The refusal comes before anything is created.
    for (const uint32_t numero : utilisateurs.GetNumeros()) {
      TypeUtilisateur autre;
      if (utilisateurs.LireUtilisateur(numero, autre) && autre.Nom == ANom && autre.Prenom == APrenom)
        throw EOperationImpossibleCS(u"Il existe déjà un utilisateur avec ce nom et ce prénom.");
    }
    TypeUtilisateur utilisateur;
    // ArticleVide is handed the whole record, so it comes before the assignments, which it could
    // otherwise overwrite.
    utilisateurs.ArticleVide(&utilisateur);
    utilisateur.Civilite = ACivilite;
    utilisateur.Nom = ANom;
    utilisateur.Prenom = APrenom;
    utilisateur.FonctionsUtilisateur = AFonctions;
    utilisateur.SecretAuthentification.AffecterLogin(ALogin);
    return FBase->Creer(utilisateurs, &utilisateur);
  }
  // The member pointer lets one method serve any String field: passing &TypeUtilisateur::Nom
  // changes the name alone. The lambda captures by reference, which holds because
  // ChangerUtilisateurPar runs it before returning.
  void ChangerUtilisateur(uint32_t ANumero, String TypeUtilisateur::*AChamp, const String& AValeur) override {
    ChangerUtilisateurPar(ANumero, [&](TypeUtilisateur& AUtilisateur) { AUtilisateur.*AChamp = AValeur; });
  }
  // AChanger gets a copy of the stored record and the whole copy is written back, so it must alter
  // only what should change. If it throws, nothing is written. Without a base the call does
  // nothing; with one, a user that cannot be read raises an error.
  void ChangerUtilisateurPar(uint32_t ANumero, const std::function<void(TypeUtilisateur&)>& AChanger) override {
    if (!FBase) return;
    TXiUtilisateur& utilisateurs = *Base().GetTable<TXiUtilisateur>();
    TypeUtilisateur utilisateur;
    if (!utilisateurs.LireUtilisateur(ANumero, utilisateur))
      throw EOperationImpossibleCS(u"Cet utilisateur n'existe plus.");
    AChanger(utilisateur);
    FBase->Modifier(utilisateurs, ANumero, &utilisateur);
  }
  // Each family gets a fresh GUID and, unlike users, no name check: the same name given twice
  // makes two families.
  uint32_t CreerFamille(const String& ANom, TypeGenresFamillesBU AGenres) override {
    if (!FBase) return TServicesUtilisateursEnregistres::CreerFamille(ANom, AGenres);
    TypeFamilleBU famille;
    famille.GUID = CreateGUID();
    famille.Nom = ANom;
    famille.GenresFamilles = AGenres;
    return FBase->Creer(*Base().GetTable<TXiFamilleBU>(), &famille);
  }
  // AFamille is stored as given, without a lookup, so the caller must pass the number of an
  // existing family.
  uint32_t CreerSousFamille(const String& ANom, uint32_t AFamille) override {
    if (!FBase) return TServicesUtilisateursEnregistres::CreerSousFamille(ANom, AFamille);
    TypeSousFamilleBU rubrique;
    rubrique.GUID = CreateGUID();
    rubrique.Nom = ANom;
    rubrique.NumeroFamille = AFamille;
    return FBase->Creer(*Base().GetTable<TXiSousFamilleBU>(), &rubrique);
  }
  // The caller names only the sub-family; its family number is read from the sub-family's record
  // and stored beside it. With sub-family 7 in family 3, the relation holds 3 and 7.
  uint32_t CreerRelation(TypeGenreFamilleBU AGenre, uint32_t AElement, uint32_t ASousFamille) override {
    if (!FBase) return TServicesUtilisateursEnregistres::CreerRelation(AGenre, AElement, ASousFamille);
    TypeSousFamilleBU rubrique;
    Base().GetTable<TXiSousFamilleBU>()->LireSousFamille(ASousFamille, rubrique);
    TypeRelationFamilleBU relation;
    relation.GenreElement = AGenre;
    relation.NumeroElement = AElement;
    relation.NumeroFamille = rubrique.NumeroFamille;
    relation.NumeroSousFamille = ASousFamille;
    return FBase->Creer(*Base().GetTable<TXiRelationFamilleBU>(), &relation);
  }
  // Deletions take a list of numbers, here a single one, and do nothing without a base.
  void SupprimerRelation(uint32_t ANumero) override {
    if (FBase) FBase->Supprimer(*Base().GetTable<TXiRelationFamilleBU>(), {ANumero});
  }
  // A family that cannot be read is passed over silently, where a missing user raises. Reading the
  // record first keeps its GUID and its kinds.
  void RenommerFamille(uint32_t ANumero, const String& ANom) override {
    if (!FBase) return;
    TypeFamilleBU famille;
    if (!Base().GetTable<TXiFamilleBU>()->LireFamille(ANumero, famille)) return;
    famille.Nom = ANom;
    FBase->Modifier(*Base().GetTable<TXiFamilleBU>(), ANumero, &famille);
  }
  void SupprimerFamille(uint32_t ANumero) override {
    if (FBase) FBase->Supprimer(*Base().GetTable<TXiFamilleBU>(), {ANumero});
  }
  // Follows the same path as RenommerFamille, which keeps the sub-family's GUID and its link to
  // the family.
  void RenommerSousFamille(uint32_t ANumero, const String& ANom) override {
    if (!FBase) return;
    TypeSousFamilleBU rubrique;
    if (!Base().GetTable<TXiSousFamilleBU>()->LireSousFamille(ANumero, rubrique)) return;
    rubrique.Nom = ANom;
    FBase->Modifier(*Base().GetTable<TXiSousFamilleBU>(), ANumero, &rubrique);
  }
  void SupprimerSousFamille(uint32_t ANumero) override {
    if (FBase) FBase->Supprimer(*Base().GetTable<TXiSousFamilleBU>(), {ANumero});
  }
  // A user's identifier in a source: one record per user and source, an empty value removes it.
  void PoserIdentifiant(uint32_t AUtilisateur, TypeSrcIdentifiant ASource, const String& AValeur) override {
    if (!FBase) return;
    TXiIdSourceIdentifiant& table = *Base().GetTable<TXiIdSourceIdentifiant>();
    // Zero means the user has no record for this source; that value decides below between
    // creating, modifying and having nothing to delete.
    const uint32_t existant = table.NumeroIdSourceDUtilisateur(AUtilisateur, ASource);
    if (AValeur.empty()) {
      if (existant != 0) FBase->Supprimer(table, {existant});
      return;
    }
    TypeIdSourceIdentifiant* lu = nullptr;
    TypeIdSourceIdentifiant identifiant;
    // An update starts from a copy of the stored record, so the fields not set below keep their
    // values, and the record behind lu is not altered directly.
    if (existant != 0 && table.TrouverArticle(existant, lu) && lu != nullptr) identifiant = *lu;
    identifiant.NumeroUtilisateur = AUtilisateur;
    identifiant.SourceIdentifiant = ASource;
    identifiant.Identifiant = TypeLoginOffusque::Create(AValeur);
    // A first value for a user and source finds 0 and creates the record; a later one finds its
    // number and modifies it, which keeps one record for the pair.
    if (existant != 0)
      FBase->Modifier(table, existant, &identifiant);
    else
      FBase->Creer(table, &identifiant);
  }
  // Clearing is an empty value given to PoserIdentifiant, so users without an identifier in this
  // source are skipped without error.
  void EffacerIdentifiants(std::span<const uint32_t> AUtilisateurs, TypeSrcIdentifiant ASource) override {
    for (const uint32_t utilisateur : AUtilisateurs) PoserIdentifiant(utilisateur, ASource, String());
  }
  // ANumero is the number of the identifier's record, not that of the user.
  void SupprimerIdentifiant(uint32_t ANumero) override {
    if (FBase) FBase->Supprimer(*Base().GetTable<TXiIdSourceIdentifiant>(), {ANumero});
  }
  bool UtilisateurRefuse(uint32_t ANumero) override { return FUtilisateursRefuses.contains(ANumero); }
  // The refused users named as failures, the others as successes.
  Ref<IResultat> ResultatTableau(std::span<const uint32_t> ANumeros) override {
    std::vector<uint32_t> succes;
    const Ref<TResultatOperationTableau> resultat = orv::Creer<TResultatOperationTableau>(true);
    resultat->SetTable(FTable.get());
    bool refus = false;
    for (const uint32_t numero : ANumeros) {
      if (UtilisateurRefuse(numero)) {
        resultat->AjouterEchec(numero);
        refus = true;
      } else {
        succes.push_back(numero);
      }
    }
    // A null reference means that nobody was refused. For users 3, 5 and 8 with 5 refused, the
    // result holds 5 as a failure, then 3 and 8 as successes.
    if (!refus) return {};
    // The successes are added in one batch after the loop; the list is empty when every user was
    // refused.
    resultat->AjouterSucces(succes);
    return Ref<IResultat>(static_cast<IResultatOperationTableau*>(resultat.get()));
  }

private:
  // Dereferences FBase without testing it, so each caller must first check that FBase is not null.
  TBaseXiUTI& Base() const { return FBase->Base(); }

  std::string FPrefixe;
  std::set<std::string> FRefuses;
  TBaseUtilisateursFaux* FBase;  // not owned; may be nil
  std::set<uint32_t> FUtilisateursRefuses;
  // One table for each service object, shared by the results it builds.
  Ref<TTableUtilisateursFaux> FTable = orv::Creer<TTableUtilisateursFaux>();
};

}  // namespace

// Keeps no reference to the new object here; AListe is what links it to the caller.
void PublierServicesUtilisateursFaux(TListeProxiesServicesInvocables& AListe, const char* APrefixe,
                                     std::set<std::string> ARefuses, TBaseUtilisateursFaux* ABase,
                                     std::set<uint32_t> AUtilisateursRefuses) {
  Creer<TServicesUtilisateursFaux>(AListe, APrefixe, std::move(ARefuses), ABase, std::move(AUtilisateursRefuses));
}

}  // namespace orv
