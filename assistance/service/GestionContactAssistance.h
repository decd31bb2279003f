// The client of the maker's assistance web service: the attachments of a support request are
// uploaded in chunks (PUT "Upload"), then the request goes as one JSON document (POST "Mail") that
// names them by the identifiers the service gave. The outcome is a result whose text says whether
// the request went and lists the attachments the service refused. Owned by the support mail; GUI
// thread, each request waiting in the HTTP layer's wait, which the user may interrupt.
#pragma once

#include <memory>
#include <string>

#include "foundation/containers/TypeEnsemble.h"
#include "foundation/results/Resultat.h"
#include "foundation/serialisation/Progression.h"
#include "system/http/SessionsClientsHttp.h"

namespace orv {

class IAttente;
class TClientHttp;
class TMailAssistance;
class TPieceJointeAssistance;

inline constexpr StringView RS_DemandeEnvoyee = u"Votre demande a été envoyée avec succès.";
inline constexpr StringView RS_DemandeNonEnvoyee = u"Votre demande n'a pas pu être envoyée.";
inline constexpr StringView RS_PieceJointeNonEnvoyee = u"La pièce jointe suivante n'a pas été envoyée :";
inline constexpr StringView RS_PiecesJointesNonEnvoyees = u"Les pièces jointes suivantes n'ont pas été envoyées :";
inline constexpr StringView RS_EnvoiDemandeEnCours = u"Envoi de votre demande en cours";
inline constexpr StringView RS_ConnexionBaseAssistance = u"Impossible de se connecter à la base de données assistance";
inline constexpr StringView RS_EnvoiCourrierAdresse = u"Impossible d'envoyer le courrier à l'adresse %0:s";
inline constexpr StringView RS_AdresseNonSecurisee = u"L'adresse du service d'assistance n'est pas sécurisée : %0:s";

// The outcome of one send: a failure flag, the text, and the refused attachments (sorted lines).
class TResultatContactAssistance : public TResultat {
  ORV_CLASSE(TResultatContactAssistance, TResultat)
public:
  TResultatContactAssistance() : TResultat(true) {}

  // The text; without failure, followed by the refused attachments.
  String GetMessage() override;
  bool EstErreur() override { return FEchec; }

  bool FEchec = false;
  String FTexte;
  TypeEnsemble<String> FPiecesEnEchec;
};

// The size of an upload chunk: one chunk in memory at a time.
inline constexpr int64_t kTailleMorceauAssistance = 0x40000;

class TGestionContactAssistance {
public:
  // AUrl: the service's base address, the default one when empty; the test address of the options
  // wins when active.
  TGestionContactAssistance(Ref<ISessionsClientsHttp> ASessionsHttp, Ref<IAttente> AAttente, StringView AUrl);
  ~TGestionContactAssistance();
  TGestionContactAssistance(const TGestionContactAssistance&) = delete;
  TGestionContactAssistance& operator=(const TGestionContactAssistance&) = delete;

  // For the next send; nil: none.
  void SetProgression(Ref<IProgression> AProgression) { FProgression = std::move(AProgression); }
  // Sends the request; failures of the network or of the service are a failed result, not raised.
  Ref<IResultat> EnvoyerAttente(TMailAssistance& AMail);

  // The send and receive time-out of each request (30 s); tests shorten it.
  void SetDelaiEchange(int32_t AMs) { FDelaiEchangeMs = AMs; }

  const String& Url() const { return FUrl; }
  const String& Cookie() const { return FCookie; }

private:
  struct Reponse {
    std::string Corps;
    String Statut;
    String SetCookie;
  };
  void Envoyer(TMailAssistance& AMail);
  void Televerser(TPieceJointeAssistance& APiece);
  void LireReponseTeleversement(TPieceJointeAssistance& APiece, const Reponse& AReponse);
  Reponse Requete(StringView AMethode, StringView ASuffixe, const TBytes& ACorps, StringView AEntetes);
  String EntetesCommunes(StringView AContentType) const;

  String FUrl;
  String FCookie;
  Ref<TResultatContactAssistance> FResultat;
  Ref<IProgression> FProgression;
  std::unique_ptr<TClientHttp> FClientHttp;
  Ref<ISessionsClientsHttp> FSessionsHttp;
  Ref<IAttente> FAttente;
  // The progress gauge's unit, so that 64-bit sizes fit its 32-bit range.
  uint64_t FEchelle = 1;
  uint64_t FEnvoyes = 0;
  int32_t FDelaiEchangeMs = 30000;
};

// What the service answered: "Statut" 0 and an identifier keeps the attachment; otherwise a
// refusal line (TAB, name, " : ", the virus for "UploadStatus" 1). Never raises; bounded by the
// JSON reader's limits.
struct TypeReponseTeleversement {
  bool Accepte = false;
  String NomFichier, Identifiant;
  // Empty when accepted or when nothing is to be reported.
  bool Refuse = false;
  String Raison;
};
TypeReponseTeleversement LireReponseTeleversementAssistance(std::string_view ACorps);
// The failure the service told of in its answer to the request, empty for a success.
String LireReponseDemandeAssistance(std::string_view ACorps);

}  // namespace orv
