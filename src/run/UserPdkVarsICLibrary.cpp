/*
 * Finds a saved paddock initial-condition set by name in the options' scanned list of user files,
 * and reads it through the simulation file handling.
 */
#include "run/UserPdkVarsICLibrary.hpp"

#include "files/EvSimFileHandling.hpp"

namespace veldra {

std::string TUserPdkVarsICLibrary::FindPdkVarsIC(const std::string& name) const {
  // A negative id means the name matched no scanned file; the empty string returned for it is what
  // a run reads as a missing set.
  const int id = FOptions.GetPdkFileID(name);
  return id < 0 ? std::string() : FOptions.UserPdkFileNames()[id];
}

bool TUserPdkVarsICLibrary::LoadPdkVarsIC(const std::string& fileName, TPdkVars_IC& ic) const {
  return LoadPdkVarsICFile(fileName, ic);
}

}  // namespace veldra
