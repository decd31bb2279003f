#include "mail/ResultatEnvoiCourriers.h"

#include "foundation/logging/GestionRapportErreur.h"
#include "foundation/serialisation/Formateur.h"
#include "foundation/text/XMLUtils.h"
#include "mail/Chaines_Messagerie.h"
#include "platform/rtl/Format.h"
#include "system/crypto/Offuscation.h"

namespace orv {

namespace {

constexpr StringView kNouvelleLigne = u"\r\n";
// The placeholders are numbered: 0 is the title, 1 the colour, 2 the text. The arguments in
// GetResumeHtml must keep that order.
constexpr StringView kFormatResumeHtml =
    u"<p><span style=\"font-size: 24px;font-weight: bold;\">%0:s</span><br/>"
    u"<span style=\"color: %1:s;\">%2:s</span></p>";
constexpr StringView kCouleurSucces = u"#000000";
constexpr StringView kCouleurEchec = u"#FF0000";

// The recipients concerned by the failures, on lines of their own.
String TexteDestinataires(const TypeEnsembleChaines& ADestinataires) {
  // The text starts with a line break because it is appended to a summary. The form depends on the
  // number of distinct recipients, not of failures: two failed mails to the same person still give
  // the single-recipient line.
  if (ADestinataires.Count() == 1)
    return String(kNouvelleLigne) + Format(RS_DestinataireConcerne, {ADestinataires.GetItem(0)});
  String texte = String(kNouvelleLigne) + String(RS_DestinatairesConcernes);
  for (const String& destinataire : ADestinataires.Elements()) texte += String(kNouvelleLigne) + u"\t" + destinataire;
  return texte;
}

// What a server says of the mails it sent, with or without the words "au serveur".
String TexteEnvoiServeur(uint32_t ANbSucces, uint32_t ANbEchecs, bool AAuServeur) {
  // The counts are widened before they are added, since two 32-bit counts can exceed 32 bits in
  // sum.
  const int64_t s = ANbSucces, e = ANbEchecs, total = s + e;
  if (total == 0) return String(RS_AucunEMailEnvoye);
  if (e == 0) {
    if (total == 1) return String(AAuServeur ? RS_CourrierEnvoyeAuServeur : RS_CourrierEnvoye);
    return Format(AAuServeur ? RS_CourriersEnvoyesAuServeur : RS_CourriersEnvoyes, {total});
  }
  // When nothing left, the wording is the same with or without the server, so AAuServeur plays no
  // part here.
  if (s == 0) return total == 1 ? String(RS_EMailNonEnvoye) : Format(RS_AucunEMailEnvoyeSur, {total});
  // A mixed outcome takes two lines, both against the total: 3 sent and 2 failed give "3 of 5"
  // first, then "2 of 5". A count of one has its own singular sentence on either line.
  String texte = s == 1 ? Format(AAuServeur ? RS_UnCourrierSurEnvoyeAuServeur : RS_UnCourrierSurEnvoye, {total})
                        : Format(AAuServeur ? RS_CourriersSurEnvoyesAuServeur : RS_CourriersSurEnvoyes, {s, total});
  texte += kNouvelleLigne;
  if (e == 1)
    texte += Format(RS_UnCourrierSurNonEnvoye, {total});
  else
    texte += Format(AAuServeur ? RS_CourriersSurNonEnvoyes : RS_CertainsEMailsNonEnvoyes, {e, total});
  return texte;
}

// The counts and recipients of the two server classes, after the result's own content.
void EcrireComptes(IFormatter& AFormateur, uint32_t ANbSucces, uint32_t ANbEchecs,
                   const TypeEnsembleChaines& ADestinataires) {
  // LireComptes reads in exactly this order; a field added or moved here must be added or moved
  // there too, and content already stored would no longer be readable.
  AFormateur.WriteCardinal(ANbSucces);
  AFormateur.WriteCardinal(ANbEchecs);
  AFormateur.WriteCardinal(static_cast<uint32_t>(ADestinataires.Count()));
  for (const String& destinataire : ADestinataires.Elements()) AFormateur.WriteString(destinataire);
}

// The counts are overwritten, but the recipients are added to those already in the set.
void LireComptes(IFormatter& AFormateur, uint32_t& ANbSucces, uint32_t& ANbEchecs,
                 TypeEnsembleChaines& ADestinataires) {
  ANbSucces = AFormateur.ReadCardinal();
  ANbEchecs = AFormateur.ReadCardinal();
  const uint32_t nombre = AFormateur.ReadCardinal();
  // Each string takes at least its 4-byte length: a count the bytes left cannot hold is refused
  // before anything is read or sized by it.
  TStream* flux = AFormateur.GetFlux();
  // With 20 bytes left, at most 20 / 4 = 5 strings are accepted and a count of 6 raises. Without a
  // stream the rest is taken as 0, so only a count of 0 passes.
  const int64_t restant = flux ? flux->Size() - flux->Position() : 0;
  if (static_cast<int64_t>(nombre) > restant / 4) throw EReadError(String(RS_ErreurLectureFlux));
  for (uint32_t i = 0; i < nombre; ++i) ADestinataires.Ajouter(AFormateur.ReadString());
}

void AjouterDestinataires(TypeEnsembleChaines& AEnsemble, const std::vector<String>& ADestinataires) {
  for (const String& destinataire : ADestinataires) AEnsemble.Ajouter(destinataire);
}

// The text of the first child node of an element, as a count.
uint32_t CompteXml(const Ref<IDOMNode>& ANoeud) {
  // An element without a child gives an empty text, which is not a number and raises. The
  // conversion is done in 64 bits because a count above 2,147,483,647 fits the unsigned field but
  // not a signed 32-bit integer.
  const Ref<IDOMNode> texte = ANoeud->firstChild();
  return static_cast<uint32_t>(StrToInt64(texte ? texte->nodeValue() : String()));
}

}  // namespace

// ---- The console's own sending

void TResultatEnvoiCourriersHtml::AjouterEchec(StringView ATexteErreur, const std::vector<String>& ADestinataires) {
  // The failure is counted and its recipients are kept even when there is no error text, so the
  // number of sub-results can be lower than the number of failures.
  ++FNbEchecs;
  if (!ATexteErreur.empty()) {
    Ref<IErreur> erreur = Creer<TErreur>(true, ATexteErreur);
    AjouterResultat(erreur);
  }
  AjouterDestinataires(FDestinatairesEnEchec, ADestinataires);
}

bool TResultatEnvoiCourriersHtml::EstErreur() {
  if (FNbEchecs != 0) return true;
  // An error added straight through AjouterResultat, without AjouterEchec, leaves the failure
  // count at 0; this loop is what makes it show.
  for (const Ref<IResultat>& sous : GetResultats())
    if (sous && sous->EstErreur()) return true;
  return false;
}

String TResultatEnvoiCourriersHtml::GetMessage() {
  const int32_t total = FNbEnvoyes + FNbEchecs;
  String texte = Format(RS_EnvoiEMails, {total});
  if (FAvecCopies) {
    // The total includes the copies, so half of it is copies: 6 mails give 3. A total of 0 or 1
    // gives 0, and no copy is mentioned.
    const int32_t copies = total / 2;
    if (copies == 1)
      texte += u" " + Format(RS_DontUneCopiePourConservation, {copies});
    else if (copies > 1)
      texte += u" " + Format(RS_DontCopiesPourConservation, {copies});
  }
  texte += kNouvelleLigne;
  texte += kNouvelleLigne;
  // The order of the tests matters: EstErreur is also true when mails failed, so the count is
  // looked at first and the last branch is left with errors that belong to no counted mail.
  if (FNbEchecs > 0)
    texte += Format(RS_EMailsNonEnvoyes, {FNbEchecs, total});
  else if (!EstErreur())
    texte += RS_EnvoiBienDeroule;
  else
    // The sending itself failed: its error says why, in place of a success.
    for (const Ref<IResultat>& sous : GetResultats())
      if (sous && sous->EstErreur()) {
        // Only the first error's message is shown; the others remain available as sub-results.
        texte += sous->GetMessage();
        break;
      }
  if (FNbEchecs > 0 && total > 0) texte += TexteDestinataires(FDestinatairesEnEchec);
  return texte;
}

// ---- A server's answer

TResultatEnvoiMailServeur::TResultatEnvoiMailServeur(bool AAutoLiberation, uint32_t ANbSucces, uint32_t ANbEchecs,
                                                     const std::vector<String>& ADestinatairesEnEchec)
    : TResultat(AAutoLiberation), FNbSucces(ANbSucces), FNbEchecs(ANbEchecs) {
  AjouterDestinataires(FDestinatairesEnEchec, ADestinatairesEnEchec);
}

// Uses the wording that names the server, where the journal event uses the one without it.
String TResultatEnvoiMailServeur::GetMessage() {
  String texte = TexteEnvoiServeur(FNbSucces, FNbEchecs, true);
  if (FNbEchecs > 0) texte += TexteDestinataires(FDestinatairesEnEchec);
  return texte;
}

void TResultatEnvoiMailServeur::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  // The inherited content comes first, on writing as on reading; the counts can only be found once
  // it has been read.
  TResultat::Serialiser(AFormateur, AFormat);
  EcrireComptes(AFormateur, FNbSucces, FNbEchecs, FDestinatairesEnEchec);
}

