// Other programs that tests run to check the console's output against a second
// reader (Info-ZIP, Python, xmllint) or as stand-ins: started with an argument
// vector, never through a shell.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orv::test {

// Whether a program of that name is found in PATH.
bool CommandeDisponible(const std::string& ANom);

// Runs a program (looked up in PATH) in ADossier (the current folder when
// empty); its standard and error outputs go to ASortie. Returns its exit
// status, -1 when it could not run.
int Executer(const std::vector<std::string>& AArguments, std::string* ASortie = nullptr,
             const std::filesystem::path& ADossier = {});

// Whether xmllint accepts the file as well-formed XML.
bool XmllintAccepte(const std::string& AFichier);

}  // namespace orv::test
