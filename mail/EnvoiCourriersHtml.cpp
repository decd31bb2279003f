/*
 * Builds a batch of HTML mails, then checks, converts and sends it in one pass, with every mail
 * sharing the batch's time stamp, mailer name and identifier suffix. Mails are added first and
 * filled through the returned references; EnvoyerTout then consults the guard, converts the batch,
 * empties it and hands the SMTP mails to the sending method. The settings test runs that same path
 * with a batch of one mail. The wait object is separate: it is a callback and an end condition at
 * once, holding the result until the waiting code reads it.
 */
#include "mail/EnvoiCourriersHtml.h"

#include "comm/channels/IdentiteMachine.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/object/ServiceCurseur.h"
#include "mail/Chaines_Messagerie.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/HorlogeMonotone.h"

namespace orv {

namespace {

Ref<IResultat> ErreurEnvoiCourriers(StringView AMessage) {
  return Ref<IResultat>(Creer<TErreur>(true, AMessage)->CommeIResultat());
}

// Borrowed pointers to the batch's mails, for the guard and the converter.
std::vector<TCourrierHtml*> PointeursCourriersHtml(const std::vector<std::unique_ptr<TCourrierHtml>>& ACourriers) {
  std::vector<TCourrierHtml*> pointeurs;
  pointeurs.reserve(ACourriers.size());
  for (const auto& courrier : ACourriers) pointeurs.push_back(courrier.get());
  return pointeurs;
}

}  // namespace

// The time stamp, 17 digits down to the millisecond, is taken once here, so the mails of a batch
// differ only by their number.
TEnvoiCourriersHtml::TEnvoiCourriersHtml(StringView ANomGeneriqueProduit, StringView ANomProduitEtVersion,
                                         bool AInhiberCopieCourrier)
    : FPartieVariable(FormatDateTime(u"yyyymmddhhnnsszzz", Now())),
      FNomMailer(ANomProduitEtVersion.empty() ? ANomGeneriqueProduit : ANomProduitEtVersion),
      FSuffixeMessageId(SuffixeMessageId(ANomGeneriqueProduit, NomCompletMachine())),
      FInhiberCopieCourrier(AInhiberCopieCourrier) {}

std::unique_ptr<TEnvoiCourriersHtml> TEnvoiCourriersHtml::CreateStd(IInformationApplication& AInformation,
                                                                    bool AInhiberCopieCourrier) {
  return std::make_unique<TEnvoiCourriersHtml>(AInformation.GetNomProduit(), AInformation.GetNomProduitEtMillesime(),
                                               AInhiberCopieCourrier);
}

String TEnvoiCourriersHtml::SuffixeMessageId(StringView ANomGeneriqueProduit, StringView ANomMachine) {
  String suffixe = u".";
  // Product "Orv Mail" on machine "PC-É" gives ".Orv_Mail@PC-?".
  for (char16_t c : ANomGeneriqueProduit) suffixe += c == u' ' ? u'_' : c;
  suffixe += u'@';
  for (size_t i = 0; i < ANomMachine.size(); ++i) {
    const char16_t c = ANomMachine[i];
    // A character outside the BMP is one "?", not two.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < ANomMachine.size() && ANomMachine[i + 1] >= 0xDC00 &&
        ANomMachine[i + 1] <= 0xDFFF)
      ++i;
    // For a surrogate pair c is still the high half, above 0x80, so the pair yields its single "?"
    // here.
    suffixe += c < 0x80 ? c : u'?';
  }
  return suffixe;
}

TCourrierHtml& TEnvoiCourriersHtml::AjouterCourrierHtml() {
  // Read before the mail is added, so numbers start at 0. The stamp has a fixed width, so the
  // number can follow it without a separator.
  const String numero = IntToStr(GetNombreCourriersHtml());
  auto courrier = std::make_unique<TCourrierHtml>(u"NouvelleSection" + FPartieVariable + numero);
  courrier->SetNomMailer(FNomMailer);
  courrier->SetIdentifiant(FPartieVariable + numero + FSuffixeMessageId);
  FCourriers.push_back(std::move(courrier));
  // The vector holds pointers, so this reference survives later additions; it dies when
  // EnvoyerTout clears the batch.
  return *FCourriers.back();
}

