// The developer tools' system message boxes answered by a script, for the tests: each box shown
// is recorded and gets the next answer of the list (IDNO once the list is spent, which ends any dialog); an
// optional action runs while the first box shows.
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/BoiteMessageSysteme.h"

namespace orv {

class BoitesScriptees {
public:
  explicit BoitesScriptees(std::vector<int32_t> AReponses, std::function<void()> APendant = nullptr);
  ~BoitesScriptees();
  BoitesScriptees(const BoitesScriptees&) = delete;
  BoitesScriptees& operator=(const BoitesScriptees&) = delete;

  const std::vector<TDemandeBoiteMessageSysteme>& Vues() const { return FVues; }
  std::vector<String> Titres() const;

private:
  std::vector<int32_t> FReponses;
  std::function<void()> FPendant;
  std::vector<TDemandeBoiteMessageSysteme> FVues;
};

}  // namespace orv
