// The signed access to the customer's area of the maker's sites, as the console opens the
// discussion forum already signed in: a "connection" document describing the customer and the
// product is posted to the forum's token page with its signature ("X-Token": SHA-256 of the body
// followed by the signing key, a setting never traced), on a request thread polled from the idle
// loop. The answer names a signed-in page to open in the browser, or an error to show. The
// document is built and the answer handled on the GUI thread.
#pragma once

#include <exception>
#include <memory>

#include "foundation/object/ObjetInterfacable.h"
#include "foundation/serialisation/Version.h"
#include "platform/rtl/DateTime.h"
#include "system/http/RequeteHttpThreadSecondaire.h"

namespace orv {

class IDOMDocument;

inline constexpr StringView RS_ASC_AccederForum = u"Accéder au forum de discussion";
inline constexpr StringView RS_ASC_ServiceIndisponible =
    u"Ce service est momentanément indisponible, veuillez réessayer ultérieurement.";
inline constexpr StringView RS_ASC_ErreurServeurMessage =
    u"Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le serveur : %s (code = %s).";
inline constexpr StringView RS_ASC_ErreurServeurCode =
    u"Une erreur inattendue s'est produite sur le serveur (code = %s).";
inline constexpr StringView RS_ASC_AdresseRefusee =
    u"L'adresse \"%s\" reçue du serveur n'est pas une adresse sécurisée (https) : elle n'a pas été ouverte.";

// The request document.
class TSerialisateurXML {
public:
  // ANom, APrenom, AEmail are written only with ANominatif; AEstAdmin only with AAvecEstAdmin; the
  // page only when not empty. ADate: the time the request is made.
  TSerialisateurXML(TDateTime ADate, StringView AIdClient, StringView ADistribution, StringView ALangue,
                    StringView AProduit, const TypeVersion& ARelease, bool AAvecEstAdmin, bool AEstAdmin,
                    StringView APageCible, bool ANominatif, StringView ANom, StringView APrenom, StringView AEmail);
  TSerialisateurXML(const TSerialisateurXML&) = delete;
  TSerialisateurXML& operator=(const TSerialisateurXML&) = delete;

  // The document in UTF-8, without byte-order mark nor indentation.
  TBytes Contenu() const;

private:
  Ref<IDOMDocument> FDocument;
};

// The signature of a request body: the lower-case hexadecimal SHA-256 of the body's bytes followed
// by the key's (64 characters).
String JetonAccesSiteClient(const TBytes& ACorps, StringView ACle);

// What is done with an answer.
class IExploitantReponseAccesSiteClient : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{5B0E7E0C-6B67-4C8E-9E52-3C1B8E1F6A21}");
  virtual void OuvrirAdresse(const String& AAdresse) = 0;
  virtual void AfficherMessage(const String& ATitre, const String& ATexte) = 0;

protected:
  ~IExploitantReponseAccesSiteClient() = default;
};

// Reads an answer (AException: the request's failure, null when it succeeded) and tells the
// consumer what to do, under ATitre. The body is outside input: parsed without network, DTD nor
// entities; a code that is not a number is taken as an unexpected one; only an absolute "https://"
// address without blanks nor control characters reaches the consumer's opener, another is named
// in a message.
void ExploiterReponseAccesSiteClient(const TBytes& AReponse, std::exception_ptr AException, const String& ATitre,
                                     IExploitantReponseAccesSiteClient& AExploitant);

// The console's consumer: opens the address in the browser, shows messages as information under
// their title.
class TExploitationReponseAccesSiteClientGraphique : public TObjetInterfacable,
                                                     public IExploitantReponseAccesSiteClient {
  ORV_CLASSE(TExploitationReponseAccesSiteClientGraphique, TObjetInterfacable, IExploitantReponseAccesSiteClient)
public:
  using TObjetInterfacable::TObjetInterfacable;
  void OuvrirAdresse(const String& AAdresse) override;
  void AfficherMessage(const String& ATitre, const String& ATexte) override;
};

class TServiceAccesSiteClient_Base : public TServiceRequeteHttpThreadSecondaire {
  ORV_CLASSE(TServiceAccesSiteClient_Base, TServiceRequeteHttpThreadSecondaire)
public:
  TServiceAccesSiteClient_Base(bool AAutoLiberation, std::unique_ptr<TThreadRequeteHttp> AThread,
                               const Ref<IExploitantReponseAccesSiteClient>& AExploitant)
      : TServiceRequeteHttpThreadSecondaire(AAutoLiberation, std::move(AThread)), FExploitant(AExploitant) {}

  // The title of the messages.
  virtual String Titre() const = 0;
  // The request thread posting the signed document to the address (not started).
  static std::unique_ptr<TThreadRequeteHttp> PreparerEnvoi(ISessionsClientsHttp& ASessionsHttp, const String& AAdresse,
                                                           const TSerialisateurXML& ADocument);

protected:
  void TraiterReponse(const TBytes& AReponse, StringView ATypeMime, const TypeTabEntetesReponse& AEntetesReponse,
                      std::exception_ptr AException) override;

  Ref<IExploitantReponseAccesSiteClient> FExploitant;
};

class TServiceDemandeAccesForum : public TServiceAccesSiteClient_Base {
  ORV_CLASSE(TServiceDemandeAccesForum, TServiceAccesSiteClient_Base)
public:
  using TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base;

  String Titre() const override { return String(RS_ASC_AccederForum); }
  // Starts the forum's sign-in for this customer and product (the administrator flag written, no
  // page, nothing nominative); the answer comes later, through the idle loop, to the consumer.
  static Ref<TServiceDemandeAccesForum> DemanderAcces(ISessionsClientsHttp& ASessionsHttp,
                                                      const Ref<IExploitantReponseAccesSiteClient>& AExploitant,
                                                      StringView AIdClient, StringView ADistribution,
                                                      StringView AProduit, const TypeVersion& AVersion, bool AEstAdmin);
};

// The forum's token page: the options' address when active, the Italian forum for "IT", else the
// maker's.
String AdresseDemandeAccesForum(StringView ADistribution);

}  // namespace orv
