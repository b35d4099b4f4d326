/*
 * Saves one paddock initial-conditions set into the isolated user's library next to a file holding
 * only opening tags. It then checks that the library finds the set by name whatever the letter
 * case, gives an empty path for an unknown name, loads the set unchanged and refuses the broken
 * file.
 */
#include <gtest/gtest.h>

#include "files/EvSimFileHandling.hpp"
#include "files/FilesTestKit.hpp"
#include "run/UserPdkVarsICLibrary.hpp"

namespace veldra {
namespace {

using UserPdkVarsICLibrary = testkit::IsolatedUser;

TEST_F(UserPdkVarsICLibrary, FindsASavedSetByNameAndLoadsIt) {
  TVDFrmOptions options(kModelMilvane);
  TPdkVars_IC saved;
  saved.NoLayers_stored = 12;
  saved.NuVars_IC.WLitter[elC] = 0.25f;
  const std::string file = (Library() / "Wet spring.pdkx").string();
  ASSERT_TRUE(SavePdkVarsICFile(file, saved));
  testkit::Spit((Library() / "Broken.pdkx").string(), "<Veldra><evPdkVars_IC>");
  // Called after both files are written, so the library built below can find them.
  options.SetUserPdkFileNames();

  const TUserPdkVarsICLibrary library(options);
  EXPECT_EQ(library.FindPdkVarsIC("wet SPRING"), file);
  EXPECT_EQ(library.FindPdkVarsIC("Dry autumn"), "");
  TPdkVars_IC loaded;
  ASSERT_TRUE(library.LoadPdkVarsIC(file, loaded));
  EXPECT_EQ(loaded, saved);
  EXPECT_FALSE(library.LoadPdkVarsIC(library.FindPdkVarsIC("Broken"), loaded));
}

}  // namespace
}  // namespace veldra
