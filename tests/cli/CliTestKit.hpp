#pragma once
// Runs the built veldra program as a user would, in a folder of the test's own, and reads what
// it printed and how it exited.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace veldra::testkit {

namespace fs = std::filesystem;

inline const std::string kDalby = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000_silo.txt";
inline const std::string kDalbyWorkbook = std::string(VELDRA_DATA_DIR) + "/climate/dalby_1984-2000.xlsx";

struct Output {
  int code = -1;
  std::string out, err;
};

inline std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A path quoted for the shell (the test folders hold no quotes).
inline std::string Quote(const std::string& path) {
  std::string q(1, '\'');
  q += path;
  q += '\'';
  return q;
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("veldra_cli_" + std::to_string(getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    // The program's settings store and library live in this test's folder, never the user's.
    setenv("XDG_DATA_HOME", (FDir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (FDir / "config").c_str(), 1);
  }
  void TearDown() override { fs::remove_all(FDir); }

  // Runs veldra with the arguments (already quoted where needed), in the folder cwd when given.
  Output Run(const std::string& args, const std::string& cwd = "") const {
    return Shell((cwd.empty() ? "" : "cd " + Quote(cwd) + " && ") + Quote(VELDRA_EXE) + " " + args);
  }

  // Runs a shell command line and reads what it printed and how it exited.
  Output Shell(const std::string& command) const {
    const fs::path out = FDir / "stdout.txt", err = FDir / "stderr.txt";
    const std::string cmd = command + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(cmd.c_str());
    Output o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = Slurp(out);
    o.err = Slurp(err);
    fs::remove(out);
    fs::remove(err);
    return o;
  }

  std::string Path(const std::string& name) const { return (FDir / name).string(); }

  fs::path FDir;
};

// With the program's library folder made.
class CliWithLibrary : public Cli {
 protected:
  void SetUp() override {
    Cli::SetUp();
    fs::create_directories(Library());
  }
  fs::path Library() const { return FDir / "data" / "Orrin" / "Veldra"; }
};

// Starts veldra (or another program, found on the path) with the arguments, its output going to
// files in folder; returns its process.
inline pid_t Start(const std::vector<std::string>& args, const fs::path& folder, const char* program = VELDRA_EXE) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen((folder / "stdout.txt").c_str(), "w", stdout);
    std::freopen((folder / "stderr.txt").c_str(), "w", stderr);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(program, argv.data());
    _exit(127);
  }
  return pid;
}

// The text after "label" on the line that starts with it (after leading blanks).
inline std::string Field(const std::string& text, const std::string& label) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const auto start = line.find_first_not_of(' ');
    if (start != std::string::npos && line.compare(start, label.size(), label) == 0) {
      const std::string rest = line.substr(start + label.size());
      return rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
    }
  }
  return "<no line " + label + ">";
}

inline std::vector<std::string> Split(const std::string& line, char separator = ',') {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string f;
  while (std::getline(in, f, separator)) fields.push_back(f);
  return fields;
}

}  // namespace veldra::testkit
