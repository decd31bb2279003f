// What the platform's XML units (NoeudXml, DocumentXml, XPathXml) share about
// the XML library: its start, the conversions of texts, and the passage
// between a node handle and the library's node. Included by their .cpp files
// only: no header that another unit includes may bring the library in.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <new>
#include <string>

#include "platform/rtl/NoeudXml.h"

namespace orv {

// Once per process, before any other call into the library.
void InitialiserLibXml();

// A text as the library takes it (UTF-8).
struct TexteXml {
  explicit TexteXml(StringView AS) : Utf8(UTF8Encode(AS)) {}
  operator const xmlChar*() const { return reinterpret_cast<const xmlChar*>(Utf8.c_str()); }
  std::string Utf8;
};

inline String DepuisXml(const xmlChar* AS) { return AS ? UTF8ToString(reinterpret_cast<const char*>(AS)) : String(); }

// Converts and frees a text the library allocated for the caller.
inline String DepuisXmlLibere(xmlChar* AS) {
  String r = DepuisXml(AS);
  xmlFree(AS);
  return r;
}

// A library allocation that failed is an allocation failure.
template <class T>
T* Verifie(T* AP) {
  if (!AP) throw std::bad_alloc();
  return AP;
}

struct TAccesNoeudXml {
  static xmlNode* Noeud(TNoeudXml ANoeud) { return static_cast<xmlNode*>(ANoeud.FNoeud); }
  static TNoeudXml Handle(xmlNode* ANoeud) {
    TNoeudXml n;
    n.FNoeud = ANoeud;
    return n;
  }
  static TNoeudXml Handle(xmlAttr* AAttribut) { return Handle(reinterpret_cast<xmlNode*>(AAttribut)); }
};

// Short forms of the two conversions, for the files that make many of them.
inline xmlNode* N(TNoeudXml ANoeud) { return TAccesNoeudXml::Noeud(ANoeud); }
inline TNoeudXml H(xmlNode* ANoeud) { return TAccesNoeudXml::Handle(ANoeud); }

}  // namespace orv
