// What the users import's tests share: a users base whose services answer in-process and record
// each call (one line per call, in order) and apply the changes the import reads back (users,
// identifiers, families); a rights service that grants or not the password right; the services
// the view hands to the import; the connected administrator of the session.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "comm/interlocutor/Interlocuteur.h"
#include "comm/services/ListeProxiesServicesInvocables.h"
#include "comm/services/ProxyServiceInvocable.h"
#include "database/tests/essai/FichierNetBaseEssai.h"
#include "database/tests/essai/SessionsEssai.h"
#include "foundation/properties/tests/InformationApplicationEssai.h"
#include "import_export/moteur/CorrespondanceImportExport.h"
#include "import_export/utilisateurs/DroitMotDePasseImport.h"
#include "import_export/utilisateurs/ImportUtilisateurs.h"
#include "platform/rtl/Exceptions.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/connexion/QuiUTI.h"
#include "users/schema/ServiceUtilisateur.h"
#include "users/schema/ServicesFamillesBU.h"
#include "users/schema/TableUTI_IdSourceIdentifiant.h"
#include "users/schema/TableUTI_PolitiqueSecurite.h"
#include "users/schema/TableUTI_RelationFamilleBU.h"
#include "users/schema/TableUTI_Utilisateur.h"
#include "users/stockage/InterfacesGestionBaseUtilisateurs.h"
#include "users/stockage/tests/essai/BaseUTIEssai.h"
#include "users/stockage/tests/essai/ServicesBaseUTIAppliques.h"

namespace orv::essai {

// Grants every authorisation but the one mirroring the password right, or that one alone;
// remembers the user and data server it was asked about.
class TDroitsEssai : public TObjetInterfacable, public IGestionDroitsFonctionnelsAdmin {
  ORV_CLASSE(TDroitsEssai, TObjetInterfacable, IGestionDroitsFonctionnelsAdmin)
public:
  explicit TDroitsEssai(bool AAvecMotDePasse) : TObjetInterfacable(true), FAvecMotDePasse(AAvecMotDePasse) {}

  // Leaves the group's rights as they came and, below, reports no change: only the rights of a
  // user on a data server are simulated.
  void DroitsGroupe(TypeAutorisationsFonctionnellesAdmin&, uint32_t) override {}
  bool ModifierDroitsGroupe(uint32_t, const TypeAutorisationsFonctionnellesAdmin&) override { return false; }
  void DroitsUtilisateurServeur(TypeAutorisationsFonctionnellesAdmin& AAutorisations, uint32_t ANumeroUtilisateur,
                                uint32_t ANumeroServeurDonnees) override {
    // Kept before the answer is built, so that a test can check that the numbers reached the
    // service unchanged.
    Utilisateur = ANumeroUtilisateur;
    Serveur = ANumeroServeurDonnees;
    const auto positions = PositionsAutorisationsFonctionnellesAdmin();
    // The answer is indexed by rank in the list of positions, not by the position itself. The
    // comparison flips the whole set: built with true, only the rank holding the password position
    // is granted; built with false, that rank alone is refused.
    for (size_t i = 0; i < positions.size(); ++i)
      AAutorisations[i] = (positions[i] == cDroitFonctionnelMotDePasseImport) == FAvecMotDePasse;
  }
  bool DroitSupplementaire1() override { return true; }
  bool DroitSupplementaire2() override { return true; }
  bool DroitSupplementaire3() override { return true; }
  bool DroitSupplementaire4() override { return true; }

  // The server starts at 99 rather than 0, so that a question about server 0 can be told from no
  // question at all.
  uint32_t Utilisateur = 0, Serveur = 99;

private:
  bool FAvecMotDePasse;
};

// The users-base services of the import. Each call is recorded as "<Method> <arguments>" (user
// numbers as article numbers, the password and the address in clear), then refused when its
// method is in Refuser, else applied to the base where the import reads it back. With
// SeulementCompter (the benchmarks), a call is only counted, and only the creations are applied.
class TServicesBaseUTIEssai : public TObjetInterfacable, public test::TServicesBaseUTIAppliques {
  ORV_CLASSE(TServicesBaseUTIEssai, TObjetInterfacable, IServiceUtilisateur, IServiceFamilleBU, IServiceSousFamilleBU,
             IServiceRelationFamilleBU)
public:
  explicit TServicesBaseUTIEssai(TBaseXiUTI& ABase) : TObjetInterfacable(true), test::TServicesBaseUTIAppliques(ABase) {
    // Above the idents the tests give.
    FNumero = 1000000000;
  }

