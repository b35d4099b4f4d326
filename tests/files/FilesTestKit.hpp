#pragma once
// Shared by the files tests: a temporary folder per test, and a per-user settings store and
// library folder redirected into it, so no test ever reads or changes the real user's.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace veldra::testkit {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FPath = fs::temp_directory_path() /
            ("veldra_files_" + std::to_string(getpid()) + "_" + (info ? info->name() : std::string("x")));
    fs::remove_all(FPath);
    fs::create_directories(FPath);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const fs::path& Path() const { return FPath; }
  std::string File(const std::string& name) const { return (FPath / name).string(); }

 private:
  fs::path FPath;
};

inline std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void Spit(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// Points the settings store, the data folder (the library) and the documents folder of this
// process into a temporary folder.
class IsolatedUser : public ::testing::Test {
 protected:
  void SetUp() override {
    FHome = std::make_unique<TempFolder>();
    for (const char* sub : {"config", "data", "docs"}) fs::create_directories(FHome->Path() / sub);
    setenv("XDG_CONFIG_HOME", (FHome->Path() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (FHome->Path() / "data").c_str(), 1);
    Spit((FHome->Path() / "config" / "user-dirs.dirs").string(),
         "XDG_DOCUMENTS_DIR=\"" + (FHome->Path() / "docs").string() + "\"\n");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString((FHome->Path() / "config").string()));
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString(),
              (FHome->Path() / "data").string());
  }
  void TearDown() override { FHome.reset(); }

  fs::path Home() const { return FHome->Path(); }
  fs::path Library() const { return FHome->Path() / "data" / "Orrin" / "Veldra"; }
  fs::path Documents() const { return FHome->Path() / "docs"; }

 private:
  std::unique_ptr<TempFolder> FHome;
};

}  // namespace veldra::testkit
