// A fresh temporary directory for one test, removed with its contents, and
// the whole-file helpers of the tests.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace novek::testing {

// Removed by the process that made it: a forked child that ends through
// exit() leaves it in place.
class TempDir {
 public:
  TempDir() {
    std::string t = "/tmp/novek_test_XXXXXX";
    if (::mkdtemp(t.data()) != nullptr) path_ = t;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty() && ::getpid() == owner_) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  pid_t owner_ = ::getpid();
};

// Makes a directory the current one for the object's lifetime. Tests that
// call routines making temporary files in the current directory (wqxx1.*)
// run in their own, so that tests running side by side never take the same
// name.
class InDir {
 public:
  explicit InDir(const std::string& dir) {
    std::error_code ec;
    old_ = std::filesystem::current_path(ec);
    if (!ec) std::filesystem::current_path(dir, ec);
    ok_ = !ec;
  }
  ~InDir() {
    std::error_code ec;
    if (ok_) std::filesystem::current_path(old_, ec);
  }
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;
  bool ok() const { return ok_; }

 private:
  std::filesystem::path old_;
  bool ok_ = false;
};

inline std::vector<unsigned char> file_bytes(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), {});
}

inline void put_bytes(const std::string& name, const std::vector<unsigned char>& b) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The whole file as text (empty when it cannot be read).
inline std::string file_text(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes text as the whole file.
inline void put_text(const std::string& name, const std::string& text) {
  std::ofstream out(name, std::ios::binary);
  out << text;
}

// The name of an empty regular file of the test program's own, made at
// its first use in a folder of its own and removed when the program ends:
// the standard input of runs that must find nothing to read. A child the
// program forks that ends through exit() leaves it in place.
inline const std::string& empty_input() {
  struct Made {
    pid_t owner = ::getpid();
    std::string folder, name;
    Made() {
      std::string t = "/tmp/novek_test_XXXXXX";
      if (::mkdtemp(t.data()) == nullptr) return;
      folder = t;
      name = t + "/empty";
      put_text(name, "");
    }
    ~Made() {
      std::error_code ec;
      if (::getpid() == owner && !folder.empty()) std::filesystem::remove_all(folder, ec);
    }
  };
  static const Made made;
  return made.name;
}

}  // namespace novek::testing
