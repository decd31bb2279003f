/*
 * Turns the events of a session's life into lines of French text, each built with Format and
 * handed to the inherited Ecrire. The helpers of the anonymous namespace supply the shared pieces:
 * a session's identifier, its kind and its user; the token goes through its fingerprint.
 * Operations that read a session object test EstActif first, so a switched-off journal costs no
 * reads or hashing. Those that get only identifiers or counts go straight to Ecrire.
 */
#include "users/sessions/TraceurSessionsUtilisateurs.h"

#include "foundation/text/Hexa.h"
#include "foundation/text/KBPath.h"
#include "platform/rtl/Encodages.h"
#include "platform/rtl/Format.h"
#include "system/crypto/Hachage.h"
#include "users/sessions/SessionUtilisateur.h"

namespace orv {

namespace {

// Runs while the base class is being initialised, so it works from its argument alone and touches
// no member. The provider must not be nil, since it is asked for its folder at once.
String MotifFichiersTraceurSessions(const Ref<IFournisseurDossierTraces>& AFournisseur) {
  return TPath::Combine({AFournisseur->GetDossier(), u"Journaux", u"SessionsUtilisateurs", u"*.log"});
}

// A session that is no longer valid is written as the fixed text RS_SessionInvalide, without its
// identifier. A caller that needs the identifier of a closed session in the journal must pass the
// Guid to one of the operations that take one.
String TexteSessionTracee(ISessionUtilisateur* ASession) {
  if (ASession == nullptr) return u"null";
  return ASession->EstValide() ? ASession->GetId().ToString() : String(RS_SessionInvalide);
}

// A kind with no case here still gives a line, marked with question marks. A new kind needs its
// own case to be readable in the journal.
String TexteGenreSessionTracee(TypeGenreSession AGenre) {
  switch (AGenre) {
    case gsApplicative: return u"Applicative";
    case gsClientExecutable: return u"ClientExecutable";
    case gsClientHttp: return u"ClientHttp";
    case gsApi: return u"ApiRest";
    default: return u"???";
  }
}

String TexteQuiTrace(TQui* AQui) { return AQui == nullptr ? String(u"null") : AQui->GetLibelle(5); }

}  // namespace

// The digest is taken over the text exactly as ToString writes it, so one token gives the same
// fingerprint on every line and its creation can be matched with a later revalidation. Four bytes
// at two digits each make the 8 characters.
String EmpreinteJetonReconnexion(const Guid& AJeton) {
  const TBytes empreinte = CalculerSha256Chaine(AJeton.ToString());
  return OctetsEnHexa(empreinte.data(), 4, true);
}

// The provider is read during construction and no member here keeps it, so a folder that changes
// later is not followed.
TTraceurSessionsUtilisateurs::TTraceurSessionsUtilisateurs(const Ref<IFournisseurDossierTraces>& AFournisseur)
    : TJournalHttpPeriodiqueSimple(u"SessionsUtilisateurs", MotifFichiersTraceurSessions(AFournisseur), 1, true,
                                   kDateIso8601, true, 10, false, u"") {}

// Needs a session: GetQui is called on it before TexteSessionTracee could write null. A session
// without an identity is written with genre=0 and ident=0, which reads the same as a user holding
// these values.
void TTraceurSessionsUtilisateurs::TracerCreation(ISessionUtilisateur* ASession) {
  try {
    if (!EstActif()) return;
    TQui* qui = ASession->GetQui();
    Ecrire(Format(
        u"Création de la session %s de genre %s (utilisateur : genre=%d, ident=%d) avec le token de "
        u"reconnexion %s",
        {TexteSessionTracee(ASession), TexteGenreSessionTracee(ASession->GetGenre()), qui ? qui->GetCodeProfil() : 0,
         qui ? static_cast<uint32_t>(qui->GetNumero()) : 0u, EmpreinteJetonReconnexion(ASession->GetJeton())}));
  } catch (const std::exception&) {
    // The session's life goes on without its line.
  }
}

// Takes only the identifier, so the line shows it even if the session is no longer valid.
void TTraceurSessionsUtilisateurs::TracerSessionLocale(const Guid& AIdSession) {
  try {
    Ecrire(Format(u"La session %s est affectée à la session locale", {AIdSession.ToString()}));
  } catch (const std::exception&) {
  }
}

// ANombreRestant chooses the line: 2 writes that 2 fillers remain, while 0 or less names the user
// instead. The identity is a parameter of its own and is not read from the session.
void TTraceurSessionsUtilisateurs::TracerRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                                     int32_t ANombreRestant) {
  try {
    if (!EstActif()) return;
    if (ANombreRestant > 0)
      Ecrire(Format(u"Remplissage de la session %s (reste %d remplisseurs à appeler)",
                    {TexteSessionTracee(ASession), ANombreRestant}));
    else
      Ecrire(Format(u"Remplissage de la session %s (utilisateur : %s)",
                    {TexteSessionTracee(ASession), TexteQuiTrace(AQui)}));
  } catch (const std::exception&) {
  }
}