void TEnvoiCourriersHtml::EnvoyerTout(Ref<IResultat>& AResultat, const TypeParametresEmail& AParametres, bool APourTest,
                                      TCustomTraceur* ATraceur, bool APrioritaire,
                                      const Ref<ICallbackEMail>& ACallback) {
  // The stored method doubles as the "already used" mark. Nothing here resets it, so an empty
  // batch or a refused send also uses up the object.
  if (FMethodeEnvoiEMail) throw Exception(String(RS_ErreurInterneReentrance));
  // Only the completeness check is covered: its exceptions become error results, while those of
  // the guard, the conversion and the sending reach the caller.
  try {
    if (AParametres.ParametresIncomplets()) {
      AResultat = ErreurEnvoiCourriers(RS_ParametresEnvoiEMailsIncomplets);
      return;
    }
  } catch (const Exception& e) {
    AResultat = ErreurEnvoiCourriers(e.Message());
    return;
  }
  FMethodeEnvoiEMail = AParametres.MethodeEnvoiEMail;
  const Ref<IConvertisseurEMail> convertisseur = AParametres.ConvertisseurEMail;
  const Ref<IProtectionEnvoi> protection = AParametres.ProtectionEnvoi;

  if (FCourriers.empty() && !APourTest) {
    AResultat = ErreurEnvoiCourriers(RS_AucunCourrierAEnvoyer);
    return;
  }
  if (protection) {
    // Declared before the restitution object, hence destroyed after it: the guard lets go of the
    // span while the array still exists.
    const std::vector<TCourrierHtml*> courriers = PointeursCourriersHtml(FCourriers);
    protection->SetCourriers(courriers);
    // The guard borrows the mails for the question only.
    struct TRestitutionProtectionEnvoi {
      IProtectionEnvoi& Protection;
      // Runs on acceptance, on refusal and when AutoriserEnvoi raises.
      ~TRestitutionProtectionEnvoi() { Protection.SetCourriers({}); }
    } restitution{*protection};
    if (!protection->AutoriserEnvoi()) {
      AResultat = ErreurEnvoiCourriers(RS_EnvoiHorsKerbelAnnule);
      return;
    }
  }
  const TypeNomEtAdresseEMail expediteur = FMethodeEnvoiEMail->GetExpediteurImpose();
  const TypeCourriersSmtp courriersSmtp = convertisseur->Convertir(PointeursCourriersHtml(FCourriers), expediteur);
  // Conversion has emptied these mails, so they are released before the sending starts and the
  // count falls back to 0.
  FCourriers.clear();
  FMethodeEnvoiEMail->SetProgression(nullptr);
  FMethodeEnvoiEMail->SetTraceur(ATraceur);
  FMethodeEnvoiEMail->EnvoyerCourriers(AResultat, courriersSmtp, ACallback, APrioritaire);
}

