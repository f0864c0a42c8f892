// The program as another user runs it. The build tree may lie in a folder
// that no other user can enter (a home folder, a private temporary folder,
// anything of mode 700), so a test that runs the program as another user
// runs a copy of it, in a folder of its own under /tmp open to every user.
#pragma once

#include <cerrno>
#include <filesystem>
#include <grp.h>
#include <map>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace novek::testing {

namespace otheruser_detail {

// The folders of the copies made by this test process, removed at its exit.
struct Copies {
  std::map<std::string, std::string> of;  // program -> its copy
  std::vector<std::string> folders;
  ~Copies() {
    std::error_code ec;
    for (const std::string& d : folders) std::filesystem::remove_all(d, ec);
  }
};

inline Copies& copies() {
  static Copies c;
  return c;
}

// Whether the user UID (and group UID) can run the file at PATH: asked of
// the system by a child process that takes that user's identity.
inline bool user_can_run(const std::string& path, uid_t uid) {
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(2);
    ::_exit(::access(path.c_str(), X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace otheruser_detail

// The path of a copy of the program EXE that the user UID can run (made
// once per test process: a hard link where the system allows one, else a
// copy), or "" with WHY saying why none can be had.
inline std::string exe_for_user(const std::string& exe, uid_t uid, std::string& why) {
  namespace fs = std::filesystem;
  otheruser_detail::Copies& c = otheruser_detail::copies();
  auto found = c.of.find(exe);
  if (found == c.of.end()) {
    std::string dir = "/tmp/novek_exe_XXXXXX";
    std::string copy;
    if (::mkdtemp(dir.data()) != nullptr) {
      c.folders.push_back(dir);
      const std::string target = dir + "/" + fs::path(exe).filename().string();
      std::error_code ec;
      if (::chmod(dir.c_str(), 0755) == 0 &&
          (::link(exe.c_str(), target.c_str()) == 0 || fs::copy_file(exe, target, ec)) &&
          ::chmod(target.c_str(), 0755) == 0)
        copy = target;
    }
    found = c.of.emplace(exe, copy).first;
  }
  const std::string& copy = found->second;
  if (copy.empty()) {
    why = "no copy of " + exe + " could be made under /tmp";
    return "";
  }
  if (!otheruser_detail::user_can_run(copy, uid)) {
    why = "the user " + std::to_string(uid) + " cannot run " + copy + " (is /tmp open to every user?)";
    return "";
  }
  return copy;
}

}  // namespace novek::testing