void TResultatEnvoiMailServeur::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  LireComptes(AFormateur, FNbSucces, FNbEchecs, FDestinatairesEnEchec);
}

// ---- A journal event

TResultatEnvoiCourrier::TResultatEnvoiCourrier(bool AAutoLiberation, uint8_t AGenreUtilisateur,
                                               int32_t AIdentUtilisateur, uint32_t ANbSucces, uint32_t ANbEchecs,
                                               const std::vector<String>& ADestinatairesEnEchec)
    : TResultat(AAutoLiberation),
      FGenreUtilisateur(AGenreUtilisateur),
      FIdentUtilisateur(AIdentUtilisateur),
      FNbSucces(ANbSucces),
      FNbEchecs(ANbEchecs) {
  AjouterDestinataires(FDestinatairesEnEchec, ADestinatairesEnEchec);
}

String TResultatEnvoiCourrier::GetTexteResume() { return TexteEnvoiServeur(FNbSucces, FNbEchecs, false); }

String TResultatEnvoiCourrier::GetMessage() {
  String texte = GetTexteResume();
  if (FNbEchecs > 0) texte += TexteDestinataires(FDestinatairesEnEchec);
  return texte;
}

String TResultatEnvoiCourrier::GetTexte() { return FormaterResultatEnTexte(Ref<IResultat>(CommeIResultat()), 0); }

