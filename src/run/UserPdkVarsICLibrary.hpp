#pragma once
// The saved paddock initial-condition sets of the user's library, as a run looks them up.

#include "files/VDFrmOptions.hpp"
#include "run/RunControl.hpp"

namespace veldra {

class TUserPdkVarsICLibrary final : public TPdkVarsICLibrary {
 public:
  // The options hold the library folder and its scanned list of sets; they must outlive this.
  explicit TUserPdkVarsICLibrary(const TVDFrmOptions& options) : FOptions(options) {}

  // The set is found by name among the scanned library files (ignoring case and a leading "*").
  std::string FindPdkVarsIC(const std::string& name) const override;
  bool LoadPdkVarsIC(const std::string& fileName, TPdkVars_IC& ic) const override;

 private:
  const TVDFrmOptions& FOptions;
};

}  // namespace veldra
