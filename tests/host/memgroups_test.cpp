// The memory limits of the control groups of a process, read from trees of
// files made under a temporary folder as the system lays them out: cgroup
// v2 (memory.max) and v1 (memory.limit_in_bytes), nested groups, "max",
// v1's huge figure for no limit, missing and damaged files, and the mounts
// found in mountinfo.
#include "host/memgroups.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/tempdir.h"

namespace novek::host {
namespace {

using novek::testing::put_text;
using novek::testing::TempDir;

// A tree of control groups under a temporary folder.
class Groups : public ::testing::Test {
 protected:
  // Writes TEXT as FILE of the group PATH ("/a/b") under the folder MOUNT.
  void put(const std::string& mount, const std::string& path, const std::string& file, const std::string& text) {
    const std::string dir = tmp_.path() + mount + path;
    std::filesystem::create_directories(dir);
    put_text(dir + "/" + file, text);
  }
  void dir(const std::string& mount, const std::string& path) {
    std::filesystem::create_directories(tmp_.path() + mount + path);
  }
  CgroupMounts v2() const {
    CgroupMounts m;
    m.unified = tmp_.path() + "/unified";
    return m;
  }
  CgroupMounts v1() const {
    CgroupMounts m;
    m.memory = tmp_.path() + "/memory";
    return m;
  }
  TempDir tmp_;
};

TEST_F(Groups, V2TheSmallestLimitOfTheGroupAndItsAncestors) {
  struct Case {
    const char* own;     // memory.max of /job/step
    const char* parent;  // of /job
    int64_t bytes;
    const char* group;
  };
  const Case cases[] = {
      {"1073741824\n", "max\n", 1073741824, "/job/step"},
      {"max\n", "536870912\n", 536870912, "/job"},
      {"2147483648\n", "1073741824\n", 1073741824, "/job"},
      {"1073741824\n", "2147483648\n", 1073741824, "/job/step"},
      // the same limit twice: the innermost group is named
      {"4096\n", "4096\n", 4096, "/job/step"},
      {"max\n", "max\n", -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.own) + c.parent);
    put("/unified", "/job/step", "memory.max", c.own);
    put("/unified", "/job", "memory.max", c.parent);
    const GroupLimit g = group_memory_limit("0::/job/step\n", v2());
    EXPECT_EQ(g.bytes, c.bytes);
    EXPECT_EQ(g.group, c.group);
  }
}

TEST_F(Groups, V1TheSmallestLimitUpTheHierarchy) {
  // v1 gives every group a figure; 9223372036854771712 is its "none".
  put("/memory", "", "memory.limit_in_bytes", "9223372036854771712\n");
  put("/memory", "/batch", "memory.limit_in_bytes", "8589934592\n");
  put("/memory", "/batch/job7", "memory.limit_in_bytes", "9223372036854771712\n");
  put("/memory", "/batch/job7/task", "memory.limit_in_bytes", "9223372036854771712\n");
  const std::string self = "12:pids:/batch/job7\n9:name=systemd:/\n4:memory:/batch/job7/task\n2:cpu,cpuacct:/\n0::/\n";
  GroupLimit g = group_memory_limit(self, v1());
  EXPECT_EQ(g.bytes, 8589934592);
  EXPECT_EQ(g.group, "/batch");
  // The root's own figure is a limit too, when it is one.
  put("/memory", "", "memory.limit_in_bytes", "4294967296\n");
  g = group_memory_limit(self, v1());
  EXPECT_EQ(g.bytes, 4294967296);
  EXPECT_EQ(g.group, "/");
  // A controller listed with others.
  g = group_memory_limit("3:memory,hugetlb:/batch\n", v1());
  EXPECT_EQ(g.bytes, 4294967296);
}

TEST_F(Groups, BothHierarchiesTheSmallerOfThem) {
  put("/unified", "/a", "memory.max", "3000000000\n");
  put("/memory", "/b", "memory.limit_in_bytes", "2000000000\n");
  CgroupMounts m = v2();
  m.memory = v1().memory;
  const GroupLimit g = group_memory_limit("4:memory:/b\n0::/a\n", m);
  EXPECT_EQ(g.bytes, 2000000000);
  EXPECT_EQ(g.group, "/b");
}

TEST_F(Groups, FilesThatSetNoLimit) {
  const char* texts[] = {"max\n", "", "0\n", "-5\n", "12x\n", "max", "abc\n", "99999999999999999999999\n",
                         "4611686018427387904\n"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    put("/unified", "/j", "memory.max", t);
    const GroupLimit g = group_memory_limit("0::/j\n", v2());
    EXPECT_EQ(g.bytes, -1);
    EXPECT_EQ(g.group, "");
  }
  // A limit without its line break, and one just below v1's none.
  put("/unified", "/j", "memory.max", "65536");
  EXPECT_EQ(group_memory_limit("0::/j\n", v2()).bytes, 65536);
  put("/unified", "/j", "memory.max", "4611686018427387903\n");
  EXPECT_EQ(group_memory_limit("0::/j\n", v2()).bytes, 4611686018427387903);
}

TEST_F(Groups, MissingGroupsFilesAndMounts) {
  // The group's folder is gone (or never was): its ancestors still count.
  put("/unified", "/a", "memory.max", "123456789\n");
  GroupLimit g = group_memory_limit("0::/a/gone/deeper\n", v2());
  EXPECT_EQ(g.bytes, 123456789);
  EXPECT_EQ(g.group, "/a");
  // No file of a limit anywhere.
  dir("/unified", "/x/y");
  EXPECT_EQ(group_memory_limit("0::/x/y\n", v2()).bytes, -1);
  // Nothing mounted, nothing in /proc/self/cgroup, lines of no use.
  EXPECT_EQ(group_memory_limit("0::/a\n", CgroupMounts{}).bytes, -1);
  EXPECT_EQ(group_memory_limit("", v2()).bytes, -1);
  EXPECT_EQ(group_memory_limit("garbage\n0:/a\n1:memory:relative\n0::/../a\n", v2()).bytes, -1);
  // v2's line seen by the v1 reader and the other way round: nothing.
  put("/memory", "/a", "memory.limit_in_bytes", "1000\n");
  EXPECT_EQ(group_memory_limit("0::/a\n", v1()).bytes, -1);
  EXPECT_EQ(group_memory_limit("4:memory:/a\n", v2()).bytes, -1);
}

TEST_F(Groups, AMountThatShowsAGroupOfTheHierarchy) {
  // A container whose /sys/fs/cgroup is the group /docker/c1 of the host.
  CgroupMounts m = v2();
  m.unified_root = "/docker/c1";
  put("/unified", "", "memory.max", "700000000\n");
  put("/unified", "/inner", "memory.max", "max\n");
  GroupLimit g = group_memory_limit("0::/docker/c1/inner\n", m);
  EXPECT_EQ(g.bytes, 700000000);
  EXPECT_EQ(g.group, "/docker/c1");
  // A group outside what the mount shows: unknown, no limit read.
  EXPECT_EQ(group_memory_limit("0::/docker/c2\n", m).bytes, -1);
  EXPECT_EQ(group_memory_limit("0::/docker/c10\n", m).bytes, -1);
}

TEST(CgroupMounts, FromMountinfo) {
  // Hybrid: v1 controllers each on a folder of its own, v2 on "unified".
  const std::string hybrid =
      "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
      "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
      "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime shared:9 - cgroup cgroup rw,memory\n"
      "45 36 0:41 / /sys/fs/cgroup/systemd rw,relatime - cgroup cgroup rw,name=systemd\n"
      "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n"
      "47 40 0:36 / /mnt/again rw,relatime - cgroup cgroup rw,memory\n";
  CgroupMounts m = cgroup_mounts(hybrid);
  EXPECT_EQ(m.unified, "/sys/fs/cgroup/unified");
  EXPECT_EQ(m.unified_root, "/");
  EXPECT_EQ(m.memory, "/sys/fs/cgroup/memory");
  EXPECT_EQ(m.memory_root, "/");
  // v2 alone, in a container showing a group of the host, at a folder
  // whose name has a blank (escaped as \040).
  m = cgroup_mounts("30 25 0:26 /docker/c1 /sys/fs/my\\040groups rw,nosuid shared:4 master:1 - cgroup2 cgroup2 rw\n");
  EXPECT_EQ(m.unified, "/sys/fs/my groups");
  EXPECT_EQ(m.unified_root, "/docker/c1");
  EXPECT_EQ(m.memory, "");
  // v1 memory sharing a hierarchy; lines too short or of other kinds.
  m = cgroup_mounts("1 2 3\n50 1 0:5 / /cg/mem rw - cgroup none rw,cpuset,memory\n51 1 0:6 / /x rw - ext4 sda rw\n");
  EXPECT_EQ(m.memory, "/cg/mem");
  EXPECT_EQ(m.unified, "");
  EXPECT_EQ(cgroup_mounts("").memory, "");
}

}  // namespace
}  // namespace novek::host
