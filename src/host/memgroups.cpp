#include "host/memgroups.h"

#include <cstdio>
#include <vector>

namespace novek::host {

namespace {

// A v1 limit at or above this is the kernel's figure for none.
constexpr int64_t kNoLimit = int64_t{1} << 62;

std::vector<std::string_view> split(std::string_view s, char by) {
  std::vector<std::string_view> out;
  for (size_t at = 0;;) {
    const size_t end = s.find(by, at);
    out.push_back(s.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) return out;
    at = end + 1;
  }
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::string_view l : split(text, '\n'))
    if (!l.empty()) out.push_back(l);
  return out;
}

// A field of mountinfo, whose blanks, tabs, line breaks and backslashes
// stand as octal escapes ("\040").
std::string unescaped(std::string_view f) {
  const auto oct = [](char c) { return c >= '0' && c <= '7'; };
  std::string out;
  for (size_t k = 0; k < f.size(); ++k) {
    if (f[k] == '\\' && k + 3 < f.size() && oct(f[k + 1]) && oct(f[k + 2]) && oct(f[k + 3])) {
      out += static_cast<char>((f[k + 1] - '0') * 64 + (f[k + 2] - '0') * 8 + (f[k + 3] - '0'));
      k += 3;
      continue;
    }
    out += f[k];
  }
  return out;
}

bool has_word(std::string_view list, std::string_view word) {
  for (std::string_view w : split(list, ','))
    if (w == word) return true;
  return false;
}

// The limit a control file holds, -1 for none (see group_memory_limit).
int64_t limit_in(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (f == nullptr) return -1;
  char buf[64] = {};
  const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  int64_t v = 0;
  size_t k = 0;
  for (; k < n && buf[k] >= '0' && buf[k] <= '9'; ++k) {
    if (v > kNoLimit / 10) return -1;  // (at or above the figure for none)
    v = v * 10 + (buf[k] - '0');
  }
  if (k == 0 || (k < n && buf[k] != '\n')) return -1;
  return v > 0 && v < kNoLimit ? v : -1;
}

// The group PATH of a hierarchy mounted at FOLDER showing group ROOT: the
// folder of the group, empty when the path is not one of the mount's.
std::string folder_of(std::string_view path, const std::string& folder, const std::string& root) {
  if (path.empty() || path.front() != '/') return {};
  for (std::string_view part : split(path, '/'))
    if (part == "..") return {};
  std::string_view rel = path;
  if (root != "/") {
    if (path.substr(0, root.size()) != root || (path.size() > root.size() && path[root.size()] != '/')) return {};
    rel = path.substr(root.size());
  }
  while (!rel.empty() && rel.back() == '/') rel.remove_suffix(1);
  return folder + std::string(rel);
}

// Lowers BEST to the limits of FILE in the group PATH and each of its
// ancestors within the mount.
void walk(std::string_view path, const std::string& folder, const std::string& root, const char* file,
          GroupLimit& best) {
  if (folder.empty()) return;
  std::string dir = folder_of(path, folder, root);
  if (dir.empty()) return;
  std::string group(path);
  while (group.size() > 1 && group.back() == '/') group.pop_back();
  for (;;) {
    const int64_t v = limit_in(dir + "/" + file);
    if (v > 0 && (best.bytes < 0 || v < best.bytes)) {
      best.bytes = v;
      best.group = group;
    }
    if (dir.size() <= folder.size()) return;
    dir.erase(dir.rfind('/'));
    const size_t cut = group.rfind('/');
    group.erase(cut == 0 ? 1 : cut);
  }
}

}  // namespace

CgroupMounts cgroup_mounts(std::string_view mountinfo) {
  CgroupMounts m;
  for (std::string_view line : lines_of(mountinfo)) {
    const std::vector<std::string_view> f = split(line, ' ');
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (f.size() < 5 || dash + 1 >= f.size()) continue;
    const std::string_view type = f[dash + 1];
    const std::string_view options = dash + 3 < f.size() ? f[dash + 3] : std::string_view();
    if (type == "cgroup2" && m.unified.empty()) {
      m.unified = unescaped(f[4]);
      m.unified_root = unescaped(f[3]);
    } else if (type == "cgroup" && has_word(options, "memory") && m.memory.empty()) {
      m.memory = unescaped(f[4]);
      m.memory_root = unescaped(f[3]);
    }
  }
  return m;
}

CgroupMounts usual_cgroup_mounts() {
  CgroupMounts m;
  m.unified = "/sys/fs/cgroup";
  m.memory = "/sys/fs/cgroup/memory";
  return m;
}

GroupLimit group_memory_limit(std::string_view self_cgroup, const CgroupMounts& mounts) {
  GroupLimit best;
  for (std::string_view line : lines_of(self_cgroup)) {
    const size_t a = line.find(':');
    const size_t b = a == std::string_view::npos ? a : line.find(':', a + 1);
    if (b == std::string_view::npos) continue;
    const std::string_view controllers = line.substr(a + 1, b - a - 1);
    const std::string_view path = line.substr(b + 1);
    if (line.substr(0, a) == "0" && controllers.empty()) {
      walk(path, mounts.unified, mounts.unified_root, "memory.max", best);
    } else if (has_word(controllers, "memory")) {
      walk(path, mounts.memory, mounts.memory_root, "memory.limit_in_bytes", best);
    }
  }
  return best;
}

}  // namespace novek::host
