// The memory limits of the control groups a process is in: what a batch
// scheduler's job limit sets. The routines take the texts and the folders
// they read as parameters, so that they can be tried on trees of files of
// their own; memory_bound() (host/memory.h) gives them the system's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek::host {

// Where the control groups are mounted: the folder of the unified hierarchy
// (cgroup v2) and that of the memory controller's hierarchy of cgroup v1,
// each empty when it is not mounted, with the group that the folder shows
// ("/" unless the mount shows a group within the hierarchy).
struct CgroupMounts {
  std::string unified;
  std::string unified_root = "/";
  std::string memory;
  std::string memory_root = "/";
};

// The mounts of MOUNTINFO, the text of /proc/self/mountinfo (the first
// mount of each hierarchy).
CgroupMounts cgroup_mounts(std::string_view mountinfo);

// The mounts where the system puts them when /proc/self/mountinfo cannot
// be read: cgroup v2 at /sys/fs/cgroup, cgroup v1's memory controller at
// /sys/fs/cgroup/memory.
CgroupMounts usual_cgroup_mounts();

// A limit of memory: BYTES (-1 when there is none) and the control group
// whose limit it is (as /proc/self/cgroup names groups, "/x/y").
struct GroupLimit {
  int64_t bytes = -1;
  std::string group;
};

// The smallest memory limit of the groups of SELF_CGROUP (the text of
// /proc/self/cgroup: lines "ID:CONTROLLERS:PATH") under MOUNTS: the
// group's own and every ancestor's up to the mount's folder, memory.max in
// cgroup v2 and memory.limit_in_bytes in v1. A file that is missing or
// holds no number, "max", 0 and the huge figures that v1 gives for no
// limit (2^62 or more) set none; the first group of the smallest limit
// (the innermost) is named.
GroupLimit group_memory_limit(std::string_view self_cgroup, const CgroupMounts& mounts);

}  // namespace novek::host
