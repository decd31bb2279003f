// What the directory import window makes of its settings before it connects or reads: the server's
// address in the form the directory source takes ("LDAP://" + host + "/", whatever the case of the
// scheme typed), the search filter made of the object-class test and the optional filter typed, and
// the object-class list with its first item standing for a choice of several classes, with the item
// that the current choice selects.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/rtl/String.h"

namespace orv {

// Empty for an empty text; else "LDAP://" + the text without a leading "LDAP://" (any case) + "/"
// unless it ends with one.
String NormaliserUrlLDAP(StringView AUrl);
// "(objectclass=*)" alone, or "(&(objectclass=*)(" + filter + "))".
String ExpressionFiltreLDAP(StringView AFiltre);
// "-- Sélection multiple --", then the classes.
std::vector<String> ElementsClassesLDAP(const std::vector<String>& AClasses);
// The item of ElementsClassesLDAP the chosen classes select: the first for two classes or more,
// the class's own for one (the first when the list lacks it), the first class's for none (the first
// item without classes).
int32_t ElementClassesChoisies(const std::vector<String>& AClasses, const std::vector<String>& AChoisies);

}  // namespace orv
