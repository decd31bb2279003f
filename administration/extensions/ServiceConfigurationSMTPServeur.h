// The e-mail sending service of a data server: its SMTP configuration, whether it sends all its
// users' e-mails itself and which way (the hosting provider's service or its own SMTP server), the
// sender it shows, the domains it may send from, the notification mails, a test sending that calls
// the console back, and the invalid addresses it met. The server's e-mail sending screen is its
// user; the server offers it through its service provider, and the entity finds it among its
// proxies. Every operation raises on a communication failure.
#pragma once

#include "foundation/serialisation/InterfaceInvocable.h"
#include "mail/InterfacesEnvoiEMail.h"
#include "mail/ParametresSmtp.h"
#include "platform/rtl/String.h"

namespace orv {

class TGestionServeurAdministre;

ORV_INTERFACE_INVOCABLE(IServiceConfigurationSMTPServeur, IInterface, "{3E8C51A7-92D4-4B6F-8A13-C7F05D2E9B64}",
                        (void, SetConfiguration, (const, TypeConfigSmtp, AConfig)), (TypeConfigSmtp, GetConfiguration),
                        (void, SetEnvoiServeurPossible, (valeur, bool, APossible)), (bool, GetEnvoiServeurPossible),
                        (void, SetEnvoiServeurParApi, (valeur, bool, AValeur)), (bool, GetActivationEnvoiNotifications),
                        (void, SetActivationEnvoiNotifications, (valeur, bool, AValeur)),
                        (TypeInfosEnvoiMailServeur, GetInfosEnvoiMailServeur),
                        (void, SetNomExpediteurEnvoiMailServeur, (const, String, ANom)),
                        (void, SetAdresseExpediteurApiEnvoiMailServeur, (const, String, AAdresse)),
                        (void, SetAdresseExpediteurSmtpEnvoiMailServeur, (const, String, AAdresse)),
                        (void, SetListeDomainesAutorises, (const, String, AListe)),
                        (void, SetDesactivationProtectionDomainesNonAutorises, (valeur, bool, ADesactiver)),
                        (void, Tester, (const, String, AAdresseExpediteur), (const, Ref<ICallbackEMail>, ACallback)),
                        (TBytes, GetAdressesIncorrectes),
                        (void, SetEmplacementArchivesBEE, (const, String, AEmplacement)),
                        (String, GetEmplacementArchivesBEE),
                        (void, SetEmplacementMonofichierPrecedent, (const, String, AEmplacement)),
                        (String, GetEmplacementMonofichierPrecedent), (bool, LaBEEEstVide), (void, InitialiserBEE));

// The server's service among AEntite's proxies; nil when the server offers none.
Ref<IServiceConfigurationSMTPServeur> ServiceConfigurationSMTPServeur(TGestionServeurAdministre& AEntite);

// The service's description on both sides: the test's callback stays with the console, which
// serves it until the server calls it back (it is not sent as a value).
Ref<IInfoServiceInvocable> DescriptionServiceConfigurationSMTPServeur(uint32_t AAutorisationsSpeciales = 0);

// Declares the interface, its callback and that description (the folder's start-up declarations).
void DeclarerServiceConfigurationSMTPServeur();

}  // namespace orv