// The summary counts mails and names no recipient or error. The format inserts its arguments as
// they are, so a text from outside added here would have to be escaped for HTML first.
String TResultatEnvoiCourrier::GetResumeHtml() {
  const int64_t s = FNbSucces, e = FNbEchecs, total = s + e;
  String titre, couleur, texte;
  // With no mail at all there is neither success nor failure to announce: title and colour stay
  // empty.
  if (total == 0) {
    texte = RS_AucunEMailEnvoye;
  } else if (e == 0) {
    titre = RS_EnvoiTermine;
    couleur = kCouleurSucces;
    texte = total == 1 ? String(RS_CourrierEnvoye) : Format(RS_CourriersEnvoyes, {total});
  } else {
    titre = RS_EnvoiEchoue;
    couleur = kCouleurEchec;
    // One failure is enough for the failure title and colour. With 3 sent and 1 failed the text
    // says 1 of 4 and leaves the successes out.
    if (s > 0)
      texte = Format(RS_CertainsEMailsNonEnvoyes, {e, total});
    else
      texte = total == 1 ? String(RS_EMailNonEnvoye) : Format(RS_AucunEMailEnvoyeSur, {total});
  }
  return Format(kFormatResumeHtml, {titre, couleur, texte});
}

void TResultatEnvoiCourrier::Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Serialiser(AFormateur, AFormat);
  EcrireComptes(AFormateur, FNbSucces, FNbEchecs, FDestinatairesEnEchec);
}

