// Writes the starting corpus of every fuzz target, at build time, with the
// project's own writers: generer_corpus_fuzz <folder> fills <folder>/<target>/
// with a few small inputs each (requests through the calling side of the
// fuzzed service, descriptions, property trees, archives, hives, documents,
// texts of dates and durations, the resource strings' patterns, mail settings
// and results).
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "administration/DeclarerClassesAdministration.h"
#include "administration/entites/ErreursActivationDesactivationServeur.h"
#include "administration/entites/ExceptionsASAuthentification.h"
#include "administration/entites/ExceptionsAdministrationADistance.h"
#include "administration/entites/ServiceASAuthentification.h"
#include "administration/extensions/ServiceASArchivageEtSauvegarde.h"
#include "administration/extensions/ServiceASConnexionServeur.h"
#include "administration/extensions/ServiceASFichierBase.h"
#include "administration/extensions/ServiceASPublicationServeur.h"
#include "administration/extensions/ServiceSecuriteServeurTCP.h"
#include "comm/DeclarerClassesComm.h"
#include "comm/channels/TramesCanal.h"
#include "comm/discovery/ParametresRechercheUDP.h"
#include "comm/tcp/EnvoiHost.h"
#include "comm/tcp/TramesTcp.h"
#include "database/DeclarerClassesBaseDonnees.h"
#include "database/base/ExceptionsNet.h"
#include "database/base/ResultatsBase.h"
#include "database/file/ErreursFichier.h"
#include "database/tests/essai/NetBaseEssai.h"
#include "foundation/archive/KBZipFile.h"
#include "foundation/properties/ImplPersistanceColonnes.h"
#include "foundation/properties/SauvegardeurTLV.h"
#include "foundation/properties/SauvegardeurXML.h"
#include "foundation/serialisation/AppelServiceInvocable.h"
#include "foundation/serialisation/BinaryFormatter.h"
#include "foundation/serialisation/ExceptionSerialisable.h"
#include "foundation/serialisation/FormateurXml.h"
#include "foundation/serialisation/InfoServiceInvocableAuto.h"
#include "foundation/serialisation/SerialisateurParametreSimple.h"
#include "foundation/serialisation/SerialisationXml.h"
#include "foundation/text/Base64Ansi.h"
#include "foundation/text/EntiteHtml.h"
#include "foundation/text/FragmentSgml.h"
#include "foundation/text/XMLUtils.h"
#include "foundation/time/GestionFormatDuree.h"
#include "foundation/time/HeureSysteme.h"
#include "foundation/translation/ChainesRessources.h"
#include "fuzz/Commun.h"
#include "fuzz/ServiceFuzz.h"
#include "mail/DeclarerClassesMail.h"
#include "mail/PersistanceXmlParametresSmtp.h"
#include "mail/ResultatEnvoiCourriers.h"
#include "platform/rtl/Compression.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/rtl/ImageBmp.h"
#include "platform/rtl/ImageJpeg.h"
#include "platform/rtl/ImagePng.h"
#include "platform/rtl/Json.h"
#include "platform/win/CleRegistre.h"
#include "platform/win/ConfigServeurHttp.h"
#include "platform/win/RucheRegistre.h"
#include "shell/miseajour/ErreursSvcMaj.h"
#include "shell/miseajour/EvenementsSvcMaj.h"
#include "shell/miseajour/ParamClientSvcMaj.h"
#include "shell/options/ServiceASOptionsDynamiquesServeur.h"
#include "shell/options/TestOptionsParametrables.h"
#include "shell/options/WrappersOptionsConsole.h"
#include "system/DeclarerClassesSysteme.h"
#include "system/crypto/Certificat.h"
#include "system/crypto/Chiffreur.h"
#include "system/crypto/MagasinCertificats.h"
#include "system/crypto/Offuscation.h"
#include "system/crypto/SecretChiffrementSymetrique.h"
#include "system/environnement/PersistanceParametresApplicatif.h"
#include "system/proxyconfig/ConfigClientsHttp.h"
#include "system/windows/SurchargeRepertoires.h"
#include "users/DeclarerClassesUtilisateurs.h"
#include "users/connexion/DroitsFonctionnels.h"
#include "users/connexion/GestionnaireLoginClient.h"
#include "users/delegation/DelegationsAS.h"
#include "users/delegation/ParametresDelegationAuthentification.h"
#include "users/delegation/ParametresDelegationCas.h"
#include "users/delegation/ParametresDelegationSaml.h"
#include "users/delegation/ParametresDelegationWsFed.h"
#include "users/gestion/GestionBaseUtilisateurs.h"
#include "users/schema/TableUTI_FamilleBU.h"
#include "users/schema/TableUTI_ServeurSecondaire.h"
#include "users/stockage/tests/essai/InstanciateurBaseUTIEssai.h"
#include "users/stockage/tests/essai/NetBaseUTIEssai.h"
#ifdef ORV_CORPUS_IMPRESSION
#include "fuzz/CorpusImpression.h"
#endif
#ifdef ORV_CORPUS_HTML
#include "fuzz/CorpusHtml.h"
#endif
#ifdef ORV_CORPUS_SERVEURS
#include "fuzz/CorpusServeurs.h"
#endif

namespace orv::fuzz {
namespace {

// Root of the corpus. main sets it before the first generator runs; both Graine overloads build
// their paths from it, and ImagesCodees and ImagesHtml list its subfolders to reuse pictures
// already written there. A call to Graine before main assigns it would write under the current
// directory, as an empty path adds nothing in front of the target's name.
std::filesystem::path GDossier;

// The target's folder is made on demand, so a new target needs no declaration: its first seed
// creates it, and create_directories accepts one that exists. Opening the file truncates it, so
// two seeds of one target with the same name leave the second only. The stream is a temporary,
// closed when the statement ends, and that lets a later generator read the file back within the
// same run.
void Graine(const char* ACible, const std::string& ANom, std::span<const uint8_t> AOctets) {
  const std::filesystem::path dossier = GDossier / ACible;
  std::filesystem::create_directories(dossier);
  std::ofstream(dossier / ANom, std::ios::binary)
      .write(reinterpret_cast<const char*>(AOctets.data()), static_cast<std::streamsize>(AOctets.size()));
}
// Views the characters as bytes, with no conversion and no copy. The length is that of the view: a
// std::string or a view made with an explicit size keeps its embedded zero bytes, while a plain
// character pointer is measured up to its first zero. That is why seeds with zeros inside are
// built with a size or the sv suffix.
void Graine(const char* ACible, const std::string& ANom, std::string_view ATexte) {
  Graine(ACible, ANom, std::span(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()));
}
// ATete comes by value, so that a brace list or a caller's variable can be extended without
// touching the caller's copy. Concatener({0, 22}, flux) gives the bytes 0 and 22, then those of
// the stream. The generators use it to put a target's leading selector bytes before a payload, and
// it nests to join more than two parts.
TBytes Concatener(TBytes ATete, const TBytes& AReste) {
  ATete.insert(ATete.end(), AReste.begin(), AReste.end());
  return ATete;
}

// The formatter works on the caller's stream, given by address, so the stream has to outlive it.
// The encoding and the last argument are the ones the binary formatter's fuzz target gives its own
// readers; with others, the bytes written here might not read back there.
std::unique_ptr<TBinaryFormatter> Formateur(TStream& AFlux) {
  return CreerPossede<TBinaryFormatter>(&TEncoding::UTF8(), &AFlux, false);
}
// Turns the owning pointer into the interface the write calls take. With a temporary, as in
// F(Formateur(requete)), the formatter lives to the end of the full expression: long enough for
// the one call it is an argument of, but the reference must not be kept past it.
IBinaryFormatter& F(const std::unique_ptr<TBinaryFormatter>& AFormateur) { return *AFormateur; }

// ---- Binary formatter: a script, then what the script's operations read.

void FormateurBinaire() {
  // One seed: its file name, the operation bytes, and a function writing the values those
  // operations read. Ecrire has to write in the order of Script and with the same types and
  // options, because the target stops at the first operation whose reading fails and leaves the
  // rest of the seed unused.
  struct Cas {
    const char* Nom;
    TBytes Script;
    std::function<void(IBinaryFormatter&)> Ecrire;
  };
  // Held for the whole function: the writer of "objets" captures it by reference and passes its
  // raw pointer on, and that writer runs only in the loop further down.
  Ref<TValeurFuzz> valeur = Creer<TValeurFuzz>(true, u"valeur é");
  const Cas cas[] = {
      {"entiers",
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       [](IBinaryFormatter& AF) {
         // The signed values do not fit the next smaller type: -300 is outside 8 bits, -70000
         // outside 16, -5000000000 outside 32. The unsigned ones lie above the signed limit of
         // their width, 200 over 127 and 60000 over 32767, so a reader that mixed up sign or width
         // would show it.
         AF.WriteBoolean(true), AF.WriteShortInt(-2), AF.WriteSmallInt(-300), AF.WriteLongInt(-70000);
         AF.WriteInt64(-5000000000), AF.WriteByte(200), AF.WriteWord(60000), AF.WriteCardinal(4000000000u);
         AF.WriteUInt64(std::numeric_limits<uint64_t>::max());
       }},
      {"flottants",
       {9, 10, 11, 12},
       [](IBinaryFormatter& AF) {
         // The true given to WriteDateTime has to match operation 11 of the target, which calls
         // ReadDateTime(true).
         AF.WriteSingle(1.5f), AF.WriteDouble(-2.25), AF.WriteDateTime(46000.5, true), AF.WriteChar(u'é');
       }},
      {"textes",
       {13, 14, 15, 16, 17},
       [](IBinaryFormatter& AF) {
         // Operations 13 to 17 in order: string, GUID, bytes, signed array, unsigned array. The
         // text holds characters outside ASCII, so its length in bytes differs from its length in
         // characters.
         AF.WriteString(u"Texte accentué ∑");
         AF.WriteGUID(IServiceFuzz::IID);
         AF.WriteBytes(TBytes{0, 1, 2, 0xFF});
         AF.EcrireTableauInteger(std::vector<int32_t>{-1, 0, 1});
         AF.EcrireTableauCardinal(std::vector<uint32_t>{1, 2});
       }},
      {"objets",
       {18, 19, 20, 19},
       [&](IBinaryFormatter& AF) {
         // Script 18, 19, 20, 19: a class reference, an object, an interface, then an object
         // again. Operation 19 comes back for the null pointer, so the seed covers both a present
         // and an absent object through one reading path.
         AF.WriteClass(TValeurFuzz::StaticClassType());
         AF.EcrireObjet(valeur.get(), TFSTout::Classe());
         AF.EcrireInterface(static_cast<IValeurFuzz*>(valeur.get()), TFSTout::Classe());
         AF.EcrireObjet(nullptr, TFSTout::Classe());
       }},
      {"flux",
       {21, 21},
       [](IBinaryFormatter& AF) {
         // Operation 21 runs twice, on a stream of three bytes and on an empty one, which gives a
         // zero-length content followed by the end of the input.
         TBytesStream contenu(TBytes{'a', 'b', 'c'});
         AF.EcrireFlux(contenu);
         TBytesStream vide;
         AF.EcrireFlux(vide);
       }},
      {"descripteurs",
       {23, 24, 25, 26, 27, 28, 29},
       [](IBinaryFormatter& AF) {
         // The values pair up with operations 23 to 29 of the target. The options count as much as
         // the types: 26, 27 and 29 read by name and 28 reads tolerant, so the writes below pass
         // ofParNom and ofTolerant at those same places.
         std::vector<int32_t> entiers{-1, 2};
         TypeTextesFuzz textes{u"un", u"deux"};
         TypeCouleursFuzz couleurs{cfRouge, cfBleu};
         TypeCouleurFuzz couleur = cfVert;
         std::vector<TypeCouleurFuzz> suite{cfBleu, cfRouge};
         double reel = 0.1;
         // These writes go by type descriptor: the address and the TypeInfo are separate
         // arguments, and the two must speak of the same type for the bytes to be read from memory
         // correctly.
         auto* m = AF.GetMethodesParametrees();
         m->Write(&entiers, {}, TypeInfo<std::vector<int32_t>>());
         m->Write(&textes, {}, TypeInfo<TypeTextesFuzz>());
         m->Write(&couleurs, {}, TypeInfo<TypeCouleursFuzz>());
         m->Write(&couleurs, {ofParNom}, TypeInfo<TypeCouleursFuzz>());
         m->Write(&couleur, {ofParNom}, TypeInfo<TypeCouleurFuzz>());
         m->Write(&couleur, {ofTolerant}, TypeInfo<TypeCouleurFuzz>());
         m->Write(&suite, {ofParNom}, TypeInfo<std::vector<TypeCouleurFuzz>>());
         m->Write(&reel, {}, TypeInfo<double>());
       }},
  };
  for (const Cas& c : cas) {
    TBytesStream flux;
    auto f = Formateur(flux);
    c.Ecrire(*f);
    // The target takes the first byte modulo 16, plus 1, as its number of operations, hence the
    // size less one. "entiers" has 9 operations, so the byte is 8, and 8 % 16 + 1 gives 9 back. A
    // script must therefore hold from 1 to 16 operations; an empty one would wrap to 255 and read
    // as 16.
    TBytes tete{static_cast<uint8_t>(c.Script.size() - 1)};
    tete.insert(tete.end(), c.Script.begin(), c.Script.end());
    Graine("formateur_binaire", c.Nom, Concatener(tete, flux.Bytes()));
  }
  // A meta-information by name.
  TBytesStream flux;
  // This seed stands outside the table because the table's writers receive an IBinaryFormatter,
  // while EcrireMetaInfo is called here on the concrete formatter; the target also casts to a
  // class to reach the reading side.
  auto f = Formateur(flux);
  f->EcrireMetaInfo(TSingletonMetaInfo::GetMetaInfoClasse(TValeurFuzz::StaticClassType()).get());
  // The head is 0, for one operation, then 22, the target's operation that reads a
  // meta-information.
  Graine("formateur_binaire", "metainfo", Concatener({0, 22}, flux.Bytes()));
}

// ---- Service descriptions and calls

void DescriptionsService() {
  // The same description of IServiceFuzz is written in two serialisation forms, and each goes to
  // the folder of the target of that form. The pair ties the folder to the form, so another form
  // needs one more line here.
  const std::pair<const char*, TypeClasseFormatSerialisation> formes[] = {
      {"description_service_complete", TFSTout::Classe()},
      {"description_service_generique", TFSSerialisationGeneriqueV1::Classe()}};
  for (const auto& [cible, forme] : formes) {
    TBytesStream flux;
    auto f = Formateur(flux);
    forme->Serialiser(InfoServiceInvocable<IServiceFuzz>().get(), static_cast<IBinaryFormatter&>(*f));
    Graine(cible, "service_fuzz", flux.Bytes());
  }
  // A fixed array travels in the complete form only.
  Ref<TInfoServiceInvocable> service = Creer<TInfoServiceInvocable>(0x8100u);
  service->SetGuidService(Guid::Litteral("{0B7A3E5D-9C21-4F68-8D0E-5A4B3C2D1E0F}"));
  service->SetNomService(u"IAutreService");
  // Indices start at 0, so four methods are the fewest that make index 3 exist.
  // TConcentrateurGraines below counts in the same way: it subtracts 3 from a method's index to
  // number it from 0.
  service->SetNombreMethodes(4);
  TInfoMethodeServiceInvocable& methode = *service->GetMethode(3);
  methode.Nom = u"Lire";
  methode.AvecValeurRetour = true;
  // Three parameters for a method of two arguments: the returned value takes slot 0, under the
  // name Result with an outgoing mode by reference, and the arguments follow in slots 1 and 2.
  methode.CreerParametres(3);
  methode.Parametres(0)->Nom = u"Result";
  methode.Parametres(0)->ModesAPriori = {mpSortant, mpParReference};
  methode.Parametres(0)->SetSerialisateur(Creer<TSerialisateurParametreRaw>(true, 3));
  methode.Parametres(1)->Nom = u"ATableau";
  methode.Parametres(1)->ModesAPriori = {mpEntrant};
  // This parameter holds the fixed array the comment above speaks of. It is the reason why this
  // description is written with TFSTout only and goes to the "complete" target alone, unlike the
  // one of IServiceFuzz.
  methode.Parametres(1)->SetSerialisateur(SerialisateurDuType(TypeInfo<TypeQuadrupletFuzz>()));
  methode.Parametres(2)->Nom = u"ALigne";
  methode.Parametres(2)->ModesAPriori = {mpEntrant, mpSortant};
  methode.Parametres(2)->SetSerialisateur(SerialisateurDuType(TypeInfo<TypeLigneFuzz>()));
  methode.InfoCouplages.push_back({{2, 0}, {1}});
  // Called once the parameters have their modes and serialisers, and before the description is
  // written. Keep it last when adding a parameter.
  methode.CalculerPile();
  TBytesStream flux;
  auto f = Formateur(flux);
  TFSTout::Classe()->Serialiser(static_cast<IInfoServiceInvocable*>(service.get()), static_cast<IBinaryFormatter&>(*f));
  Graine("description_service_complete", "autre_service", flux.Bytes());
}

// The calling side of the fuzzed service: each call's request and response
// become starting inputs, the call being served by the implementation on this side.
class TConcentrateurGraines : public TConcentrateurDInterface {
  ORV_CLASSE(TConcentrateurGraines, TConcentrateurDInterface)
public:
  // Two hubs take part. This one stands on the calling side, where a call to IServiceFuzz ends in
  // TraiterAppel; FServeur passes the call on to the real implementation. Both get the same
  // service description, so a method index and its stack layout mean the same thing on the two
  // sides.
  TConcentrateurGraines() : TConcentrateurDInterface(true), FServeur(Creer<TConcentrateurDInterface>(true)) {
    DefinirInfoService(InfoServiceInvocable<IServiceFuzz>());
    FServeur->DefinirInfoService(InfoServiceInvocable<IServiceFuzz>());
  }

