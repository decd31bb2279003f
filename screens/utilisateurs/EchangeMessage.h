// What a message handed to a user (a new PIN) needs besides its frame: the recipient, the kind of
// message (which sendings it allows, the print job's name), and the three ways out of the console:
// by e-mail through the console's e-mail settings, as a PDF in the user's private temporary folder
// (when the printing part registers its PDF maker), and to the clipboard as plain text. The texts
// of the PIN message and of its letter are built here, every value escaped for HTML. GUI thread.
#pragma once

#include <cstdint>

#include "foundation/object/Interface.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/results/Resultat.h"
#include "mail/ParametresSmtp.h"
#include "mail/settings/StockageParametresInternet.h"

namespace orv {

ORV_ENUMERATION(TypeEmailDestinataire, uint8_t, ED_Utilisateur);

struct typeInfoDestinataireEchange {
  TypeEmailDestinataire Genre = ED_Utilisateur;
  String Civilite;
  String Nom;
  String Prenom;
  bool AccepteMail = false;
  bool AccepteSMS = false;
  String AdresseMail;
  String Telephone;
};

class IGestionEchangeMessage : public IInterface {
public:
  static constexpr Guid IID = Guid::Litteral("{2C7B94E1-6A0F-4D35-8E19-B4F02D7C6A83}");
  virtual Ref<IInformationApplication> GetInformationApplication() = 0;
  virtual typeInfoDestinataireEchange GetDestinataire() = 0;
  virtual void GetParametresSmtp(TypeParametresSmtp& AParametres) = 0;
  virtual bool PeutEnvoyerMail() = 0;
  virtual bool PeutEnvoyerSMS() = 0;
  virtual String GetNomDuJob() = 0;

protected:
  ~IGestionEchangeMessage() = default;
};

// The PIN message: sent by e-mail when the console's e-mail settings are complete, never by SMS,
// printed under the job name "PIN".
class TGestionEchangeMessagePIN : public TObjetInterfacable, public IGestionEchangeMessage {
  ORV_CLASSE(TGestionEchangeMessagePIN, TObjetInterfacable, IGestionEchangeMessage)
public:
  // AStockage may be nil (no e-mail then).
  TGestionEchangeMessagePIN(const typeInfoDestinataireEchange& ADestinataire,
                            const Ref<IInformationApplication>& AInformationApplication,
                            const Ref<IStockageParametresInternet>& AStockage);

  Ref<IInformationApplication> GetInformationApplication() override { return FInformationApplication; }
  typeInfoDestinataireEchange GetDestinataire() override { return FDestinataire; }
  void GetParametresSmtp(TypeParametresSmtp& AParametres) override;
  bool PeutEnvoyerMail() override;
  bool PeutEnvoyerSMS() override { return false; }
  String GetNomDuJob() override;

private:
  Ref<IInformationApplication> FInformationApplication;
  typeInfoDestinataireEchange FDestinataire;
  Ref<IStockageParametresInternet> FStockage;
};

class TUtilitaireEchangeMessage {
public:
  explicit TUtilitaireEchangeMessage(const Ref<IGestionEchangeMessage>& AGestionEchangeMessage);

  // Each gives nil on success (the e-mail: the sending's result), else an error with the failure's
  // text.
  Ref<IResultat> EnvoyerMessageParMail(StringView AObjet, StringView AMessageHTML);
  // The letter as a PDF: written in the user's private temporary folder (which only he may enter,
  // the file readable by him alone), opened once written, removed when the console ends.
  Ref<IResultat> ImprimerMessage(StringView AMessageHTML);
  Ref<IResultat> ConvertirVersPressePapier(StringView AMessageHTML);

  // "PIN", then "_" and the first name, then "_" and the surname, each when not empty.
  String NomDuJob();
  // The PDF file last written; empty before.
  const String& DernierFichierPdf() const { return FDernierFichierPdf; }

private:
  Ref<IGestionEchangeMessage> FGestionEchangeMessage;
  String FDernierFichierPdf;
};

// "&", "<", ">" and '"' escaped, each CR LF as "<br>" CR LF.
String TexteVersHtml(StringView ATexte);
// The letter that gives the user his new PIN.
String LettreCodePIN(const typeInfoDestinataireEchange& ADestinataire, StringView ALibelleProduit, StringView APin);
// The box's own text: the title, the PIN in a read-only field with its copy button, the advice.
String HtmlMessageCodePIN(StringView APin);

}  // namespace orv