  std::vector<std::string> Appels;
  std::set<std::string> Refuser;
  bool SeulementCompter = false;
  size_t NombreAppels = 0;

protected:
  // The arguments come as a function, so their text is built only when it is recorded; a benchmark
  // pays for the counter alone and never consults Refuser. The line is added before the refusal,
  // so a refused call still shows in Appels.
  void Appel(const std::string& AMethode, const std::function<std::string()>& AArguments) override {
    ++NombreAppels;
    if (SeulementCompter) return;
    Appels.push_back(AMethode + " " + AArguments());
    // Refuser holds bare method names, compared with AMethode alone: a refused method fails
    // whatever its arguments.
    if (Refuser.contains(AMethode)) throw EInvalidOperation(u"refusé par le serveur");
  }
  std::string TexteMotDePasse(const TypeMotDePasseOffusque& AMotDePasse) override {
    return T(AMotDePasse.ValeurEnClair());
  }
  std::string TexteEmail(const TypeChaineChiffreeSensible& AEmail) override {
    return T(FBase.DechiffrerChaineSensible(AEmail));
  }
  // Applied in benchmarks too, since it has no test of SeulementCompter. The value returned is the
  // article number given by the table, not the ident; the other methods here take that same number
  // to find the user.
  uint32_t CreerUtilisateur(const String& ACivilite, const String& ANom, const String& APrenom,
                            const TypeLoginOffusque& ALogin, TypeFonctionsUtilisateur AFonctions) override {
    TypeUtilisateur utilisateur;
    Utilisateurs().ArticleVide(&utilisateur);
    // The counter moves before it is used, so the first ident is 1000000001. PoserIdentifiant
    // draws from the same counter, which keeps the idents of users and identifiers distinct.
    utilisateur.Ident = ++FNumero;
    utilisateur.Civilite = ACivilite;
    utilisateur.Nom = ANom;
    utilisateur.Prenom = APrenom;
    utilisateur.FonctionsUtilisateur = AFonctions;
    utilisateur.SecretAuthentification.AffecterLogin(ALogin);
    const uint32_t numero = Utilisateurs().AjouterArticle(&utilisateur);
    // A login already taken.
    if (numero == 0) throw EInvalidOperation(u"identifiant déjà utilisé");
    return numero;
  }
  // The pointer to member chooses the text field to change, so one method serves them all: given
  // the address of Nom, it rewrites the name only. The whole record is read first so that the
  // other fields survive the write, and a user that cannot be read is passed over without an
  // error.
  void ChangerUtilisateur(uint32_t ANumero, String TypeUtilisateur::*AChamp, const String& AValeur) override {
    TypeUtilisateur utilisateur;
    if (SeulementCompter || !Utilisateurs().LireUtilisateur(ANumero, utilisateur)) return;
    utilisateur.*AChamp = AValeur;
    Utilisateurs().ModifierArticle(ANumero, &utilisateur);
  }
  // Keeps one identifier per user and source: the former article is deleted and a new one, with a
  // new ident, takes its place. Identifiers the user has from other sources are untouched.
  void PoserIdentifiant(uint32_t ANumero, TypeSrcIdentifiant ASource, const String& AValeur) override {
    if (SeulementCompter) return;
    auto& identifiants = *FBase.GetTable<TXiIdSourceIdentifiant>();
    if (const uint32_t ancien = identifiants.NumeroIdSourceDUtilisateur(ANumero, ASource))
      identifiants.SupprimerArticle(ancien);
    TypeIdSourceIdentifiant identifiant;
    identifiant.Ident = ++FNumero;
    identifiant.NumeroUtilisateur = ANumero;
    identifiant.SourceIdentifiant = ASource;
    identifiant.Identifiant = TypeLoginOffusque::Create(AValeur);
    identifiants.AjouterArticle(&identifiant);
  }
  // A user with no identifier from this source gives 0 and is skipped, so the list may mix users
  // with and without one.
  void EffacerIdentifiants(std::span<const uint32_t> ANumeros, TypeSrcIdentifiant ASource) override {
    auto& identifiants = *FBase.GetTable<TXiIdSourceIdentifiant>();
    for (uint32_t n : ANumeros)
      if (const uint32_t article = identifiants.NumeroIdSourceDUtilisateur(n, ASource))
        identifiants.SupprimerArticle(article);
  }

private:
  TXiUtilisateur& Utilisateurs() { return *FBase.GetTable<TXiUtilisateur>(); }
};

// Hands a users base over and says which country the application is distributed in.
class TGestionBaseUTIEssai : public TObjetInterfacable, public IGestionBaseUtilisateurs {
  ORV_CLASSE(TGestionBaseUTIEssai, TObjetInterfacable, IGestionBaseUtilisateurs)
public:
  // The application information is created once and kept, so each request for it returns the same
  // object, with the country set here.
  TGestionBaseUTIEssai(TBaseXiUTI* ABase, TypePaysDistribution APays)
      : TObjetInterfacable(true), FBase(ABase), FApplication(Creer<test::TInformationApplicationEssai>(true)) {
    FApplication->FPays = APays;
  }
  Ref<IInformationApplication> GetInformationApplication() override { return FApplication; }
  TBaseXiUTI* GetBaseXiUTI() override { return FBase; }
  bool GetAvecBaseDistante() override { return true; }
  bool GetOptionBase() override { return false; }

private:
  // Borrowed: the base belongs to TBaseImportUTIEssai and must outlive the use of this object.
  TBaseXiUTI* FBase;
  Ref<test::TInformationApplicationEssai> FApplication;
};

// A session whose identity is a user of the users base.
class TSessionUTIEssai : public test::TSessionEssai {
  ORV_CLASSE(TSessionUTIEssai, test::TSessionEssai)
public:
  using test::TSessionEssai::TSessionEssai;
  // Until Qui is set, the identity is that of the plain test session. The pointer returned belongs
  // to the session and dies with it or when Qui is replaced.
  TQui* GetQui() override { return Qui ? Qui.get() : test::TSessionEssai::GetQui(); }
  std::unique_ptr<TQuiUTI> Qui;
};

// The base's secret: the test ciphers of the users base (normal and sensitive data differ).
class TSecretUTIEssai : public test::TGestionSecretEssai {
  ORV_CLASSE(TSecretUTIEssai, test::TGestionSecretEssai)
public:
  TSecretUTIEssai() : test::TGestionSecretEssai(true, {}), FChiffreurs(Creer<test::TChiffreurUTIEssai>()) {}
  // Stored data and new data use the same cipher, so a text enciphered through one method can be
  // read through the other.
  Ref<IChiffreur> ChiffreurStocke(TypeSensibiliteDonnees ASensibilite) override {
    return ChiffreurEnVigueur(ASensibilite);
  }
  Ref<IChiffreur> ChiffreurEnVigueur(TypeSensibiliteDonnees ASensibilite) override {
    // A sensitivity other than SD_Sensible gets the normal cipher.
    return ASensibilite == SD_Sensible ? FChiffreurs->ChiffreurSensible(false) : FChiffreurs->ChiffreurNormal(false);
  }

private:
  Ref<test::TChiffreurUTIEssai> FChiffreurs;
};

// Routes the base's calls of one service to its implementation, in-process.
class TProxyBaseUTIEssai : public TProxyServiceInvocable {
  ORV_CLASSE(TProxyBaseUTIEssai, TProxyServiceInvocable)
public:
  // AImplementation must implement the interface AGuid names, as nothing here checks it.
  TProxyBaseUTIEssai(const Guid& AGuid, const Ref<IInterface>& AImplementation)
      : TProxyServiceInvocable(true, AGuid, kTypeClientTous, false) {
    SetImplementation(AImplementation);
  }
  bool SansParametreSortant() override { return false; }
  // Empty because a call goes straight to the implementation set in the constructor: there is no
  // request to serialise or send.
  void ExecuterRequete(TBytes&, int32_t, const Ref<IContexteSerialisation>&, const TBytes&, uint32_t,
                       IJournalInvocationsServices*) override {}
};

// A users base with its services, its session and the services a view hands to the import.
struct TBaseImportUTIEssai {
  // Builds a base ready for use: the proxies are in the interlocutor's list before the base
  // receives it as its source of services, then the base gets its test ciphers.
  explicit TBaseImportUTIEssai(TypePaysDistribution APays = FRANCE)
      : Sessions(Creer<test::TGestionSessionsEssai>()),
        Base(CreerPossede<TBaseXiUTI>(0, Sessions->GetAccesseurSessionCourante(), nullptr, uint8_t{0}, uint8_t{0})),
        Interlocuteur(Creer<TInterlocuteur>(true, 0x2000u, nullptr, nullptr, false)),
        Services(Creer<TServicesBaseUTIEssai>(*Base)),
        Gestion(Creer<TGestionBaseUTIEssai>(Base.get(), APays)) {
    // One Services object stands behind the four identifiers, so calls made through different
    // interfaces land in a single Appels, in the order they were made.
    for (const Guid& guid :
         {IServiceUtilisateur::IID, IServiceFamilleBU::IID, IServiceSousFamilleBU::IID, IServiceRelationFamilleBU::IID})
      Interlocuteur->GetListeProxies()->AjouterProxy(
          Creer<TProxyBaseUTIEssai>(guid, Ref<IInterface>(Services->CommeIInterface())));
    // TControleurUtilisateursEssai makes this call again on the same base, to replace the
    // in-process interlocutor with its controller.
    TSetupBaseXi::SetFournisseurServices(Base.get(), Ref<IInterlocuteur>(Interlocuteur.get()), nullptr);
    Interroger<IChiffreurBase>(Base->GetFournisseurChiffreurs())->SetGestionSecret(Creer<TSecretUTIEssai>());
  }
  // Emptying the list lets go of the proxies, which refer to Services, while Services and the base
  // it works on still exist; the members are destroyed only after this body.
  ~TBaseImportUTIEssai() {
    Interlocuteur->GetListeProxies()->Vider();
    Interlocuteur->Fermer();
  }