// Both branches fill one pattern whose first and last places vary: with 0 left it starts with
// "Fin" and ends with nothing, with 2 left it starts with "Suite" and ends with the remaining
// count. The user's label is asked for only at the end; before it, genre and number are enough.
void TTraceurSessionsUtilisateurs::TracerFinRemplissage(ISessionUtilisateur* ASession, TQui* AQui,
                                                        int32_t ANombreRestant) {
  try {
    if (!EstActif()) return;
    if (ANombreRestant <= 0)
      Ecrire(Format(u"%s du remplissage de la session %s de l'utilisateur %s%s",
                    {u"Fin", TexteSessionTracee(ASession), TexteQuiTrace(AQui), u""}));
    else
      Ecrire(Format(u"%s du remplissage de la session %s de l'utilisateur %s%s",
                    {u"Suite", TexteSessionTracee(ASession),
                     AQui == nullptr ? String(u"null")
                                     : Format(u"genre=%d, ident=%d",
                                              {AQui->GetCodeProfil(), static_cast<uint32_t>(AQui->GetNumero())}),
                     Format(u" (il reste %d remplisseurs à appeler)", {ANombreRestant})}));
  } catch (const std::exception&) {
  }
}

// The two counts are written as they come and nothing is recounted, so the caller must take them
// at the moment the line is meant to describe.
void TTraceurSessionsUtilisateurs::TracerSessionMemorisee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) {
  Ecrire(Format(u"Nouvelle session mémorisée : %s (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                {AIdSession.ToString(), AOuvertes, AGelees}));
}

void TTraceurSessionsUtilisateurs::TracerPurge(int32_t AOuvertes, int32_t AGelees) {
  Ecrire(Format(u"Purge vieilles sessions gelées (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                {AOuvertes, AGelees}));
}

void TTraceurSessionsUtilisateurs::TracerSessionInvalide(const Guid& AIdSession) {
  Ecrire(Format(u"La session %s est invalide", {AIdSession.ToString()}));
}

// Reads the token from the session at this point, so a new one must be set before the call. A
// changed token gives "Le nouveau token de reconnexion est ...", a kept one "Le token de
// reconnexion est ... (inchangé)".
void TTraceurSessionsUtilisateurs::TracerSessionRevalidee(ISessionUtilisateur* ASession, bool AJetonChange) {
  if (!EstActif()) return;
  Ecrire(Format(u"La session %s est à nouveau valide. Le %stoken de reconnexion est %s%s",
                {TexteSessionTracee(ASession), AJetonChange ? u"nouveau " : u"",
                 EmpreinteJetonReconnexion(ASession->GetJeton()), AJetonChange ? u"" : u" (inchangé)"}));
}

void TTraceurSessionsUtilisateurs::TracerSessionDegelee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) {
  Ecrire(Format(u"La session %s est dégelée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                {AIdSession.ToString(), AOuvertes, AGelees}));
}

void TTraceurSessionsUtilisateurs::TracerSessionGelee(const Guid& AIdSession, int32_t AOuvertes, int32_t AGelees) {
  Ecrire(Format(u"La session %s est gelée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                {AIdSession.ToString(), AOuvertes, AGelees}));
}

void TTraceurSessionsUtilisateurs::TracerSessionDesenregistree(const Guid& AIdSession, int32_t AOuvertes,
                                                               int32_t AGelees) {
  Ecrire(Format(u"La session %s n'est plus enregistrée (nb sessions ouvertes : %d; nb sessions gelées : %d)",
                {AIdSession.ToString(), AOuvertes, AGelees}));
}

void TTraceurSessionsUtilisateurs::TracerSuppression(const Guid& AIdSession) {
  Ecrire(Format(u"Suppression de la session %s", {AIdSession.ToString()}));
}

// Needs two switches, its own and the journal's. Either session may be nil: going from no session
// to one writes null on the left of the arrow.
void TTraceurSessionsUtilisateurs::TracerChangementSessionCourante(ISessionUtilisateur* AAncienne,
                                                                   ISessionUtilisateur* ANouvelle, int32_t ANiveau) {
  try {
    if (!FTracerChangementSessionCourante || !EstActif()) return;
    Ecrire(Format(u"Changement de session courante : %s - > %s (niveau impersonnalisation = %d)",
                  {TexteSessionTracee(AAncienne), TexteSessionTracee(ANouvelle), ANiveau}));
  } catch (const std::exception&) {
  }
}

// Same event data as TracerSessionInvalide but another wording, which lets a reader of the journal
// tell which of the two operations wrote the line.
void TTraceurSessionsUtilisateurs::TracerSessionInvalideAcces(const Guid& AIdSession) {
  Ecrire(Format(u"Session invalide : %s", {AIdSession.ToString()}));
}

}  // namespace orv