  // Plays a whole remote call in memory. The request is written from the caller's stack and kept
  // as a seed, then read into a second call object whose stack the implementation runs on; the
  // response is written from there, kept as a seed too, and read back into APile. The caller thus
  // gets its results as from a real server, and can go on to the next call with them.
  int32_t TraiterAppel(int32_t AIndiceMethode, TypePileAppel& APile) override {
    TInfoMethodeServiceInvocable& methode = *InfoService()->GetMethode(AIndiceMethode);
    // False here is the calling side, which writes the request and reads the response; the object
    // made with true below is the called side, which does the reverse. Both are built on the same
    // method description.
    TAppelServiceInvocable appel(methode, false);
    TBytesStream requete;
    appel.EcrireRequete(APile, F(Formateur(requete)), TFSTout::Classe());
    // The number grows with each call, so two calls of one method, as with Verifier and Moyenne
    // below, do not overwrite each other. The request and the response of a call share the same
    // number.
    const std::string nom = UTF8Encode(methode.Nom) + "_" + std::to_string(++FNumero);
    // The first byte of a seed is the method counted from 0, so index 3 gives 0. The second says
    // what follows: 0 a request, 1 a response, and 2 an exception as RequetesService writes them.
    const auto tete = static_cast<uint8_t>(AIndiceMethode - 3);
    Graine("requete_service", "requete_" + nom, Concatener({tete, 0}, requete.Bytes()));

    TBytesStream reponse;
    {
      // Writing left the position at the end of the stream; without this return to 0 the called
      // side would find nothing to read. The same holds for the response further down.
      requete.SetPosition(0);
      TAppelServiceInvocable appele(methode, true);
      // Fills the called side's own stack from the bytes, so the implementation works on values
      // that went through the formatter, not on the caller's variables.
      appele.LireRequete(F(Formateur(requete)), TFSTout::Classe());
      FServeur->TransmettreAppel(FImplementation.get(), AIndiceMethode, appele.Pile());
      appele.EcrireReponse(F(Formateur(reponse)), TFSTout::Classe());
    }
    Graine("requete_service", "reponse_" + nom, Concatener({tete, 1}, reponse.Bytes()));
    reponse.SetPosition(0);
    // Puts the outgoing values into the caller's stack. Without it the service calls of
    // RequetesService would come back with their results unset.
    appel.LireReponse(APile, F(Formateur(reponse)), TFSTout::Classe());
    return methode.TaillePile;
  }

private:
  Ref<TConcentrateurDInterface> FServeur;
  // One TServiceFuzz answers the whole series of calls. The Ref takes its own hold on the
  // interface before the temporary that created the object is gone.
  Ref<IInterface> FImplementation{static_cast<IServiceFuzz*>(Creer<TServiceFuzz>(true).get())};
  int FNumero = 0;
};

// No seed is written directly for the calls: each one made through the interface passes by
// TraiterAppel, which writes its request and its response. Adding a call here therefore adds two
// seeds. Only the exceptions at the end are written by hand.
void RequetesService() {
  Ref<TConcentrateurGraines> appelant = Creer<TConcentrateurGraines>();
  Ref<IServiceFuzz> service = Interroger<IServiceFuzz>(appelant);
  int32_t n = 5;
  service->Compter(u"abc", n);
  Ref<IValeurFuzz> valeur;
  service->Saluer(u"Zoé", valeur);
  TypeLignesFuzz sortie;
  service->Echanger({{u"a", 1, 1.5, true}, {u"b", 2, -0.5, false}}, sortie);
  TypeLigneFuzz ligne{u"ligne", 1, 2, true};
  const int32_t nombres[] = {1, 2, 3};
  service->Verifier(nombres, TypeCouleursFuzz{cfVert}, IServiceFuzz::IID, ligne, Creer<TValeurFuzz>(true, u"v"));
  // The same method again with nothing in it: no numbers, an empty set, a zero GUID and a null
  // interface, beside the filled call above.
  service->Verifier({}, TypeCouleursFuzz{}, Guid{}, ligne, nullptr);
  // Moyenne takes a plain object pointer, and the caller keeps ownership of it: the object is
  // released from its smart pointer for the call and deleted just after. The call below passes
  // null for the same parameter.
  TValeurFuzz* objet = CreerPossede<TValeurFuzz>(false, u"objet").release();
  service->Moyenne(1.5, 2.5f, objet);
  delete objet;
  service->Moyenne(0, 0, nullptr);
  TypeTextesFuzz textes{u"un"};
  service->Grouper({1, 2, 3, 4}, textes, cfBleu, true);
  TOctetsPartagesFuzz partages(TBytes{7, 8});
  service->Garder({TOctetsPartagesFuzz(TBytes{1, 2, 3}), 4}, partages);
  TOctetsPartagesFuzz vide;
  service->Garder({}, vide);

  // Three cases of what a call can throw: the base exception class of the program, a class derived
  // from it, and a standard C++ exception that does not belong to that family.
  const std::pair<const char*, std::function<void(IFormatter&)>> exceptions[] = {
      {"exception", [](IFormatter& AF) { EcrireException(AF, Exception(u"Échec de l'appel")); }},
      {"erreur_lecture", [](IFormatter& AF) { EcrireException(AF, EReadError(u"Erreur de lecture du flux")); }},
      {"exception_standard", [](IFormatter& AF) { EcrireException(AF, std::runtime_error("panne")); }},
  };
  for (const auto& [nom, ecrire] : exceptions) {
    TBytesStream flux;
    ecrire(F(Formateur(flux)));
    // The 2 in second place marks an exception, where TraiterAppel writes 0 or 1; the method
    // number in front is simply 0.
    Graine("requete_service", nom, Concatener({0, 2}, flux.Bytes()));
  }
}

// ---- Property trees

std::unique_ptr<TProprietes> Arbre() {
  // One tree for two targets: Proprietes writes it both as TLV and as XML, so a kind of value
  // added here reaches the two formats at once.
  auto props = std::make_unique<TProprietes>();
  // The type of the literal decides the kind of value kept, hence the explicit int32_t, uint32_t
  // and int64_t. The 1 << 40 is done in 64 bits because it would not fit in 32.
  props->Ajouter(u"Largeur", int32_t{-120});
  props->Ajouter(u"Couleur", uint32_t{0xFF8000});
  props->Ajouter(u"Taille", int64_t{1} << 40);
  props->Ajouter(u"Zoom", 1.25);
  props->Ajouter(u"Titre", u"Liste des élèves");
  props->Ajouter(u"Visible", true);
  props->Ajouter(u"Page.Marges.Haut", int32_t{10});
  props->Ajouter(u"Page.Marges.Bas", int32_t{12});
  // DepuisDateTime makes it a date; a bare 46000.25 would go in as a plain real number, like Zoom
  // above.
  props->Ajouter(u"Date", TypeValeurProp::DepuisDateTime(46000.25));
  const uint8_t ensemble[] = {0x05, 0x80};
  props->AjouterSet(u"Colonnes", ensemble, sizeof ensemble);
  const uint8_t blob[] = {0, 1, 2, 3, 0xFE};
  props->AjouterBlob(u"Donnees", blob, sizeof blob);
  // A sub-tree with nothing in it, handed over with its ownership: a node whose list of children
  // is empty.
  props->Ajouter(u"Vide", TypeValeurProp(std::make_unique<TProprietes>()));
  return props;
}

// The tree comes back in a unique_ptr and both writers only borrow it through get(), so it must
// stay alive until the XML has been written at the end.
void Proprietes() {
  const std::unique_ptr<TProprietes> arbre = Arbre();
  TBytesStream tlv;
  TSauvegardeurTLV::EcrireTLV(arbre.get(), tlv);
  Graine("proprietes_tlv", "arbre", tlv.Bytes());
  // Beside the full tree, a seed of one property: a short input gives the fuzzer little to get
  // through before it reaches the structure itself.
  TProprietes simple;
  simple.Ajouter(u"A", int32_t{1});
  TBytesStream tlvSimple;
  TSauvegardeurTLV::EcrireTLV(&simple, tlvSimple);
  Graine("proprietes_tlv", "simple", tlvSimple.Bytes());

  // A column layout: two columns, one sorted descending, one of them hidden, and the grouping.
  auto disposition = Creer<TImplPersistanceColonnes>();
  disposition->SetDPIMemorise(120);
  disposition->SetRang(u"Nom", 1);
  disposition->SetTailleEnPX(u"Nom", 150);
  disposition->SetTri(u"Nom", true, 1, true, -1);
  disposition->SetRang(u"Prenom", 2);
  disposition->SetVisible(u"Prenom", false);
  disposition->SetTailleEnMM(u"Prenom", 30);
  disposition->SetNiveaux(2, 1);
  TBytesStream tlvDisposition;
  // A column layout keeps its settings as a property tree, so the same TLV writer stores it, but
  // the seed goes to its own target.
  TSauvegardeurTLV::EcrireTLV(&disposition->GetProprietes(), tlvDisposition);
  Graine("disposition_colonnes", "deux-colonnes", tlvDisposition.Bytes());

  Ref<IDOMDocument> document = NouveauDocumentDOM();
  Ref<IDOMElement> racine = document->createElement(u"Parametres");
  document->appendChild(racine);
  TSauvegardeurXML::EcrireXML(arbre.get(), racine);
  TBytesStream xml;
  document->saveToStream(xml);
  Graine("proprietes_xml", "arbre", xml.Bytes());
}

// ---- Archives

void Archives() {
  // The text repeats a word on purpose, which gives the deflate method something to shorten. The
  // same bytes are also stored without compression, so both forms of one content are in the
  // archive.
  const TBytes texte = TEncoding::UTF8().GetBytes(u"Contenu du fichier, répété, répété, répété.\n");
  // Two archives with the same entries, differing only by how names are encoded. The accented name
  // "élève.txt" is the one that comes out differently; "brut.txt" is plain ASCII and reads the
  // same either way.
  for (bool utf8 : {true, false}) {
    TBytesStream flux;
    TZipFile zip;
    zip.UTF8Support = utf8;
    zip.Open(&flux, zmWrite);
    zip.Add(texte, u"dossier/élève.txt", zcDeflate);
    zip.Add(texte, u"brut.txt", zcStored);
    zip.Add(TBytes{}, u"vide.txt", zcDeflate);
    // A name ending in a slash with no content is how a ZIP archive records a folder.
    zip.Add(TBytes{}, u"dossier/", zcStored);
    // A ZIP archive ends with its central directory, the list a reader starts from, so the bytes
    // are taken only after the archive is closed.
    zip.Close();
    Graine("zip", utf8 ? "noms_utf8" : "noms_437", flux.Bytes());
  }
  TBytesStream flux;
  TKBZipFile zip;
  zip.Open(&flux, zmWrite);
  zip.Add(texte, u"Base/Eleves.nb", zcDeflate);
  zip.Close();
  Graine("zip", "archive_base", flux.Bytes());
}

// ---- Registry hive, JSON, XML

void Ruche() {
  TRucheRegistre ruche;
  ruche.CreerCle(u"Software\\Kerbel\\Traces");
  ruche.EcrireValeur(u"Software\\Kerbel\\Traces", u"EtatsServeur", TValeurRegistre::Entier32(2));
  // Quotes, a backslash and a control character: what a text form has to tell apart from its own
  // delimiters for the value to read back the same.
  ruche.EcrireValeur(u"Software\\Kerbel\\Traces", u"Nom",
                     TValeurRegistre::Chaine(u"texte \"guillemets\", \\ et \u0001"));
  ruche.EcrireValeur(u"Software\\Kerbel\\Traces", u"Dossier", TValeurRegistre::ChaineExpansible(u"%HOME%/Documents"));
  ruche.CreerCle(u"Software\\Kerbel\\Locales");
  ruche.EcrireValeur(u"Software\\Kerbel\\Locales", u"Liste", TValeurRegistre::MultiChaine({u"un", u"deux"}));
  ruche.EcrireValeur(u"Software\\Kerbel\\Locales", u"Grand", TValeurRegistre::Entier64(uint64_t{1} << 32));
  ruche.EcrireValeur(u"Software\\Kerbel\\Locales", u"Octets", TValeurRegistre::Binaire(TBytes{1, 0xAB, 0xFF}));
  const uint8_t autre[] = {0, 1};
  // Given as a type number and raw bytes instead of through one of the typed builders used above,
  // so the seed also has a value the hive's text must carry as it is.
  ruche.EcrireValeur(u"Software\\Kerbel\\Locales", u"Autre", TValeurRegistre::DepuisOctets(5, autre, sizeof autre));
  Graine("ruche_registre", "ruche", ruche.EnTexte());
  // A hive without a key, for the shortest text the writer gives.
  Graine("ruche_registre", "vide", TRucheRegistre().EnTexte());
}

void ConfigServeurHttp() {
  TypeConfigServeurHttp config;
  config.Reservations.push_back({u"http://+:80/chemin/", u"D:(A;;GX;;;WD)(D;;GW;;;S-1-22-1-0)"});
  config.Reservations.push_back({u"https://[::1]:8443/", u"D:NO_ACCESS_CONTROL"});
  TypeLiaisonCertificatStockee liaison;
  liaison.Adresse.ss_family = kFamilleIPv4;
  liaison.Adresse.ss_donnees[0] = 0x01;  // port 443, network order
  // The port takes two bytes, high one first: 0x01 then 0xBB is 1 * 256 + 187 = 443. Swapped, they
  // would read as 47873.
  liaison.Adresse.ss_donnees[1] = 0xBB;
  liaison.EmpreinteCertificat = {0x01, 0xAB, 0xFF};
  liaison.AppId = Guid::Litteral("{4A1B2C3D-0000-4000-8000-00000000002A}");
  config.Liaisons.push_back(liaison);
  // The same variable serves twice. The list already holds a copy of the first binding, so giving
  // it a host and a store name now makes a second entry and leaves the first without them.
  liaison.Hote = u"www.exemple.fr";
  liaison.NomMagasin = u"MY";
  config.Liaisons.push_back(liaison);
  Graine("config_serveur_http", "config", ConfigServeurHttpEnTexte(config));
}

void Json() {
  // A brace list made only of pairs that start with a string becomes an object, another list such
  // as the notes becomes an array. The last member asks for object() by name, since empty braces
  // would not say which of the two is meant.
  TJSONValue document = {{"nom", "Élève"},
                         {"age", 12},
                         {"moyenne", 14.5},
                         {"inscrit", true},
                         {"classe", nullptr},
                         {"notes", {12, 15.5, -1}},
                         {"adresse", {{"ville", "Lyon"}, {"cp", "69001"}}},
                         {"vide", TJSONValue::object()}};
  Graine("json", "document", JSONEnTexteUtf8(document));
  // Limit cases in one array: a very large real, a negative zero, and a string whose three
  // characters all need escaping in JSON.
  Graine("json", "tableau", JSONEnTexteUtf8(TJSONValue::array({"a", 1e300, -0.0, "\u0001\"\\"})));
}

void Xml() {
  Ref<IDOMDocument> document = NouveauDocumentDOM();
  // The XML declaration has to be the first node of the document, so it is appended before the
  // root element.
  document->appendChild(document->createProcessingInstruction(u"xml", u"version=\"1.0\" encoding=\"UTF-8\""));
  // The root has a prefix and a namespace, while its children are created without one; the writer
  // has to keep the two kinds apart.
  Ref<IDOMElement> racine = document->createElementNS(u"urn:kerbel:hote", u"h:Hote");
  document->appendChild(racine);
  racine->setAttribute(u"nom", u"Serveur & \"principal\"");
  Ref<IDOMElement> enfant = document->createElement(u"Adresse");
  racine->appendChild(enfant);
  enfant->appendChild(document->createTextNode(u"192.168.0.1 <local> é"));
  racine->appendChild(document->createComment(u"commentaire"));
  Ref<IDOMElement> preserve = document->createElement(u"Texte");
  // Without xml:space set to preserve, a reader may treat blanks at the ends of the text as layout
  // and drop them. The two spaces on either side of the content are there to see whether they
  // stay.
  preserve->setAttribute(u"xml:space", u"preserve");
  preserve->appendChild(document->createTextNode(u"  deux espaces  "));
  racine->appendChild(preserve);
  TBytesStream utf8;
  document->saveToStream(utf8);
  Graine("xml", "document_utf8", utf8.Bytes());
  // 0xFF 0xFE is the byte order mark of little-endian UTF-16. It goes first because a reader tells
  // this form from the UTF-8 one by those two bytes, and the text that follows is encoded in the
  // same order.
  TBytes utf16{0xFF, 0xFE};
  const TBytes corps = TEncoding::Unicode().GetBytes(document->xml());
  utf16.insert(utf16.end(), corps.begin(), corps.end());
  Graine("xml", "document_utf16", utf16);
}

// ---- Texts: dates, durations, patterns, entities, language file

void Textes() {
  Graine("iso8601", "reglage", UTF8Encode(HeureSystemeMsEnChaineISO8601(13416000000042)));
  // This instant goes out twice, with the flag false and then true, for the UTC and the local
  // writing. The seed "jour" then has the date alone, with no time part.
  Graine("iso8601", "date_utc", UTF8Encode(DateHeureIso8601(46118.296458, false)));
  Graine("iso8601", "date_locale", UTF8Encode(DateHeureIso8601(46118.296458, true)));
  Graine("iso8601", "jour", std::string_view("2026-04-06"));

  // Durations are counted in days: 1.5 / 24 is an hour and a half, -5.0 / 1440 is minus five
  // minutes, 1000.25 is 24006 hours, and 61.0 / 1440 is one minute over an hour. Zero and a
  // negative value are among them because their writing may differ from the others.
  const TypeDuree durees[] = {0, 1.5 / 24, -5.0 / 1440, 1000.25, 61.0 / 1440};
  // The bits of choix pack the format's options: the lowest two pick the form, 4 the no-break
  // space as separator, 8 the "mn" label, 16 a step of 55 minutes instead of 1. Steps of 5 give
  // seven mixes; 15, for example, is form 3 with a no-break space and "mn", at a one-minute step.
  for (uint8_t choix = 0; choix < 32; choix += 5) {
    const TypeDuree sequence = (choix & 16 ? 55.0 : 1.0) / MinutesParJour;
    Ref<IGestionFormatDuree> gestion = Creer<TImplGestionFormatDuree>(
        true, static_cast<TypeFormatDureeEnChaine>(choix % 4), u"h", choix & 8 ? StringView(u"mn") : StringView(),
        choix & 4 ? StringView(u"\u00A0") : StringView(u" "), sequence);
    for (size_t i = 0; i < std::size(durees); ++i) {
      // The text comes from the very format that choix describes, and choix goes in as the seed's
      // first byte, so the options stay known beside the text they produced. Seven mixes of five
      // durations give 35 seeds.
      const std::string texte = UTF8Encode(gestion->DureeEnChaine(durees[i]));
      Graine("durees", "choix" + std::to_string(choix) + "_" + std::to_string(i),
             std::string(1, static_cast<char>(choix)) + texte);
    }
  }

  // The patterns the program's texts are made with.
  const double valeur = 1234.5678;
  // Head of the "format" seeds: a zero byte, then the eight bytes of the number as they lie in
  // memory. The string is built with a count because a literal holding only a zero would be taken
  // as empty.
  std::string tete(1, '\0');
  tete.append(reinterpret_cast<const char*>(&valeur), sizeof valeur);
  int numero = 0;
  // Only the resource strings with a percent sign are patterns; the others are plain texts. The
  // counter is tested before it grows, so at most 200 of them are written, numbered from 1.
  for (const TChaineRessource& chaine : ChainesRessourcesFondation())
    if (chaine.Texte.find(u'%') != StringView::npos && numero < 200)
      Graine("format", "ressource_" + std::to_string(++numero), tete + UTF8Encode(chaine.Texte));
  // Patterns for numbers, then printf-like ones with a width, a precision, an argument chosen by
  // its index and a width taken from an argument. The names carry on from the counter above, so
  // they are numbered after the resource strings.
  for (const char* motif :
       {"#,##0.00", "0.00;(0.00);zéro", "0.00E+00", "'h'0", ";(0)", "%-10s|%5.2f|%x|%0:u|%*d|%n|%m"})
    Graine("format", std::string("motif_") + std::to_string(++numero), tete + motif);

  const TEntitesHtml& html = TEntitesHtmlParDefaut::GetEntites();
  // Two steps in this order: the markup characters are escaped first, then what ASCII cannot hold
  // becomes entities. The other way round, the & of the new entities would be escaped in its turn.
  Graine("entites_sgml", "texte",
         UTF8Encode(RemplacerCaracteresNonEncodablesParEntites(TexteEnHtml(u"Élève <b> & \"cité\" — 3 €"),
                                                               TEncoding::ASCII(), html)));
  // This seed and the next hold the bare name of an entity, without the & and the semicolon around
  // it: one by name, one by code in hexadecimal.
  Graine("entites_sgml", "nom", std::string_view("eacute"));
  Graine("entites_sgml", "numerique", std::string_view("#x20AC"));
  // Mixes both ways of writing a line break, upper and lower case, with escaped characters, and
  // stops in the middle of a tag, so that the reader meets the end of the text before the closing
  // bracket.
  Graine("texte_message_html", "message",
         std::string_view("<b>Serveur</b> arrêté<br />Code &lt;12&gt; &amp; &quot;reprise&quot;<BR>fin <i"));

  Graine("fichier_langue", "deux_modules",
         std::string_view("[Configuration]\r\nCheminMiseAJour=\r\n[Module_Francais]\r\nFichier=Ressources_fr.zip\r\n"
                          "Langues=1036,2057\r\nLangueParDefaut=1036\r\n[Module_Anglais]\r\n"
                          "Fichier=Ressources_en.zip\r\nLangues=2057\r\n"));
  // Unlike the seed above, this one starts with a UTF-8 byte order mark, ends its lines with a
  // line feed alone and has an escaped comma inside a list, where a plain comma separates the
  // items.
  Graine("fichier_langue", "mise_a_jour",
         std::string_view("\xEF\xBB\xBF[Configuration]\nCheminMiseAJour=https://exemple.invalid/maj/\n"
                          "[Module_Francais]\nFichier=Ressources_fr.zip\nLangues=1036\\,1,3084\n"));
}

// ---- Bitmaps: what the bitmaps save, and the other depths they read.

void ImagesBmp() {
  for (int bits : {24, 32}) {
    // Octets starts empty and is filled to the row length the record itself gives, times the
    // height. That length is asked for and not computed here, because rows of a BMP file are
    // padded to four bytes: three pixels of 24 bits are 9 bytes, stored as 12.
    TPixelsBmp pixels{.Largeur = 3, .Hauteur = 2, .BitsParPixel = bits, .Octets = {}};
    for (int64_t i = 0; i < pixels.OctetsParLigne() * pixels.Hauteur; ++i)
      pixels.Octets.push_back(static_cast<uint8_t>(40 * i));
    TBytesStream flux;
    EcrireBmp(flux, pixels);
    Graine("image_bmp", "bits_" + std::to_string(bits), flux.Bytes());
  }
  // 8 bits, top row first, two colours in the palette.
  Graine("image_bmp", "palette_8_bits",
         TBytes{'B',  'M',  0,    0,    0, 0, 0, 0, 0, 0, 62,   0,    0,    0, 40,   0,    0,    0, 3, 0, 0, 0,
                0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 8, 0, 0, 0, 0,    0,    0,    0, 0,    0,    0,    0, 0, 0, 0, 0,
                0,    0,    2,    0,    0, 0, 0, 0, 0, 0, 0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 0, 1, 5, 0});
  // 16 bits with 5-6-5 bit fields after the header.
  Graine("image_bmp", "champs_16_bits",
         TBytes{'B', 'M', 0, 0, 0,  0, 0,    0,    0, 0, 66,   0,    0, 0, 40,   0, 0, 0, 2,    0,    0,    0,   1, 0,
                0,   0,   1, 0, 16, 0, 3,    0,    0, 0, 0,    0,    0, 0, 0,    0, 0, 0, 0,    0,    0,    0,   0, 0,
                0,   0,   0, 0, 0,  0, 0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00});
}

// ---- PNG, JPEG, GIF, TIFF and bitmap resources: one PNG of each colour type, a small JPEG, small GIF
// and TIFF files, the bitmaps above without their file header.

void ImagesCodees() {
  // A PNG colour type with a bit depth. Only some pairs exist in the format, so the list that
  // follows spells out each wanted pair and does not cross the two values.
  struct Type {
    uint8_t Couleur;
    uint8_t Profondeur;
  };
  for (const Type t : {Type{COLOR_GRAYSCALE, 1}, Type{COLOR_GRAYSCALE, 16}, Type{COLOR_RGB, 8}, Type{COLOR_PALETTE, 4},
                       Type{COLOR_GRAYSCALEALPHA, 8}, Type{COLOR_RGBALPHA, 8}, Type{COLOR_RGBALPHA, 16}}) {
    TPixelsPng pixels;
    pixels.Largeur = 3;
    pixels.Hauteur = 2;
    pixels.TypeCouleur = t.Couleur;
    pixels.Profondeur = t.Profondeur;
    // Three bytes for each of the 3 x 2 pixels make 18. The values wrap at 256: the seventh is 45
    // * 6 = 270, kept as 14.
    for (int i = 0; i < 18; ++i) pixels.Couleurs.push_back(static_cast<uint8_t>(45 * i));
    // One alpha value per pixel, six in all, from fully transparent to fully opaque, and only for
    // the two colour types that have an alpha channel.
    if (t.Couleur == COLOR_RGBALPHA || t.Couleur == COLOR_GRAYSCALEALPHA) pixels.Alpha = {0, 40, 80, 120, 160, 255};
    if (t.Couleur == COLOR_PALETTE) pixels.Palette = {{0, 0, 0, 255}, {200, 100, 50, 128}, {255, 255, 255, 255}};
    TBytesStream flux;
    EcrirePng(flux, pixels);
    // The depth is part of the name because grey and RGB with alpha each appear at two depths;
    // with the colour type alone, the second would replace the first.
    Graine("image_png", "type_" + std::to_string(t.Couleur) + "_" + std::to_string(t.Profondeur), flux.Bytes());
  }
  // An interlaced picture (the writer writes rows in order): the 3 x 2 RGB one, its header marked
  // Adam7 and its data the passes that hold pixels (the first, fourth, sixth and seventh), every
  // row filtered with "none".
  {
    // Every channel value differs from the others, so a pixel put in the wrong place or with its
    // channels swapped can be seen in the decoded picture.
    TPixelsPng pixels;
    pixels.Largeur = 3;
    pixels.Hauteur = 2;
    pixels.TypeCouleur = COLOR_RGB;
    pixels.Couleurs = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};
    TBytesStream flux;
    EcrirePng(flux, pixels);
    const TBytes png = flux.Bytes();
    // The pixel record keeps blue first and PNG wants red first, so the three bytes are turned
    // round. For (1, 1) the offset is (1 * 3 + 1) * 3 = 12: the record holds 130, 140, 150 there,
    // and 150, 140, 130 are returned.
    auto pixel = [&](size_t AX, size_t AY) {
      const uint8_t* p = pixels.Couleurs.data() + (AY * 3 + AX) * 3;
      return TBytes{p[2], p[1], p[0]};
    };
    // The uncompressed image data: for each row of a pass, one zero byte for the "none" filter and
    // then its pixels. Three rows of one pixel and one of three pixels give 3 * 4 + 10 = 22 bytes.
    // Passes without a pixel leave nothing at all, not even a filter byte.
    TBytes brut;
    for (const TBytes& ligne :
         {pixel(0, 0), pixel(2, 0), pixel(1, 0), Concatener(Concatener(pixel(0, 1), pixel(1, 1)), pixel(2, 1))}) {
      brut.push_back(0);
      brut.insert(brut.end(), ligne.begin(), ligne.end());
    }
    // Builds one PNG chunk: length, type, data, checksum. The length counts the data alone and
    // goes out high byte first, so the 13 bytes of a header give 0, 0, 0, 13. The empty IEND chunk
    // still has its length of 0, its type and its checksum.
    auto morceau = [](const char* AType, const TBytes& ADonnees) {
      TBytes m(4);
      for (int i = 0; i < 4; ++i) m[static_cast<size_t>(i)] = static_cast<uint8_t>(ADonnees.size() >> (24 - 8 * i));
      TBytes corps(AType, AType + 4);
      corps.insert(corps.end(), ADonnees.begin(), ADonnees.end());
      m.insert(m.end(), corps.begin(), corps.end());
      // The checksum covers the type and the data but not the length, so it is taken over corps,
      // where the two are already joined.
      const uint32_t crc = Crc32(corps);
      for (int i = 0; i < 4; ++i) m.push_back(static_cast<uint8_t>(crc >> (24 - 8 * i)));
      return m;
    };
    // The header's data starts at byte 16, after the 8 bytes of signature, 4 of length and 4 of
    // type, and is 13 bytes long, which ends it before byte 29. Its last byte, at index 12, is the
    // interlace method. The chunk is rebuilt below, since the changed byte calls for a new
    // checksum.
    TBytes ihdr(png.begin() + 16, png.begin() + 29);
    ihdr[12] = 1;
    // Keeps the signature of the file written above and puts new chunks behind it. The writer's
    // own image data is in plain row order and does not suit the header any more.
    TBytes entrelacee(png.begin(), png.begin() + 8);
    for (const TBytes& m : {morceau("IHDR", ihdr), morceau("IDAT", CompresserZlib(brut)), morceau("IEND", {})})
      entrelacee.insert(entrelacee.end(), m.begin(), m.end());
    Graine("image_png", "entrelacee", entrelacee);
  }
  // 8 x 8, two colours, quality 90.
  const std::string jpeg =
      "ffd8ffdb0043000302020302020303030304030304050805050404050a070706080c0a0c0c0b0a0b0b0d0e12100d0e110e0b"
      "0b1016101113141515150c0f171816141812141514ffdb00430103040405040509050509140d0b0d14141414141414141414"
      "14141414141414141414141414141414141414141414141414141414141414141414141414141414ffc00011080008000803"
      "012200021101031101ffc4001500010100000000000000000000000000000005ffc400181001000301000000000000000000"
      "00000000054381c1ffc40014010100000000000000000000000000000007ffc4001d11000102070000000000000000000000"
      "00000102030407323682b3ffda000c03010002110311003f00892d56f000ec2b103da8793cde9cd87fffd9";
  TBytes octets;
  // Two hexadecimal digits make one byte, "ff" giving 255. Testing i + 1 keeps the last substr
  // within the text, and would leave out a lone digit at the end.
  for (size_t i = 0; i + 1 < jpeg.size(); i += 2)
    octets.push_back(static_cast<uint8_t>(std::stoi(jpeg.substr(i, 2), nullptr, 16)));
  Graine("image_jpeg", "deux_couleurs", octets);
  // Written once by giflib's and libtiff's writers (the fuzz folder does not reach those libraries):
  // a 2 x 2 interlaced GIF with a transparent index, a 3 x 6 screen holding an interlaced 2 x 5
  // picture at (1, 1), a 3 x 2 RGB TIFF and a 2 x 2 palette TIFF.
  auto hex = [](std::string_view ATexte) {
    // Same decoding as for the JPEG above, as a function. Each pair is copied into a std::string
    // because std::stoi does not take a view.
    TBytes resultat;
    for (size_t i = 0; i + 1 < ATexte.size(); i += 2)
      resultat.push_back(static_cast<uint8_t>(std::stoi(std::string(ATexte.substr(i, 2)), nullptr, 16)));
    return resultat;
  };
  Graine("image_gif", "transparente",
         hex("47494638396102000200910000ff000000ff000000ffffffff21f90401000001002c0000000002000200400203443405003b"));
  Graine("image_gif", "decalee",
         hex("47494638396103000600910000ff000000ff000000ffffffff2c01000100020005004002058423123153003b"));
  Graine("image_tiff", "rvb",
         hex("49492a001a0000000a141e28323c46505aff000000ff000000ff0a0000010300010000000300000001010300010000000200"
             "0000020103000300000098000000030103000100000001000000060103000100000002000000110104000100000008000000"
             "1501030001000000030000001601030001000000020000001701040001000000120000001c01030001000000010000000000"
             "0000080008000800"));
  Graine("image_tiff", "palette",
         hex("49492a000a00000010b00b0000010300010000000200000001010300010000000200000002010300010000000200000003"
             "0103000100000001000000060103000100000003000000110104000100000008000000150103000100000001000000160103"
             "0001000000020000001701040001000000020000001c0103000100000001000000400103000c0000009400000000000000ff"
             "ff0000000080800000ffff0000404000000000ffff2020"));
  // Works from the files ImagesBmp has written, so that generator must have run before this one:
  // listing a folder that does not exist throws.
  for (const auto& fichier : std::filesystem::directory_iterator(GDossier / "image_bmp")) {
    std::ifstream entree(fichier.path(), std::ios::binary);
    const TBytes bmp{std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
    // A BMP file starts with a file header of 14 bytes, and the bare picture is what comes after
    // it. A file of 14 bytes or less would leave nothing and is passed over.
    if (bmp.size() > 14) Graine("image_dib", fichier.path().filename().string(), TBytes(bmp.begin() + 14, bmp.end()));
  }
  // The PNG pictures again for the windows' library's reader (its target exists in builds with the GUI).
  for (const auto& fichier : std::filesystem::directory_iterator(GDossier / "image_png")) {
    std::ifstream entree(fichier.path(), std::ios::binary);
    const TBytes png{std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>()};
    Graine("png_image_vcl", fichier.path().filename().string(), png);
    // And as another program puts it on the clipboard.
    Graine("presse_papiers_image", fichier.path().filename().string(), png);
    // And as the picture of a one-image cursor file, its size taken from the PNG header, its hot
    // spot at (1, 1).
    if (png.size() < 24) continue;
    // Width and height are the first two fields of the PNG header, at bytes 16 to 19 and 20 to 23,
    // high byte first. The size test just above guarantees that these bytes exist.
    const uint32_t largeur = static_cast<uint32_t>(png[16] << 24 | png[17] << 16 | png[18] << 8 | png[19]);
    const uint32_t hauteur = static_cast<uint32_t>(png[20] << 24 | png[21] << 16 | png[22] << 8 | png[23]);
    const uint32_t taille = static_cast<uint32_t>(png.size());
    // A cursor file has 6 bytes of header and 16 for its single entry, so the picture starts at
    // 22, the offset the entry ends with. The PNG's size goes in low byte first, against the order
    // of the PNG fields read above: 300 bytes would be 44, 1, 0, 0. Width and height have one byte
    // each, enough for these small pictures.
    const TBytes entete{0,
                        0,
                        2,
                        0,
                        1,
                        0,
                        static_cast<uint8_t>(largeur),
                        static_cast<uint8_t>(hauteur),
                        0,
                        0,
                        1,
                        0,
                        1,
                        0,
                        static_cast<uint8_t>(taille),
                        static_cast<uint8_t>(taille >> 8),
                        static_cast<uint8_t>(taille >> 16),
                        static_cast<uint8_t>(taille >> 24),
                        22,
                        0,
                        0,
                        0};
    Graine("fichier_curseur", fichier.path().filename().string(), Concatener(entete, png));
  }
  // The WM_CLASS of another program's window.
  Graine("classe_fenetre_x11", "instance-et-classe", std::string("orv-pair\0OrvPairPossedee\0", 25));
  // Here the text has no zero and no second part. In the seed above, the explicit 25 counts the
  // two names and the zero after each, 8 + 1 + 15 + 1; without it the string would stop at the
  // first zero.
  Graine("classe_fenetre_x11", "sans-classe", std::string("xterm", 5));
  // Files dropped from the desktop, as file managers list them.
  Graine("liste_uri_deposee", "deux-fichiers", "file:///home/eleve/emploi%20du%20temps.csv\r\nfile:///tmp/b.txt\r\n");
  // A comment line, an address that is not a file, a file on a named machine, then a local name
  // with percent-encoded UTF-8. The last line ends with a line feed alone, where the others have a
  // carriage return before it.
  Graine("liste_uri_deposee", "melange",
         "# commentaire\r\nhttp://exemple.test/a\r\nfile://machine/x\r\nfile:///%C3%A9t%C3%A9\n");
  // The console's entry masks, a zero byte, then a text set and pasted into the field.
  using namespace std::string_view_literals;
  // The literal is cut after \0 for a reason: joined to the next characters, \012 would be read as
  // one octal escape, a line feed, and both the zero byte and the digits 12 would be lost. The sv
  // suffix takes the length from the whole literal, zero included. The next two seeds need the
  // same cut.
  Graine("saisie_masque", "date",
         "!90\\/90\\/0000;1;0\0"
         "12/03/2024"sv);
  Graine("saisie_masque", "telephone",
         "!99 99 99 99 99 99;0;\xE2\x80\x93\0"
         "06.12.34.56.78"sv);
  Graine("saisie_masque", "indicatif",
         "!\\+\\ 999;0;\xE2\x80\x93\0"
         "33"sv);
  // The pasted text ends with a character outside the basic plane: four bytes in UTF-8 and a pair
  // of surrogates in UTF-16, so it counts as two units in a field meant for six characters.
  Graine("saisie_masque", "couleur",
         ">!aaaaaa;1;0\0"
         "ff8800\xF0\x9D\x84\x9E"sv);
}

// ---- The update service's errors, as the service sends them back.

void ErreursSvcMaj() {
  // Errors of different classes are held through their common base, so the loop below can write
  // them all alike: each is taken as an IResultat and written in binary form under its own name.
  const std::pair<const char*, Ref<TErreur>> erreurs[] = {
      {"version_inexistante", Creer<TSvcMajErreurVersionInexistante>(true, u"2026.0.2.5")},
      {"version_en_cours", Creer<TSvcMajErreurVersionEnCours>(true, u"2026.1")},
      {"connexion", Creer<TSvcMajErreurConnecWinHttp>(true, 12029)},
      {"place_disque", Creer<TSvcMajErreurPlaceDisqueInsuffisante>(true, 12, u"D:")},
      {"type_mime", Creer<TSvcMajErreurTypeMimeNonValide>(true, u"text/html", u"<html>panne</html>")},
      {"fichier_non_signe", Creer<TSvcMajErreurFichierNonSigne>(true, u"0x800B0100")},
      {"installation", Creer<TSvcMajErreurInstallation>(true, u"orvalis (412)")},
      {"signature", Creer<TSvcMajErreurSignature>(true)},
  };
  for (const auto& [nom, erreur] : erreurs) Graine("erreurs_svcmaj", nom, EcrireObjetBinaire(erreur->CommeIResultat()));
}

// ---- Versions as the update service sends them: short and long compact forms, and none.

void VersionsSvcMaj() {
  // In the first version all parts fit in one byte, 255 being the largest value that does; in the
  // second, 2026 does not. The last is a version with nothing set.
  const std::pair<const char*, TypeVersion> versions[] = {
      {"courte", TypeVersion{1, 255, 3}}, {"longue", TypeVersion{2026, 0, 2, 5}}, {"vide", TypeVersion()}};
  for (const auto& [nom, version] : versions) Graine("version_svcmaj", nom, version.EnOctets());
}

// ---- A page of the update service's journal, its events written by their classes.

void EvenementsSvcMaj() {
  // The event classes are declared before anything is serialised, as the XML refers to them by
  // their class.
  DeclarerEvenementsSvcMaj();
  auto nouvelleVersion = Creer<TEvenementNouvelleVersion>(true);
  nouvelleVersion->FProduit = u"Orvalis Serveur";
  nouvelleVersion->FVersion = u"2026.1.0.4";
  auto relancement = Creer<TEvenementRelServNT>(true);
  relancement->FServNT = u"OrvalisSvc";
  // The message holds the characters that XML reserves, so the page shows how they are escaped in
  // what the event writes.
  relancement->FMessage = u"Accès refusé <5> & \"x\"";
  relancement->FStatut = SRSW_Exception;
  relancement->FRaisonArret = -2;
  auto arret = Creer<TEvenementEchecServiceNT>(true);
  arret->FServNT = u"OrvalisSvc";
  arret->FStatut = SEASW_ArretLongEnCours;
  auto options = Creer<TEvenementChangOpt>(true);
  options->FProduit = u"P";
  options->FMajAuto = options->FHeureFixe = true;
  options->FHoraire = 545;
  auto processus = Creer<TEvenementEchecKillProc>(true);
  processus->FProcessus = u"orvalis.exe";
  processus->FExitCode = -3;
  auto langue = Creer<TEvenementTelechargementLangue>(true);
  langue->FNatureEvenement = 1;
  langue->FCodeHttp = u"404";
  langue->FChaineErreur = u"introuvable";
  langue->FUrl = u"https://l.example/de.zip";
  langue->FFichier = u"de.zip";
  auto cache = Creer<TEvenementUtilisationCacheTelechargement>(true);
  cache->FExeInstallation = u"orvalis.exe";
  cache->FErreur = u"somme fausse";
  cache->FEtape = 2;
  // Gathers events of different classes under the one interface the page needs. The last two are
  // created in place and rely on their Ref here to stay alive until the page is written.
  const Ref<IEvenementJournal> evenements[] = {
      Ref<IEvenementJournal>(nouvelleVersion.get()),
      Ref<IEvenementJournal>(relancement.get()),
      Ref<IEvenementJournal>(arret.get()),
      Ref<IEvenementJournal>(options.get()),
      Ref<IEvenementJournal>(processus.get()),
      Ref<IEvenementJournal>(langue.get()),
      Ref<IEvenementJournal>(cache.get()),
      Ref<IEvenementJournal>(Creer<TEvenementPertInter>(true).get()),
      Ref<IEvenementJournal>(Creer<TEvenementErrConnecWinHttp>(true, 12029).get())};
  const Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
  const Ref<IDOMNode> racine(document->documentElement());
  const Ref<IDOMNode> liste(TXMLUtils::AjouterNoeudFils(racine, u"EVENTS"));
  // Each event gets its own EVENT element under ROOT/EVENTS: the serialiser fills it from the
  // event's fields, then the readable text is added as a MESSAGE child. The page thus has both the
  // data and the sentence made from it.
  for (const Ref<IEvenementJournal>& evenement : evenements) {
    const Ref<IDOMNode> element(TXMLUtils::AjouterNoeudFils(liste, u"EVENT"));
    TFSSerialisationXml::SerialiserDansXml(element, evenement.get());
    TXMLUtils::AjouterNoeudTexte(element, u"MESSAGE", evenement->GetTexte());
  }
  Graine("evenements_svcmaj", "page", UTF8Encode(TXMLUtils::DocumentEnChaine(document, false)));
  // A class of the registry that is not an event, and a bad Integer.
  Graine("evenements_svcmaj", "pas_un_evenement",
         std::string_view("<ROOT><EVENTS><EVENT metainfo=\"TSVCMAJERREURSIGNATURE\"/>"
                          "<EVENT metainfo=\"TEVENEMENTTIMEOUT\" timeOut=\"x\"/></EVENTS></ROOT>"));
}

// ---- Application parameter files: one written by the program, sections with and without VERSION.

void ParametresApplicatif() {
  // The process number in the folder's name keeps two generators running at once from sharing, and
  // deleting, each other's files.
  const auto dossier = std::filesystem::temp_directory_path() / ("corpus_parametres_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier / "verrous");
  // The lock folder is a machine setting: written in a hive of the generator's own.
  setenv("ORV_REGISTRE_MACHINE", (dossier / "machine").c_str(), 1);
  // The value goes to the hive that the environment variable names, so the variable has to be set
  // before this key is opened. The real machine settings stay untouched.
  TCleRegistre cle;
  if (cle.Creer(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Kerbel\\Systeme", KEY_WRITE) == 0)
    cle.EcrireValeur(kReglageDossierVerrous, TValeurRegistre::Chaine(UTF8ToString((dossier / "verrous").string())));
  const String fichier = UTF8ToString((dossier / "config.xcfg").string());
  {
    // The block ends the life of the writer before the file is opened for reading below.
    auto p = TPersistanceParametresApplicatif::Create(fichier, nullptr, u"2026.4.6.0");
    p->AjouterNoeud(u"Listes", 0, false);
    // A version of 3 here against 0 for the section before it: these are the sections with and
    // without VERSION that the heading announces.
    Ref<IDOMNode> section = p->AjouterNoeud(u"Options", 3, false);
    Ref<IDOMElement> valeur = p->GetDocument()->createElement(u"Valeur");
    valeur->setAttribute(u"nom", u"Dossier & \"partagé\"");
    valeur->appendChild(p->GetDocument()->createTextNode(u"/var/lib/Kerbel"));
    section->appendChild(valeur);
    // The nodes exist only in memory until this call, and the seed is read from the disk.
    p->EcrireFichier();
  }
  std::ifstream flux(dossier / "config.xcfg", std::ios::binary);
  const std::string octets((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
  Graine("parametres_applicatif", "fichier", octets);
  // The update settings as the update client writes them into its parameter file.
  {
    auto p = TPersistanceParametresApplicatif::Create(fichier, nullptr, u"2026.4.6.0");
    TypeParamClientSvcMaj param = TypeParamClientSvcMaj::ParDefaut();
    param.OptionsMaj.Inclure(osmMajHeureFixe);
    param.HeureMaj = 150;
    param.SerialiserDansXml(Ref<IDOMNode>(p->GetNodeRoot()));
    p->EcrireFichier();
  }
  std::ifstream fluxMaj(dossier / "config.xcfg", std::ios::binary);
  Graine("parametres_client_svcmaj", "fichier",
         std::string((std::istreambuf_iterator<char>(fluxMaj)), std::istreambuf_iterator<char>()));
  // XML names depend on case, so this root is not the ROOT the program writes, although it has a
  // VERSION and a section like a proper file.
  Graine("parametres_applicatif", "racine_minuscule",
         std::string_view("<?xml version=\"1.0\"?><root VERSION=\"1\"><S/></root>"));
  // The inactivity delay of the console lock: saved, not a number, beyond what the timer counts.
  Graine("delai_controleur_activite", "delai",
         std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT VERSION=\"2026.0.1\">"
                          "<ControleurActiviteUtilisateur VERSION=\"1\"><Delai>600</Delai>"
                          "</ControleurActiviteUtilisateur></ROOT>"));
  Graine("delai_controleur_activite", "texte",
         std::string_view("<?xml version=\"1.0\"?><ROOT><ControleurActiviteUtilisateur><Delai>abc</Delai>"
                          "</ControleurActiviteUtilisateur></ROOT>"));
  // The number is the largest a signed 32-bit integer holds: it reads as an integer, unlike the
  // text of the seed before it, and tests what is done with the value afterwards.
  Graine("delai_controleur_activite", "tres_long",
         std::string_view("<ROOT><ControleurActiviteUtilisateur><Delai>2147483647</Delai>"
                          "</ControleurActiviteUtilisateur></ROOT>"));
  // Removed before the folder it points into is deleted, so that code run later does not look for
  // a hive that is gone.
  unsetenv("ORV_REGISTRE_MACHINE");
  std::error_code ignore;
  // The overload with an error code does not throw: a folder that cannot be deleted does not stop
  // the generators still to come.
  std::filesystem::remove_all(dossier, ignore);
}

// ---- Option files, as the options editor saves them, and a server's dynamic options.

void Options() {
  const auto dossier = std::filesystem::temp_directory_path() / ("corpus_options_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dossier);
  // The options folder lies under the common data folder, which a machine setting moves here.
  setenv("ORV_REGISTRE_MACHINE", (dossier / "machine").c_str(), 1);
  TCleRegistre cle;
  if (cle.Creer(HKEY_LOCAL_MACHINE, kCleSurchargeRepertoiresWindows, KEY_WRITE) == 0)
    cle.EcrireValeur(kSurchargeDonneesCommunes, TValeurRegistre::Chaine(UTF8ToString(dossier.string())));
  // A reference to option values shared by the whole process. What is changed through it is what
  // the wrapper saves, and it would last beyond this function if it were not put back.
  TypeTestOptionsParametrables& options = TestOptionsParametrables();
  // Saves a wrapper's options and takes the resulting file as the seed, byte for byte. The options
  // must have their values before the call, since the file is written and read back within it.
  const auto graine = [](const char* ANom, TOptionsWrapper& AWrapper) {
    AWrapper.Initialiser();
    AWrapper.Sauver();
    std::ifstream flux(UTF8Encode(AWrapper.GetNomFichier()), std::ios::binary);
    Graine("fichier_options", ANom,
           std::string((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>()));
  };
  {
    TOptionsWrapperTest wrapper;
    // The defaults are written first, while the shared options are still unchanged; the second
    // seed then has the values set in between.
    graine("defauts", wrapper);
    options.NotreBool = true;
    options.NotreInt = -12;
    options.MesOptions.MaChaine = u"chaîne <&> \"citée\"";
    options.MesOptions.MonEnum = etoTroisieme;
    options.MesOptions.MesSemaines[7] = 0x81;
    options.MesOptions.UnCardinal = 4000000000u;
    // Minus 2 to the power 40 is beyond 32 bits, as the 4000000000 above is beyond a signed 32-bit
    // integer.
    options.MesOptions.UnInt64 = -(int64_t{1} << 40);
    options.MesOptions.UnDouble = 0.1;
    options.TesOptions.TonSetOfType = TypeSetTestOptions{etoPremier, etoTroisieme};
    options.TesOptions.TonSetOfNonType[3] = 0xF0;
    options.TesOptions.UneDate = 46005.75;
    graine("valeurs", wrapper);
    // Gives the shared options their default values again, so that nothing set for the seed leaks
    // into the generators that run after this one.
    options = TestOptionsParametrablesParDefaut();
  }
  Graine("fichier_options", "type_inconnu", std::string_view(R"(<Options><Nombre nom="NotreInt" val="1"/></Options>)"));
  TOptionsWrapperCommunProduitsAS produits;
  TOptionsWrapperCommunProduitsFichiersInternetAS internet;
  TOptionsWrapperLibrairiesAS librairies;
  TOptionsWrapperDebugAS debug;
  Graine("options_dynamiques", "serveur",
         UTF8Encode(ConstruireXMLOptionsDynamiques({&produits, &internet, &librairies, &debug}, true)));
  // The same document as for the seed above, written again for a second target.
  Graine("options_dynamiques_serveur", "serveur",
         UTF8Encode(ConstruireXMLOptionsDynamiques({&produits, &internet, &librairies, &debug}, true)));
  unsetenv("ORV_REGISTRE_MACHINE");
  std::error_code ignore;
  std::filesystem::remove_all(dossier, ignore);
}

// ---- TCP link: frames of every order (a first byte of 0x10 feeds them 17 bytes at a time),
// host descriptions.

void LienTcp() {
  // Kept for two uses: a seed of its own, and the second frame of the "ident" seed.
  const TBytes reseau = ConstruireTrameOrdreReseau(3, TBytes{1, 2, 3, 4, 5});
  TEnvoiHostClient client;
  client.FGenreProduit = PKB_OV;
  client.FGenreApplication = GAI_AdminServeurDonnees;
  client.FVersion = {2026, 4, 6};
  client.FHost = u"poste";
  client.FIdSession = u"DOMAINE\\utilisateur";
  // The bytes serve twice: as a description of their own, and further down as the content of a
  // frame that sends a host.
  TBytes host;
  client.Serialiser(VHC_HostClient, host);
  Graine("envoi_host", "client.xml", host);
  TEnvoiHostServeurMinimal minimal;
  minimal.FGenreProduit = PKB_OV;
  minimal.FVersion = {2026, 4};
  TBytes court;
  minimal.Serialiser(VHS_HostServeurDer, court);
  Graine("envoi_host", "serveur_minimal.xml", court);
  TEnvoiHostServeurAncien serveur;
  serveur.FGenreProduit = PKB_OV;
  serveur.FGenreApplication = GAI_ServeurDonnees;
  serveur.FVersion = {2026, 4, 6};
  serveur.FNomFichier = u"base.orv";
  serveur.FHost = u"serveur";
  serveur.FPortTCP = 49300;
  serveur.FIdentifiantBase = u"ID";
  serveur.FUrlsEspaces = {u"https://espace/"};
  // DocumentDescription makes the document and hands its root to the function, which only has to
  // fill it.
  const TBytes description = DocumentDescription([&](const Ref<IDOMNode>& ARacine) { serveur.EcrireXml(ARacine); });
  Graine("envoi_host", "serveur.xml", description);
  // A discovery answer carrying that description, and the description alone.
  TBytes reponse(std::begin(kSignatureRechercheUDP), std::end(kSignatureRechercheUDP));
  // The control value is computed from the description and sent before it, low byte first, just
  // after the signature. It must be worked out again for any change to the description, or the
  // answer would not agree with itself.
  const uint32_t controle = ValeurControleReponsePresence(description);
  for (int i = 0; i < 4; ++i) reponse.push_back(static_cast<uint8_t>(controle >> (8 * i)));
  reponse.insert(reponse.end(), description.begin(), description.end());
  Graine("reponse_presence_udp", "reponse.bin", reponse);
  Graine("reponse_presence_udp", "description.xml", description);

  TListeMorceaux morceaux{host};
  const TBytes trameHost = ConstruireTrameTcp(0, CM_ENVOYER_HOST, morceaux);
  TypeParametresDemandeIdentConnexionAvecCanal demande;
  demande.IdentConnexionClient = 5;
  demande.AdresseIpClient.sin_family = kFamilleIPv4;
  demande.NomCanal = u"relais";
  // The same list is used for each frame; the assignment replaces its content, so nothing of the
  // previous frame stays in the next.
  morceaux = {EcrireDemandeIdentConnexion(demande)};
  const TBytes trameDemande = ConstruireTrameTcp(0, CM_DEMANDER_IDENT_CONNEXION, morceaux);
  morceaux = {EcrireEnvoiIdentConnexion({0, 7, 8, 9})};
  const TBytes trameIdent = ConstruireTrameTcp(7, CM_ENVOYER_IDENT_CONNEXION, morceaux);
  // The number 7 in four bytes, low byte first, the same 7 that is given as first argument to the
  // frame around it.
  morceaux = {TBytes{7, 0, 0, 0}};
  const TBytes trameNotif = ConstruireTrameTcp(7, CM_NOTIFDECONNEXIONCLIENTPASSERELLE, morceaux);
  TBytes sequenceur{0x90, 0xA0, 'K', 'e', 'r', 'b', 'N', 'e', 't'};
  // The length takes eight bytes, low byte first. The 2 counts the two content bytes added on the
  // next line, scaled by the multiplier; adding content means changing it.
  for (int i = 0; i < 8; ++i) sequenceur.push_back(static_cast<uint8_t>((2 * kMultiplicateurLongueurTrame) >> (8 * i)));
  sequenceur.insert(sequenceur.end(), {0x11, 0x22});
  Graine("trames_tcp", "ordre_reseau", Concatener({0x10}, reseau));
  Graine("trames_tcp", "host", Concatener({0x10}, trameHost));
  Graine("trames_tcp", "demande_ident", Concatener({0x10}, trameDemande));
  // Two frames one after the other, so the boundary between them falls inside the input. The small
  // first byte also cuts it into short pieces, which makes frames arrive incomplete.
  Graine("trames_tcp", "ident", Concatener(Concatener({0x03}, trameIdent), reseau));
  Graine("trames_tcp", "notif", Concatener({0x7F}, trameNotif));
  Graine("trames_tcp", "sequenceur", sequenceur);
}

}  // namespace
}  // namespace orv::fuzz

namespace orv::fuzz {
namespace {

// ---- Cryptography: a serialised AES cipher (0), a block to decipher (1), obfuscated buffers and
// text forms (2).

void Chiffrement() {
  // Comes first because objects are written and read back below with their class, which has to be
  // declared by then.
  DeclarerClassesSysteme();
  TBytesStream champs;
  {
    auto f = Formateur(champs);
    F(f).WriteBytes(OffusquerOctets(TBytes(32, 0x11)));
    F(f).WriteBytes(OffusquerOctets(TBytes(16, 0x22)));
  }
  // Back to the start, as the cipher is about to be read from what was just written.
  champs.SetPosition(0);
  auto chiffreur = CreerPossede<TChiffreurAESSerialisable>(false);
  {
    auto f = Formateur(champs);
    chiffreur->Deserialiser(F(f), TFSTout::Classe());
  }
  TBytesStream objet;
  {
    auto f = Formateur(objet);
    // EcrireObjet writes the cipher as an object of its class, where the bytes in champs were its
    // fields alone. This is the form the seed keeps, behind the selector 0.
    F(f).EcrireObjet(chiffreur.get(), TFSTout::Classe());
  }
  Graine("chiffrement", "chiffreur", Concatener({0}, objet.Bytes()));
  Ref<IChiffreur> aes = CreerChiffreurAesDepuisChaine(u"fuzz");
  Graine("chiffrement", "bloc", Concatener({1}, aes->ChiffrerOctets({'a', 'b', 'c'})));
  // A cipher that also authenticates: a 32-byte key, then 12 and 16, the standard nonce and tag
  // sizes of ChaCha20-Poly1305. The seed has the same plain text as the AES block before it.
  Ref<IChiffreur> chacha = CreerChiffreurSymetrique(BCRYPT_CHACHA20_POLY1305_ALG_HANDLE, TBytes(32, 7), {}, 0, 12, 16);
  Graine("chiffrement", "bloc_authentifie", Concatener({1}, chacha->ChiffrerOctets({'a', 'b', 'c'})));
  Graine("chiffrement", "offusque", Concatener({2}, OffusquerChaine(u"mot de passe")));
  Graine("chiffrement", "texte_offusque", "\x02" + UTF8Encode(TypeLoginOffusque::Create(u"admin").ValeurHexa()));

  // A base secret's block, the file around it, an enciphered string.
  auto secret = Creer<TGestionSecretChiffrementSymetrique>(true, nullptr);
  const TBytes bloc = secret->EcrireBloc(46000, SCC_CertificatActuel, 0);
  Graine("secret_chiffrement", "bloc", Concatener({0}, bloc));
  TBytesStream fichier;
  {
    auto f = Formateur(fichier);
    // The secret's block is set inside a longer file: some bytes in front, then the marker, the
    // block and more bytes behind. The reader has to find the marker and stop at the block's end,
    // not at the end of the file.
    F(f).WriteBuffer("NetBase", 7);
    F(f).WriteBuffer(kCanarySecret.data(), kCanarySecret.size());
    F(f).WriteBytes(bloc);
    F(f).WriteBuffer("suite", 5);
  }
  Graine("secret_chiffrement", "fichier", Concatener({1}, fichier.Bytes()));
  TypeChaineChiffree chaine;
  // Reuses the AES cipher made for the "bloc" seed, so the function's ciphers must still be alive
  // here.
  chaine.Chiffrer(u"12 rue de la Paix", *aes);
  Graine("secret_chiffrement", "chaine", Concatener({2}, chaine.FValeurChiffree));
}

// ---- Certificates (one with every extension the console reads), store properties, names.
constexpr std::string_view kCertificatGraine = R"(-----BEGIN CERTIFICATE-----
MIICFjCCAbugAwIBAgIUYkeRaA8Gz9o5IhzOhjVq1bpiUJMwCgYIKoZIzj0EAwIw
MjELMAkGA1UEBhMCRlIxDzANBgNVBAoMBktlcmJlbDESMBAGA1UEAwwJbG9jYWxo
b3N0MB4XDTI2MTIxMzAwNTkzM1oXDTM2MTIxMDAwNTkzM1owMjELMAkGA1UEBhMC
RlIxDzANBgNVBAoMBktlcmJlbDESMBAGA1UEAwwJbG9jYWxob3N0MFkwEwYHKoZI
zj0CAQYIKoZIzj0DAQcDQgAE8vPfvZ/2mbAmDqAWOwH2sD3yW1JLsn9b3aDYyG4p
IGchRflgL9svlktTtvUGgBCFmf2cbxQA78paOsw7rHqA4qOBrjCBqzAJBgNVHRME
AjAAMA4GA1UdDwEB/wQEAwIFoDAdBgNVHSUEFjAUBggrBgEFBQcDAQYIKwYBBQUH
AwIwGwYDVR0RBBQwEoIJbG9jYWxob3N0gQVhQGIuYzAzBggrBgEFBQcBAQQnMCUw
IwYIKwYBBQUHMAKGF2h0dHA6Ly9wa2kuZXNzYWkvY2EuY3J0MB0GA1UdDgQWBBTO
pOCcUEVVYRd9bhgRIF2DTLc+MTAKBggqhkjOPQQDAgNJADBGAiEAzHaKzKt3D/YD
IVvDPRFk7ER7cZplO8MWPCZue6W1FPACIQCNo0uTsARdDLST/guzCqgj+B0dXw5c
a/Dqm0+HT8jhAQ==
-----END CERTIFICATE-----
)";

// A certificate file of each kind the import reads, made by openssl: a PKCS#12 of an EC key and its
// certificate (pass phrase "essai-fuzz", the one the target gives) and a DER PKCS#7 bundle.
constexpr std::string_view kPkcs12Graine =
    "MIIEPAIBAzCCA/IGCSqGSIb3DQEHAaCCA+MEggPfMIID2zCCApIGCSqGSIb3DQEHBqCCAoMwggJ/AgEAMIICeAYJKoZIhvcN"
    "AQcBMFcGCSqGSIb3DQEFDTBKMCkGCSqGSIb3DQEFDDAcBAj3lJpcJKZYPgICCAAwDAYIKoZIhvcNAgkFADAdBglghkgBZQME"
    "ASoEEH4iqD/3gphY55xCIlnS4mWAggIQE/d6AZpR3hYEWfjKRWgCWpA+vB5C1zdx3KSeMjDVD5ymZCXyBzVd/Ais/qlpSJz8"
    "Hu4kVVZHwjRabEX2h+SdF3rSpN9yOX33KrL5Yqvcten7KT+RgKwuZr3CVap9mz2fzMKq/SgAjO2hff5Tjzij6u1BVL5F7A1B"
    "E3uEMknB7Z2/VwSZxXMO3hTcjV9TzblsI0za0nwUkGREZc5zftxDgqKDPZtqDOBLeqRdVnYMQL6YVMqS3FISAhhw+FXQR4Hk"
    "SrHN4zijzYTpFjxg58/aPVfqKO+YIWfAWQTm2we8dbJqdJZA5EvRY+P1/POMCgy0KeLkpb/mMD/V03/82sJeZLRD+t/DqRCP"
    "aK/dVj8hyeah76WPLvW3IIva/uCRcWkdbIiT8tSppzZdzUl7R/JNmtaMVxwWFK0RRMxtzs+NmTqh/NvkvbXyzGlUZkIFLJ5j"
    "is5kDWbabjFLyMaZ3+IXAatl+Bby5FohwyaNtK9cZKdxULneP6YOJ0YBugDOAF7phfOKV0zpZwJL6MECE2/2SPi2z1QvDFoI"
    "lbaWre4S3LE6U/KaqMdkf0+UyA+oEXXDFa0dsyvs53zFrnhjxwPVHf25GJnTE4SXSZqvvnoesMj/Up+nAVflGhnLBxCSLf16"
    "sUUrF2faQUN5wJS6qeNx6k5aSeIujAjaC0RYgWaXRPMb+MeM/8qeDTECqKbNklRZMIIBQQYJKoZIhvcNAQcBoIIBMgSCAS4w"
    "ggEqMIIBJgYLKoZIhvcNAQwKAQKgge8wgewwVwYJKoZIhvcNAQUNMEowKQYJKoZIhvcNAQUMMBwECGT31gtCyKhUAgIIADAM"
    "BggqhkiG9w0CCQUAMB0GCWCGSAFlAwQBKgQQxDfAY+hjafCvUY4gvTtBzASBkONeDyPFxS59RkRK8u925DTQc7BkT6GsDy5P"
    "GSpuSmxmbnszfROrfvCiDtCeRp3mQ9yQBWXseSqWq7K+01c5pqFSMRESyCaQFI9XBA5yRjwUTkjw+GRd2YjVeXT6oHxVOVle"
    "IbB+VG16O+di8qGS18nSbwnXBY4FECKelGSdmFTj/PNamOtSlAzKXWXpLuF8oTElMCMGCSqGSIb3DQEJFTEWBBQQjcoT8ncD"
    "W+xhvOA9rtpNIt/RIzBBMDEwDQYJYIZIAWUDBAIBBQAEIDoKc7tuXiNN3+sr90g/hL+B/nbdbSaqy09OquDV5brOBAiGu/Un"
    "g7sYCgICCAA=";
// Base64 with no header or footer line; the pieces are joined by the compiler into one text
// without line breaks. Certificats decodes it before writing the seed.
constexpr std::string_view kPkcs7Graine =
    "MIIB3wYJKoZIhvcNAQcCoIIB0DCCAcwCAQExADALBgkqhkiG9w0BBwGgggG0MIIBsDCCAVegAwIBAgIUZljN7chND61h+0V6"
    "sD8UncxgmPgwCgYIKoZIzj0EAwIwLjELMAkGA1UEBhMCRlIxDzANBgNVBAoMBktlcmJlbDEOMAwGA1UEAwwFZXNzYWkwHhcN"
    "MjYxMjE2MDI1NjUyWhcNMzYxMjEzMDI1NjUyWjAuMQswCQYDVQQGEwJGUjEPMA0GA1UECgwGS2VyYmVsMQ4wDAYDVQQDDAVl"
    "c3NhaTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABHtmjJo7KO4y6UsJN8+utIkkSFskckr5yXNAMwgwzP98Js4Z+jL4E8UB"
    "I1VK5kpQXVGcVyc4LUrpzpWApLgxsEyjUzBRMB0GA1UdDgQWBBTZ9fQ5rg552zcO7iJBSU009tIM5jAfBgNVHSMEGDAWgBTZ"
    "9fQ5rg552zcO7iJBSU009tIM5jAPBgNVHRMBAf8EBTADAQH/MAoGCCqGSM49BAMCA0cAMEQCIDr72sSYAHe2DKM1HeS1O0EH"
    "R2i3gUQmm48qLRvpEwtZAiAiyxNkoaQCdaJfypjtiJzbcMEdOd2pMdgcNNMhC2hFhDEA";

void Certificats() {
  Graine("certificat", "pem", kCertificatGraine);
  // One buffer for both files: the second decoding replaces the content of the first, whose seed
  // is already written. A text that does not decode leaves its seed out and stops nothing.
  TBytes octets;
  if (DecoderBase64(AsciiVersString(kPkcs12Graine), octets)) Graine("import_certificats", "pkcs12", octets);
  if (DecoderBase64(AsciiVersString(kPkcs7Graine), octets)) Graine("import_certificats", "pkcs7", octets);
  // The same certificate twice, for a text file that holds more than one.
  Graine("import_certificats", "pem", std::string(kCertificatGraine) + std::string(kCertificatGraine));
  const TBytes pem(kCertificatGraine.begin(), kCertificatGraine.end());
  // The DER form is obtained by loading the PEM text and encoding it again, so both seeds are the
  // same certificate.
  Graine("certificat", "der", ChargerCertificat(pem)->Contexte(false)->EncoderDer());
  TBytes nomConvivial;
  // The view is 12 units long to take in the closing zero after the 11 characters of the name.
  // Each unit goes out low byte first, the UTF-16 form this property is stored in.
  for (char16_t c : std::u16string_view(u"Mon serveur\0", 12)) {
    nomConvivial.push_back(static_cast<uint8_t>(c & 0xFF));
    nomConvivial.push_back(static_cast<uint8_t>(c >> 8));
  }
  // The leading "P" sets this input apart from the certificates that go to the same target.
  Graine("certificat", "proprietes", "P" + EcrireProprietesCertificat({{CERT_FRIENDLY_NAME_PROP_ID, nomConvivial}}));
  // Gathers the awkward cases of a written name: a comma inside quotes that does not separate, two
  // attributes joined by a plus sign, and an attribute type given by number.
  const std::u16string_view nom = u"C=FR, O=\"Kerbel, SA\" + OU=Essai, CN=localhost, E=a@b.c, 1.2.3.4=x";
  Graine("nom_x500", "texte", "\x00" + UTF8Encode(nom));
  Graine("nom_x500", "texte_inverse", "\x01" + UTF8Encode(nom));
  Graine("nom_x500", "der", Concatener({0}, EncoderNom(X509_ASN_ENCODING, nom, CERT_X500_NAME_STR)));
}

// ---- Mail: the SMTP settings of a parameter file, a server's answer and a journal event.

void Messagerie() {
  DeclarerClassesMail();
  TypeConfigSmtp config;
  config.NomServeur = u"smtp.ecole.fr";
  config.PortTcpServeur = 587;
  config.NomClient = u"poste";
  config.AvecAuthentification = true;
  config.Identifiant = TypeLoginOffusque::Create(u"compte");
  config.GenreAuthentification = gasOAuth;
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"");
  config.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client");
  config.ConfigOAuth.PointTermJeton = u"https://login/token";
  config.ConfigOAuth.Etendue = u"SMTP.Send";
  config.ConfigOAuth.AvecJetons = true;
  config.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"a");
  config.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(u"r");
  config.TimeOut = 60000;
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"ConfigSMTP");
  EcrireConfigSmtpXml(document->documentElement(), config);
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = TypeNomEtAdresseEMail::Create(u"Secrétariat", u"s@ecole.fr");
  // The sender's details go under the same root as the server's settings, which makes one document
  // of the two.
  EcrireInfoExpediteurXml(document->documentElement(), info);
  Graine("parametres_smtp_xml", "config", UTF8Encode(TXMLUtils::DocumentEnChaine(document, false)));

  {
    TypeConfigClientsHttp configHttp;
    configHttp.SetGenreConfigProxy(gcpConfigKerbel);
    configHttp.SetProxyHttpKerbel(u"proxy.ecole.fr:3128");
    configHttp.SetTabExceptionsProxiesKerbel({u"<local>", u"intranet"});
    configHttp.AjouterUrlTest(u"https://www.ecole.fr/");
    // The credentials are filed under the proxy's address and port, written exactly as for the
    // proxy itself a few lines above, so that they can be matched to it.
    configHttp.SetInfoAuthProxy(u"proxy.ecole.fr:3128", TypeInfoAuthHttp{1, TypeLoginOffusque::Create(u"compte"),
                                                                         TypeMotDePasseOffusque::Create(u"mdp")});
    Ref<IDOMDocument> racineHttp = TXMLUtils::NouveauDocumentAvecRacine(u"ROOT");
    configHttp.EcrireXml(racineHttp->documentElement());
    Graine("config_clients_http", "config", UTF8Encode(TXMLUtils::DocumentEnChaine(racineHttp, false)));
  }

  // An object on the stack: it is given by address to be written, and must still be there when
  // EcrireObjet runs.
  TResultatEnvoiMailServeur reponse(false, 2, 1, {u"d@ecole.fr"});
  TBytesStream flux;
  {
    auto f = Formateur(flux);
    F(f).EcrireObjet(&reponse, TFSTout::Classe());
  }
  Graine("resultats_envoi", "reponse", Concatener({0}, flux.Bytes()));
  Ref<TResultatEnvoiCourrier> evenement =
      Creer<TResultatEnvoiCourrier>(true, 1, 42, 1, 1, std::vector<String>{u"d@ecole.fr"});
  Ref<IErreur> erreur = Creer<TErreur>(true, u"Boîte pleine");
  // The refusal is added before the event is written, so the XML includes the reason beside the
  // recipient.
  evenement->AjouterResultat(erreur);
  Ref<IDOMDocument> journal = TXMLUtils::NouveauDocumentAvecRacine(u"EVENT");
  evenement->SerialiserDansXml(journal->documentElement());
  Graine("resultats_envoi", "evenement", "\x01" + UTF8Encode(TXMLUtils::DocumentEnChaine(journal, false)));
}

// A complete set in XML (a byte 6: version 3) and serialised (a byte 1).
void ParametresDelegation() {
  // One object written in both forms, so the two seeds have the same settings. They are all set
  // before the first writing.
  Ref<TParametresDelegationAuthentification> p = Creer<TParametresDelegationAuthentification>(true);
  p->Initialiser(Guid::Litteral("{11111111-2222-3333-4444-555555555555}"), u"Fédération",
                 Guid::Litteral("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}"));
  p->SetProtocole(daSAML);
  p->SetActif(true);
  p->SetModes(TypeModesDeLogin{ML_ModeEnseignant, ML_VieScolaire});
  p->SetEntityIdForce(u"urn:x");
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  p->EcrireXML(document->documentElement(), true);
  Graine("parametres_delegation", "xml", "\x06" + UTF8Encode(TXMLUtils::DocumentEnChaine(document, false)));
  TBytesStream flux;
  {
    auto f = Formateur(flux);
    p->Serialiser(F(f), TFSTout::Classe());
  }
  Graine("parametres_delegation", "serialise", Concatener({1}, flux.Bytes()));
}

// A record with every kind of child in XML (a byte 0) and a serialised CAS set (a byte 1).
void ParametresCas() {
  Ref<TParametresDelegationCas> p = Creer<TParametresDelegationCas>(true);
  p->Initialiser(Guid::Litteral("{11111111-2222-3333-4444-555555555555}"), u"CAS", Guid());
  // A copy of the parameters. The changes below reach p only through SetParamAuthCas, without
  // which the serialised seed would have the initial values and the XML one the new ones.
  TypeParamAuthCas param = p->GetParamAuthCas();
  param.UrlServeurCas = u"https://cas.exemple/cas";
  param.FiltresCategories[pucInconnu].Valeurs = {u"b", u"a"};
  param.ModePremiereConnexion = mpcDoubleAuth;
  param.IdentifiantIntegrateur = DEIP_Kosmos;
  p->SetParamAuthCas(param);
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Cas");
  EcrireParamAuthCas(param, document->documentElement());
  // Added by hand under the root, after what the writer produced: a list whose single value is
  // empty.
  TXMLUtils::AjouterNoeudFils(TXMLUtils::AjouterNoeudFils(document->documentElement(), u"FiltresPersonnels"),
                              u"Valeur");
  // The zero byte comes from the constructor with a count. Written as a literal, it would be taken
  // for the end of an empty string and the selector would not be in the file.
  Graine("parametres_cas", "xml", std::string(1, '\0') + UTF8Encode(TXMLUtils::DocumentEnChaine(document, false)));
  TBytesStream flux;
  {
    auto f = Formateur(flux);
    p->Serialiser(F(f), TFSTout::Classe());
  }
  Graine("parametres_cas", "serialise", Concatener({1}, flux.Bytes()));
}

// An identity provider's metadata (a byte 0), a SAML set serialised (a byte 1) and in XML (a byte
// 11: version 3).
void MetadataSaml() {
  // The metadata is typed out in full, with a single sign-on address and two attributes listed out
  // of alphabetical order.
  Graine("metadata_saml", "metadata",
         std::string(1, '\0') +
             "<md:EntityDescriptor xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
             "xmlns:saml=\"urn:oasis:names:tc:SAML:2.0:assertion\" entityID=\"https://idp\"><md:IDPSSODescriptor "
             "protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\"><md:SingleSignOnService "
             "Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" Location=\"https://idp/sso\"/>"
             "<saml:Attribute Name=\"urn:b\" FriendlyName=\"b\"/><saml:Attribute Name=\"urn:a\" FriendlyName=\"a\"/>"
             "</md:IDPSSODescriptor></md:EntityDescriptor>");
  Ref<TParametresDelegationSaml> p = Creer<TParametresDelegationSaml>(
      Guid::Litteral("{11111111-2222-3333-4444-555555555555}"), u"IdP", Guid(), nullptr, nullptr, nullptr, nullptr);
  p->SetIdentifiantUnique(u"urn:oid:uid");
  p->SetLoginDirect(true);
  p->SetAccesInvite(true);
  // The same set is written serialised here and in XML after it; the values are not touched in
  // between.
  TBytesStream flux;
  {
    auto f = Formateur(flux);
    p->Serialiser(F(f), TFSTout::Classe());
  }
  Graine("metadata_saml", "serialise", Concatener({1}, flux.Bytes()));
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  p->EcrireXML(document->documentElement(), true);
  Graine("metadata_saml", "xml", "\x0b" + UTF8Encode(TXMLUtils::DocumentEnChaine(document, false)));
}

// ---- The exceptions of a server's administration services, as the classes write them.

void ExceptionsActivation() {
  // The classes must be declared before their exceptions are written, as each goes out under its
  // class.
  DeclarerClassesAdministration();
  const auto graine = [](const std::string& ANom, const std::exception& AException) {
    // The exception is taken by reference to the standard base, so temporaries of different
    // classes can be passed directly; they live until the call returns, by which time the seed is
    // written.
    TBytesStream flux;
    {
      auto f = Formateur(flux);
      EcrireException(F(f), AException);
    }
    Graine("exceptions_activation", ANom, flux.Bytes());
  };
  TypeDecompteSessions compte{2, 1, 3, 4, 5, 6};
  EErreurArretMiseEnServiceClientsConnectes clients(u"Lycée", compte);
  // The message is set apart from the construction here, unlike for the exceptions that follow,
  // which take it in their constructor.
  clients.SetMessage(u"Des utilisateurs sont connectés");
  graine("clients_connectes", clients);
  graine("emplacement_base", EErreurMiseEnServiceEmplacementBaseInaproprie(u"Disque réseau", u"base.orv", true));
  graine("base_non_chargee", EErreurMiseEnServiceBaseNonChargee(u"Mise en service", u"Aucune base"));
  graine("delegations", EErreurMiseEnServiceParametresDelegationsIncorrects(u"Mise en service", u"Délégations"));
  graine("mode_exclusif", EErreurArretMiseEnServiceClientEnModeExclusif(u"Arrêt", u"Mode exclusif"));
  graine("echec_authentification", ESAEchecAuthentification(u""));
  graine("base_chargee", ExceptionNecessiteBaseChargee(u""));
}

// ---- A data server's answer about its base: the base in service (0), its recent bases (1).

void InfosFichierBase() {
  const auto graine = [](const std::string& ANom, uint8_t AGenre, const void* ARecord, PTypeInfo AType) {
    TBytesStream flux;
    // The kind goes straight into the stream, as one bare byte, before a formatter is put on it.
    flux.WriteBuffer(&AGenre, 1);
    {
      auto f = Formateur(flux);
      // The record arrives as an untyped pointer, so AType alone says what it is: the two must
      // agree. The value is copied into a container made by the serialiser, written from there,
      // and the container is given back to that same serialiser, which is the one that knows how
      // to free it.
      const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(AType);
      TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
      serialisateur->CopierValeur(ARecord, conteneur->AdresseValeur(), false);
      serialisateur->EcrireValeur(*conteneur, F(f), TFSTout::Classe(), false);
      serialisateur->LibererConteneur(conteneur, false);
    }
    Graine("infos_fichier_base", ANom, flux.Bytes());
  };
  const TypeInfosBaseChargee infos{true, u"/bases/Lycée.orv", true, TypeVersion{2026, 1, 0, 3}};
  graine("base_chargee", 0, &infos, TypeInfo<TypeInfosBaseChargee>());
  const TypeInfosDernieresBasesOuvertesAS dernieres{9, 4, {u"/bases/Lycée.sauv.zip", u"/bases/Collège.archs"}};
  graine("dernieres_bases", 1, &dernieres, TypeInfo<TypeInfosDernieresBasesOuvertesAS>());
}

// ---- A data server's link to the controller: its parameters (0), its state (1), the arguments of
// its two questions (2 and 3); its publication state (4).

// A kind byte, then values one after the other as a call carries them.
struct ValeursParametres {
  TBytesStream Flux;
  // The kind byte is written at construction, so it is in front of the values whatever is chained
  // afterwards.
  explicit ValeursParametres(uint8_t AGenre) { Flux.WriteBuffer(&AGenre, 1); }
  template <class R>
  ValeursParametres& Et(const R& AValeur) {
    // Each value gets its own formatter on the same stream and is added at its end. R is deduced
    // from the argument and decides the form written, which is why callers spell out String(...)
    // or int32_t{2}: a bare literal would give another type. Returning the object lets the values
    // be chained in the order a call carries them.
    auto f = Formateur(Flux);
    const Ref<ISerialisateurParametre> serialisateur = SerialisateurDuType(TypeInfo<R>());
    TConteneurParametre* conteneur = serialisateur->CreerConteneur(u"Valeur");
    serialisateur->CopierValeur(&AValeur, conteneur->AdresseValeur(), false);
    serialisateur->EcrireValeur(*conteneur, F(f), TFSTout::Classe(), false);
    serialisateur->LibererConteneur(conteneur, false);
    return *this;
  }
};

void EtatsServeurDonnees() {
  using Valeurs = ValeursParametres;
  Graine("etats_serveur_donnees", "parametres",
         Valeurs(0).Et(TypeParametresConnexion{u"10.0.0.1", 21200}).Flux.Bytes());
  Graine("etats_serveur_donnees", "etat",
         Valeurs(1).Et(TypeInfosEtatInformationsConnexion{true, false, true, true, false}).Flux.Bytes());
  // Six values in the order of the question's arguments. Nothing in the bytes names them, so
  // swapping two of the strings would give a seed that still reads but says something else.
  Graine("etats_serveur_donnees", "poste_et_adresses",
         Valeurs(2)
             .Et(true)
             .Et(String(u"SALLE-PROFS"))
             .Et(String(u"SECRÉTARIAT"))
             .Et(true)
             .Et(String(u"10.0.0.1"))
             .Et(String(u"10.0.0.2;192.168.1.4"))
             .Flux.Bytes());
  Graine("etats_serveur_donnees", "adresse_ecoute", Valeurs(3).Et(String(u"10.0.0.1")).Et(true).Flux.Bytes());
  Graine("etats_serveur_donnees", "publication",
         Valeurs(4).Et(TypeInfosEtatServeur{77, true, true, false}).Flux.Bytes());
  TypeParametresArchivage archivage;
  archivage.ArchivageActif = true;
  archivage.OptionsArchivage.Inclure(oaQuotidien);
  archivage.HeureArchivage = 0.5;
  archivage.NombreArchivesMax = 7;
  archivage.RepertoireArchivage = u"D:\\Archives";
  TypeParametresSauvegarde sauvegarde;
  sauvegarde.SauvegardeActive = true;
  sauvegarde.FrequenceSauvegarde = 4;
  sauvegarde.RepertoireSauvegarde = u"D:\\Sauvegardes";
  // Three values under one kind: the archiving settings, the backup settings and a boolean.
  Graine("etats_serveur_donnees", "archivage", Valeurs(5).Et(archivage).Et(sauvegarde).Et(false).Flux.Bytes());
  TypeAffichageListeArchi ligne;
  ligne.TypeArchi = ETA_Sauvegarde;
  ligne.DateArchi = 46000.25;
  ligne.Identite.NbCours = 812;
  ligne.CheminCompletBase = u"D:\\Sauvegardes\\Lycee.sauv";
  ligne.Format = FA_ArchiveCompressee;
  // The list has two lines, one filled in and one with its default values only.
  Graine("etats_serveur_donnees", "liste_archives",
         Valeurs(6).Et(TArrayOfTypeAffichageListeArchi{ligne, TypeAffichageListeArchi{}}).Flux.Bytes());
  TypeBlocsIpBlacklistage blocs;
  blocs[ParametreSecurite_AdresseInterdite] = {TypeBlocIp::Create({10, 9, 0, 0}, 16)};
  blocs[ParametreSecurite_AdresseClientEchangeData] = {
      TypeBlocIp::Create({192, 168, 4, 0}, 24),
      TypeBlocIp::Create({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 32)};
  Graine("etats_serveur_donnees", "securite",
         Valeurs(7)
             .Et(int32_t{2})
             .Et(true)
             .Et(false)
             .Et(TypeParametreInterdictionApplication{0x88})
             .Et(blocs)
             .Et(true)
             .Et(TArrayIPsPosteConnecte{{TBytes{10, 9, 1, 2}, u"PC-SALLE-12", true, 2, 40, 123456789}})
             .Et(TArrayDatesSaturation{46000.5})
             .Flux.Bytes());
  Graine("etats_serveur_donnees", "administration_distance",
         Valeurs(15)
             .Et(TypeParametresAdministrationDistance{true, u"127.0.0.1", 21300})
             .Et(TypeBlocsIp{TypeBlocIp::Create({192, 168, 1, 0}, 24)})
             .Et(String(u"Administration à distance active."))
             .Flux.Bytes());
}

// ---- The engine's failures as a server sends them: an abandon for a newer version (0), refusals
// of base operations and an archive-extraction error (1).

void BaseDonnees() {
  // Both families of classes are declared first; the results and the exception written below
  // belong to them.
  DeclarerClassesComm();
  DeclarerClassesBaseDonnees();
  EExceptionAbandonLectureVersionUlterieure abandon(
      Ref<IResultat>(Creer<TErreur>(true, u"Base trop récente")->CommeIResultat()), u"https://kerbel.example", true,
      false, u"Vardex", u"2027.1");
  // Called before the exception is written, so that the message and title it settles from the
  // cause are in the bytes.
  abandon.DeterminerMessageEtTitreSelonCause();
  TBytesStream exception;
  {
    auto f = Formateur(exception);
    EcrireException(F(f), abandon);
  }
  Graine("exceptions_base_donnees", "version_ulterieure", Concatener({0}, exception.Bytes()));
  Ref<TResultatBaseCreationImpossible> refus = Creer<TResultatBaseCreationImpossible>(true);
  refus->SetInfosIndex(u"idx");
  Graine("exceptions_base_donnees", "creation_impossible",
         Concatener({1}, EcrireObjetBinaire(refus->CommeIResultat())));
  Ref<TErreurExtracteurVersionNonSupportee> version =
      Creer<TErreurExtracteurVersionNonSupportee>(true, TypeVersion{2026, 0, 1, 4}, TypeVersion{2025, 1});
  Graine("exceptions_base_donnees", "version_archive", Concatener({1}, EcrireObjetBinaire(version->CommeIResultat())));
}

// A federation metadata file (a byte 0), a delegation summary with a WS-Federation parameter
// summary serialised as an object (a byte 1) and a WS-Federation set in XML (a byte 11: version 3).
// Base files of the test formatter class (signature 0x1234): a header of sub-version 6 with two
// units and a command section, and one of sub-version 0 (the oldest identity block).
void FichierNetBase() {
  for (const uint8_t sousVersion : {uint8_t{6}, uint8_t{0}}) {
    TBytesStream flux;
    {
      // The formatter works in a block of its own and is gone before the stream's bytes are taken
      // twice for the seeds at the end.
      auto f = Formateur(flux);
      F(f).WriteWord(0x1234);
      F(f).WriteByte(1);
      F(f).WriteByte(sousVersion);
      // Only the first bytes are given; the language sets the rest of the 48 to zero. The whole
      // array is written, so the header keeps its fixed size.
      uint8_t entete[48] = {2, 0, 0, 0, 0, 0, 0, 0, 3, 'A', 'B', 'C'};
      if (sousVersion == 6) {
        for (uint32_t v : {4u, 0u, 0u, 3u, 2025u, 0u, 1u}) F(f).WriteLongWord(v);
        F(f).WriteBuffer(entete, sizeof entete);
        const uint8_t canary[16] = {0x91, 0xD2, 0xAF, 0xF4, 0xA5, 0x3A, 0x92, 0x4C,
                                    0xBC, 0x3F, 0xCC, 0x16, 0xF3, 0x52, 0x9D, 0x72};
        F(f).WriteBuffer(canary, sizeof canary);
        F(f).WriteBytes(TBytes(16, 0xAB));
      } else {
        // A fixed field of 256 bytes: the first is the length, 7, followed by the seven letters,
        // and the remainder is zero.
        uint8_t nom[256] = {7, 'o', 'r', 'v', 'a', 'l', 'i', 's'};
        F(f).WriteBuffer(nom, sizeof nom);
        for (int32_t v : {2025, 0, 1, 0}) F(f).WriteLongInt(v);
        // The number of units, which has to match the number of DATA sections written by the loop
        // below.
        F(f).WriteLongWord(2);
      }
      F(f).WriteString(u"PARAM");
      F(f).WriteLongWord(0);
      for (const char16_t* unite : {u"VILLES", u"NOTES"}) {
        F(f).WriteString(u"DATA");
        F(f).WriteString(unite);
        F(f).WriteString(u"TNetDonneeTexteEssai");
        // The size in bytes of what follows: the string "ab" is written as a four-byte length and
        // two characters, so 6. In the same way the "NIL" of the command section, with three
        // characters, is announced as 7.
        F(f).WriteLongWord(6);
        F(f).WriteString(u"ab");
      }
      F(f).WriteString(u"CMD");
      F(f).WriteLongWord(7);
      F(f).WriteString(u"NIL");
    }
    Graine("fichier_netbase", "sous_version_" + std::to_string(sousVersion), flux.Bytes());
    // The same file for a second target, which reads base files too.
    Graine("squelette_netfichier", "sous_version_" + std::to_string(sousVersion), flux.Bytes());
  }
}

// A verification report over the towns of the test base: the unit "VILLES", the Idents 3 and 7.
void RapportVerification() {
  TBytesStream flux;
  {
    auto f = Formateur(flux);
    // The report's class is written first, found by its name, and its own fields follow. It is
    // called on the concrete formatter, as for the "metainfo" seed of FormateurBinaire.
    f->EcrireMetaInfo(TSingletonMetaInfo::GetMetaInfoParNom(u"TRapportVerificationListeNumeros").get());
    F(f).WriteString(u"VILLES");
    // The count of numbers, then the two numbers themselves. They must agree, or the reader would
    // stop short or ask for more than there is.
    F(f).WriteLongInt(2);
    F(f).WriteLongWord(3);
    F(f).WriteLongWord(7);
  }
  Graine("rapport_verification", "villes", flux.Bytes());
}

// Command lists over the test base's units: one of each kind of command ("SB" on towns 3 and 7,
// "MA" changing town 5, "MP" with one integer parameter, "NO" for the handler), and the four
// together.
void CommandesModifications() {
  // A command section gives its size before its content, so the content is first written to a
  // stream of its own. The size is then known, and the bytes are copied behind it as they are.
  const auto bloc = [](const std::function<void(IBinaryFormatter&)>& AContenu) {
    TBytesStream contenu;
    {
      auto f = Formateur(contenu);
      AContenu(F(f));
    }
    TBytesStream flux;
    auto f = Formateur(flux);
    F(f).WriteString(u"CMD");
    F(f).WriteLongWord(static_cast<uint32_t>(contenu.Size()));
    F(f).WriteBuffer(contenu.Memory(), contenu.Size());
    return flux.Bytes();
  };
  // The 2 is the number of towns that follow, 3 and 7.
  const TBytes sb = bloc([](IBinaryFormatter& AF) {
    AF.WriteString(u"SB");
    AF.WriteString(u"VILLES");
    AF.WriteLongWord(2);
    AF.WriteLongInt(3);
    AF.WriteLongInt(7);
  });
  const TBytes ma = bloc([](IBinaryFormatter& AF) {
    AF.WriteString(u"MA");
    AF.WriteString(u"VILLES");
    AF.WriteLongWord(1);
    // The bytes of the changed town: 4 for its number, 4 for the value after it, and 8 for "Lyon"
    // with its length make 16. A longer name has to raise this size.
    AF.WriteLongWord(16);
    AF.WriteLongInt(5);
    AF.WriteLongWord(5);
    AF.WriteString(u"Lyon");
  });
  // The parameter is written by name and class before its value, 30, in the form of that class.
  const TBytes mp = bloc([](IBinaryFormatter& AF) {
    AF.WriteString(u"MP");
    AF.WriteString(u"PARAMBASE");
    AF.WriteString(u"PSM");
    AF.WriteLongWord(2);
    AF.WriteLongWord(1);
    AF.WriteString(u"Delai");
    AF.WriteString(u"TPARAMETREINTEGER");
    AF.WriteLongInt(30);
  });
  const TBytes no = bloc([](IBinaryFormatter& AF) {
    AF.WriteString(u"NO");
    AF.WriteString(u"NOTIFICATIONS");
    AF.WriteGUID(Guid::Litteral("{2F9A7C1B-33D4-4E8A-9B61-5C7E0D1A2B3C}"));
    AF.WriteLongWord(0xFFFFFFFF);
    AF.WriteLongWord(0);
    AF.WriteLongWord(0);
    AF.WriteLongWord(0x100000);
    AF.WriteLongWord(1);
    AF.WriteGUID(Guid::Litteral("{6C0B1C4E-7A55-4F0E-9E4C-0A4B7E2D9F11}"));
    AF.WriteLongWord(8);
  });
  Graine("commandes_modifications", "sb", sb);
  Graine("commandes_modifications", "ma", ma);
  Graine("commandes_modifications", "mp", mp);
  Graine("commandes_modifications", "no", no);
  Graine("commandes_modifications", "liste", Concatener(Concatener(Concatener(sb, ma), mp), no));
  // The same list played by a base with transactions: outside one, within one committed, nested,
  // rolled back, a simulation, all together.
  const TBytes liste = Concatener(Concatener(Concatener(sb, ma), mp), no);
  // The byte adds up the cases listed above: 1 within a transaction, 2 nested, 4 rolled back, 8 a
  // simulation. The last, 0x0F, has all four, and its file is named liste_15 since the number is
  // written in decimal.
  for (uint8_t mode : {0x00, 0x01, 0x03, 0x05, 0x09, 0x0F})
    Graine("commandes_netbase_trans", "liste_" + std::to_string(mode), Concatener(TBytes{mode}, liste));
}

// A base block inside another stream: the UInt32 size, then a base file of the
// test formatter class (sub-version 0, one unit, one empty command section).
void FluxAgglomereNetBase() {
  // The base is written whole to its own stream first, because its size has to come before it in
  // the outer one.
  TBytesStream base;
  {
    auto f = Formateur(base);
    F(f).WriteWord(0x1234);
    F(f).WriteByte(1);
    F(f).WriteByte(0);
    uint8_t nom[256] = {7, 'o', 'r', 'v', 'a', 'l', 'i', 's'};
    F(f).WriteBuffer(nom, sizeof nom);
    for (int32_t v : {2025, 0, 1, 0}) F(f).WriteLongInt(v);
    // One unit announced, for the one DATA section that follows.
    F(f).WriteLongWord(1);
    F(f).WriteString(u"PARAM");
    F(f).WriteLongWord(0);
    F(f).WriteString(u"DATA");
    F(f).WriteString(u"VILLES");
    F(f).WriteString(u"TNetDonneeTexteEssai");
    F(f).WriteLongWord(6);
    F(f).WriteString(u"ab");
    F(f).WriteString(u"CMD");
    F(f).WriteLongWord(7);
    F(f).WriteString(u"NIL");
  }
  TBytesStream bloc;
  {
    auto f = Formateur(bloc);
    const TBytes octets = base.Bytes();
    // The size counts the base alone, without these four bytes, so the reader knows where the base
    // ends in the stream around it.
    F(f).WriteLongWord(static_cast<uint32_t>(octets.size()));
    F(f).WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  }
  Graine("flux_agglomere_netbase", "bloc", bloc.Bytes());
}

// A stored base of the test schema holding two towns, as a length-prefixed block.
void NetBaseFlux() {
  // Goes through the test base and its own writer, not through bytes set by hand. Preparer comes
  // before the towns, which need the tables to exist; their numbers, 1 and 4, leave a gap.
  test::TEnvironnementNetBaseEssai base;
  base.Preparer();
  base.AjouterVille(1, u"Lyon");
  base.AjouterVille(4, u"Brest");
  Graine("netbase_flux", "deux_villes", base.ImageEnBloc());
}

void MetadataWsFed() {
  Graine("metadata_wsfed", "metadata",
         std::string(1, '\0') +
             "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" entityID=\"https://sts\">"
             "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
             "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" "
             "xsi:type=\"fed:SecurityTokenServiceType\"><fed:ClaimTypesOffered>"
             "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"urn:b\">"
             "<auth:Description>b</auth:Description></auth:ClaimType></fed:ClaimTypesOffered>"
             "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
             "<Address>https://sts/ls</Address></EndpointReference></fed:PassiveRequestorEndpoint>"
             "</RoleDescriptor></EntityDescriptor>");
  Ref<TDelegationWsFedAS> delegation = Creer<TDelegationWsFedAS>(true);
  delegation->Valeurs().Protocole = daWsFed;
  delegation->Texte() = u"t";
  Ref<TParametresASDelegationWsFed> resume = Creer<TParametresASDelegationWsFed>(true);
  resume->Valeurs().Nom = u"ADFS";
  resume->ParamAuthWsFed().URLMetadataServeur = u"https://sts/md";
  resume->ParamAuthWsFed().NamespacesAttributs[auwfNom] = u"urn:nom";
  resume->ParamAuthWsFed().Claims = {{u"urn:c", u"c"}};
  // The delegation keeps its summaries as interfaces, so the object is asked for that interface
  // before it is added. It has to be filled before the delegation is serialised below.
  delegation->Valeurs().Parametres.push_back(Interroger<IParametresASDelegation>(resume));
  TBytesStream flux;
  {
    auto f = Formateur(flux);
    // The cast names the object base explicitly, the one EcrireObjet works on, as the class also
    // has interfaces among its bases.
    F(f).EcrireObjet(static_cast<TObjetInterfacable*>(delegation.get()), TFSTout::Classe());
  }
  Graine("metadata_wsfed", "serialise", Concatener({1}, flux.Bytes()));
  Ref<TParametresDelegationWsFed> p = Creer<TParametresDelegationWsFed>(true);
  TypeParamAuthWsFed param = p->GetParamAuthWsFed();
  param.URLMetadataServeur = u"https://sts/md";
  param.NamespacesAttributs[auwfIdentifiantUnique] = u"urn:upn";
  param.FiltresGroupes[pucEleves].Valeurs = {u"e"};
  // The parameters were changed on a copy, as for the CAS set; this puts them into the object
  // before it is written.
  p->SetParamAuthWsFed(param);
  Ref<IDOMDocument> document = TXMLUtils::NouveauDocumentAvecRacine(u"Parametres");
  p->EcrireXML(document->documentElement(), true);
  Graine("metadata_wsfed", "xml", "\x0b" + UTF8Encode(TXMLUtils::DocumentEnChaine(document, false)));
}

// An authentication record of an older base (status, then each obfuscated value after its length
// byte), then a text: a password tried, a sort key, a port.
void SecretsAuthentification() {
  const auto partie = [](const TBytes& AValeur) { return Concatener({static_cast<uint8_t>(AValeur.size())}, AValeur); };
  TBytes enregistrement{1};
  for (const TBytes& v : {OffusquerChaine(u"36B6B99593AE35B2160AF9CF69CE499E5FBC472E0F46914388CC2C5B3B0644C6"),
                          OffusquerChaine(u"{00112233-4455-6677-8899-AABBCCDDEEFF}"), OffusquerChaine(u"◌◌◌◌◌"),
                          OffusquerChaine(u"Jean.Dupont")})
    enregistrement = Concatener(enregistrement, partie(v));
  Graine("secrets_authentification", "personnalise",
         Concatener(enregistrement, TBytes{'S', 'e', 'c', 'r', 'e', 't', '!', '4', '2'}));
  const std::string cle = "ColUtilisateurFamille/12";
  // A status of 0 and four lengths of 0: an empty record in five bytes. The text begins right
  // after and runs to the end of the input, so it needs no length.
  Graine("secrets_authentification", "cle_famille", Concatener({0, 0, 0, 0, 0}, TBytes(cle.begin(), cle.end())));
}

// The authentication answer: clear (first byte even) and enciphered with the fuzz target's
// challenge cipher (first byte odd).
void ReponseAuthentification() {
  const TBytes reponse{3, 0x04, 0x03, 0x02, 0x01, 0xA1, 0xB2, 0xC3};
  Graine("reponse_authentification", "claire", Concatener({0}, reponse));
  // The first byte is the selector, so the answer itself is the five bytes after it, against eight
  // in the full one.
  Graine("reponse_authentification", "cinq_octets", TBytes{0, 3, 4, 3, 2, 1});
  // The login, the comparison options and the password must be the ones the fuzz target uses. If
  // one of them changes on one side only, the seed cannot be deciphered any more.
  const Ref<IChiffreur> chiffreur =
      CreerChiffreurDefi(TypeLoginOffusque::Create(u"Jean.Dupont"), TCompareOptions{coIgnoreCase, coIgnoreNonSpace},
                         TypeMotDePasseOffusque::Create(u"ABCDEF0123456789"));
  Graine("reponse_authentification", "chiffree", Concatener({1}, chiffreur->ChiffrerOctets(reponse)));
}

// The console's login answer of a data server: clear (first byte even), enciphered under the fuzz
// target's automatic-login key (first byte odd), too short, and with a first superadministrator to
// create and no key.
void ReponseAuthentificationAS() {
  const TBytes reponse{0xE9, 0x03, 0x00, 0x00, 0x00, 0xA1, 0xB2, 0xC3, 0xD4};
  Graine("reponse_authentification_as", "claire", Concatener({0}, reponse));
  Graine("reponse_authentification_as", "quatre_octets", TBytes{0, 1, 2, 3, 4});
  // One byte more than the seed before it: that fifth byte, 1, asks for the first
  // superadministrator to be created, and no key follows.
  Graine("reponse_authentification_as", "creation_sans_cle", TBytes{0, 1, 2, 3, 4, 1});
  Graine("reponse_authentification_as", "chiffree",
         Concatener({1}, CreerChiffreurAes(TBytes(32, 0x5A), TBytes())->ChiffrerOctets(reponse)));
}

void JetonSessionGelee() {
  Graine("jeton_session_gelee", "jeton", OffusquerChaine(u"{00000000-0000-0000-0000-00000000000F}"));
  // The same kind of token with its hexadecimal digits in lower case, for a reader that must take
  // both.
  Graine("jeton_session_gelee", "minuscules", OffusquerChaine(u"{0000000a-0000-0000-0000-00000000000f}"));
}

// One town, one country and one profile-less assignment of the users base in the current form,
// and a profile of an 8.0.3 file (first byte: the table; second: the file's version, 0 for the
// current one, 9 for 8.0.3).
void EnregistrementsStockesUTI() {
  const TBytes ville{12, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x41, 0x72, 0x54, 0x69, 1, 0, 0, 0, 1, 0, 0, 0, 0x41};
  Graine("enregistrements_stockes_uti", "ville", ville);
  const TBytes pays{5, 0, 1, 0, 0, 0,    1,    0, 0, 0, 0x41, 0x72, 0x54, 0x69, 1, 0, 0,
                    0, 2, 0, 0, 0, 0x46, 0x52, 1, 0, 0, 0,    0x46, 1,    0,    0, 0, 0x66};
  Graine("enregistrements_stockes_uti", "pays", pays);
  const TBytes affectation{14, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x41, 0x72, 0x54, 0x69, 1, 0,
                           0,  0, 1, 0, 0, 0, 0, 0, 0, 0, 0,    1,    0,    0,    0};
  Graine("enregistrements_stockes_uti", "affectation", affectation);
  // Ident 7, name "P", rights 1, both connections, rights arrays {1} and {}, automatic
  // disconnection after 30, IdentO365 5, origin 1.
  const TBytes groupe{2, 9, 7, 0, 0, 0, 1, 0, 0, 0, 0x41, 0x72, 0x54, 0x69, 7, 0,  0, 0, 1, 0, 0, 0, 0x50, 1,
                      0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0,    0,    0,    0,    1, 30, 0, 0, 0, 5, 0, 0, 0,    1};
  Graine("enregistrements_stockes_uti", "groupe_8_0_3", groupe);
}

// A users base holding one data server: its image (first byte odd, second the mask) and the run
// states of its server tables (first byte even).
void BaseUTI() {
  test::TEnvironnementNetBaseUTIEssai base;
  base.Preparer();
  TypeServeurDonnees serveur;
  serveur.Ident = 7;
  serveur.GUID = u"G7";
  serveur.NomSysteme = u"G7";
  serveur.Etat = ES_EnService;
  // Rank 9 is the table of data servers, the same rank LireBaseEtEtats uses for them.
  base.FBaseXi->Ajouter(9, serveur);
  // The odd first byte says that a base image follows, and the mask is 0.
  Graine("base_uti", "image", Concatener(TBytes{1, 0}, base.Image()));
  const TBytes etats{0x04, 0x03, 0x02, 0x01, 0x02, 0,    0,    0,    0x07, 0,    0,    0,    0x02, 0,    0,
                     0,    0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55,
                     0x55, 0x55, 0x08, 0,    0,    0,    0x01, 0,    0,    0,    0,    0,    0,    0,    0,
                     0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0x04, 0x03, 0x02, 0x01,
                     0x01, 0,    0,    0,    0x03, 0,    0,    0,    0x00, 0,    0,    0,    0,    0,    0,
                     0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};
  Graine("base_uti", "etats", Concatener(TBytes{0, 0}, etats));
  // One article in every table, the users, profiles and users of data servers enciphered.
  test::TEnvironnementNetBaseUTIEssai pleine;
  pleine.Preparer();
  test::RemplirBaseUTIEssai(*pleine.FBaseXi);
  // A second image through the same path as the first, but from a base with an article in each
  // table, so readers of the other tables are reached too.
  Graine("base_uti", "image_articles", Concatener(TBytes{1, 0}, pleine.Image()));
}

// A data server (number 1) and a secondary server (number 1) notified in service by a host.
void AbonneEtatsServeursUTI() {
  // Sixteen bytes that identify the host. In the seeds they come after a byte for the kind of
  // server, its number in four bytes, low byte first, and a byte for the state.
  const TBytes hote{0x11, 0x11, 0x11, 0x11, 0x22, 0x22, 0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
  Graine("abonne_etats_serveurs_uti", "serveur", Concatener(TBytes{0, 1, 0, 0, 0, 2}, hote));
  Graine("abonne_etats_serveurs_uti", "secondaire", Concatener(TBytes{1, 1, 0, 0, 0, 1}, hote));
}

// The transfer stream of a users base holding a family, two data servers in service and a running
// secondary server, as the users-base manager writes it.
void LireBaseEtEtats() {
  // The client's base subscribes to the servers' state notifications, declared with the folder's classes.
  DeclarerClassesUtilisateurs();
  Ref<TGestionBaseUtilisateurs> gestion =
      Creer<TGestionBaseUtilisateurs>(nullptr, Ref<IInstanciateurBase>(Creer<test::TInstanciateurBaseUTIEssai>()),
                                      nullptr, nullptr, Ref<IDossierSpecial>(), u"", uint8_t{0});
  // Has to run before the two bases are asked for below, as they are what it creates.
  gestion->CreerBase();
  TBaseXiUTI& base = *gestion->GetBaseXiUTI();
  // Adds an article to the table of the given rank. It first raises the table's last number if the
  // article's is higher, so that a number given out later does not clash with it. The article is
  // passed by address with no type, so its type must be the one of that table, and the address
  // points to a local copy that ends with the call.
  auto ajouter = [&](int32_t ARang, auto AArticle) {
    TXiClientServeur_* table = base.Tables()[static_cast<size_t>(ARang)];
    if (AArticle.Ident > table->GetDernierIdent()) table->SetDernierIdent(AArticle.Ident);
    table->AjouterArticle(&AArticle);
  };
  // Two servers with the same system name and different GUIDs, G1 and G2.
  for (uint32_t i = 1; i <= 2; ++i)
    ajouter(9, TypeServeurDonnees{
                   .Ident = i, .GUID = u"G" + IntToStr(int32_t(i)), .NomSysteme = u"Planning", .Etat = ES_EnService});
  ajouter(10, TypeServeurSecondaire{.Ident = 1, .GUID = u"S1", .Etat = ES_Lance});
  ajouter(2, TypeFamilleBU{.Ident = 1, .Nom = u"Collège"});
  TNetBaseUTI& netBase = *gestion->GetNetBaseUTI();
  // The file's version and the secret are both set before the stream is written, as they bear on
  // how it is written. The secret has fixed content, so it does not change from one run to the
  // next.
  netBase.SetVersionFichier(TypeVersion{13}, false);
  netBase.SetGestionSecret(Creer<test::TGestionSecretEssai>(true, TBytes(1024, 0xAB)));
  TBytesStream flux;
  gestion->EcrireBaseEtEtats(flux);
  Graine("lire_base_et_etats", "base_et_etats", flux.Bytes());
}

// The rights of a new GA_Modif profile, and a short and a long stored form.
void DroitsFonctionnels() {
  Graine("droits_fonctionnels", "modif", OctetsDeDroitsFonctionnels(DroitsFonctionnelsParDefaut(GA_Modif)));
  // Three bytes, then forty in the next seed: lengths a reader has to cope with when the stored
  // form is not the size it expects.
  Graine("droits_fonctionnels", "court", TBytes{0x0A, 0x00, 0x80});
  Graine("droits_fonctionnels", "long", TBytes(40, 0xFF));
}

#ifdef ORV_CORPUS_HTML
// The HTML fragments and tag attributes the console writes (made in a unit of their own: the
// windows' headers and the archive's cannot share one), as UTF-16 little-endian.
void GrainesUtf16(const char* ACible, const std::vector<std::pair<std::string, String>>& AGraines) {
  // Writes UTF-16 units low byte first whatever the machine: é, U+00E9, becomes E9 00. A character
  // outside the basic plane is simply two units, each written in this way.
  for (const auto& [nom, texte] : AGraines) {
    std::string octets;
    for (char16_t c : texte) {
      octets.push_back(static_cast<char>(c & 0xFF));
      octets.push_back(static_cast<char>(c >> 8));
    }
    Graine(ACible, nom, octets);
  }
}

void FragmentsHtml() {
  GrainesUtf16("html_fragments", GrainesFragmentsHtml());
  GrainesUtf16("html_attributs", GrainesAttributsHtml());
  GrainesUtf16("html_document", GrainesDocumentHtml());
  // Captions with an accelerator mark, a doubled one and one with nothing after it, characters to
  // escape, then three kinds of link, among them one that is not a web address and one with no
  // scheme.
  GrainesUtf16("legende_case", {{"accelerateurs", u"&Oui && non A&b&c Fin&"},
                                {"echappements", u"a < b\r\n\"c\" &<"},
                                {"lien_web", u"https://exemple.fr/charte"},
                                {"lien_programme", u"javascript:alert(1)"},
                                {"sans_schema", u"www.exemple.fr/aide"}});
  Graine("page_traduction", "question",
         R"({"titre":"Question","type":3,"boutons":10,"width":300,"height":80,"html":"<p>Continuer ?</p>"})");
  // Leaves out the type, the buttons and the sizes that the question above gives, so the reader
  // has to manage without them.
  Graine("page_traduction", "sans_type", R"({"titre":"Essai","html":"<p>Une page</p>"})");
}

// The pictures of each format written above, behind the number of their data prefix (png 0, jpg 1,
// gif 2, tiff 3, bmp 4), and a few bytes behind each metafile prefix.
void ImagesHtml() {
  // Ties each picture folder to the number of its prefix. The folders are listed from the disk, so
  // ImagesBmp and ImagesCodees must have run before, or the listing throws.
  const std::pair<const char*, uint8_t> formats[] = {
      {"image_png", 0}, {"image_jpeg", 1}, {"image_gif", 2}, {"image_tiff", 3}, {"image_bmp", 4}};
  for (const auto& [dossier, prefixe] : formats) {
    for (const auto& fichier : std::filesystem::directory_iterator(GDossier / dossier)) {
      std::ifstream entree(fichier.path(), std::ios::binary);
      TBytes graine{prefixe};
      graine.insert(graine.end(), std::istreambuf_iterator<char>(entree), std::istreambuf_iterator<char>());
      // The folder is part of the name because all formats end up in one target, where two
      // pictures with the same name would overwrite each other.
      Graine("html_images", std::string(dossier) + "_" + fichier.path().filename().string(), graine);
    }
  }
  Graine("html_images", "wmf", TBytes{5, 0xD7, 0xCD, 0xC6, 0x9A});
  Graine("html_images", "emf", TBytes{6, 1, 0, 0, 0});
}
#endif

}  // namespace
}  // namespace orv::fuzz

// Empties the output folder, then runs the generators one after the other in the same process. The
// order matters where one reads what another wrote: ImagesBmp before ImagesCodees, and both before
// ImagesHtml. An exception that escapes a generator ends the program, so the build sees the
// failure and not a partial corpus.
int main(int argc, char** argv) {
  using namespace orv::fuzz;
  // Tested before anything is touched, since the argument names a folder that is about to be
  // deleted.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  Initialiser();
  GDossier = argv[1];
  // Deletes the given folder with all it contains, so seeds that no generator writes any more do
  // not stay behind. The argument must therefore be a folder kept for the corpus alone.
  std::filesystem::remove_all(GDossier);
  FormateurBinaire();
  DescriptionsService();
  RequetesService();
  Proprietes();
  Archives();
  Ruche();
  ConfigServeurHttp();
  Json();
  Xml();
  Textes();
  // Its files are read back by the next generator, which must stay after it.
  ImagesBmp();
  ImagesCodees();
  Chiffrement();
  LienTcp();
  Certificats();
  Messagerie();
  ParametresApplicatif();
  ErreursSvcMaj();
  VersionsSvcMaj();
  EvenementsSvcMaj();
  Options();
  ParametresDelegation();
  ParametresCas();
  MetadataSaml();
  BaseDonnees();
  ExceptionsActivation();
  InfosFichierBase();
  EtatsServeurDonnees();
  FichierNetBase();
  RapportVerification();
  CommandesModifications();
  FluxAgglomereNetBase();
  NetBaseFlux();
  MetadataWsFed();
  SecretsAuthentification();
  JetonSessionGelee();
  ReponseAuthentification();
  ReponseAuthentificationAS();
  EnregistrementsStockesUTI();
  BaseUTI();
  LireBaseEtEtats();
  AbonneEtatsServeursUTI();
  DroitsFonctionnels();
#ifdef ORV_CORPUS_HTML
  // These run last, when the picture folders are complete.
  FragmentsHtml();
  ImagesHtml();
#endif
#ifdef ORV_CORPUS_IMPRESSION
  for (const auto& [nom, octets] : GrainesOptionsImpression())
    Graine("options_impression", nom, std::string_view(octets));
#endif
#ifdef ORV_CORPUS_SERVEURS
  for (const auto& [cible, nom, octets] : GrainesServeurs()) Graine(cible.c_str(), nom, std::string_view(octets));
#endif
  // Runs after all the generators, when their local objects are gone, and finalises what the
  // classes have kept for the whole process.
  orv::TClasseFinalisable::FinaliserTout(orv::cfFinalisationTardive);
  return 0;
}