  // Writes straight to the table, so nothing appears in Appels and Refuser has no effect. Returns
  // the article number that Identifiant and Connecter expect, or 0 when the table refuses the
  // user, as for a login already taken.
  uint32_t Utilisateur(StringView ANom, StringView ALogin, TypeFonctionsUtilisateur AFonctions = {FU_UtilisateurBase}) {
    TXiUtilisateur& table = *Base->GetTable<TXiUtilisateur>();
    TypeUtilisateur utilisateur;
    table.ArticleVide(&utilisateur);
    utilisateur.Ident = ++Ident;
    utilisateur.Nom = String(ANom);
    utilisateur.FonctionsUtilisateur = AFonctions;
    utilisateur.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(ALogin));
    return table.AjouterArticle(&utilisateur);
  }
  // AUtilisateur is an article number. Unlike PoserIdentifiant, this does not look for an earlier
  // identifier of the same source, so call it once per user and source.
  void Identifiant(uint32_t AUtilisateur, TypeSrcIdentifiant ASource, StringView AValeur) {
    TypeIdSourceIdentifiant identifiant;
    identifiant.Ident = ++Ident;
    identifiant.NumeroUtilisateur = AUtilisateur;
    identifiant.SourceIdentifiant = ASource;
    identifiant.Identifiant = TypeLoginOffusque::Create(AValeur);
    Base->GetTable<TXiIdSourceIdentifiant>()->AjouterArticle(&identifiant);
  }
  // Adds a policy for administrative individuals only; the minimum length and the generation
  // options are stored as given.
  void Politique(int32_t ATailleMin, TypeOptionsGenerationMotDePasse AOptions) {
    TypePolitiqueSecurite politique;
    politique.Ident = ++Ident;
    politique.GenreIndividuAuthentifiable = GIAU_Administratif;
    politique.TailleMinMotDePasse = ATailleMin;
    politique.OptionsGenerationMotDePasse = AOptions;
    Base->GetTable<TXiPolitiqueSecurite>()->AjouterArticle(&politique);
  }
  // The connected administrator: that user of the base.
  void Connecter(uint32_t AUtilisateur) {
    // The user must already be in the base: the result of the read is not looked at, and the ident
    // below comes from this record.
    TypeUtilisateur utilisateur;
    Base->GetTable<TXiUtilisateur>()->LireUtilisateur(AUtilisateur, utilisateur);
    Ref<TSessionUTIEssai> session = Creer<TSessionUTIEssai>(CreateGUID(), CreateGUID());
    // The identity is built from the user's ident, not from the article number received, and is
    // set before the session becomes the current one.
    session->Qui = std::make_unique<TQuiUTI>(Ref<IGestionBaseUtilisateurs>(Gestion), utilisateur.Ident);
    Session = session;
    Sessions->SetSessionCourante(session, 1);
  }
  TypeInterfacesImportExport Interfaces(const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits = nullptr) {
    TypeInterfacesImportExport interfaces;
    interfaces.Ajouter(IGestionBaseUtilisateurs::IID, Ref<IInterface>(Gestion->CommeIInterface()));
    // Without a rights service no entry is added, rather than a null one, so the import finds the
    // service absent.
    if (ADroits) interfaces.Ajouter(IGestionDroitsFonctionnelsAdmin::IID, Ref<IInterface>(ADroits));
    return interfaces;
  }
  // Each call gives a new import over the same base, so a test can run several in turn and see
  // what the earlier ones left. The import receives a plain pointer to the base and must be
  // destroyed before this structure.
  std::unique_ptr<TImportUtilisateurs> Import(const Ref<IGestionDroitsFonctionnelsAdmin>& ADroits = nullptr) {
    return CreerTable<TImportUtilisateurs>(Base.get(), TypeContexteImportExport{}, Interfaces(ADroits));
  }

  // Members are built in the order declared here, and that order matters: Base takes its session
  // accessor from Sessions, then Services and Gestion take Base. Destruction runs the other way,
  // so these two references are released before the base.
  Ref<test::TGestionSessionsEssai> Sessions;
  std::unique_ptr<TBaseXiUTI> Base;
  Ref<TInterlocuteur> Interlocuteur;
  Ref<TServicesBaseUTIEssai> Services;
  Ref<TGestionBaseUTIEssai> Gestion;
  Ref<TSessionUTIEssai> Session;
  // Shared by users, identifiers and policies, and raised before use: the first article gets 1,
  // the next 2, far below the idents drawn by Services.
  uint32_t Ident = 0;
};

}  // namespace orv::essai
