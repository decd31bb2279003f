/*
 * Composes the HTML that tells a user his PIN and delivers it by mail, as a PDF file or through
 * the clipboard. LettreCodePIN and HtmlMessageCodePIN build the texts, encoding each inserted part
 * before it meets the markup. TUtilitaireEchangeMessage does the deliveries, taking the recipient,
 * the application and the job name from the exchange object it is given. Its delivery methods
 * catch Exception and return it as an error result, so callers test the result instead of
 * catching. PDF files are recorded in a process-wide list that deletes them at exit.
 */
#include "screens/utilisateurs/EchangeMessage.h"

#include <memory>
#include <mutex>
#include <vector>

#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/EnumerationsPartagees.h"
#include "foundation/text/KBPath.h"
#include "foundation/text/TypesUtiles.h"
#include "mail/CourrierHtml.h"
#include "mail/EnvoiCourriersHtml.h"
#include "mail/settings/DemandeParametresInternet.h"
#include "platform/rtl/FichiersSysteme.h"
#include "platform/rtl/Format.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/win/Ressources.h"
#include "screens/utilisateurs/Chaines_OperationsUtilisateurs.h"
#include "ui/dialogs/GenerateurPdfHtml.h"
#include "ui/html/DocumentHtml.h"
#include "ui/html/EchappementHtml.h"