// Works on FParametresSmtp itself: the confirmed sender and configuration stay there after the
// call, even when the test fails. Both Verifier calls come before the mail is built.
void TTestParametresSMTP::Tester(Ref<IResultat>& AResultat, const Ref<ICallbackEMail>& ACallback) {
  try {
    TypeInfoExpediteurSmtp expediteur = FParametresSmtp.GetInfoExpediteur();
    expediteur.Confirmes = true;
    TypeComptesExpediteur comptes = FParametresSmtp.ComptesExpediteur;
    comptes.AjouterInfoExpediteur(expediteur);
    FParametresSmtp.ConfigSmtp.Confirmes = true;
    FParametresSmtp.ComptesExpediteur = comptes;
    FParametresSmtp.Verifier();

    if (!FGestionnaireMethodeEnvoiEMail) throw Exception(String(RS_ParametresEnvoiEMailsIncomplets));
    TypeParametresEmail parametres;
    parametres.MethodeEnvoiEMail = FGestionnaireMethodeEnvoiEMail->GetMethodeEnvoiEMail(FParametresSmtp);
    parametres.ConvertisseurEMail = FGestionnaireMethodeEnvoiEMail->GetConvertisseurEMail(FParametresSmtp);
    parametres.Verifier();

    const String produitEtVersion = FInformationApplication->GetNomProduitEtMillesime();
    const String objet = Format(RS_ObjetTestEnvoiEMail, {FParametresSmtp.ConfigSmtp.NomClient, produitEtVersion});
    // A new batch for each call, since a batch can be sent only once; the settings can thus be
    // tested repeatedly.
    TEnvoiCourriersHtml envoi(FInformationApplication->GetNomProduit(), produitEtVersion, false);
    TCourrierHtml& courrier = envoi.AjouterCourrierHtml();
    courrier.AjouterDestinataireDeGenre(expediteur.NomEtAdresse, gdeDirect);
    courrier.SetObjet(objet);
    courrier.SetContenuHtml(Format(kModeleCourrierTestSmtp, {objet, RS_TexteTestEnvoiEMail}));
    // APourTest is false because the batch holds a real mail; true would only matter for an empty
    // one.
    envoi.EnvoyerTout(AResultat, parametres, false, FTraceur, true, ACallback);
  } catch (const Exception& e) {
    AResultat = ErreurEnvoiCourriers(e.Message());
  } catch (const std::exception& e) {
    AResultat = ErreurEnvoiCourriers(UTF8ToString(e.what()));
  }
}

// The deadline runs from construction, not from Attendre. Created at tick 1000000, the wait ends
// once the tick count exceeds 1180000; the 64-bit sum cannot wrap.
TConditionFinDAttenteTestSMTP::TConditionFinDAttenteTestSMTP(bool AAutoLiberation)
    : TObjetInterfacable(AAutoLiberation), FEcheance(static_cast<int64_t>(LireTickCount()) + kDelaiTestSmtpMs) {}

// Ends the wait even when AResultat is nil; Attendre then puts an error in its place.
void TConditionFinDAttenteTestSMTP::SurFinEnvoi(const Ref<IResultat>& AResultat, const String& ATrace) {
  FResultat = AResultat;
  FTrace = ATrace;
  FTerminee = true;
}

// Once true, the answer stays true. A stop or a timeout sets no result here; Attendre supplies
// one.
bool TConditionFinDAttenteTestSMTP::EstAtteinte(bool AArretApplication, bool) {
  if (AArretApplication || static_cast<int64_t>(LireTickCount()) > FEcheance) FTerminee = true;
  return FTerminee;
}

void TConditionFinDAttenteTestSMTP::Attendre() {
  Ref<IServiceCurseurEcran> curseur;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(curseur);
  const int32_t curseurSauve = curseur ? curseur->GetCurseur() : kCurseurEcranParDefaut;
  if (curseur) curseur->SetCurseur(kCurseurEcranSablier);
  // Puts the saved cursor back on every exit, including an exception from the wait. It refers to
  // the local curseur, which is declared earlier and so outlives it.
  struct TRestitutionCurseurTestSmtp {
    const Ref<IServiceCurseurEcran>& Curseur;
    int32_t Sauve;
    ~TRestitutionCurseurTestSmtp() {
      if (Curseur) Curseur->SetCurseur(Sauve);
    }
  } restitution{curseur, curseurSauve};
  Ref<IAttente> attente;
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().TryGet(attente);
  // Without a wait service nothing can call back: the condition is asked once.
  if (attente)
    attente->Attendre(Ref<IConditionFinDAttente>(static_cast<IConditionFinDAttenteTestSMTP*>(this)), 0);
  else
    EstAtteinte(false, true);
  // Reached without a result after a timeout, an application stop or a missing wait service;
  // GetResultat is therefore never nil once Attendre has returned.
  if (!FResultat) FResultat = ErreurEnvoiCourriers(u"");
}

}  // namespace orv
