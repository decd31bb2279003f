/*
 * Stores a property tree as child elements of an XML node and rebuilds it from them. Ecrire picks
 * the element name by indexing NomsElements with the kind, and Lire goes back through
 * GenreDeElement, so that table fixes the format in both directions. A nested tree is handled by a
 * new saver placed on its element; when reading, that saver also receives the level reached, which
 * makes the depth limit hold across the recursion. Numbers, dates and Booleans travel in an
 * attribute, while strings, sets and blobs are element text.
 */
#include "foundation/properties/SauvegardeurXML.h"

#include <algorithm>
#include <array>

#include "foundation/text/Chaine.h"
#include "foundation/text/Chaines_Xml.h"
#include "foundation/text/Hexa.h"
#include "foundation/text/XMLUtils.h"
#include "platform/rtl/Booleen.h"
#include "platform/rtl/Format.h"

namespace orv {

namespace {

// The element of each kind, in the order of the kinds.
constexpr std::array<StringView, 10> NomsElements = {u"Integer", u"Cardinal", u"Int64",      u"Double",
                                                     u"String",  u"Boolean",  u"Proprietes", u"Set",
                                                     u"Blob",    u"TDateTime"};

constexpr StringView AttributNom = u"nom";
constexpr StringView AttributValeur = u"val";

// The position in NomsElements is the ordinal of the kind: "String" is at index 4, which is
// tvString. "Extended" is accepted as another name for a Double but is not among the names
// written.
TypeTypeProp GenreDeElement(const String& ANom) {
  if (ANom == u"Extended") return tvDouble;
  const auto it = std::find(NomsElements.begin(), NomsElements.end(), ANom);
  if (it == NomsElements.end()) throw EExceptionSauvegardeurXML(Format(RS_TagDeTypeInconnu_S, {ANom}));
  return static_cast<TypeTypeProp>(it - NomsElements.begin());
}

// The first 2 x ATaille hexadecimal digits of the text (fewer when shorter).
TBytes OctetsDepuisHexa(StringView ATexte, size_t ATaille) {
  // Halving the length drops an odd last digit: 5 digits give 2 bytes. With ATaille 32, a text of
  // 70 digits gives 32 bytes, and the digits beyond the 64th are never converted or checked.
  TBytes octets(std::min(ATaille, ATexte.size() / 2));
  HexaEnOctetsOuErreur(ATexte.substr(0, octets.size() * 2), octets.data(), octets.size());
  return octets;
}

}  // namespace

void TSauvegardeurXML::EcrireXML(const TProprietes* AProps, const Ref<IDOMNode>& ANode) {
  auto sauvegardeur = CreerPossede<TSauvegardeurXML>(ANode);
  sauvegardeur->Ecrire(AProps);
}

int32_t TSauvegardeurXML::LireXML(TProprietes& AProps, const Ref<IDOMNode>& ANode) {
  auto sauvegardeur = CreerPossede<TSauvegardeurXML>(ANode);
  return sauvegardeur->Lire(AProps);
}

// Nothing already under the node is removed, so writing twice to the same node leaves two elements
// for each name, which Lire then refuses as duplicates.
void TSauvegardeurXML::Ecrire(const TProprietes* AProps) {
  if (!AProps) return;
  String nom;
  TypeValeurProp valeur;
  for (int32_t i = 0; i < AProps->NbProprietes(); ++i) {
    AProps->GetPropNumero(i, nom, valeur);
    Ref<IDOMElement> element = TXMLUtils::AjouterNoeudFils(FNode, NomsElements[valeur.TypeProp()]);
    TXMLUtils::AffecterAttribut(element, AttributNom, nom);
    switch (valeur.TypeProp()) {
      case tvInteger:
        TXMLUtils::AffecterAttribut(element, AttributValeur, IntToStr(valeur.EnInteger()));
        break;
      case tvCardinal:
        TXMLUtils::AffecterAttribut(element, AttributValeur, UIntToStr(valeur.EnCardinal()));
        break;
      case tvInt64:
        TXMLUtils::AffecterAttribut(element, AttributValeur, IntToStr(valeur.EnInt64()));
        break;
      // The invariant format keeps the decimal separator independent of the user's regional
      // settings. Lire must use the same one.
      case tvDouble:
        TXMLUtils::AffecterAttribut(element, AttributValeur,
                                    FloatToStr(valeur.EnDouble(), TFormatSettings::Invariant()));
        break;
      case tvTDateTime:
        TXMLUtils::AffecterAttribut(element, AttributValeur,
                                    FloatToStr(valeur.EnTDateTime(), TFormatSettings::Invariant()));
        break;
      case tvBoolean:
        TXMLUtils::AffecterAttribut(element, AttributValeur, BoolToStr(valeur.EnBoolean()));
        break;
      case tvString:
        TXMLUtils::AffecterTexte(element, valeur.EnString());
        break;
      // The set is always written whole, as 64 hexadecimal digits for its 32 bytes.
      case tvSet:
        TXMLUtils::AffecterTexte(
            element, OctetsEnHexa(valeur.EnByteSet().Octets().data(), TypeValeurProp::TailleSet, true));
        break;
      case tvBlob:
        TXMLUtils::AffecterTexte(element, ConvertirOctetsEnHexa(valeur.EnBlob(), true));
        break;
      case tvProprietes:
        // The new element becomes the node of the inner saver, so the nested properties are
        // appended inside it.
        EcrireXML(valeur.EnProprietes().get(), element);
        break;
    }
  }
}

int32_t TSauvegardeurXML::Lire(TProprietes& AProps) {
  AProps.Vider();
  for (Ref<IDOMNode> noeud = FNode->firstChild(); noeud; noeud = noeud->nextSibling()) {
    const TypeTypeProp genre = GenreDeElement(noeud->localName());
    const String nom = TXMLUtils::ValeurAttribut(noeud, AttributNom);
    // The level of the value: that of its tree, and one more for each level its dotted name creates.
    const int64_t niveau = FNiveau + 1 + std::count(nom.begin(), nom.end(), u'.');
    // With FNiveau 2, the name "a.b.c" gives 2 + 1 + 2 = 5. The test comes before any conversion
    // or recursion, so a tree that is too deep is refused before its children are visited.
    if (niveau > kProfondeurMax)
      throw EExceptionSauvegardeurXML(Format(RS_ProprietesTropImbriquees_D, {kProfondeurMax}));
    const String val = TXMLUtils::ValeurAttribut(noeud, AttributValeur);
    TypeValeurProp valeur;
    switch (genre) {
      case tvInteger:
        valeur = StrToInt(val);
        break;
      // "4294967296" therefore becomes 0, and "-1" becomes 4294967295.
      case tvCardinal:
        // Read as Int64 and cut to 32 bits, as earlier versions did.
        valeur = static_cast<uint32_t>(StrToInt64(val));
        break;
      case tvInt64:
        valeur = StrToInt64(val);
        break;
      case tvDouble:
        valeur = StrToFloat(val, TFormatSettings::Invariant());
        break;
      case tvTDateTime:
        valeur = TypeValeurProp::DepuisDateTime(StrToFloat(val, TFormatSettings::Invariant()));
        break;
      case tvBoolean:
        valeur = StrToBool(val);
        break;
      // An XML parser reduces line ends to a single LF, so CR LF is put back here. A text stored
      // with bare LF also comes back with CR LF.
      case tvString:
        valeur = AjusterFinsDeLigne(TXMLUtils::ValeurTexte(noeud, u"", u""), TypeFinDeLigne::CRLF);
        break;
      // Fewer than 64 digits are accepted: CreateSet zeroes the bytes that are not supplied, so
      // the missing elements are simply absent from the set.
      case tvSet: {
        const TBytes octets =
            OctetsDepuisHexa(TXMLUtils::ValeurTexte(noeud, u"", u""), TypeValeurProp::TailleSet);
        valeur = TypeValeurProp::CreateSet(static_cast<int32_t>(octets.size()), octets.data());
        break;
      }
      case tvBlob: {
        const String texte = TXMLUtils::ValeurTexte(noeud, u"", u"");
        const TBytes octets = OctetsDepuisHexa(texte, texte.size() / 2);
        valeur = TypeValeurProp::CreateBlob(octets.data(), static_cast<int32_t>(octets.size()));
        break;
      }
      // The level is at most kProfondeurMax at this point, so the cast to 32 bits loses nothing.
      // Passing it on makes the inner saver count from here instead of from 0.
      case tvProprietes: {
        std::shared_ptr<TProprietes> sousArbre = CreerPossede<TProprietes>();
        CreerPossede<TSauvegardeurXML>(noeud, static_cast<int32_t>(niveau))->Lire(*sousArbre);
        valeur = TypeValeurProp(std::move(sousArbre));
        break;
      }
    }
    // A dotted name creates its intermediate trees here, which is why its dots were counted above.
    // A name already present raises.
    AProps.SetValeur(nom, std::move(valeur), false);
  }
  // An unknown element name raises in GenreDeElement instead of being skipped, so there is never
  // anything to count.
  return 0;
}

}  // namespace orv