namespace orv {

namespace {

constexpr StringView kNomDuJobPIN = u"PIN";
// The places are numbered and filled by LettreCodePIN in this order: name, establishment sentence,
// new PIN sentence, advice to change it, closing, signature. The arguments go in as HTML, so they
// must already be encoded.
constexpr StringView kFormatLettre =
    u"<p>%0:s,</p><p><br/>%1:s</p><p>%2:s</p><p>%3:s</p><p><br/>%4:s<br/>&nbsp;&nbsp;%5:s</p>";
// These places are filled by position: title, label, field, button name, button caption, advice.
// Changing their order here means changing the argument list of HtmlMessageCodePIN too.
constexpr StringView kFormatMessage =
    u"<div style=\"font-weight: bold;\">%s</div><br /><div><span style=\"margin-right: 6px;\">%s</span>%s"
    u"<input type=\"button\" name=\"%s\" value=\"%s\" style=\"margin-left: 3px;\"/></div><br />%s";
constexpr StringView kFormatChampPIN =
    u"<input type=\"text\" value=\"%s\" readonly style=\"color: blue; font-size: 9pt; font-weight: bold;\"/>";
constexpr StringView kNomBoutonCopie = u"BtnCopie";

Ref<IResultat> ErreurEchangeMessage(StringView AMessage) {
  return Ref<IResultat>(Creer<TErreur>(true, AMessage)->CommeIResultat());
}

// The PDF files of the letters, removed when the console ends: they hold a PIN.
class TFichiersPdfTemporaires {
public:
  ~TFichiersPdfTemporaires() {
    for (const String& fichier : FFichiers) SupprimerFichierOrdinaire(fichier);
  }
  // The list is shared by the whole process, so additions are made under the lock.
  void Ajouter(const String& AFichier) {
    const std::lock_guard<std::mutex> verrou(FVerrou);
    FFichiers.push_back(AFichier);
  }

private:
  std::mutex FVerrou;
  std::vector<String> FFichiers;
};

// Built at the first call and destroyed when the process ends normally; that destruction is what
// removes the files.
TFichiersPdfTemporaires& FichiersPdfTemporaires() {
  static TFichiersPdfTemporaires fichiers;
  return fichiers;
}

// Only the characters a file name may safely hold.
String NomFichierSur(StringView ANom) {
  // Slashes, backslashes and control characters each become an underscore, so a person's name
  // cannot add a folder level: "PIN_A/B" gives "PIN_A_B". An empty name, "." and ".." fall back to
  // the job name.
  String nom;
  for (const char16_t c : ANom) nom += (c == u'/' || c == u'\\' || c == u'\0' || c < u' ') ? u'_' : c;
  if (nom.empty() || nom == u"." || nom == u"..") nom = String(kNomDuJobPIN);
  return nom;
}

}  // namespace

TGestionEchangeMessagePIN::TGestionEchangeMessagePIN(const typeInfoDestinataireEchange& ADestinataire,
                                                     const Ref<IInformationApplication>& AInformationApplication,
                                                     const Ref<IStockageParametresInternet>& AStockage)
    : TObjetInterfacable(true),
      FInformationApplication(AInformationApplication),
      FDestinataire(ADestinataire),
      FStockage(AStockage) {}

void TGestionEchangeMessagePIN::GetParametresSmtp(TypeParametresSmtp& AParametres) {
  // Without a storage the caller's parameters are left as they were.
  if (FStockage) AParametres = FStockage->LireParametresSmtp();
}

bool TGestionEchangeMessagePIN::PeutEnvoyerMail() {
  if (!FStockage) return false;
  try {
    // Verifier reports bad settings by an exception, turned here into a plain false.
    FStockage->GetParametresEmail().Verifier();
    return true;
  } catch (const Exception&) {
    return false;
  }
}

String TGestionEchangeMessagePIN::GetNomDuJob() { return String(kNomDuJobPIN); }

TUtilitaireEchangeMessage::TUtilitaireEchangeMessage(const Ref<IGestionEchangeMessage>& AGestionEchangeMessage)
    : FGestionEchangeMessage(AGestionEchangeMessage) {}

// Builds one mail with one direct recipient and sends it at once. The result is the one
// EnvoyerTout fills in, or an error result when an Exception stops the work before that.
Ref<IResultat> TUtilitaireEchangeMessage::EnvoyerMessageParMail(StringView AObjet, StringView AMessageHTML) {
  try {
    const typeInfoDestinataireEchange destinataire = FGestionEchangeMessage->GetDestinataire();
    const Ref<IInformationApplication> information = FGestionEchangeMessage->GetInformationApplication();
    // Thrown only to reach the handler below, which makes it the returned error.
    if (!information) throw Exception(LoadResString(RS_PINTitreEnvoiEmails));
    const std::unique_ptr<TEnvoiCourriersHtml> envoi = TEnvoiCourriersHtml::CreateStd(*information, false);
    TCourrierHtml& courrier = envoi->AjouterCourrierHtml();
    courrier.AjouterDestinatairesDeGenre(
        TCourrierHtml::ConstruireNomsEtAdressesEMail(destinataire.Prenom, destinataire.Nom, destinataire.AdresseMail),
        gdeDirect);
    courrier.SetObjet(AObjet);
    courrier.SetContenuHtml(AMessageHTML);
    const TypeParametresEmail parametres = ObtenirParametresEmailValides();
    Ref<IResultat> resultat;
    envoi->EnvoyerTout(resultat, parametres, false, nullptr, false, nullptr);
    return resultat;
  } catch (const Exception& e) {
    return ErreurEchangeMessage(e.Message());
  }
}

// Empty parts bring no underscore: "PIN" with Anna and Berg gives "PIN_Anna_Berg", and without the
// first name "PIN_Berg".
String TUtilitaireEchangeMessage::NomDuJob() {
  const typeInfoDestinataireEchange destinataire = FGestionEchangeMessage->GetDestinataire();
  String nom = FGestionEchangeMessage->GetNomDuJob();
  if (!destinataire.Prenom.empty()) nom += u"_" + destinataire.Prenom;
  if (!destinataire.Nom.empty()) nom += u"_" + destinataire.Nom;
  return nom;
}

// Writes the letter to a PDF in the user's private temporary folder. An empty result means
// success; a missing generator, a system error or a failed generation comes back as an error
// result.
Ref<IResultat> TUtilitaireEchangeMessage::ImprimerMessage(StringView AMessageHTML) {
  try {
    const Ref<IGenerateurPdfHtml> generateur =
        TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IGenerateurPdfHtml>(true);
    if (!generateur) throw Exception(LoadResString(RS_PINTitreImpressionImpossible));
    String dossier;
    if (const int erreur = DossierPriveUtilisateur(TPath::RepertoireTemporaire(), u"orvalis-", dossier); erreur != 0)
      throw Exception(String(SysErrorMessage(erreur)));
    const String nomDuJob = NomDuJob();
    // Only the file name goes through NomFichierSur; the generator receives the job name
    // unchanged. The same recipient gives the same file name, hence the emptying that follows.
    const String fichier = dossier + u"/" + NomFichierSur(nomDuJob) + u".pdf";
    if (const int erreur = ViderFichierPrive(fichier); erreur != 0) throw Exception(String(SysErrorMessage(erreur)));
    // Recorded before the generation, so that a file left half written by a failure is removed at
    // exit as well.
    FichiersPdfTemporaires().Ajouter(fichier);
    generateur->GenererPdf(nomDuJob, AMessageHTML, fichier);
    // Set only once the generation has succeeded; after a failure it still names the previous PDF.
    FDernierFichierPdf = fichier;
    return {};
  } catch (const Exception& e) {
    return ErreurEchangeMessage(e.Message());
  }
}

Ref<IResultat> TUtilitaireEchangeMessage::ConvertirVersPressePapier(StringView AMessageHTML) {
  try {
    // The HTML is loaded into a document and prepared, then read back as plain text, so the
    // clipboard receives the words and not the tags.
    THtmlDocument document;
    document.SetHTMLString(AMessageHTML);
    document.PrepareDocument();
    Clipboard().SetAsText(document.ToPlainText(true, true));
    return {};
  } catch (const Exception& e) {
    return ErreurEchangeMessage(e.Message());
  }
}

String TexteVersHtml(StringView ATexte) {
  // Encoding comes first; done after the loop, it would turn the inserted br tags into visible
  // text.
  const String echappe = EncoderEnHtml(ATexte);
  String html;
  for (size_t i = 0; i < echappe.size(); ++i) {
    // Only a full CR LF pair becomes a break, and the second character is skipped: "A\r\nB" gives
    // "A<br>\r\nB". A lone CR or LF is copied as it is.
    if (echappe[i] == u'\r' && i + 1 < echappe.size() && echappe[i + 1] == u'\n') {
      html += u"<br>\r\n";
      ++i;
    } else {
      html += echappe[i];
    }
  }
  return html;
}

String LettreCodePIN(const typeInfoDestinataireEchange& ADestinataire, StringView ALibelleProduit, StringView APin) {
  // Trim removes the outer space left when the title or the last name is empty.
  const String nom =
      TexteVersHtml(String(Trim(ADestinataire.Civilite + u" " + ADestinataire.Prenom + u" " + ADestinataire.Nom)));
  const String etablissement =
      TexteVersHtml(Format(LoadResString(RS_PINLettreEtablissement), {String(ALibelleProduit)}));
  // The sentence is encoded before the PIN is inserted, because the strong tags around the PIN
  // must survive as markup; the PIN is encoded on its own. The establishment sentence above does
  // the reverse, so that the product name is encoded with it.
  const String nouveau = Format(TexteVersHtml(LoadResString(RS_PINLettreNouveau)),
                                {Format(u"<strong>%s</strong>", {TexteVersHtml(APin)})});
  return Format(kFormatLettre, {nom, etablissement, nouveau, TexteVersHtml(LoadResString(RS_PINLettreModifier)),
                                TexteVersHtml(LoadResString(RS_PINLettreCordialement)),
                                TexteVersHtml(LoadResString(RS_PINLettreAdministrateur))});
}

// The PIN goes into a quoted attribute of the read-only field, hence the attribute encoding, while
// the surrounding texts use the encoding for content. The label is formatted with an empty
// argument because the field beside it shows the PIN.
String HtmlMessageCodePIN(StringView APin) {
  return Format(kFormatMessage, {EncoderEnHtml(LoadResString(RS_PINReinitialise)),
                                 EncoderEnHtmlAvecSautsDeLigne(Format(LoadResString(RS_PINLibelle), {String()})),
                                 Format(kFormatChampPIN, {EncoderAttributHtml(APin)}), String(kNomBoutonCopie),
                                 EncoderAttributHtml(LoadResString(RS_PINCopier)),
                                 EncoderEnHtmlAvecSautsDeLigne(LoadResString(RS_PINConseilCopie))});
}

}  // namespace orv
