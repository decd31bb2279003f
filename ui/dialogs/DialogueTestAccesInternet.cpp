/*
 * Tests whether the program reaches the internet and, when it does not, shows HTML advice whose
 * link leads to the HTTP configuration and a second test. VerifierAccesInternet drives the whole
 * path and turns exceptions into a message. The advice box reports back through a flag its link
 * handler sets before closing it, and that flag decides whether the configuration and the new test
 * follow.
 */
#include "ui/dialogs/DialogueTestAccesInternet.h"

#include "foundation/affichage/GestionMessageSimple.h"
#include "foundation/object/InterfaceExtensible.h"
#include "foundation/properties/I_InformationApplication.h"
#include "foundation/serialisation/Progression.h"
#include "platform/rtl/Chemins.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/win/Ressources.h"
#include "platform/win/Systeme.h"
#include "ui/dialogs/Chaines_AccesInternet.h"
#include "ui/html/KBHTMLViewer.h"
#include "ui/skin/MiseEnPageControles.h"
#include "ui/wait/KBFichePatience.h"

namespace orv {

namespace {

constexpr int32_t kLargeurVue = 550;
constexpr int32_t kHauteurMaxVue = 400;

// The eight lines of the advice, %0:s the application's name and %1:s the program's file name.
constexpr StringView RS_AVerifier_S =
    u"<div style=\"font-weight: bold\">%0:s ne parvient pas à accéder à internet.</div><br/>\r\n"
    u"<ul style=\"list-style-type: dash; text-align: justify\">\r\n"
    u"<li style=\"margin-bottom: 10px\">Testez la configuration HTTP depuis le menu <a href=\"ConfHtml\">"
    u"\"Configuration &gt; Configuration HTTP...\"</a><br/>(Configuration serveur proxy souvent nécessaire dans "
    u"les établissements).</li>\r\n"
    u"<li style=\"margin-bottom: 10px\">Vérifiez que toutes les mises à jour Windows sont appliquées, y compris "
    u"les mises à jour facultatives comme la mise à jour des certificats racines.</li>\r\n"
    u"<li style=\"margin-bottom: 10px\">Vérifiez que votre anti-virus ne bloque pas le processus %1:s.</li>\r\n"
    u"<li style=\"margin-bottom: 10px\">Vérifiez que le pare-feu de votre ordinateur autorise le processus %1:s à "
    u"utiliser les ports http (80) et https (443).</li>\r\n"
    u"<li style=\"margin-bottom: 10px\">Le cas échéant, vérifiez que le pare-feu de votre réseau ne filtre pas ce "
    u"qui transite par les ports http (80) et https (443).</li>\r\n"
    u"</ul>";

// Empty when the dictionary holds no application information; the texts are then built with a
// blank name.
String NomApplication() {
  const Ref<IInformationApplication> information =
      TSingletonDictionnaireExtensions::GetDictionnaireExtensions().Get<IInformationApplication>(true);
  return information ? information->GetNomApplication() : String();
}

TypeTabResultatsTestsConfigClientsHttp Tester(ISessionsClientsHttp& ASessions, const Ref<IAttente>& AAttente) {
  // Never read: this local reference keeps the wait display alive during the test and drops it on
  // return or on an exception.
  const Ref<IProgression> progression =
      CreerProgression(TKBPatienceOptions{KBPOInfinie}, LoadResString(RS_TitreConnexionInternet));
  return ASessions.TesterConfig(AAttente);
}

}  // namespace

String TexteProblemeAccesInternet(StringView ANomApplication, StringView ANomProgramme) {
  return Format(RS_AVerifier_S, {String(ANomApplication), String(ANomProgramme)});
}

// The viewer is created first because the box receives it in its constructor; both are freed here,
// the box before the viewer it shows, whatever the outcome.
bool AfficherProblemeAccesInternet(const String& AHtml) {
  TCustomForm* dessus = FicheDuDessus(nullptr);
  // With no form on screen, the application component owns the two objects instead.
  TComponent* proprietaire = dessus != nullptr ? static_cast<TComponent*>(dessus) : &ComposantApplication();
  auto* vue = &Creer<TKBHTMLViewer>(*proprietaire);
  vue->SetLargeurEtHauteurMax(kLargeurVue, kHauteurMaxVue);
  auto& boite = Creer<TKBInformationProblemeInternet>(*proprietaire, vue);
  bool lien = false;
  try {
    // Any link counts, its target is not looked at. AExecuter set to false keeps the viewer from
    // following it, and the modal result ends ShowModal.
    vue->OnBeforeBrowse = [&boite](TComponent&, THtmlContent*, bool& AExecuter) {
      AExecuter = false;
      boite.FLienClique = true;
      boite.SetModalResult(1);
    };
    vue->ChargerHtml(AHtml);
    // The height is known only once the HTML is loaded, and for this width. A document 250 high
    // gives a box of 250, one of 900 is held to 400.
    const TRect taille = vue->CalculerTailleDocument(kLargeurVue);
    boite.SetTailleControle(kLargeurVue, std::min<int32_t>(taille.Height(), kHauteurMaxVue));
    boite.SetEmpilable(false);
    boite.ShowModal();
    // Read before the box is freed, as the flag lives in it.
    lien = boite.FLienClique;
  } catch (...) {
    Liberer(&boite);
    Liberer(vue);
    throw;
  }
  Liberer(&boite);
  Liberer(vue);
  return lien;
}

bool VerifierAccesInternet(const Ref<ISessionsClientsHttp>& ASessionsHttp, const Ref<IAttente>& AAttente,
                           uint32_t AOptions, const std::function<void()>& ASurSucces,
                           const TypeAffichageProblemeInternet& AAfficherProbleme) {
  bool succes = false;
  try {
    // Taken before the test and the advice show anything, so that the configuration window gets
    // the form the user was on as its owner.
    TCustomForm* proprietaire = FicheDuDessus(nullptr);
    // ASessionsHttp is dereferenced here and must not be null.
    TypeTabResultatsTestsConfigClientsHttp resultats = Tester(*ASessionsHttp, AAttente);
    const String nom = NomApplication();
    if (ContientSuccesHttps(resultats)) {
      succes = true;
      // A bit test: options 1 or 3 show the confirmation, 0 or 2 leave the success silent.
      if ((AOptions & kVerifierAccesAvecConfirmation) != 0)
        AfficherErreur(Format(LoadResString(RS_AccesAInternet_S), {nom}));
    } else {
      const String html = TexteProblemeAccesInternet(nom, NomDuChemin(CheminExecutable()));
      const bool lien = AAfficherProbleme ? AAfficherProbleme(html) : AfficherProblemeAccesInternet(html);
      if (lien) {
        // Sessions without the graphical interface skip the configuration window, but the test
        // still runs again.
        if (const Ref<ISessionsClientsHttpAppGraphique> graphique =
                Interroger<ISessionsClientsHttpAppGraphique>(ASessionsHttp))
          graphique->AfficherConfiguration(proprietaire, AAttente, true);
        resultats = Tester(*ASessionsHttp, AAttente);
        succes = !ContientEchecAcces(resultats);
      }
    }
    // Runs inside the try: if the callback throws, its error is shown and the function still
    // returns true, since succes is already set.
    if (succes && ASurSucces) ASurSucces();
  } catch (const std::exception& e) {
    AfficherInformation(MessageDe(e), u"");
  }
  return succes;
}

}  // namespace orv
