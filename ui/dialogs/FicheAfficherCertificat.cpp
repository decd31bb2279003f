/*
 * Shows one certificate as two lists, its fields and its certification path, filled once in the
 * constructor. The helpers above the form turn dates, names and usages into text, and two of the
 * functions also serve the certificate choice window. The controls must exist before the first
 * AjouterChamp or RemplirChemin, which write straight into the lists. The path is rebuilt from the
 * system stores at each opening.
 */
#include "ui/dialogs/FicheAfficherCertificat.h"

#include <memory>
#include <vector>

#include "foundation/text/Hexa.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DateTimeFormat.h"
#include "platform/win/Ressources.h"
#include "system/crypto/MagasinCertificats.h"
#include "ui/controls/KBLabel.h"
#include "ui/controls/KBStdCtrls.h"
#include "ui/dialogs/Chaines_Certificats.h"
#include "ui/dialogs/ControlesDialogue.h"
#include "ui/skin/MiseEnPageControles.h"

namespace orv {

namespace {

constexpr int32_t kLargeurAffichage = 700;

// Moves the origin from 1601 to the Unix epoch, then drops the milliseconds: a date 5500 ms after
// the epoch becomes 5 seconds. The false asks for local time rather than UTC.
String DateLocale(int64_t AMillisecondesDepuis1601, StringView AModele) {
  const int64_t secondes = (AMillisecondesDepuis1601 - MillisecondesDepuis1601(0)) / 1000;
  return FormatDateTime(AModele, UnixToDateTime(secondes, false));
}

// The components of a name written as "C=FR, O=\"Kerbel, SA\", CN=x": the value of the last one
// of type CN, quotes taken off; empty when there is none.
String NomCommun(StringView ANom) {
  String trouve;
  size_t debut = 0;
  bool guillemets = false;
  // Goes one step past the end so that the last component, which no separator follows, is handled
  // like the others.
  for (size_t i = 0; i <= ANom.size(); ++i) {
    if (i < ANom.size()) {
      // A separator inside quotes does not cut: O="A, B" stays one component. A doubled quote
      // flips the state twice and so changes nothing.
      if (ANom[i] == u'"') guillemets = !guillemets;
      // The plus sign also separates, as it joins several attributes at one level of the name.
      if (guillemets || (ANom[i] != u',' && ANom[i] != u'+')) continue;
    }
    StringView composant = ANom.substr(debut, i - debut);
    while (!composant.empty() && composant.front() == u' ') composant.remove_prefix(1);
    // The match is case-sensitive, and an empty "CN=" is passed over, leaving a value found
    // earlier in place.
    if (composant.size() > 3 && composant.substr(0, 3) == u"CN=") {
      StringView valeur = composant.substr(3);
      // A later CN replaces an earlier one: "CN=a, CN=b" gives b. The clearing matters because the
      // quoted branch appends character by character.
      trouve.clear();
      if (valeur.size() >= 2 && valeur.front() == u'"' && valeur.back() == u'"') {
        valeur = valeur.substr(1, valeur.size() - 2);
        for (size_t k = 0; k < valeur.size(); ++k) {
          trouve += valeur[k];
          // Inside quotes a doubled quote stands for one: the value "a""b" loses its outer quotes,
          // then the second inner one is skipped, which gives a"b.
          if (valeur[k] == u'"' && k + 1 < valeur.size() && valeur[k + 1] == u'"') ++k;
        }
      } else {
        trouve = String(valeur);
      }
    }
    // The next component starts after the separator.
    debut = i + 1;
  }
  return trouve;
}

// The comma depends on the text built so far, so "a" and "b" give "a, b", and empty texts at the
// head add no comma.
String Joindre(const std::vector<String>& ATextes) {
  String texte;
  for (const String& t : ATextes) texte += (texte.empty() ? String() : String(u", ")) + t;
  return texte;
}

String UsagesCle(ICertificat& ACertificat) {
  struct Usage {
    TypeUsageCleCertificat Valeur;
    StringView Nom;
  };
  // The order of this table is the order in which the usages are shown.
  static constexpr Usage kUsages[] = {
      {TypeUsageCleCertificat::uccSignatureNumerique, RS_UsageSignatureNumerique},
      {TypeUsageCleCertificat::uccNonRepudiation, RS_UsageNonRepudiation},
      {TypeUsageCleCertificat::uccChiffrementCle, RS_UsageChiffrementCle},
      {TypeUsageCleCertificat::uccChiffrementDonnees, RS_UsageChiffrementDonnees},
      {TypeUsageCleCertificat::uccAccordCle, RS_UsageAccordCle},
      {TypeUsageCleCertificat::uccSignatureCertificat, RS_UsageSignatureCertificat},
      {TypeUsageCleCertificat::uccSignatureLcrHorsLigne, RS_UsageSignatureLcrHorsLigne},
      {TypeUsageCleCertificat::uccSignatureLcrEnLigne, RS_UsageSignatureLcrEnLigne},
      {TypeUsageCleCertificat::uccChiffrementSeul, RS_UsageChiffrementSeul},
  };
  const TypeUsagesCleCertificat usages = ACertificat.UsagesCle();
  std::vector<String> noms;
  for (const Usage& u : kUsages)
    if (usages.Contient(u.Valeur)) noms.push_back(LoadResString(u.Nom));
  return Joindre(noms);
}

// Only the usages tested here are named; a certificate that has none of them gets an empty text.
String UsagesEtendus(ICertificat& ACertificat) {
  const TypeUsagesEtendusCertificat usages = ACertificat.UsagesEtendus();
  std::vector<String> noms;
  if (usages.Contient(TypeUsageEtenduCertificat::uecAuthentificationServeur))
    noms.push_back(LoadResString(RS_UsageAuthentificationServeur));
  if (usages.Contient(TypeUsageEtenduCertificat::uecAuthentificationClient))
    noms.push_back(LoadResString(RS_UsageAuthentificationClient));
  if (usages.Contient(TypeUsageEtenduCertificat::uecOuvertureSessionCarte))
    noms.push_back(LoadResString(RS_UsageOuvertureSessionCarte));
  return Joindre(noms);
}

}  // namespace

String NomAffichageCertificat(ICertificat& ACertificat, bool AEmetteur) {
  // The X.500 form is asked for first because NomCommun needs its "CN=" labels; the simple name
  // serves when no common name is found.
  const String x500 =
      AEmetteur ? ACertificat.NomEmetteur(CERT_X500_NAME_STR) : ACertificat.NomSujet(CERT_X500_NAME_STR);
  String nom = NomCommun(x500);
  if (nom.empty())
    nom = AEmetteur ? ACertificat.NomEmetteur(CERT_SIMPLE_NAME_STR) : ACertificat.NomSujet(CERT_SIMPLE_NAME_STR);
  return nom;
}

String DateExpirationCertificat(ICertificat& ACertificat) {
  return DateLocale(ACertificat.FinValidite(), u"dd/mm/yyyy");
}

// ACertificat must not be null, as it is dereferenced once the controls are laid out. Labels are
// loaded texts, so they follow the language of the resources.
TFicheAfficherCertificat::TFicheAfficherCertificat(TComponent* AOwner, const Ref<ICertificat>& ACertificat)
    : TKBSkinForm(AOwner, 1) {
  SetPosition(poMainFormCenter);
  SetBorderIcons({biSystemMenu});
  SetCaption(LoadResString(RS_TitreCertificat));
  // The list is 680 wide and its columns take 170 + 506 = 676, which leaves 4 pixels spare; the
  // path list below keeps the same margin with 300 + 376.
  ListeChamps = &CreerListeDialogue(*this, *this, TRect{10, 10, kLargeurAffichage - 10, 220},
                                    {{RS_ColonneChamp, 170}, {RS_ColonneValeur, kLargeurAffichage - 20 - 174}});
  LabelChemin = &CreerLibelleDialogue(*this, *this, LoadResString(RS_CheminCertification), 10, 230);
  ListeChemin = &CreerListeDialogue(*this, *this, TRect{10, 248, kLargeurAffichage - 10, 328},
                                    {{RS_DelivreA, 300}, {RS_DelivrePar, kLargeurAffichage - 20 - 304}});
  BoutonFermer = &CreerBoutonDialogue(*this, *this, LoadResString(RS_FermerCertificat), mrCancel, alNone, TRect{},
                                      kLargeurAffichage - 90, 338);
  // Being both the cancel and the default button, it closes the window on Escape as well as on
  // Enter.
  BoutonFermer->SetCancel(true);
  BoutonFermer->SetDefault(true);
  DefinirTailleClient(*this, kLargeurAffichage, 370);

  ICertificat& c = *ACertificat;
  AjouterChamp(LoadResString(RS_DelivreA), NomAffichageCertificat(c));
  AjouterChamp(LoadResString(RS_DelivrePar), NomAffichageCertificat(c, true));
  AjouterChamp(LoadResString(RS_ValideAPartirDu), DateLocale(c.DebutValidite(), u"dd/mm/yyyy hh:nn:ss"));
  AjouterChamp(LoadResString(RS_ValideJusquAu), DateLocale(c.FinValidite(), u"dd/mm/yyyy hh:nn:ss"));
  AjouterChamp(LoadResString(RS_NomConvivialCertificat), c.NomConvivial());
  AjouterChamp(LoadResString(RS_ClePriveeCertificat),
               LoadResString(c.PossedeClePrivee() ? RS_ClePriveePresente : RS_ClePriveeAbsente));
  // The temporary context lives until the end of this statement, long enough for its serial number
  // to be converted.
  AjouterChamp(LoadResString(RS_NumeroSerieCertificat), ConvertirOctetsEnHexa(c.Contexte(false)->NumeroSerie(), true));
  AjouterChamp(LoadResString(RS_EmpreinteSha1), ConvertirOctetsEnHexa(c.Empreinte(BCRYPT_SHA1_ALG_HANDLE), true));
  AjouterChamp(LoadResString(RS_EmpreinteSha256), ConvertirOctetsEnHexa(c.Empreinte(BCRYPT_SHA256_ALG_HANDLE), true));
  AjouterChamp(LoadResString(RS_UtilisationCle), UsagesCle(c));
  AjouterChamp(LoadResString(RS_UtilisationAvancee), UsagesEtendus(c));
  AjouterChamp(LoadResString(RS_NomsDnsCertificat), Joindre(c.NomsDns()));
  RemplirChemin(c);
}

// Compares the caption as displayed, so the caller passes the loaded text, not a field identifier.
// The first matching row wins.
String TFicheAfficherCertificat::Valeur(StringView AChamp) const {
  for (int i = 0; i < ListeChamps->Items().Count(); ++i) {
    const TListItem& ligne = ListeChamps->Items().Item(i);
    if (ligne.Caption() == AChamp && ligne.SubItems().Count() > 0) return ligne.SubItems().Strings(0);
  }
  return {};
}

// The value goes in as the first sub-item, the one Valeur reads back at index 0.
void TFicheAfficherCertificat::AjouterChamp(StringView AChamp, StringView AValeur) {
  TListItem& ligne = ListeChamps->Items().Add();
  ligne.SetCaption(AChamp);
  ligne.SubItems().Add(AValeur);
}

void TFicheAfficherCertificat::RemplirChemin(ICertificat& ACertificat) {
  // The candidates: every certificate of the machine's and the user's stores.
  std::vector<Ref<ICertificat>> magasins;
  // The machine's stores are read before the user's, and a certificate present in both is listed
  // twice among the candidates.
  for (bool machine : {true, false})
    for (StringView nom : {StringView(u"ROOT"), StringView(u"CA"), StringView(u"MY")})
      for (Ref<ICertificat>& c : CertificatsDuMagasin(nom, machine)) magasins.push_back(std::move(c));
  // Owns the contexts that candidats points to, so it must live until the chain is built. Its
  // growth moves the owning pointers, not the objects behind them, and the raw pointers stay
  // valid.
  std::vector<std::unique_ptr<TCertificatX509>> contextes;
  std::vector<const TCertificatX509*> candidats;
  for (const Ref<ICertificat>& c : magasins) {
    contextes.push_back(c->Contexte(false));
    candidats.push_back(contextes.back().get());
  }
  const std::unique_ptr<TCertificatX509> contexte = ACertificat.Contexte(false);
  std::vector<std::unique_ptr<TCertificatX509>> chaine;
  TEchecCrypto echec;
  // When no chain can be built, a copy of the certificate itself fills the path, so the list still
  // gets a row.
  if (!ConstruireChaine(*contexte, candidats, chaine, echec) || chaine.empty()) chaine.push_back(contexte->Dupliquer());
  // The authority first, the certificate itself last.
  for (auto it = chaine.rbegin(); it != chaine.rend(); ++it) {
    // Takes the context out of chaine, whose entries are null after this loop and must not be read
    // again.
    Ref<ICertificat> maillon = CreerCertificat(std::move(*it), false);
    TListItem& ligne = ListeChemin->Items().Add();
    ligne.SetCaption(NomAffichageCertificat(*maillon));
    ligne.SubItems().Add(NomAffichageCertificat(*maillon, true));
  }
}

}  // namespace orv