void TResultatEnvoiCourrier::Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) {
  TResultat::Deserialiser(AFormateur, AFormat);
  LireComptes(AFormateur, FNbSucces, FNbEchecs, FDestinatairesEnEchec);
}

void TResultatEnvoiCourrier::SerialiserDansXml(const Ref<IDOMNode>& ANoeud) {
  TXMLUtils::AffecterAttribut(ANoeud, u"genreUtilisateur", IntToStr(FGenreUtilisateur));
  TXMLUtils::AffecterAttribut(ANoeud, u"identUtilisateur", IntToStr(FIdentUtilisateur));
  TXMLUtils::AjouterNoeudCard(ANoeud, u"NbSucces", FNbSucces);
  TXMLUtils::AjouterNoeudCard(ANoeud, u"NbEchec", FNbEchecs);
  Ref<IDOMElement> destinataires = TXMLUtils::AjouterNoeudFils(ANoeud, u"Destinataires");
  for (const String& destinataire : FDestinatairesEnEchec.Elements())
    TXMLUtils::AjouterNoeudTexte(destinataires, u"Destinataire", TypeLoginOffusque::Create(destinataire).ValeurHexa());
  Ref<IDOMElement> erreurs = TXMLUtils::AjouterNoeudFils(ANoeud, u"Erreurs");
  // Only the message of a direct sub-result is kept, not its class or its own sub-results. One
  // with an empty message leaves no element.
  for (const Ref<IResultat>& resultat : FResultats) {
    const String message = resultat->GetMessage();
    if (!message.empty()) TXMLUtils::AjouterNoeudTexte(erreurs, u"Erreur", message);
  }
}

void TResultatEnvoiCourrier::DeserialiserDepuisXml(const Ref<IDOMNode>& ANoeud) {
  FGenreUtilisateur = static_cast<uint8_t>(StrToInt(TXMLUtils::ValeurAttribut(ANoeud, u"genreUtilisateur")));
  FIdentUtilisateur = StrToInt(TXMLUtils::ValeurAttribut(ANoeud, u"identUtilisateur"));
  // Children are recognised by name, so their order is free and unknown ones are ignored.
  // Recipients and errors are added to what the object already holds, while the counts are
  // replaced. A missing count element leaves its field unchanged.
  for (const Ref<IDOMNode>& enfant : ANoeud->childNodes()) {
    const String nom = enfant->nodeName();
    if (nom == u"Destinataires") {
      for (const Ref<IDOMNode>& destinataire : enfant->childNodes())
        if (destinataire->nodeName() == u"Destinataire")
          FDestinatairesEnEchec.Ajouter(TypeLoginOffusque::CreateHexa(destinataire->text()).ValeurEnClair());
    } else if (nom == u"Erreurs") {
      for (const Ref<IDOMNode>& erreur : enfant->childNodes()) {
        if (erreur->nodeName() != u"Erreur") continue;
        // The guard surrounds a single error, so one unreadable message does not cost the others.
        // Recipients and counts are outside it, and their errors reach the caller.
        try {
          const String message = erreur->text();
          if (!message.empty()) {
            // Whatever class the sub-result had when written, it comes back as a plain TErreur
            // carrying the message.
            Ref<IErreur> sousErreur = Creer<TErreur>(true, message);
            AjouterResultat(sousErreur);
          }
        } catch (const std::exception&) {
          // An error that cannot be read back is left out; the next one is read.
        }
      }
    } else if (nom == u"NbSucces") {
      FNbSucces = CompteXml(enfant);
    } else if (nom == u"NbEchec") {
      // EstErreur relies on this count alone: errors read back above do not make the event an
      // error when the count is 0.
      FNbEchecs = CompteXml(enfant);
    }
  }
}

}  // namespace orv
